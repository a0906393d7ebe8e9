/*
 * Pins the exact text produced for numbers, durations, indexed messages and ordinals, together
 * with the two rounding helpers. Apart from the substitution test, the tests walk a table of
 * inputs and expected results, and a scoped trace names the row that failed. The checks are
 * non-fatal, so one wrong row does not hide the rows after it. The number tests share one row
 * type, while the others declare a local one to suit their inputs.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::format {
namespace {

struct CustomCase {
  double value;
  const char* pattern;
  const char* expected;
};

TEST(FormatCustom, HudPatterns) {
  const double frameMs = 1000.0 / 60.0;  // a 60 fps frame-time line
  const std::vector<CustomCase> cases = {
      {frameMs, "00.00", "16.67"},
      {1000.0 / frameMs, "###.00", "60.00"},
      {16.666666, "00.00", "16.67"},
      {5.1, "00.00", "05.10"},
      {0.5, "##.00", ".50"},
      {0.5, "###.00", ".50"},
      {0.0, "##.00", ".00"},
      {60.0, "###.00", "60.00"},
      {123.4, "##.00", "123.40"},  // more integer digits than placeholders: all shown
      {123.4, "00.00", "123.40"},
      {98765.4321, "0", "98765"},
      {7.0, "0", "7"},
      {0.0, "0", "0"},
      {0.25, "0.0", "0.3"},  // half away from zero, not to even
      {0.35, "0.0", "0.4"},
      {2.5, "0", "3"},
      {9.995, "00.00", "10.00"},  // carry through every digit
      {99.5, "0", "100"},
      {0.05, "0.0", "0.1"},
      {0.004, "0.00", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.pattern);
    EXPECT_EQ(c.expected, formatCustom(c.value, c.pattern));
  }
}

// Scaling before rounding fails here: 1.005 * 100 is 100.49999999999999 in a double, which would
// give 1.00. The result has to follow the decimal digits 1.005, where the last 5 is a true tie and
// goes up to 1.01.
TEST(FormatCustom, RoundsTheWrittenDecimalNotTheBinaryValue) {
  // Each of these is stored just below the tie, so rounding the binary value would go down.
  const std::vector<CustomCase> cases = {
      {1.005, "0.00", "1.01"}, {1.015, "0.00", "1.02"}, {2.675, "0.00", "2.68"},
      {0.285, "0.00", "0.29"}, {1.45, "0.0", "1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.pattern);
    EXPECT_EQ(c.expected, formatCustom(c.value, c.pattern));
  }
}

// The sign depends on the rounded result, not on the input. With 0.00, -0.004 rounds to zero and
// loses its minus, while -0.5 with ##.00 keeps it as -.50. Ties move away from zero on this side
// too, so -2.5 becomes -3.
TEST(FormatCustom, NegativesAndNegativeZero) {
  const std::vector<CustomCase> cases = {
      {-5.1, "00.00", "-05.10"}, {-0.5, "##.00", "-.50"},     {-2.5, "0", "-3"},
      {-0.004, "0.00", "0.00"},  {-0.0, "0.00", "0.00"},      {-0.4, "0", "0"},
      {-0.001, "##.00", ".00"},  {-123.456, "0.0", "-123.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.pattern);
    EXPECT_EQ(c.expected, formatCustom(c.value, c.pattern));
  }
}

// A # after the point drops a trailing zero, and the point goes too when no fraction digit is
// left, so 1.0 with #.## is just 1. Zero with a lone # yields empty text. The 1e20 row is larger
// than a 64-bit integer can hold, so the digits cannot come from an integer cast.
TEST(FormatCustom, OptionalFractionDigitsAndLiterals) {
  const std::vector<CustomCase> cases = {
      {1.5, "0.0#", "1.5"}, {1.25, "0.0#", "1.25"},   {1.0, "#.##", "1"},
      {0.0, "#", ""},       {1.0, "0.##", "1"},       {12.0, "0.00 m/s", "12.00 m/s"},
      {3.0, "x0", "x3"},    {1234.5, ".0", "1234.5"}, {1e20, "0", "100000000000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.pattern);
    EXPECT_EQ(c.expected, formatCustom(c.value, c.pattern));
  }
  // Values that are not finite ignore the pattern and give a fixed word.
  EXPECT_EQ("NaN", formatCustom(std::nan(""), "0.00"));
  EXPECT_EQ("-Infinity", formatCustom(-std::numeric_limits<double>::infinity(), "0.00"));
}

// The value is rounded to seven digits, then written plainly or with an exponent depending on its
// size. 0.0001 and 9999999 are still plain, while 1e-5 and 1e7 switch to an exponent with a sign
// and at least two digits. 12345678 shows both rules: its digits round to 1.234568 and the
// exponent is +07.
TEST(FormatGeneral, SevenSignificantDigitsNoTrailingZeros) {
  struct Case {
    float value;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {50.0f, "50"},
      {0.5f * 100.0f, "50"},
      {12.5f, "12.5"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {0.1f, "0.1"},  // not 0.100000001
      {-12.5f, "-12.5"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {123456.78f, "123456.8"},
      {0.0001f, "0.0001"},
      {1e-5f, "1E-05"},
      {1.5e-5f, "1.5E-05"},
      {1e7f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {3.4028235e38f, "3.402823E+38"},
      {-2.5e-20f, "-2.5E-20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.expected, formatGeneral(c.value));
  }
  EXPECT_EQ("Infinity", formatGeneral(std::numeric_limits<float>::infinity()));
  EXPECT_EQ("NaN", formatGeneral(std::numeric_limits<float>::quiet_NaN()));
}

// The two helpers differ only on exact ties: 66.5 goes to the even 66 in one and to 67 in the
// other. 0.49999999999999994 catches the shortcut of adding 0.5 and taking the floor, because that
// sum rounds to 1.0 in a double and would give 1 instead of 0.
TEST(FormatRounding, HalfToEvenAndHalfAwayFromZero) {
  struct Case {
    double value;
    int even;
    long away;
  };
  const std::vector<Case> cases = {
      {67.5, 68, 68}, {66.5, 66, 67}, {0.5, 0, 1},
      {1.5, 2, 2},    {-2.5, -2, -3}, {-0.5, 0, -1},
      {2.4999, 2, 2}, {-3.6, -4, -4}, {0.49999999999999994, 0, 0},
      {7.0, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.even, roundHalfToEven(c.value));
    EXPECT_EQ(c.away, roundHalfAwayFromZero(c.value));
  }
  // Results beyond the int range stop at its ends. A plain cast of such a double to int is
  // undefined behaviour.
  EXPECT_EQ(std::numeric_limits<int>::max(), roundHalfToEven(1e12));
  EXPECT_EQ(std::numeric_limits<int>::min(), roundHalfToEven(-1e12));
}

TEST(FormatTimeSpan, RaceClock) {
  struct Case {
    double seconds;
    const char* expected;
  };
  // After C++ unescaping, the pattern holds one backslash before each colon, which marks the colon
  // as literal text.
  const char* clock = "mm\\:ss\\:ff";
  const std::vector<Case> cases = {
      {83.456, "01:23:45"},
      {3725.5, "02:05:50"},   // hours are not shown, only the minutes component
      {59.999, "00:59:99"},   // hundredths truncate
      {59.9996, "01:00:00"},  // but milliseconds round first
      {0.0, "00:00:00"},
      {0.0049, "00:00:00"},
      {0.0095, "00:00:01"},  // 9.5 ms rounds to 10 ms
      {-83.456, "-01:23:45"},
      {-0.0004, "00:00:00"},  // rounds to zero: no sign
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(c.expected, formatTimeSpan(c.seconds, clock));
  }
}

// One duration runs through many patterns. Fraction digits are cut, not rounded, so .234 s gives 2
// for a single f, and a fourth f adds a zero because the value is held to the millisecond. Quotes
// of either kind protect literal letters: without them the m of min would be read as minutes.
TEST(FormatTimeSpan, TokensAndLiterals) {
  const double t = 90061.234;  // 1 day, 1 h, 1 min, 1.234 s
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"hh\\:mm\\:ss", "01:01:01"},
      {"h\\:m\\:s", "1:1:1"},
      {"d\\.hh", "1.01"},
      {"s\\.f", "1.2"},
      {"s\\.fff", "1.234"},
      {"ss\\.ffff", "01.2340"},
      {"m' min 's' s'", "1 min 1 s"},
      {"mm\"h\"", "01h"},
      {"mm:ss", "01:01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(c.expected, formatTimeSpan(t, c.pattern));
  }
  // 86399 s is one second short of a day, the last value before the hours component returns to 0.
  EXPECT_EQ("23:59", formatTimeSpan(86399.0, "hh\\:mm"));
  EXPECT_EQ("12", formatTimeSpan(725.0, "m"));  // unpadded minutes still use two digits

  // Malformed patterns throw instead of printing something odd: a token repeated too often, a
  // backslash with nothing after it, and a quote that is never closed.
  for (const char* bad : {"mmm", "sss", "hhh", "ffffffff", "mm\\", "'open"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(formatTimeSpan(t, bad), std::invalid_argument);
  }
}

// Text that is not a usable index stays as written, so a bad message remains readable and nothing
// throws. Doubled braces collapse to single literal ones, which is how {{0}} prints {0} without
// taking the argument.
TEST(FormatSubstitute, ReplacesIndexedPlaceholders) {
  EXPECT_EQ("50% Loading...", substitute("{0}% Loading...", {formatGeneral(0.5f * 100.0f)}));
  EXPECT_EQ("b a b", substitute("{1} {0} {1}", {"a", "b"}));
  EXPECT_EQ("{0} stays", substitute("{{0}} stays", {"x"}));
  EXPECT_EQ("lap {2}", substitute("lap {2}", {"a"}));              // missing argument
  EXPECT_EQ("{x} {} {0:00}", substitute("{x} {} {0:00}", {"a"}));  // not a plain index
  EXPECT_EQ("open {0", substitute("open {0", {"a"}));
  EXPECT_EQ("{0}", substitute("{0}", {"{0}"}));  // arguments are not expanded again
}

// The last digit picks the suffix, except that endings 11 to 13 take th: 101 is 101st but 111 is
// 111th. Negative numbers go by magnitude, which matters because % keeps the sign in C++ and -12 %
// 100 is -12.
TEST(FormatOrdinal, EnglishSuffixes) {
  struct Case {
    int n;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {1, "1st"},     {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},     {12, "12th"},
      {13, "13th"},   {21, "21st"}, {22, "22nd"}, {23, "23rd"},   {101, "101st"},   {111, "111th"},
      {112, "112th"}, {0, "0th"},   {-1, "-1st"}, {-12, "-12th"}, {1000, "1000th"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(c.expected, ordinal(c.n));
  }
}

}  // namespace
}  // namespace engine::format
