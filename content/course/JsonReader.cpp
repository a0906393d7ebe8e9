/*
 * Turns JSON text into a document and reads checked values out of it, keeping the first problem as
 * one printable line with its JSON path. Parsing feeds the library's events to a builder that
 * writes straight into the caller's document and tracks the path of the open containers. The typed
 * readers then look up a member, check its type and range, and on a mismatch record an error and
 * still return something usable, so a caller can read several members and test ok() afterwards.
 * The shared state is error_: once set it is never cleared, so use a fresh reader for each
 * document.
 */
#include "content/course/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {
namespace {

using Json = JsonReader::Json;

constexpr size_t kKeyShown = 40;  // [Units: bytes] of a key in a path

// The code point starting at s[i], advancing i past it; -1 (advancing one byte) for a byte
// that does not start a well-formed UTF-8 sequence: overlong forms, surrogates and values
// beyond U+10FFFF included.
int32_t nextCodePoint(std::string_view s, size_t& i) {
  // Bytes are compared as uint8_t because char may be signed: 0xE2 would otherwise read as -30 and
  // pass the ASCII test. The caller must keep i below s.size().
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i);
  if (b0 < 0x80) return s[i++];
  int length = 0;
  int32_t cp = 0;
  uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, cp = b0 & 0x0F;
    // After E0 a second byte below A0 would spell a value under U+0800, which fits in two bytes
    // and is therefore overlong.
    if (b0 == 0xE0) low = 0xA0;
    // After ED a second byte above 9F would land in the surrogates U+D800..U+DFFF.
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, cp = b0 & 0x07;
    // The same two guards for four bytes: F0 needs at least 90 to reach U+10000, and F4 at most 8F
    // to stay within U+10FFFF.
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    ++i;
    return -1;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + static_cast<size_t>(length) > s.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
      // Skips the lead byte alone, since the byte that broke the sequence may start a character
      // itself: E2 41 gives -1 and then 'A'.
      ++i;
      return -1;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(length);
  return cp;
}

// Characters that would break or hide part of a one-line message.
bool isControl(int32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

void appendEscaped(std::string& out, int32_t cp) {
  char buf[16];
  switch (cp) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      // Four digits are enough for the callers here, which pass control characters no higher than
      // U+2029.
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
      out += buf;
  }
}

// A string as JSON text, stopping once `out` is longer than `limit`.
void quoted(std::string_view s, std::string& out, size_t limit) {
  // The limit is tested before each character and the closing quote is added regardless, so `out`
  // may end a few bytes past it. show relies on that overshoot to tell that something was cut.
  out += '"';
  for (size_t i = 0; i < s.size() && out.size() <= limit;) {
    const char c = s[i];
    if (c == '"' || c == '\\') {
      out += '\\', out += c, ++i;
    } else if (static_cast<uint8_t>(c) < 0x20) {
      appendEscaped(out, c), ++i;
    } else {
      out += c, ++i;  // other bytes are made printable with the whole line
    }
  }
  out += '"';
}

// The start of `v` as compact JSON text. Every level of nesting adds at least one byte before
// it goes deeper, so the recursion ends within `limit` levels whatever the value.
void excerpt(const Json& v, std::string& out, size_t limit) {
  // The length test stands in for a depth counter: with a limit of 40, the 41st nested '[' makes
  // the next call return at once. This matters for documents that did not come through parse and
  // so had no nesting check.
  if (out.size() > limit) return;
  switch (v.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it, first = false) {
        if (!first) out += ',';
        quoted(it.key(), out, limit);
        out += ':';
        excerpt(it.value(), out, limit);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it, first = false) {
        if (!first) out += ',';
        excerpt(*it, out, limit);
      }
      out += ']';
      return;
    }
    case Json::value_t::string:
      quoted(v.get_ref<const std::string&>(), out, limit);
      return;
    case Json::value_t::binary:
      out += "<binary>";
      return;
    case Json::value_t::discarded:
      out += "<discarded>";
      return;
    default:
      // Strings never get here: dump() would serialise a long one whole and by default throws on
      // invalid UTF-8, whereas quoted copies such bytes as they are.
      out += v.dump();  // a number, a boolean or null: short
  }
}

// Builds the document from the parser's events, like the library's own builder, but keeps the
// path of the value being read and refuses nesting beyond a limit.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
 public:
  DocumentBuilder(Json& root, JsonReader& reader) : root_(root), reader_(reader) {}

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(std::move(v)); }
  bool binary(binary_t&) override { return false; }  // JSON text has no binary values
  bool start_object(std::size_t) override { return open(Json::value_t::object); }
  // The key waits here until its value arrives, when where() and slot() use it. A nested object
  // may overwrite it, because the outer path is already stored and the outer object's next value
  // brings its own key.
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::value_t::array); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t, const std::string& lastToken, const Json::exception& e) override {
    if (e.id == 406) {  // a number beyond the range of a double
      reader_.fail(where(), "expected a number, got " + lastToken + ", which is out of range");
      return false;
    }
    // Drop the "[json.exception.parse_error.101] " prefix; keep line and column.
    const std::string what = e.what();
    const size_t cut = what.find("] ");
    reader_.failFile("not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    return false;
  }

 private:
  // Path of the value about to be read.
  std::string where() const {
    // An array's next element has the index size(), so with two elements read below "/opponents"
    // the next is "/opponents/2". That holds only until slot() appends, so ask for the path first.
    if (open_.empty()) return "";
    const Json& top = *open_.back().value;
    return top.is_array() ? JsonReader::child(open_.back().path, top.size())
                          : JsonReader::child(open_.back().path, key_);
  }

  // Makes room for the next value and returns its address. Appending may move the elements of the
  // innermost array, but its earlier children are closed by then, so no pointer in open_ refers to
  // them.
  Json* slot() {
    if (open_.empty()) return &root_;
    Json& top = *open_.back().value;
    if (top.is_array()) {
      top.push_back(nullptr);
      return &top.back();
    }
    return &top[key_];  // a repeated key keeps the last value, as the library does
  }

  // Stores a scalar in the next free place; returning true tells the parser to carry on.
  template <typename V>
  bool put(V&& v) {
    *slot() = Json(std::forward<V>(v));
    return true;
  }

  bool open(Json::value_t type) {
    // Taken before slot() grows the array; afterwards the first element would be reported as index
    // 1.
    std::string path = where();
    // With 32 containers open, the 33rd is refused before it is added to the document.
    if (open_.size() >= JsonReader::kMaxDepth) {
      reader_.fail(path, "expected values nested at most " + std::to_string(JsonReader::kMaxDepth) +
                             " deep");
      return false;
    }
    Json* v = slot();
    *v = Json(type);
    open_.push_back({v, std::move(path)});
    return true;
  }

  // The finished container already sits in its parent, so closing it just drops the bookkeeping.
  // The parser sends balanced start and end events, so open_ is not empty here.
  bool close() {
    open_.pop_back();
    return true;
  }

  struct Open {
    // Points into the tree below root_ and owns nothing.
    Json* value;
    std::string path;
  };
  Json& root_;
  JsonReader& reader_;
  // The containers being filled, outermost first; empty while the top-level value is still to
  // come.
  std::vector<Open> open_;
  std::string key_;
};

}  // namespace

// Keeps the first message and ignores later ones, so callers may go on reading after a failure. An
// empty path, meaning the whole document, is shown as "/". Escaping covers the complete line
// because the file name, keys and values can all hold odd bytes.
void JsonReader::fail(std::string_view path, std::string_view what) {
  if (!error_.empty()) return;
  error_ = printable(fileName_ + ": " + (path.empty() ? std::string("/") : std::string(path)) +
                     ": " + std::string(what));
}

void JsonReader::failFile(std::string_view what) {
  if (!error_.empty()) return;
  error_ = printable(fileName_ + ": " + std::string(what));
}

bool JsonReader::parse(std::string_view text, Json& document) {
  DocumentBuilder builder(document, *this);
  const bool parsed = Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json,
                                      /*strict=*/true);
  if (!parsed) failFile("not valid JSON");  // kept only when nothing more precise was said
  // ok() is tested as well, so a reader that already held an error reports failure even for valid
  // text.
  return parsed && ok();
}

// Escapes '~' as "~0" and '/' as "~1", as JSON pointers require, so the key "a/b" gives "/a~1b".
// The length counts the key's own bytes before escaping and is tested between characters, which
// keeps the last one whole even if it ends a little past the limit.
std::string JsonReader::child(std::string_view path, std::string_view key) {
  std::string out(path);
  out += '/';
  size_t shown = 0;
  for (size_t i = 0; i < key.size();) {
    if (shown >= kKeyShown) {
      out += "...";
      break;
    }
    const size_t start = i;
    nextCodePoint(key, i);
    for (size_t k = start; k < i; ++k) {
      if (key[k] == '~')
        out += "~0";
      else if (key[k] == '/')
        out += "~1";
      else
        out += key[k];
    }
    shown += i - start;
  }
  return out;
}

std::string JsonReader::child(std::string_view path, size_t index) {
  return std::string(path) + "/" + std::to_string(index);
}

std::string JsonReader::show(const Json& value) {
  std::string s;
  excerpt(value, s, kExcerptLength);
  if (s.size() <= kExcerptLength) return s;
  // Leaves three bytes for the dots. If byte 37 continues a character that began at 36, the cut
  // moves back to 36 and drops that character entirely.
  size_t cut = kExcerptLength - 3;
  while (cut > 0 && (static_cast<uint8_t>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  s.resize(cut);
  return s + "...";
}

std::string JsonReader::printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const int32_t cp = nextCodePoint(text, i);
    if (cp < 0) {
      char buf[8];
      // Without the step through uint8_t a negative char would be sign-extended and print as eight
      // digits instead of two.
      std::snprintf(buf, sizeof buf, "\\x%02X",
                    static_cast<unsigned>(static_cast<uint8_t>(text[start])));
      out += buf;
    } else if (isControl(cp)) {
      appendEscaped(out, cp);
    } else {
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

std::string JsonReader::range(double min, double max) {
  char buf[64];
  // %g keeps six significant digits: 0.05 and 999999 print in full, while 1000000 would become
  // 1e+06.
  std::snprintf(buf, sizeof buf, "%g..%g", min, max);
  return buf;
}

// Refuses keys outside the list because a misspelt optional key would otherwise pass unnoticed and
// leave its default in force. Missing keys are not noticed here; member reports those.
bool JsonReader::object(const Json& v, std::string_view path,
                        std::initializer_list<std::string_view> keys, std::string_view expected) {
  if (!v.is_object()) {
    fail(path, "expected " + std::string(expected) + ", got " + show(v));
    return false;
  }
  for (const auto& [key, value] : v.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || k == key;
    if (!known) {
      fail(child(path, key), "unknown key");
      return false;
    }
  }
  return true;
}

const JsonReader::Json* JsonReader::member(const Json& obj, std::string_view path,
                                           std::string_view key, bool required,
                                           std::string_view expected) {
  if (obj.is_object()) {
    auto it = obj.find(key);
    // The pointer leads into `obj`, so it lasts as long as that document stays unchanged. A member
    // holding null counts as present and is left to the type check that follows.
    if (it != obj.end()) return &*it;
  }
  if (required) fail(child(path, key), "missing; expected " + std::string(expected));
  return nullptr;
}

float JsonReader::number(const Json& v, std::string_view path, double min, double max) {
  const std::string expected = "a number in " + range(min, max);
  if (!v.is_number()) {
    fail(path, "expected " + expected + ", got " + show(v));
    return static_cast<float>(min);
  }
  const double x = v.get<double>();
  // Written as a negation so that NaN, which a document built in code can hold, is refused too.
  // The test is made in double, before narrowing to float.
  if (!(x >= min && x <= max)) {
    fail(path, "expected " + expected + ", got " + show(v));
    return static_cast<float>(min);
  }
  return static_cast<float>(x);
}

float JsonReader::number(const Json& obj, std::string_view path, std::string_view key, double min,
                         double max) {
  const Json* v = member(obj, path, key, true, "a number in " + range(min, max));
  return v ? number(*v, child(path, key), min, max) : static_cast<float>(min);
}

float JsonReader::number(const Json& obj, std::string_view path, std::string_view key, double min,
                         double max, float fallback) {
  const Json* v = member(obj, path, key, false, "");
  // The fallback is returned as given, without a range check.
  return v ? number(*v, child(path, key), min, max) : fallback;
}

int JsonReader::integer(const Json& obj, std::string_view path, std::string_view key, int min,
                        int max, std::optional<int> fallback) {
  const std::string expected = "an integer in " + range(min, max);
  const Json* v = member(obj, path, key, !fallback, expected);
  if (!v) return fallback.value_or(min);
  const std::string at = child(path, key);
  // Accepts an integral value however it is written, so 3.0 passes and 2.5 does not. The range
  // test comes before the cast to int, which would be undefined for a value that does not fit.
  if (!v->is_number() || v->get<double>() != std::floor(v->get<double>()) ||
      v->get<double>() < min || v->get<double>() > max) {
    fail(at, "expected " + expected + ", got " + show(*v));
    return min;
  }
  return static_cast<int>(v->get<double>());
}

std::string JsonReader::text(const Json& obj, std::string_view path, std::string_view key,
                             size_t minLength, size_t maxLength) {
  const std::string expected = "a string of " + std::to_string(minLength) + " to " +
                               std::to_string(maxLength) + " characters";
  const Json* v = member(obj, path, key, true, expected);
  if (!v) return {};
  const std::string at = child(path, key);
  if (!v->is_string()) {
    fail(at, "expected " + expected + ", got " + show(*v));
    return {};
  }
  const std::string& s = v->get_ref<const std::string&>();
  size_t characters = 0;
  // Counts code points, not bytes, so "é" is one character although it takes two bytes.
  // nextCodePoint moves i, and the loop header counts the characters.
  for (size_t i = 0; i < s.size(); ++characters) {
    const size_t start = i;
    const int32_t cp = nextCodePoint(s, i);
    if (cp < 0) {
      fail(at, "expected " + expected + " in UTF-8, got a byte that is not UTF-8 at byte " +
                   std::to_string(start + 1) + " of " + show(*v));
      return {};
    }
    if (isControl(cp)) {
      fail(at, "expected " + expected + " without control characters, got " + show(*v));
      return {};
    }
  }
  if (characters < minLength || characters > maxLength) {
    fail(at, "expected " + expected + ", got " + show(*v) + " (" + std::to_string(characters) +
                 " characters)");
    return {};
  }
  return s;
}

// The position in `names` is the result, so callers that cast it to an enum must list the names in
// the enum's order. Without a fallback the key is required, and -1 then stands for missing as well
// as wrong.
int JsonReader::choice(const Json& obj, std::string_view path, std::string_view key,
                       std::initializer_list<std::string_view> names, std::optional<int> fallback) {
  std::string expected = "one of ";
  bool first = true;
  for (std::string_view n : names) {
    expected += (first ? "\"" : ", \"") + std::string(n) + '"';
    first = false;
  }
  const Json* v = member(obj, path, key, !fallback, expected);
  if (!v) return fallback.value_or(-1);
  if (v->is_string()) {
    int i = 0;
    for (std::string_view n : names) {
      if (n == v->get<std::string>()) return i;
      ++i;
    }
  }
  fail(child(path, key), "expected " + expected + ", got " + show(*v));
  return -1;
}

// Builds the expectation first, such as "an array of 4 opponents" or "an array of 0 to 100
// islands", since the missing, wrong type and wrong size messages share it. Null covers absence
// and error alike; ok() tells them apart.
const JsonReader::Json* JsonReader::array(const Json& obj, std::string_view path,
                                          std::string_view key, size_t minSize, size_t maxSize,
                                          bool required, std::string_view what) {
  std::string expected = "an array of ";
  if (minSize == maxSize)
    expected += std::to_string(minSize);
  else if (maxSize == SIZE_MAX)
    expected += "at least " + std::to_string(minSize);
  else
    expected += std::to_string(minSize) + " to " + std::to_string(maxSize);
  expected += " " + std::string(what);
  const Json* v = member(obj, path, key, required, expected);
  if (!v) return nullptr;
  if (!v->is_array()) {
    fail(child(path, key), "expected " + expected + ", got " + show(*v));
    return nullptr;
  }
  if (v->size() < minSize || v->size() > maxSize) {
    fail(child(path, key), "expected " + expected + ", got " + std::to_string(v->size()));
    return nullptr;
  }
  return v;
}

}  // namespace content
