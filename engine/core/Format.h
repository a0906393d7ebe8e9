#pragma once

// Number and text formatting for the HUD and menus. Output is culture-invariant ('.' as the
// decimal point) and follows the custom numeric and time-span pattern rules the UI text was
// authored against, so strings look the same on every machine.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::format {

// Nearest integer, ties to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). Saturates at the int range.
int roundHalfToEven(double value);
// Nearest integer, ties away from zero (0.5 -> 1, -2.5 -> -3). Saturates at the long range.
long roundHalfAwayFromZero(double value);

// Custom numeric pattern of '0' (forced digit), '#' (optional digit) and one '.'; any other
// character is copied as a literal. Integer digits beyond the pattern are all shown. The last
// shown digit is rounded half away from zero on the shortest decimal form of value, so
// 1.005 with "0.00" gives "1.01". A result that rounds to zero carries no minus sign.
//   formatCustom(5.1, "00.00") == "05.10", formatCustom(0.5, "##.00") == ".50"
std::string formatCustom(double value, std::string_view pattern);

// General format of a 32-bit float: at most 7 significant digits (rounded half away from zero
// on the float's exact value), no trailing zeros, exponent form ("1E-05", "1.5E+07") only
// below 1e-4 or from 1e7 up. -0 shows as "0".
std::string formatGeneral(float value);

// Custom time-span pattern. Seconds are first rounded to whole milliseconds (ties away from
// zero); tokens then show components: h/hh hours (0-23), m/mm minutes (0-59), s/ss seconds
// (0-59), f..fffffff fractions truncated (f tenths, ff hundredths, ...), d..dddddddd whole
// days. Doubled tokens are zero-padded. '\x' and '...' / "..." are literals; other characters
// are copied as they are. A negative span gets a leading '-'.
// Throws std::invalid_argument for an over-long token ("mmm") or an unterminated escape.
//   formatTimeSpan(83.456, "mm\\:ss\\:ff") == "01:23:45"
std::string formatTimeSpan(double seconds, std::string_view pattern);

// Replaces "{0}", "{1}", ... with args; "{{" and "}}" give literal braces. Placeholders with
// no matching argument, or that are not plain indices, are left as written.
std::string substitute(std::string_view fmt, std::initializer_list<std::string_view> args);

// English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th, -1st.
std::string ordinal(int n);

}  // namespace engine::format
