/*
 * Turns numbers and durations into text by rounding decimal digits held as a string, so that
 * binary arithmetic adds no error of its own. The number formatters convert to a Decimal, round it
 * once with roundDigits and then lay out the digits around pointPos. Time spans are rounded once
 * to whole milliseconds and split with integer arithmetic, and the remaining functions fill in
 * placeholders and add ordinal suffixes. No state is kept between calls.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

namespace engine::format {

namespace {

// A non-negative decimal number 0.d1d2d3... x 10^pointPos: pointPos digits sit before the
// point. digits has no leading or trailing zeros; empty means zero.
struct Decimal {
  std::string digits;
  int pointPos = 0;
};

// Expects the output of std::to_chars in scientific form, with one digit before the point.
// "1.005e+00" becomes the digits 1005 with pointPos 1.
Decimal parseScientific(std::string_view text) {
  size_t e = text.find('e');
  Decimal d;
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  int exponent = 0;
  std::string_view expText = text.substr(e + 1);
  // std::from_chars does not accept a leading plus sign and would leave the exponent at 0.
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  // Scientific form has one digit before the point, while Decimal has its point in front of the
  // first digit, hence the shift by one.
  d.pointPos = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.pointPos = 0;
  return d;
}

// The shortest digits that read back as the same double: rounding these, not the binary
// value, is what makes 1.005 round to 1.01 the way the number was written.
Decimal shortestDecimal(double magnitude) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::scientific);
  return parseScientific(std::string_view(buf, static_cast<size_t>(result.ptr - buf)));
}

// Every digit of a float's binary value (at most 112 significant ones). Seven-digit output
// must round these: the shortest form of FLT_MAX, 3.4028235e38, would round up to ...824
// although the value is 3.40282347e38.
Decimal exactDecimal(float magnitude) {
  char buf[160];
  auto result =
      std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::scientific, 120);
  return parseScientific(std::string_view(buf, static_cast<size_t>(result.ptr - buf)));
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundDigits(Decimal& d, int keep) {
  // Nothing is dropped, so the number is already exact at this length.
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    // The first dropped position is a leading zero: rounds down to zero.
    d.digits.clear();
    d.pointPos = 0;
    return;
  }
  bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  // Carries run left through the nines. 9.96 kept to two digits turns 99 into 00, gains a 1 in
  // front and moves pointPos from 1 to 2; with the zeros stripped it is the digit 1 with pointPos
  // 2, which is 10.
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
      d.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      // Also reached with keep 0, where no digit is left to raise: 0.5 rounded to a whole number
      // becomes 1.
      d.digits.insert(d.digits.begin(), '1');
      ++d.pointPos;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.pointPos = 0;
}

// Positions outside the stored digits read as zero. For 0.05 the digits are 5 with pointPos -1, so
// the first decimal asks for index -1 and gets 0, and the second gets the 5.
char digitAt(const Decimal& d, int index) {
  if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<size_t>(index)];
}

// The width is a minimum; a longer number is kept whole.
std::string padded(long long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

const char* nonFinite(double value) {
  // Tested first because every comparison with NaN is false, which would make it read as Infinity.
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. NaN gives 0, and
// values beyond the int range, infinities included, stop at its ends.
int roundHalfToEven(double value) {
  if (std::isnan(value)) return 0;
  double lower = std::floor(value);
  double fraction = value - lower;  // exact for doubles in int range
  double r = lower;
  // The floor is the lower neighbour for negative values too, so adding one to an odd floor
  // reaches the even one: -3 becomes -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) r += 1.0;
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(r);
}

// Halves move outward, 2.5 to 3 and -2.5 to -3. NaN gives 0.
long roundHalfAwayFromZero(double value) {
  if (std::isnan(value)) return 0;
  double r = std::round(value);
  // 2^63 is exactly representable; anything at or beyond it would overflow the cast.
  constexpr double kLimit = 9223372036854775808.0;
  if (r >= kLimit) return std::numeric_limits<long>::max();
  if (r <= -kLimit) return std::numeric_limits<long>::min();
  return static_cast<long>(r);
}

// Works in three passes: count the placeholders of the pattern, round the value to its number of
// decimals, then walk the pattern again and fill in digits. Characters other than 0, # and the
// point are copied to the output.
std::string formatCustom(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return nonFinite(value);

  enum class Kind { kZero, kHash, kPoint, kLiteral };
  struct Item {
    Kind kind;
    char c;
  };
  std::vector<Item> items;
  bool seenPoint = false;
  int intCount = 0, fracCount = 0;
  int firstIntZero = -1, lastFracZero = -1;
  for (char c : pattern) {
    if (c == '0' || c == '#') {
      Kind kind = c == '0' ? Kind::kZero : Kind::kHash;
      if (seenPoint) {
        if (c == '0') lastFracZero = fracCount;
        ++fracCount;
      } else {
        if (c == '0' && firstIntZero < 0) firstIntZero = intCount;
        ++intCount;
      }
      items.push_back({kind, c});
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      items.push_back({Kind::kPoint, c});
    } else if (c != '.') {  // later points are ignored
      items.push_back({Kind::kLiteral, c});
    }
  }
  // Forced digits run from the first '0' to the point, and from the point to the last '0'.
  int minInt = firstIntZero < 0 ? 0 : intCount - firstIntZero;
  int minFrac = lastFracZero + 1;

  Decimal d = shortestDecimal(std::abs(value));
  // For 1.005 and "0.00" this keeps 1 + 2 digits of 1005; the dropped 5 rounds 100 up to 101,
  // shown as 1.01.
  roundDigits(d, d.pointPos + fracCount);

  std::string intDigits;
  // Values below one add no digit here, so 0.5 shows as ".5" with "#.##" and as "0.5" with "0.##".
  for (int i = 0; i < d.pointPos; ++i) intDigits += digitAt(d, i);
  if (static_cast<int>(intDigits.size()) < minInt) {
    intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
  }
  std::string fracDigits;
  for (int j = 0; j < fracCount; ++j) fracDigits += digitAt(d, d.pointPos + j);
  // Only decimals past the last forced zero may go: 1.5 with "0.0##" shows "1.5", while 1 shows
  // "1.0".
  while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0') {
    fracDigits.pop_back();
  }

  std::string out;
  // Decided after rounding, so -0.004 with "0.00" shows "0.00" without a sign.
  if (value < 0 && !d.digits.empty()) out += '-';

  // Integer placeholders take digits from the right; the leftmost one also takes any digits
  // the pattern has no room for.
  int intIndex = 0;
  int fracIndex = 0;
  bool intEmitted = false;
  auto emitIntegerOverflow = [&] {
    // 12345 with "00" has three digits too many, so 123 goes out before the two placeholders take
    // 4 and 5.
    int extra = static_cast<int>(intDigits.size()) - intCount;
    if (extra > 0) out.append(intDigits, 0, static_cast<size_t>(extra));
    intEmitted = true;
  };
  bool inFraction = false;
  for (const Item& item : items) {
    switch (item.kind) {
      case Kind::kZero:
      case Kind::kHash:
        if (!inFraction) {
          if (!intEmitted) emitIntegerOverflow();
          // Counts placeholders from the point outward. With "##0" and the value 7 the first two
          // find no digit and write nothing; the last takes the 7.
          int fromRight = intCount - 1 - intIndex++;
          if (fromRight < static_cast<int>(intDigits.size())) {
            out += intDigits[intDigits.size() - 1 - static_cast<size_t>(fromRight)];
          }
        } else {
          if (fracIndex < static_cast<int>(fracDigits.size())) out += fracDigits[fracIndex];
          ++fracIndex;
        }
        break;
      case Kind::kPoint:
        if (!intEmitted) emitIntegerOverflow();  // ".00" still shows the integer part
        inFraction = true;
        // Dropped when no decimals remain, so 3 with "0.##" shows "3".
        if (!fracDigits.empty()) out += '.';
        break;
      case Kind::kLiteral:
        out += item.c;
        break;
    }
  }
  return out;
}

// Shows up to seven significant digits, in plain form for decimal exponents from -4 to 6 and in
// scientific form beyond: 1234567 stays as it is, and 12345678 becomes 1.234568E+07.
std::string formatGeneral(float value) {
  if (!std::isfinite(value)) return nonFinite(value);
  if (value == 0.0f) return "0";  // -0 too: the HUD should never show "-0"

  constexpr int kPrecision = 7;
  Decimal d = exactDecimal(std::abs(value));
  roundDigits(d, kPrecision);

  std::string out = value < 0 ? "-" : "";
  // Taken after rounding, which can raise it. The float nearest 0.0001 lies just below it, with
  // exponent -5; its digits round up to a single 1 with exponent -4, so it still prints as 0.0001.
  int exponent = d.pointPos - 1;
  const std::string& digits = d.digits;
  if (exponent > -5 && exponent < kPrecision) {
    if (d.pointPos <= 0) {
      out += "0.";
      // A pointPos of -3 means three zeros between the point and the first digit.
      out.append(static_cast<size_t>(-d.pointPos), '0');
      out += digits;
    } else if (static_cast<int>(digits.size()) <= d.pointPos) {
      out += digits;
      // Stripped zeros come back here: the digits 15 with pointPos 4 give 1500.
      out.append(static_cast<size_t>(d.pointPos) - digits.size(), '0');
    } else {
      out.append(digits, 0, static_cast<size_t>(d.pointPos));
      out += '.';
      out.append(digits, static_cast<size_t>(d.pointPos));
    }
    return out;
  }
  // A nonzero value keeps its leading digit through rounding, so digits is not empty.
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += exponent < 0 ? "E-" : "E+";
  out += padded(std::abs(exponent), 2);
  return out;
}

// Each letter run in the pattern shows one part of the duration, padded to the length of the run.
// 3723.5 s is 3723500 ms, and "h:mm:ss" shows 1:02:03. A malformed pattern throws
// std::invalid_argument.
std::string formatTimeSpan(double seconds, std::string_view pattern) {
  // Rounding before the split lets a carry reach every part: 59.9996 s becomes 60000 ms, one
  // minute and zero seconds, not 60 seconds.
  long totalMs = roundHalfAwayFromZero(seconds * 1000.0);
  bool negative = totalMs < 0;
  // Magnitude in unsigned arithmetic so the most negative long does not overflow.
  unsigned long ms =
      negative ? 0ul - static_cast<unsigned long>(totalMs) : static_cast<unsigned long>(totalMs);

  const auto days = static_cast<long long>(ms / 86'400'000ul);
  // Hours wrap at 24 whether or not the pattern shows days, so 25 h with "h" alone shows 1.
  const auto hours = static_cast<long long>(ms / 3'600'000ul % 24ul);
  const auto minutes = static_cast<long long>(ms / 60'000ul % 60ul);
  const auto secs = static_cast<long long>(ms / 1000ul % 60ul);
  // Padded to seven digits because up to seven f may ask for them; 7 ms becomes 0070000.
  const std::string millis = padded(static_cast<long long>(ms % 1000ul), 3) + "0000";

  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    // A backslash makes the next character literal, which token letters such as d or h need to
    // appear as text.
    if (c == '\\') {
      if (i + 1 >= pattern.size()) throw std::invalid_argument("time-span pattern ends in '\\'");
      out += pattern[i + 1];
      i += 2;
      continue;
    }
    if (c == '\'' || c == '"') {
      size_t close = pattern.find(c, i + 1);
      if (close == std::string_view::npos) {
        throw std::invalid_argument("time-span pattern has an unterminated quote");
      }
      // Quoted text is copied as it stands; a backslash inside has no special meaning.
      out.append(pattern.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    auto tooLong = [&](size_t maxRun) {
      if (run > maxRun) {
        throw std::invalid_argument("time-span pattern token too long: " +
                                    std::string(pattern.substr(i, run)));
      }
    };
    int width = static_cast<int>(run);
    switch (c) {
      case 'd':
        tooLong(8);
        out += padded(days, width);
        break;
      case 'h':
        tooLong(2);
        out += padded(hours, width);
        break;
      case 'm':
        tooLong(2);
        out += padded(minutes, width);
        break;
      case 's':
        tooLong(2);
        out += padded(secs, width);
        break;
      case 'f':
        // Fractions are truncated, never rounded: 59.999 s shows 99 hundredths, not 100.
        tooLong(7);
        out.append(millis, 0, run);
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  // One sign stands before the whole text. A duration that rounds to 0 ms gets none.
  return negative ? "-" + out : out;
}

// Replaces {0}, {1} and so on with the arguments. Only fmt is scanned, so braces inside an
// argument are not expanded again.
std::string substitute(std::string_view fmt, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(fmt.size());
  for (size_t i = 0; i < fmt.size();) {
    char c = fmt[i];
    // Doubled braces are checked before placeholders, so "{{0}}" comes out as "{0}".
    if ((c == '{' || c == '}') && i + 1 < fmt.size() && fmt[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t close = fmt.find('}', i + 1);
      if (close == std::string_view::npos) {
        // Without a closing brace the rest of the text is copied unchanged.
        out.append(fmt.substr(i));
        break;
      }
      std::string_view inner = fmt.substr(i + 1, close - i - 1);
      size_t index = 0;
      auto [end, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
      // The number must fill the whole placeholder and name an existing argument; otherwise, as
      // for "{x}" or "{2}" with two arguments, it stays visible as written.
      if (!inner.empty() && ec == std::errc() && end == inner.data() + inner.size() &&
          index < args.size()) {
        out.append(*(args.begin() + index));
      } else {
        out.append(fmt.substr(i, close - i + 1));
      }
      i = close + 1;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

std::string ordinal(int n) {
  // Widened first, because the magnitude of the lowest int does not fit in an int.
  long long magnitude = std::llabs(static_cast<long long>(n));
  const char* suffix = "th";
  long long lastTwo = magnitude % 100;
  // 11, 12 and 13 keep "th" in every hundred: 111th, but 121st.
  if (lastTwo < 11 || lastTwo > 13) {
    switch (magnitude % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(n) + suffix;
}

}  // namespace engine::format
