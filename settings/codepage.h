#pragma once
// Conversion between UTF-8, code page 932 (through iconv's "CP932") and UTF-16,
// and the per-character rules that names and values of profile files need.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mogu {

// Code-page-932 bytes to UTF-8. Bytes that do not form a character become U+FFFD.
std::string cp932ToUtf8(std::string_view bytes);

// UTF-8 to code-page-932 bytes, or nothing when a character cannot be stored;
// then `badCharacter` (when given) receives that character in UTF-8.
std::optional<std::string> utf8ToCp932(std::string_view text, std::string* badCharacter = nullptr);

// Whether `b` starts a double-byte character in code page 932.
constexpr bool isCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The lead bytes numbered 0 to kCp932LeadBytes - 1, for tables by lead byte.
inline constexpr std::size_t kCp932LeadBytes = 60;
constexpr std::size_t cp932LeadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// Whether `b` can follow a lead byte as the second byte of a double-byte character.
constexpr bool isCp932TrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The length of the character `bytes` starts with: 2 for a lead byte followed by
// a trail byte, else 1 (0 for no bytes). Scanning by it keeps a trail byte such
// as the 0x5C of "ソ" from being read as a character of its own.
constexpr std::size_t cp932CharLength(std::string_view bytes) {
    if (bytes.empty())
        return 0;
    return bytes.size() >= 2 && isCp932LeadByte(static_cast<unsigned char>(bytes[0]))
                   && isCp932TrailByte(static_cast<unsigned char>(bytes[1]))
               ? 2
               : 1;
}

// The length of the well-formed UTF-8 character that `bytes` starts with, or 0.
std::size_t wellFormedUtf8Length(std::string_view bytes);

// The length of the character `bytes` starts with, or, where no character
// starts, of its maximal ill-formed subsequence ("e3 81" before "c" is one):
// the step a reader of UTF-8 with replacements takes, one code point or one
// U+FFFD. 0 for no bytes.
std::size_t utf8StepLength(std::string_view bytes);

// A character as the conversions read it: its code point (U+FFFD where the
// bytes form none) and the bytes it takes.
struct Character {
    char32_t code = 0;
    std::size_t length = 0;
};

// The character `bytes` starts with as cp932ToUtf8 reads it, its length that
// of cp932CharLength; looked up in a table, so nothing is converted.
Character cp932CharacterAt(std::string_view bytes);

// The same for UTF-8 as utf8WithReplacements reads it, its length that of utf8StepLength.
Character utf8CharacterAt(std::string_view bytes);

// Well-formed UTF-8 with one U+FFFD for each maximal ill-formed subsequence.
std::string utf8WithReplacements(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// UTF-16 bytes as UTF-8, losslessly: a surrogate without its partner becomes
// the three bytes it would have in UTF-8 ("ED A0 80" for D800), so that
// appendUtf16 gives back the same bytes. An odd last byte is left out.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);
// The way back: `text` as UTF-16 bytes, appended to `out`.
void appendUtf16(std::string& out, std::string_view text, bool bigEndian);

// The capital of a letter of the alphabets code page 932 holds (Latin, with
// Latin-1 and the fullwidth forms, Greek, Cyrillic, Roman numerals); any other
// code point as it is. Names compare through it.
constexpr char32_t upperCase(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    if (c >= 0x2180) // past the Roman numerals, only the fullwidth letters
        return c >= 0xFF41 && c <= 0xFF5A ? c - 0x20 : c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (c >= 0x2170 && c <= 0x217F) // small Roman numerals
        return c - 0x10;
    return c;
}

// Whether two names are the same, their characters alike in upperCase (after
// cp932ToUtf8 when `cp932`, else as UTF-8, ill-formed bytes as U+FFFD), found
// a character at a time: neither is converted, and the first difference ends
// the comparison.
bool sameFoldedName(std::string_view a, std::string_view b, bool cp932);

} // namespace mogu
