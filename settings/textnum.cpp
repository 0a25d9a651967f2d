/*
 * Turns text into doubles and doubles into text, whatever the program's locale. Both readers rest
 * on scanNumber, which reports the value and how many bytes formed it: lenientNumber removes
 * blanks first and ignores what follows the number, while strictNumber trims only the ends and
 * demands that every byte was used. Decimal text is rebuilt in a form strtod takes and converted
 * in the C locale, and moleInterval adds a range check to the strict reading.
 */
#include "settings/textnum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace mogu {
namespace {

struct Scan {
    double value = 0;
    std::size_t used = 0; // bytes of the text that form the number
    bool ok = false;
};

// Gives -1 for a character that is no digit of the base, which ends the caller's loop: '8' is 8 in
// base 16 but -1 in base 8.
int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < base ? value : -1;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The program's locale may use a decimal comma; the texts always use a point.
locale_t cLocale() {
    // Made once, on the first call, and kept for the life of the process, so callers must not free
    // it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

double parseDecimal(const std::string& text) { return strtod_l(text.c_str(), nullptr, cLocale()); }

// Reads the number at the start of `text`: "&H"/"&O" digits, or sign, digits,
// one decimal point and an exponent introduced by E or D.
Scan scanNumber(std::string_view text) {
    const std::size_t n = text.size();
    if (n >= 1 && text[0] == '&') {
        const char letter = n >= 2 ? text[1] : '\0';
        const int base = (letter == 'H' || letter == 'h') ? 16 : (letter == 'O' || letter == 'o') ? 8 : 0;
        if (base == 0)
            return {};
        double value = 0;
        std::size_t i = 2;
        // Summing in a double cannot wrap round as an integer would: "&H1F" gives 1 * 16 + 15 = 31
        // with 4 bytes used. Very long texts lose low digits and at last reach infinity, which is
        // refused below.
        for (int digit; i < n && (digit = digitValue(text[i], base)) >= 0; ++i)
            value = value * base + digit;
        if (i == 2 || std::isinf(value))
            return {};
        return {value, i, true};
    }

    std::string normalised; // what strtod understands: no "+", "e" for "D"
    std::size_t i = 0;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            normalised += '-';
        ++i;
    }
    std::size_t digits = 0;
    for (; i < n && isDecimalDigit(text[i]); ++i, ++digits)
        normalised += text[i];
    if (i < n && text[i] == '.') {
        normalised += '.';
        for (++i; i < n && isDecimalDigit(text[i]); ++i, ++digits)
            normalised += text[i];
    }
    // Digits on either side of the point will do, so ".5" and "5." pass while "-" and "." do not.
    if (digits == 0)
        return {};
    std::size_t used = i;
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        const std::size_t firstDigit = j;
        for (; j < n && isDecimalDigit(text[j]); ++j)
            exponent += text[j];
        // "2E+" keeps the value 2 with one byte used, so lenientNumber gives 2 and strictNumber,
        // seeing three bytes, gives nothing.
        if (j > firstDigit) { // a bare "E" is not part of the number
            normalised += exponent;
            used = j;
        }
    }
    const double value = parseDecimal(normalised);
    if (std::isinf(value))
        return {};
    // Turns negative zero into plain zero, so "-0" carries no sign onward.
    return {value == 0 ? 0.0 : value, used, true};
}

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

} // namespace

double lenientNumber(std::string_view text) {
    std::string packed;
    packed.reserve(text.size());
    for (const char c : text) {
        if (!isBlankOrTab(c) && c != '\n')
            packed += c;
    }
    const Scan scan = scanNumber(packed);
    return scan.ok ? scan.value : 0.0;
}

std::optional<double> strictNumber(std::string_view text) {
    while (!text.empty() && isBlankOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankOrTab(text.back()))
        text.remove_suffix(1);
    const Scan scan = scanNumber(text);
    if (!scan.ok || scan.used != text.size())
        return std::nullopt;
    return scan.value;
}

std::string numberToText(double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    if (value == 0)
        return "0";
    // The longest result takes 22 characters (sign, 15 digits, point and an exponent such as
    // "e-308"), so the conversion always fits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
#else
    return numberToTextPrintf(value);
#endif
}

std::string numberToTextPrintf(double value) {
    if (value == 0)
        return "0";
    char buffer[64];
    // uselocale changes the calling thread only; the previous locale must be put back before
    // returning, or the thread's later formatting would stay in the C locale.
    const locale_t previous = uselocale(cLocale());
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    uselocale(previous);
    return std::string(buffer, std::size_t(std::max(length, 0)));
}

int moleInterval(std::string_view msp) {
    const std::optional<double> value = strictNumber(msp);
    // The range is checked before rounding: "99.6" falls back to 500 although it would round to
    // 100, while "100.4" passes and becomes 100.
    if (!value || !(*value >= kMoleIntervalMin && *value <= kMoleIntervalMax))
        return kMoleIntervalDefault;
    return int(std::lround(*value));
}

} // namespace mogu
