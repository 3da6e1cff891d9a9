#pragma once
// Floating-point numbers to and from text without the standard library's floating to_chars and
// from_chars, which the web build's libc++ lacks, with the same results byte for byte.
//
// The shortest text of a float that reads back as the same float, exactly as std::to_chars(float)
// writes it (plain format: fixed or scientific, whichever is shorter, fixed on a tie), made from
// printf and strtof only, so that builds whose standard library lacks floating to_chars (the web's)
// write byte for byte the same texts.
#include <string>
#include <system_error>

namespace ke {

std::string shortestFloatText(float value);

// Reads a decimal number at the start of [first, last) as std::from_chars(first, last, out,
// std::chars_format::general) does: an optional '-', digits with an optional point, an optional
// exponent, or "inf", "infinity", "nan", "nan(...)" in any case; no space, no '+', no hex. On
// success `out` is the nearest double; a number too large or too small for a double (a non-zero
// one that would read as zero) gives result_out_of_range and leaves `out` as it was, as does
// invalid_argument when nothing is read (ptr is then `first`).
struct DecimalRead {
  const char* ptr;
  std::errc ec;
};
DecimalRead readDecimal(const char* first, const char* last, double& out);

}  // namespace ke
