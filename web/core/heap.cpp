// The core's heap: the few short texts its rules keep (a round's length and
// points, the displays' texts, the messages) in blocks of a power of two
// from 16 bytes, a freed block kept for the next of its size, all within one
// fixed area. Every text the core takes is bounded by its door, so it holds
// a few blocks of each size at most and the area never runs out; a general
// allocator would weigh more than the rules.
#include <cerrno>
#include <cstddef>

namespace {

constexpr std::size_t kHeapBytes = 64 * 1024;
constexpr int kSizes = 12; // blocks of 32 bytes to 64 KiB, their headers included

// Before each block's bytes: the size it was cut to and, while it is free,
// the block freed before it; 16 bytes keep the bytes aligned as malloc's
// callers expect.
struct alignas(16) Header {
    int size;
    Header* next;
};

alignas(16) unsigned char heap[kHeapBytes];
std::size_t cut = 0;        // the heap's bytes cut into blocks so far
Header* freed[kSizes] = {}; // of each size, the last block freed

std::size_t blockBytes(int size) { return std::size_t(32) << size; }

} // namespace

extern "C" void* malloc(std::size_t bytes) {
    if (bytes > kHeapBytes)
        return nullptr;
    int size = 0;
    while (size < kSizes && blockBytes(size) < bytes + sizeof(Header))
        ++size;
    if (size == kSizes)
        return nullptr;
    Header* block = freed[size];
    if (block) {
        freed[size] = block->next;
    } else {
        if (kHeapBytes - cut < blockBytes(size))
            return nullptr;
        block = reinterpret_cast<Header*>(heap + cut);
        cut += blockBytes(size);
    }
    block->size = size;
    return block + 1;
}

extern "C" void free(void* memory) {
    if (!memory)
        return;
    Header* block = static_cast<Header*>(memory) - 1;
    block->next = freed[block->size];
    freed[block->size] = block;
}

// The C++ library's allocations of a stricter alignment come here; the
// heap's blocks are aligned to 16 bytes, and no stricter one is given.
extern "C" int posix_memalign(void** memory, std::size_t alignment, std::size_t bytes) {
    *memory = alignment <= alignof(Header) ? malloc(bytes) : nullptr;
    return *memory ? 0 : ENOMEM;
}
