#pragma once
// Typed, range-checked reads from a parsed level file that keep the JSON path of every value,
// so that a refused file is reported as one line: "<file>: <path>: expected ..., got ...".
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace content {

class JsonReader {
 public:
  using Json = nlohmann::json;

  // Deepest nesting of arrays and objects a file may use; level files need 5. Deeper text is
  // refused while it is parsed, before anything walks it.
  static constexpr size_t kMaxDepth = 32;
  // Longest excerpt of a value shown in an error [Units: bytes].
  static constexpr size_t kExcerptLength = 40;

  explicit JsonReader(std::string fileName) : fileName_(std::move(fileName)) {}

  bool ok() const { return error_.empty(); }
  // The first problem found, as one printable line; later ones are usually echoes of it.
  const std::string& error() const { return error_; }
  void fail(std::string_view path, std::string_view what);
  // A problem with the file as a whole: "<file>: <what>".
  void failFile(std::string_view what);

  // Parses JSON text into `document`, refusing text nested deeper than kMaxDepth and numbers
  // beyond the range of a double. On failure `document` is unspecified.
  bool parse(std::string_view text, Json& document);

  // JSON pointer of a member or an element below `path` ("" is the document). A very long key
  // is cut short: the path is for people.
  static std::string child(std::string_view path, std::string_view key);
  static std::string child(std::string_view path, size_t index);
  // A value shown in an error: at most kExcerptLength bytes, never more of it serialised.
  static std::string show(const Json& value);
  static std::string range(double min, double max);
  // `text` with control characters, line separators and bytes that are not UTF-8 escaped, so
  // that it prints as one line.
  static std::string printable(std::string_view text);

  // v must be an object whose keys are all in `keys`.
  bool object(const Json& v, std::string_view path, std::initializer_list<std::string_view> keys,
              std::string_view expected = "an object");
  // The member `key` of an object; null when absent (reported when `required`).
  const Json* member(const Json& obj, std::string_view path, std::string_view key, bool required,
                     std::string_view expected);

  // Numbers in [min, max]. The optional forms return `fallback` when the key is absent.
  float number(const Json& v, std::string_view path, double min, double max);
  float number(const Json& obj, std::string_view path, std::string_view key, double min,
               double max);
  float number(const Json& obj, std::string_view path, std::string_view key, double min, double max,
               float fallback);
  int integer(const Json& obj, std::string_view path, std::string_view key, int min, int max,
              std::optional<int> fallback = std::nullopt);
  // UTF-8 text of minLength..maxLength characters (code points), without control characters.
  std::string text(const Json& obj, std::string_view path, std::string_view key, size_t minLength,
                   size_t maxLength);
  // Index of the value among `names`; `fallback` when the key is absent, -1 on error.
  int choice(const Json& obj, std::string_view path, std::string_view key,
             std::initializer_list<std::string_view> names, std::optional<int> fallback);
  // An array with at least minSize (and at most maxSize) elements described as `what`.
  const Json* array(const Json& obj, std::string_view path, std::string_view key, size_t minSize,
                    size_t maxSize, bool required, std::string_view what);

 private:
  std::string fileName_;
  std::string error_;
};

}  // namespace content
