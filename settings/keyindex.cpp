#include "settings/keyindex.h"

#include "settings/codepage.h"

#include <new>

namespace mogu {
namespace {

// The characters a name's hash covers: enough to tell the names of a file
// apart, while a huge name costs no more than a short one.
constexpr std::size_t kHashedCharacters = 32;

} // namespace

std::uint64_t nameHash(std::string_view stored, bool cp932) {
    const auto characterAt = cp932 ? cp932CharacterAt : utf8CharacterAt;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t n = 0; n < kHashedCharacters && !stored.empty(); ++n) {
        const unsigned char first = static_cast<unsigned char>(stored.front());
        Character character{first >= 'a' && first <= 'z' ? first - 0x20u : first, 1};
        if (first >= 0x80) {
            character = characterAt(stored);
            character.code = upperCase(character.code);
        }
        hash = (hash ^ character.code) * 0x100000001b3ULL;
        stored.remove_prefix(character.length);
    }
    hash ^= stored.empty() ? 0 : 0x200000; // past any code point
    // Mixed, so that the low bits the filters take depend on every character.
    hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdULL;
    hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return hash ^ (hash >> 33);
}

bool KeyIndex::reserve(std::size_t bytes) {
    // The most blocks the text can fill (every entry takes two bytes at
    // least): only the pages the blocks use are ever touched.
    const std::size_t most = bytes / (2 * kBlockEntries) + bytes / kBlockBytes + 2;
    blocks_.reset(new (std::nothrow) Block[most]);
    count_ = 0;
    inBlock_ = kBlockEntries;
    return blocks_ != nullptr;
}

} // namespace mogu
