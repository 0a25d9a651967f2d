#pragma once
// The index of one section's keys (settings/profile.h): its entries in blocks
// of 32, in the order of the text, each block with a filter of its names'
// hashes, so that a read looks only at the few blocks that may hold its key.
// What a line, an entry and a name are is the profile's rules; here a name is
// only hashed and filed by where its line starts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace mogu {

namespace hashing {

// The characters a name's hash covers: enough to tell the names of a file
// apart, while a huge name costs no more than a short one.
inline constexpr std::size_t kCharacters = 32;
inline constexpr std::uint64_t kStart = 0xcbf29ce484222325ULL;
inline constexpr std::uint64_t kPrime = 0x100000001b3ULL;

// The hash of `stored` from its `done`-th character on, `hash` standing for
// those before it.
std::uint64_t rest(std::uint64_t hash, std::string_view stored, std::size_t done, bool cp932);

// Whether more characters follow, mixed in so that the high bits the
// filters take depend on every character.
constexpr std::uint64_t finish(std::uint64_t hash, bool more) {
    hash ^= more ? 0x200000 : 0; // past any code point
    hash ^= hash >> 32;
    return hash * 0x9e3779b97f4a7c15ULL;
}

} // namespace hashing

// A hash of a name as stored (code page 932 bytes when `cp932`, else UTF-8):
// of its first characters, folded as names compare, and of whether more
// follow. Names that are the same hash alike, and a huge name costs no more
// than a short one. Most names are ASCII, hashed here a byte at a time.
inline std::uint64_t nameHash(std::string_view stored, bool cp932) {
    using namespace hashing;
    std::uint64_t hash = kStart;
    const std::size_t hashed = stored.size() < kCharacters ? stored.size() : kCharacters;
    for (std::size_t i = 0; i < hashed; ++i) {
        const auto c = static_cast<unsigned char>(stored[i]);
        if (c >= 0x80)
            return rest(hash, stored.substr(i), i, cp932);
        hash = (hash ^ (c >= 'a' && c <= 'z' ? c - 0x20u : c)) * kPrime;
    }
    return finish(hash, stored.size() > hashed);
}

class KeyIndex {
public:
    // Room for the entries of a section of at most `bytes` bytes, asked for
    // without throwing; false when there was no memory, and then find() hands
    // over the whole section.
    bool reserve(std::size_t bytes);

    // The entry whose line starts at `line`, after every one added so far.
    void add(std::size_t line, std::uint64_t hash) {
        if (!begins_)
            return;
        if (inBlock_ == kBlockEntries || line - begins_[count_ - 1] > kBlockBytes) {
            for (std::size_t word = 0; word < kWords; ++word)
                filters_[word * room_ + count_] = 0;
            begins_[count_++] = line;
            inBlock_ = 0;
        }
        ++inBlock_;
        const Bits bits = bitsOf(hash);
        filters_[bits.word * room_ + count_ - 1] |= bits.mask;
    }

    // Calls look(from, to) on each run of the section's lines, from `begin`
    // to `end`, that may hold an entry named by `hash`, in the order of the
    // text, until look returns true.
    template <class Look>
    void find(std::uint64_t hash, std::size_t begin, std::size_t end, Look&& look) const {
        if (!begins_) {
            look(begin, end);
            return;
        }
        const Bits bits = bitsOf(hash);
        const std::uint64_t* const filter = filters_.get() + bits.word * room_;
        for (std::size_t b = 0; b < count_; ++b) {
            if ((filter[b] & bits.mask) == bits.mask && look(begins_[b], b + 1 < count_ ? begins_[b + 1] : end))
                return;
        }
    }

private:
    // A block holds 32 entries, or fewer when its lines grow past 4 KB: a read
    // that looks into a block reads its lines up to the entry it finds, and a
    // long line gets a block of its own from the entry after it on.
    static constexpr std::size_t kBlockEntries = 32;
    static constexpr std::size_t kBlockBytes = 4096;
    // A block's filter is eight words of 64 bits. A name sets four bits of one
    // word, so that it costs one word to set and to test; the blocks' words
    // of one place lie side by side, so a look for a name reads an eighth of
    // the filters, one after the other.
    static constexpr std::size_t kWords = 8;
    struct Bits {
        std::size_t word;
        std::uint64_t mask;
    };
    static Bits bitsOf(std::uint64_t hash) {
        return {static_cast<std::size_t>(hash >> 61),
                std::uint64_t(1) << (hash >> 55 & 63) | std::uint64_t(1) << (hash >> 49 & 63)
                    | std::uint64_t(1) << (hash >> 43 & 63) | std::uint64_t(1) << (hash >> 37 & 63)};
    }

    std::unique_ptr<std::size_t[]> begins_;     // where each block's first line starts
    std::unique_ptr<std::uint64_t[]> filters_; // kWords rows of room_ words
    std::size_t room_ = 0;                      // the most blocks there is room for
    std::size_t count_ = 0;
    std::size_t inBlock_ = kBlockEntries;
};

} // namespace mogu
