#include "settings/codepage.h"

#include <algorithm>
#include <array>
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
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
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

// Opening a converter costs more than most conversions: each thread keeps one of each.
Converter& fromCp932() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& toCp932() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

// A UTF-8 lead byte: how long its character is (0 when the byte starts none)
// and the range of the second byte, which excludes overlong forms, surrogates
// and code points past U+10FFFF.
struct Lead {
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
};

[[gnu::always_inline]] inline Lead leadOf(unsigned char first) {
    if (first >= 0xC2 && first <= 0xDF)
        return {2};
    if (first >= 0xE0 && first <= 0xEF)
        return {3, static_cast<unsigned char>(first == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(first == 0xED ? 0x9F : 0xBF)};
    if (first >= 0xF0 && first <= 0xF4)
        return {4, static_cast<unsigned char>(first == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(first == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// Raw pointers keep this loop fast even in unoptimised builds: whole files pass through it.
[[gnu::always_inline]] inline std::size_t utf8LengthAt(const unsigned char* p, const unsigned char* end) {
    if (*p < 0x80)
        return 1;
    const Lead lead = leadOf(*p);
    if (lead.length == 0 || static_cast<std::size_t>(end - p) < lead.length || p[1] < lead.low || p[1] > lead.high)
        return 0;
    for (std::size_t i = 2; i < lead.length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return lead.length;
}

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// How many bytes from `p` start a well-formed character without finishing
// it; at least 1, so that a byte that starts nothing counts on its own.
std::size_t illFormedLength(const unsigned char* p, const unsigned char* end) {
    const Lead lead = leadOf(*p);
    if (lead.length == 0)
        return 1;
    std::size_t used = 1;
    while (used < lead.length && p + used < end) {
        const unsigned char next = p[used];
        if (next < (used == 1 ? lead.low : 0x80) || next > (used == 1 ? lead.high : 0xBF))
            break;
        ++used;
    }
    return used;
}

// Writes the UTF-8 bytes of `c` at `out`, at most four; how many.
std::size_t encodeUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Collects the bytes of a conversion and appends them to `out` a few
// kilobytes at a time: an append for each character would cost more than
// the conversion itself.
class Pieces {
public:
    static constexpr std::size_t kSize = 4096;

    explicit Pieces(std::string& out) : out_(out) {}
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    // Room for `bytes` more bytes, at most kSize.
    char* room(std::size_t bytes) {
        if (used_ > kSize - bytes)
            flush();
        return piece_ + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - piece_); }
    void flush() {
        out_.append(piece_, used_);
        used_ = 0;
    }

private:
    std::string& out_;
    char piece_[kSize];
    std::size_t used_ = 0;
};

// The code point of a well-formed character of `length` bytes.
char32_t codePoint(const unsigned char* p, std::size_t length) {
    if (length == 1)
        return p[0];
    char32_t c = p[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    return c;
}

// Every character of code page 932 as cp932ToUtf8 reads it, each converted once.
class Cp932Table {
public:
    Cp932Table() {
        for (unsigned byte = 0; byte < 256; ++byte) {
            if (!isCp932LeadByte(static_cast<unsigned char>(byte)))
                single_[byte] = decode(std::string(1, static_cast<char>(byte)));
        }
        for (unsigned lead = 0; lead < 256; ++lead) {
            if (!isCp932LeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (unsigned trail = 0; trail < 256; ++trail) {
                if (isCp932TrailByte(static_cast<unsigned char>(trail)))
                    pair_[cp932LeadIndex(static_cast<unsigned char>(lead))][trail] =
                        decode(std::string{static_cast<char>(lead), static_cast<char>(trail)});
            }
        }
    }

    Character at(std::string_view bytes) const {
        const std::size_t length = cp932CharLength(bytes);
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        if (length == 2)
            return {pair_[cp932LeadIndex(b(0))][b(1)], 2};
        // A lead byte without its trail byte is no character.
        return {isCp932LeadByte(b(0)) ? U'\uFFFD' : single_[b(0)], 1};
    }

private:
    static char32_t decode(const std::string& unit) {
        const std::string utf8 = cp932ToUtf8(unit);
        const unsigned char* p = bytesOf(utf8);
        return codePoint(p, utf8LengthAt(p, p + utf8.size()));
    }

    std::array<char32_t, 256> single_{};
    std::array<std::array<char32_t, 256>, kCp932LeadBytes> pair_{};
};

} // namespace

Character cp932CharacterAt(std::string_view bytes) {
    if (bytes.empty())
        return {};
    if ((bytes[0] & 0x80) == 0)
        return {static_cast<unsigned char>(bytes[0]), 1};
    static const Cp932Table table;
    return table.at(bytes);
}

Character utf8CharacterAt(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const unsigned char* p = bytesOf(bytes);
    const unsigned char* const end = p + bytes.size();
    const std::size_t length = utf8LengthAt(p, end);
    if (length == 0)
        return {U'\uFFFD', illFormedLength(p, end)};
    return {codePoint(p, length), length};
}

bool sameFoldedName(std::string_view a, std::string_view b, bool cp932) {
    const auto characterAt = cp932 ? cp932CharacterAt : utf8CharacterAt;
    while (!a.empty() && !b.empty()) {
        const Character x = characterAt(a), y = characterAt(b);
        if (x.code != y.code && upperCase(x.code) != upperCase(y.code))
            return false;
        a.remove_prefix(x.length);
        b.remove_prefix(y.length);
    }
    return a.empty() && b.empty();
}

std::string cp932ToUtf8(std::string_view bytes) {
    Converter& converter = fromCp932();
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
    Converter& converter = toCp932();
    std::string out;
    const std::size_t used = converter.convertPrefix(text, out);
    if (used == text.size())
        return out;
    if (badCharacter) {
        const std::string_view rest = text.substr(used);
        const std::size_t length = wellFormedUtf8Length(rest);
        *badCharacter = std::string(length ? rest.substr(0, length) : kReplacement);
    }
    return std::nullopt;
}

std::size_t wellFormedUtf8Length(std::string_view bytes) {
    return bytes.empty() ? 0 : utf8LengthAt(bytesOf(bytes), bytesOf(bytes) + bytes.size());
}

std::size_t utf8StepLength(std::string_view bytes) {
    if (bytes.empty())
        return 0;
    const unsigned char* p = bytesOf(bytes);
    const unsigned char* const end = p + bytes.size();
    const std::size_t length = utf8LengthAt(p, end);
    return length ? length : illFormedLength(p, end);
}

std::string utf8WithReplacements(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const unsigned char* p = bytesOf(bytes);
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        const std::size_t length = utf8LengthAt(p, end);
        if (length) {
            out.append(reinterpret_cast<const char*>(p), length);
            p += length;
        } else {
            out += kReplacement;
            p += illFormedLength(p, end);
        }
    }
    return out;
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

namespace {

template <bool bigEndian>
std::string utf16ToUtf8In(std::string_view bytes) {
    const unsigned char* const p = bytesOf(bytes);
    const std::size_t units = bytes.size() / 2;
    const auto unit = [p](std::size_t i) -> char32_t {
        return bigEndian ? (p[2 * i] << 8 | p[2 * i + 1]) : (p[2 * i + 1] << 8 | p[2 * i]);
    };
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    Pieces pieces(out);
    // A unit gives at most three bytes; a pair that starts at a piece's last
    // unit gives four.
    constexpr std::size_t kUnits = (Pieces::kSize - 1) / 3;
    for (std::size_t i = 0; i < units;) {
        char* at = pieces.room(3 * kUnits + 1);
        for (const std::size_t stop = std::min(units, i + kUnits); i < stop; ++i) {
            char32_t c = unit(i);
            if (c < 0x80) {
                *at++ = static_cast<char>(c);
                continue;
            }
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
                ++i;
            }
            at += encodeUtf8(at, c);
        }
        pieces.wrote(at);
    }
    pieces.flush();
    return out;
}

template <bool bigEndian>
void appendUtf16In(std::string& out, std::string_view text) {
    Pieces pieces(out);
    const unsigned char* p = bytesOf(text);
    const unsigned char* const end = p + text.size();
    // A byte gives at most two bytes, and a piece's last character may run
    // three bytes past it.
    constexpr std::size_t kBytes = Pieces::kSize / 2 - 3;
    while (p < end) {
        char* at = pieces.room(2 * (kBytes + 3));
        const auto put = [&at](char32_t unit) {
            at[bigEndian ? 1 : 0] = static_cast<char>(unit & 0xFF);
            at[bigEndian ? 0 : 1] = static_cast<char>(unit >> 8);
            at += 2;
        };
        for (const unsigned char* const stop = end - p > std::ptrdiff_t(kBytes) ? p + kBytes : end; p < stop;) {
            if (*p < 0x80) {
                put(*p++);
                continue;
            }
            // Most Japanese characters take three bytes that need no further
            // check: E0 asks for a second byte of A0 or more, ED for one below A0.
            if (end - p >= 3 && ((p[0] >= 0xE1 && p[0] <= 0xEC) || p[0] >= 0xEE) && p[0] <= 0xEF
                && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
                put(char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F));
                p += 3;
                continue;
            }
            // Three-byte forms of lone surrogates come back as the unit they stand for.
            std::size_t length = utf8LengthAt(p, end);
            if (length == 0 && end - p >= 3 && p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xBF && (p[2] & 0xC0) == 0x80)
                length = 3;
            if (length == 0) {
                put(0xFFFD);
                p += illFormedLength(p, end);
                continue;
            }
            const char32_t c = codePoint(p, length);
            if (c >= 0x10000) {
                put(0xD800 + ((c - 0x10000) >> 10));
                put(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                put(c);
            }
            p += length;
        }
        pieces.wrote(at);
    }
    pieces.flush();
}

} // namespace

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    return bigEndian ? utf16ToUtf8In<true>(bytes) : utf16ToUtf8In<false>(bytes);
}

void appendUtf16(std::string& out, std::string_view text, bool bigEndian) {
    bigEndian ? appendUtf16In<true>(out, text) : appendUtf16In<false>(out, text);
}

} // namespace mogu
