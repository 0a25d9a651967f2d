#include "settings/textnum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

#if defined(__EMSCRIPTEN__)
// The browser's own conversions, which the page's loader hands the
// WebAssembly: Number() of an ASCII text, and toExponential(14) of a value,
// written into `out` (at most `capacity` bytes) with its length returned.
extern "C" {
__attribute__((import_module("env"), import_name("number")))
double moguBrowserNumber(const char* text, int length);
__attribute__((import_module("env"), import_name("exponential")))
int moguBrowserExponential(double value, char* out, int capacity);
}
#endif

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

#if defined(__EMSCRIPTEN__)
double parseDecimal(const std::string& text) { return moguBrowserNumber(text.data(), int(text.size())); }
#else
// The program's locale may use a decimal comma; the texts always use a point.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// `text` is a plain decimal: an optional "-", digits with one point, an exponent.
double parseDecimal(const std::string& text) { return strtod_l(text.c_str(), nullptr, cLocale()); }
#endif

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

namespace {

// Whether |value| lies exactly halfway between two numbers of 15 significant
// digits, `digits` (10^14 to 10^15 - 1) times 10^(exponent - 14) being the
// upper one: |value| = (digits - 1/2) * 10^(exponent - 14). With |value| = m * 2^p,
// m odd, that is m * 5^max(k, 0) = (2 * digits - 1) * 5^max(-k, 0) for
// k = exponent - 14 with p + 1 = k, both sides odd and below 2^53.
bool isHalfBelow(double value, std::uint64_t digits, int exponent) {
    int binary = 0;
    const double fraction = std::frexp(std::fabs(value), &binary);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int power = binary - 53;
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++power;
    }
    const int k = exponent - 14;
    if (power + 1 != k)
        return false;
    constexpr std::uint64_t kLimit = std::uint64_t(1) << 53;
    std::uint64_t left = mantissa, right = 2 * digits - 1;
    for (int i = 0; i < (k < 0 ? -k : k); ++i) {
        std::uint64_t& side = k > 0 ? right : left;
        if (side > kLimit / 5)
            return false;
        side *= 5;
    }
    return left == right;
}

} // namespace

std::string numberFromExponential(double value, std::string_view exponential) {
    if (value == 0)
        return "0";
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // "-d.dddddddddddddde+x": the sign, 15 digits, the exponent.
    std::uint64_t digits = 0;
    std::size_t i = 0;
    for (; i < exponential.size() && exponential[i] != 'e'; ++i) {
        if (exponential[i] >= '0' && exponential[i] <= '9')
            digits = digits * 10 + std::uint64_t(exponential[i] - '0');
    }
    const bool negativeExponent = i + 1 < exponential.size() && exponential[i + 1] == '-';
    int exponent = 0;
    for (i += 2; i < exponential.size(); ++i)
        exponent = exponent * 10 + (exponential[i] - '0');
    if (negativeExponent)
        exponent = -exponent;
    // A tie goes to the even neighbour, as printf rounds; the browser may have
    // taken the upper one.
    if (digits % 2 == 1 && isHalfBelow(value, digits, exponent))
        --digits;
    char significant[15];
    int count = 15;
    for (int at = 14; at >= 0; --at, digits /= 10)
        significant[at] = char('0' + digits % 10);
    while (count > 1 && significant[count - 1] == '0')
        --count;

    // "%g": the exponent form below 10^-4 and from 10^15 on, else plain.
    char out[40];
    char* end = out;
    if (value < 0)
        *end++ = '-';
    const bool plain = exponent >= -4 && exponent < 15;
    if (plain && exponent < 0) {
        *end++ = '0';
        *end++ = '.';
        for (int zero = -1; zero > exponent; --zero)
            *end++ = '0';
    }
    const int point = !plain ? 1 : exponent >= 0 ? exponent + 1 : -1; // the digits before the point
    for (int at = 0; at < std::max(count, point); ++at) {
        if (at == point)
            *end++ = '.';
        *end++ = at < count ? significant[at] : '0';
    }
    if (!plain) {
        const int magnitude = exponent < 0 ? -exponent : exponent;
        *end++ = 'e';
        *end++ = exponent < 0 ? '-' : '+';
        if (magnitude >= 100)
            *end++ = char('0' + magnitude / 100);
        *end++ = char('0' + magnitude / 10 % 10);
        *end++ = char('0' + magnitude % 10);
    }
    return std::string(out, end);
}

std::string numberToText(double value) {
#if defined(__EMSCRIPTEN__)
    char exponential[32];
    const int length = std::isfinite(value) ? moguBrowserExponential(value, exponential, int(sizeof exponential)) : 0;
    return numberFromExponential(value, std::string_view(exponential, std::size_t(std::clamp(length, 0, 31))));
#else
    if (value == 0)
        return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
#endif
}

} // namespace mogu
