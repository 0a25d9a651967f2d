#pragma once
// Numbers kept as text and converted at the moment of use.
#include <optional>
#include <string>
#include <string_view>

namespace mogu {

// Reads as much of the text's start as forms a number, skipping blanks, tabs and
// line feeds wherever they stand; "&H" / "&O" introduce hexadecimal / octal
// digits. A text that does not start with a number, or whose number is too
// large for a double, counts as 0.
// ("12abc" -> 12, "1 5" -> 15, "abc" -> 0)
double lenientNumber(std::string_view text);

// The number the whole text stands for (blanks and tabs around it allowed), in
// the same forms, or nothing.
std::optional<double> strictNumber(std::string_view text);

// The shortest plain text of a number, with at most 15 significant digits
// ("59", "2.5", "-1", 0.1 + 0.2 -> "0.3").
std::string numberToText(double value);
// The same text made from `exponential`, |value| correctly rounded to 15
// significant digits in the form "-1.23450000000000e+2" (toExponential(14)
// of the web page's browser), ties either way: the WebAssembly build's
// numberToText, whose C++ library has no floating-point to_chars.
std::string numberFromExponential(double value, std::string_view exponential);


} // namespace mogu
