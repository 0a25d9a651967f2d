#include "settings/codepage.h"

#include <cerrno>
#include <iconv.h>

namespace mogu {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char* to, const char* from)
        : cd_(iconv_open(to, from)), open_(cd_ != reinterpret_cast<iconv_t>(-1)) {}
    ~Converter() {
        if (open_)
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Appends the conversion of `in` to `out` up to the first sequence that does
    // not convert, and returns how many bytes of `in` were used.
    std::size_t convertPrefix(std::string_view in, std::string& out) {
        if (!open_)
            return 0;
        char* src = const_cast<char*>(in.data()); // iconv never writes through it
        std::size_t left = in.size();
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t result = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG)
                break;
        }
        return in.size() - left;
    }

private:
    iconv_t cd_;
    bool open_;
};

// Raw pointers keep this loop fast even in unoptimised builds: whole files pass through it.
std::size_t utf8LengthAt(const unsigned char* p, const unsigned char* end) {
    const unsigned char first = *p;
    if (first < 0x80)
        return 1;
    std::size_t length = 0;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0)
            low = 0xA0;
        if (first == 0xED)
            high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0)
            low = 0x90;
        if (first == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

} // namespace

std::string cp932ToUtf8(std::string_view bytes) {
    Converter converter("UTF-8", "CP932");
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    while (!bytes.empty()) {
        bytes.remove_prefix(converter.convertPrefix(bytes, out));
        if (bytes.empty())
            break;
        out += kReplacement;
        bytes.remove_prefix(cp932CharLength(bytes));
    }
    return out;
}

std::optional<std::string> utf8ToCp932(std::string_view text, std::string* badCharacter) {
    Converter converter("CP932", "UTF-8");
    std::string out;
    const std::size_t used = converter.convertPrefix(text, out);
    if (used == text.size())
        return out;
    if (badCharacter) {
        const std::string_view rest = text.substr(used);
        const std::size_t length = utf8CharLength(rest);
        *badCharacter = std::string(length ? rest.substr(0, length) : kReplacement);
    }
    return std::nullopt;
}

std::size_t utf8CharLength(std::string_view bytes) {
    return bytes.empty() ? 0 : utf8LengthAt(bytesOf(bytes), bytesOf(bytes) + bytes.size());
}

bool isValidUtf8(std::string_view bytes) {
    const unsigned char* p = bytesOf(bytes);
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const std::size_t length = utf8LengthAt(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

} // namespace mogu
