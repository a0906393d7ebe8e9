#include "content/course/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace content {

void JsonReader::fail(std::string_view path, std::string_view what) {
  if (!error_.empty()) return;
  error_ = fileName_ + ": " + (path.empty() ? std::string("/") : std::string(path)) + ": " +
           std::string(what);
}

std::string JsonReader::child(std::string_view path, std::string_view key) {
  std::string out(path);
  out += '/';
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string JsonReader::child(std::string_view path, size_t index) {
  return std::string(path) + "/" + std::to_string(index);
}

std::string JsonReader::show(const Json& value) {
  std::string s = value.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

std::string JsonReader::range(double min, double max) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g..%g", min, max);
  return buf;
}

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
  return v ? number(*v, child(path, key), min, max) : fallback;
}

int JsonReader::integer(const Json& obj, std::string_view path, std::string_view key, int min,
                        int max, std::optional<int> fallback) {
  const std::string expected = "an integer in " + range(min, max);
  const Json* v = member(obj, path, key, !fallback, expected);
  if (!v) return fallback.value_or(min);
  const std::string at = child(path, key);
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
  if (!v->is_string() || v->get<std::string>().size() < minLength ||
      v->get<std::string>().size() > maxLength) {
    fail(child(path, key), "expected " + expected + ", got " + show(*v));
    return {};
  }
  return v->get<std::string>();
}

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
