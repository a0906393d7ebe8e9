/*
 * Looks up a key's printable name in a constant table indexed by the enum's value, so Key::Num0,
 * with value 27, yields "0".
 */
#include "engine/input/Key.h"

#include <iterator>

namespace engine::input {

std::string_view keyName(Key key) {
  static constexpr std::string_view kNames[] = {
      "Unknown",  "A",         "B",       "C",        "D",   "E",         "F",         "G",
      "H",        "I",         "J",       "K",        "L",   "M",         "N",         "O",
      "P",        "Q",         "R",       "S",        "T",   "U",         "V",         "W",
      "X",        "Y",         "Z",       "0",        "1",   "2",         "3",         "4",
      "5",        "6",         "7",       "8",        "9",   "Left",      "Right",     "Up",
      "Down",     "Space",     "Enter",   "Escape",   "Tab", "Backspace", "LeftShift", "RightShift",
      "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F1",  "F2",        "F3",        "F4",
      "F5",       "F6",        "F7",      "F8",       "F9",  "F10",       "F11",       "F12"};
  // This checks the number of names, not their order: two swapped names still compile, so put a
  // new name at its enumerator's position.
  static_assert(std::size(kNames) == kKeyCount, "one name per key, in enum order");
  // A negative value wraps to a huge index and so falls back to the first name, as Key::Count
  // does.
  const auto i = static_cast<size_t>(key);
  return i < kKeyCount ? kNames[i] : kNames[0];
}

}  // namespace engine::input
