#include "ui/picturecheck.h"

#include "ui/picturecheck/containers.h"

namespace mogu {

// Each container is known by its first bytes; an icon, which has no
// signature, by its header's reserved word, type and count.
CheckedPicture checkPicture(std::string_view file) {
    using namespace pictures;
    if (file.starts_with("BM"))
        return checkBmp(file);
    if (file.starts_with(kPngSignature))
        return checkPng(file);
    if (file.starts_with("\xFF\xD8\xFF"))
        return checkJpeg(file);
    if (file.starts_with("GIF87a") || file.starts_with("GIF89a"))
        return checkGif(file);
    if (file.size() >= 6 && le16(file, 0) == 0 && (le16(file, 2) == 1 || le16(file, 2) == 2) && le16(file, 4) >= 1)
        return checkIco(file);
    return refused(Verdict::NotAPicture, PictureFormat::Bmp);
}

} // namespace mogu
