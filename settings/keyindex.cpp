#include "settings/keyindex.h"

#include "settings/codepage.h"

#include <new>

namespace mogu {
namespace {

// Code page 932's characters by their bytes, each as the code point that
// names compare by (cp932CharacterAt's, in upperCase), found by one look.
class FoldedCp932 {
public:
    FoldedCp932() {
        for (unsigned first = 0; first < 256; ++first) {
            const char lead = static_cast<char>(first);
            single_[first] = upperCase(cp932CharacterAt(std::string_view(&lead, 1)).code);
            if (!isCp932LeadByte(static_cast<unsigned char>(first)))
                continue;
            for (unsigned second = 0; second < 256; ++second) {
                const char pair[] = {lead, static_cast<char>(second)};
                pairs_[cp932LeadIndex(static_cast<unsigned char>(first))][second] =
                    upperCase(cp932CharacterAt(std::string_view(pair, 2)).code);
            }
        }
    }

    Character at(std::string_view bytes) const {
        const std::size_t length = cp932CharLength(bytes);
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        return {length == 2 ? pairs_[cp932LeadIndex(b(0))][b(1)] : single_[b(0)], length};
    }

private:
    char32_t single_[256];
    char32_t pairs_[kCp932LeadBytes][256];
};

// The character `bytes` starts with as utf8CharacterAt reads it, in
// upperCase: the two and three bytes of most Japanese and European letters
// decoded here.
Character foldedUtf8At(std::string_view bytes) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const std::size_t size = bytes.size();
    if (b(0) >= 0xC2 && b(0) <= 0xDF && size >= 2 && (b(1) & 0xC0) == 0x80)
        return {upperCase(char32_t(b(0) & 0x1F) << 6 | (b(1) & 0x3F)), 2};
    // E0 needs a second byte of A0 or more, ED one below A0 (no surrogates).
    if (((b(0) >= 0xE1 && b(0) <= 0xEC) || b(0) == 0xEE || b(0) == 0xEF) && size >= 3 && (b(1) & 0xC0) == 0x80
        && (b(2) & 0xC0) == 0x80)
        return {upperCase(char32_t(b(0) & 0x0F) << 12 | char32_t(b(1) & 0x3F) << 6 | (b(2) & 0x3F)), 3};
    const Character character = utf8CharacterAt(bytes);
    return {upperCase(character.code), character.length};
}

} // namespace

std::uint64_t hashing::rest(std::uint64_t hash, std::string_view stored, std::size_t done, bool cp932) {
    const auto hashOn = [&](auto&& foldedAt) {
        for (std::size_t n = done; n < kCharacters && !stored.empty(); ++n) {
            const Character character = foldedAt(stored);
            hash = (hash ^ character.code) * kPrime;
            stored.remove_prefix(character.length);
        }
        return finish(hash, !stored.empty());
    };
    if (!cp932)
        return hashOn(foldedUtf8At);
    static const FoldedCp932 table;
    return hashOn([](std::string_view bytes) { return table.at(bytes); });
}

bool KeyIndex::reserve(std::size_t bytes) {
    // The most blocks the text can fill (every entry takes two bytes at
    // least): only the pages the blocks use are ever touched.
    room_ = bytes / (2 * kBlockEntries) + bytes / kBlockBytes + 2;
    begins_.reset(new (std::nothrow) std::size_t[room_]);
    filters_.reset(begins_ ? new (std::nothrow) std::uint64_t[kWords * room_] : nullptr);
    if (!filters_)
        begins_.reset();
    count_ = 0;
    inBlock_ = kBlockEntries;
    return begins_ != nullptr;
}

} // namespace mogu
