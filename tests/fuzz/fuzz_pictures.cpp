// Any bytes as a picture file, judged with no decoder: the check never fails
// or loops, what it accepts stays within the picture limits and is no larger
// than the file (but for a closing chunk or marker), what it hands a
// decoder is itself accepted, unchanged, with the same format and size, and
// a PNG handed on inflates to no more than its rows and the slack.
#include "support/pngwork.h"
#include "ui/picturecheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const mogu::CheckedPicture& picture) {
    std::fprintf(stderr, "fuzz_pictures: %s [verdict %d, format %d, %d x %d, %zu bytes]\n", what,
                 static_cast<int>(picture.verdict), static_cast<int>(picture.format), picture.width, picture.height,
                 picture.bytes.size());
    std::abort();
}

// What a check may add: a PNG's end chunk, a JPEG's end marker, a GIF's
// block terminator and trailer.
constexpr std::size_t kClosingBytes = 12;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const mogu::CheckedPicture picture = mogu::checkPicture(file);
    if (!picture) {
        if (!picture.bytes.empty())
            fail("a refused file handed bytes on", picture);
        return 0;
    }
    if (!mogu::withinPictureLimits(picture.width, picture.height))
        fail("an accepted picture beyond the limits", picture);
    if (picture.bytes.size() > size + kClosingBytes)
        fail("the bytes handed on grew", picture);

    const mogu::CheckedPicture again = mogu::checkPicture(picture.bytes);
    if (!again || again.format != picture.format || again.width != picture.width || again.height != picture.height)
        fail("the bytes handed on are judged otherwise", again);
    if (again.bytes != picture.bytes)
        fail("the bytes handed on change when checked again", again);

    const std::int64_t bound = pngwork::inflateBound(picture.width, picture.height, mogu::kMaxPngSlack);
    if (const std::string_view png = pngwork::pngIn(picture.bytes); pngwork::inflatedBytes(png, bound) > bound)
        fail("a PNG handed on inflates past its rows and the slack", picture);
    return 0;
}
