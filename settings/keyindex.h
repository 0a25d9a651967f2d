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

// A hash of a name as stored (code page 932 bytes when `cp932`, else UTF-8):
// of its first characters, folded as names compare, and of whether more
// follow. Names that are the same hash alike, and a huge name costs no more
// than a short one.
std::uint64_t nameHash(std::string_view stored, bool cp932);

class KeyIndex {
public:
    // Room for the entries of a section of at most `bytes` bytes, asked for
    // without throwing; false when there was no memory, and then find() hands
    // over the whole section.
    bool reserve(std::size_t bytes);

    // The entry whose line starts at `line`, after every one added so far.
    void add(std::size_t line, std::uint64_t hash) {
        if (!blocks_)
            return;
        if (inBlock_ == kBlockEntries || line - blocks_[count_ - 1].begin > kBlockBytes) {
            blocks_[count_++] = Block{{}, line};
            inBlock_ = 0;
        }
        ++inBlock_;
        const Bits bits = bitsOf(hash);
        blocks_[count_ - 1].filter[bits.word] |= bits.mask;
    }

    // Calls look(from, to) on each run of the section's lines, from `begin`
    // to `end`, that may hold an entry named by `hash`, in the order of the
    // text, until look returns true.
    template <class Look>
    void find(std::uint64_t hash, std::size_t begin, std::size_t end, Look&& look) const {
        if (!blocks_) {
            look(begin, end);
            return;
        }
        const Bits bits = bitsOf(hash);
        for (std::size_t b = 0; b < count_; ++b) {
            if ((blocks_[b].filter[bits.word] & bits.mask) == bits.mask
                && look(blocks_[b].begin, b + 1 < count_ ? blocks_[b + 1].begin : end))
                return;
        }
    }

private:
    // A block holds 32 entries, or fewer when its lines grow past 4 KB: a read
    // that looks into a block reads its lines up to the entry it finds, and a
    // long line gets a block of its own from the entry after it on.
    static constexpr std::size_t kBlockEntries = 32;
    static constexpr std::size_t kBlockBytes = 4096;

    struct Block {
        std::uint64_t filter[8];
        std::size_t begin; // where the block's first line starts
    };
    // Where a name's hash sets its bits in a block's filter: four bits of one
    // of its eight words, so that a name costs one word to set and to test.
    struct Bits {
        unsigned word;
        std::uint64_t mask;
    };
    static Bits bitsOf(std::uint64_t hash) {
        Bits bits{static_cast<unsigned>(hash & 7), 0};
        for (int k = 0; k < 4; ++k)
            bits.mask |= std::uint64_t(1) << ((hash >> (3 + 6 * k)) & 63);
        return bits;
    }

    std::unique_ptr<Block[]> blocks_;
    std::size_t count_ = 0;
    std::size_t inBlock_ = kBlockEntries;
};

} // namespace mogu
