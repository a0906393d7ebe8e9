/*
 * Turns a Replay into the bytes of a replay file and back. The bytes are a magic word, a format
 * byte, a JSON header with its length before it, a frame count, the frames as spans of changes,
 * and a checksum over all before it. The writer and the reader both step a Columns from zero
 * through the spans, so each change must be applied alike on both sides. Decoding works on a
 * Replay of its own and hands it over only when every check has passed. readReplay and writeReplay
 * add the file access around this.
 */
#include "content/replay/ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/WholeFile.h"

namespace content {
namespace {

constexpr std::string_view kMagic = "WRREPLAY";
// The reader refuses any other number, so a layout this reader would misread needs a new one.
constexpr uint8_t kFormatVersion = 1;

// These bits fill the low four of each span's first number, with the span's length above them. A
// fifth would run into the length. kMicros and kRawTime exclude each other.
enum Change : unsigned {
  kSteer = 1u << 0,
  kMicros = 1u << 1,
  kRawTime = 1u << 2,
  kFlags = 1u << 3,
};

// FNV-1a, which counts on unsigned wraparound. The bytes are taken as unsigned: sign-extended ones
// would give another sum for values from 0x80 up.
uint32_t fnv32(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

// Seven bits to a byte, lowest first, with the top bit set on every byte but the last: 300 becomes
// AC 02. Zero still takes one byte.
void putVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}
// Folds the sign into the lowest bit so that small changes either way stay short as varints: 0,
// -1, 1, -2 become 0, 1, 2, 3. Unfolded, -1 would take ten bytes.
uint64_t zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
// The inverse of zigzag: 3 is 1 with its sign bit set, and 1 ^ -1 gives -2.
int64_t unzigzag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}
// Lowest byte first whatever the machine's own order, as Reader::u32 expects.
void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// What the frames' columns hold between spans, the same for the writer and the reader.
struct Columns {
  int64_t steps = 0;  // steering, in 1/kSteeringSteps
  float seconds = 0.0f;
  int64_t micros = 0;  // the frame time's microseconds (rounded when it is raw)
  uint8_t flags = 0;
};

// Bit 0 is paused and bit 1 wayBack. The reader refuses values above 3, so another flag needs that
// limit raised and its bit unpacked there too.
uint8_t flagsOf(const ReplayFrame& f) {
  return static_cast<uint8_t>((f.paused ? 1 : 0) | (f.wayBack ? 2 : 0));
}

// Reads forward through bytes it does not own, which must outlive it and the views that take()
// gives out. at_ never passes the end, so the subtractions in u32() and take() cannot wrap. After
// a false the position may have moved, and the caller gives up.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool varint(uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= bytes_.size()) return false;
      const auto b = static_cast<unsigned char>(bytes_[at_++]);
      // Nine bytes carry 63 bits, so the tenth has room for one more. A larger value would
      // overflow or ask for an eleventh byte.
      if (shift == 63 && b > 1) return false;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool byte(uint8_t& v) {
    if (at_ >= bytes_.size()) return false;
    v = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  bool u32(uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
    return true;
  }
  bool take(size_t n, std::string_view& out) {
    // Compares with what is left instead of adding n to at_, which could wrap for a huge n.
    if (bytes_.size() - at_ < n) return false;
    out = bytes_.substr(at_, n);
    at_ += n;
    return true;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Padded with zeros to sixteen digits, and the array has one more place for the terminator.
std::string hex16(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

bool validFrameSeconds(float s) {
  return std::isfinite(s) && s >= 0.0f && s <= 1.0f;
}

// The header's fields, each checked for its type and limits; false names the first bad one.
bool readHeader(std::string_view text, Replay& r, std::string& why) {
  // Exceptions are turned off, so malformed text comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "its header is not a JSON object";
    return false;
  }
  auto field = [&](const char* name) -> const nlohmann::json* {
    const auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
  };
  // Returns false so that a failed check can set the reason and leave in one statement.
  auto bad = [&](const char* name, const char* expected) {
    why = std::string("its header's \"") + name + "\" is not " + expected;
    return false;
  };
  auto text_ = [&](const char* name, std::string& out, size_t maxLength) {
    const auto* f = field(name);
    // The length is measured on the parsed string itself, before anything is copied out.
    if (!f || !f->is_string() || f->get_ref<const std::string&>().size() > maxLength) return false;
    out = f->get<std::string>();
    return true;
  };
  if (!text_("game", r.game, 64)) return bad("game", "the game's version");
  // The range is checked on the 64-bit value, so the narrowing to int below cannot change it.
  if (const auto* f = field("level");
      !f || !f->is_number_integer() || f->get<int64_t>() < 2 || f->get<int64_t>() > 1'000'000)
    return bad("level", "a race level's build index");
  r.level = static_cast<int>(doc["level"].get<int64_t>());
  if (!text_("levelFile", r.levelFile, 255)) return bad("levelFile", "a file name");
  if (!text_("levelDigest", r.levelDigest, 16) || r.levelDigest.size() != 16)
    return bad("levelDigest", "16 hex digits");
  if (!text_("course", r.course, 255)) return bad("course", "a course's name");
  // The parser marks whole numbers from 0 up as unsigned, so a negative or fractional seed fails
  // on its type before its size is looked at.
  if (const auto* f = field("seed");
      !f || !f->is_number_unsigned() || f->get<uint64_t>() > 0xffffffffull)
    return bad("seed", "a seed from 0 to 4294967295");
  r.seed = static_cast<uint32_t>(doc["seed"].get<uint64_t>());
  if (!text_("difficulty", r.difficulty, 16) ||
      (r.difficulty != "Easy" && r.difficulty != "Normal" && r.difficulty != "Hard"))
    return bad("difficulty", "Easy, Normal or Hard");
  if (!text_("pilot", r.pilot, 16) ||
      (!r.pilot.empty() && r.pilot != "good" && r.pilot != "poor" && r.pilot != "random"))
    return bad("pilot", "empty, good, poor or random");
  auto seconds = [&](const char* name, double& out) {
    const auto* f = field(name);
    if (!f || !f->is_number() || !std::isfinite(f->get<double>()) || f->get<double>() < 0.0 ||
        f->get<double>() > 1e9)
      return false;
    out = f->get<double>();
    return true;
  };
  if (!seconds("startTime", r.startTime)) return bad("startTime", "a number of seconds");
  // The fixed clock may be ahead of the start time by at most a second: with a startTime of 12 it
  // may be up to 13.
  if (!seconds("fixedTime", r.fixedTime) || r.fixedTime > r.startTime + 1.0)
    return bad("fixedTime", "a number of seconds");
  if (const auto* f = field("startFrame");
      !f || !f->is_number_unsigned() || f->get<uint64_t>() > (1ull << 53))
    return bad("startFrame", "a frame number");
  r.startFrame = doc["startFrame"].get<uint64_t>();
  if (!text_("random", r.randomState, 12000)) return bad("random", "a generator's state");
  // The field must be there even without a time: null says there is none, while a missing field is
  // an error.
  if (const auto* f = field("raceTime"); !f) {
    return bad("raceTime", "a number of seconds or null");
  } else if (f->is_null()) {
    r.raceTime.reset();
  } else {
    double t = 0.0;
    if (!seconds("raceTime", t)) return bad("raceTime", "a number of seconds or null");
    r.raceTime = t;
  }
  // Optional, since the writer puts it in only when true. Absent means false.
  r.timeTrial = false;
  if (const auto* f = field("timeTrial")) {
    if (!f->is_boolean()) return bad("timeTrial", "true or false");
    r.timeTrial = f->get<bool>();
  }
  return true;
}

}  // namespace

// The first frame stands at time zero, so its own length does not count, and paused frames add
// nothing. Four frames of 0.25 s with the third paused last 0.5 s.
double Replay::duration() const {
  double t = 0.0;
  for (size_t i = 1; i < frames.size(); ++i)
    if (!frames[i].paused) t += frames[i].frameSeconds;
  return t;
}

// The first frame whose time reaches `seconds`, on the same clock as duration(). With those four
// frames, 0.3 gives index 3, and 0.25 gives 1 rather than the paused frame 2 that shares its time.
// Past the end, or with no frames, it gives frames.size(), which is not a valid index.
size_t Replay::frameAt(double seconds) const {
  double t = 0.0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i > 0 && !frames[i].paused) t += frames[i].frameSeconds;
    // The small allowance keeps rounding in the sum from skipping a frame that falls right on the
    // time asked for.
    if (t + 1e-9 >= seconds) return i;
  }
  return frames.size();
}

// The 64-bit form of the same hash as fnv32, in hex.
std::string replayDigest(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return hex16(h);
}

std::string encodeReplay(const Replay& r) {
  std::string out(kMagic);
  out.push_back(static_cast<char>(kFormatVersion));
  nlohmann::ordered_json header{
      {"game", r.game},
      {"level", r.level},
      {"levelFile", r.levelFile},
      {"levelDigest", r.levelDigest},
      {"course", r.course},
      {"seed", r.seed},
      {"difficulty", r.difficulty},
      {"pilot", r.pilot},
      {"startTime", r.startTime},
      {"startFrame", r.startFrame},
      {"fixedTime", r.fixedTime},
      {"random", r.randomState},
      {"raceTime", r.raceTime ? nlohmann::ordered_json(*r.raceTime) : nullptr}};
  if (r.timeTrial) header["timeTrial"] = true;
  const std::string text = header.dump();
  // The length goes first so that the reader can cut the header out without parsing it.
  putVarint(out, text.size());
  out += text;
  putVarint(out, r.frames.size());

  // All zero, as in the reader, so a first frame writes only what differs from zero.
  Columns c;
  size_t i = 0;
  while (i < r.frames.size()) {
    const ReplayFrame& f = r.frames[i];
    unsigned changes = 0;
    std::string fields;
    // Steering is kept to the nearest step, so a value between two steps does not come back
    // exactly.
    const int64_t steps = std::llround(f.steering * Replay::kSteeringSteps);
    if (steps != c.steps) {
      changes |= kSteer;
      putVarint(fields, zigzag(steps - c.steps));
      c.steps = steps;
    }
    // Times are compared by their bits, because playback must get back the very float that was
    // recorded.
    if (std::bit_cast<uint32_t>(f.frameSeconds) != std::bit_cast<uint32_t>(c.seconds)) {
      const int64_t micros = engine::frameMicroseconds(f.frameSeconds);
      // Whole microseconds are used only when they turn back into the same float. Otherwise its
      // four raw bytes are written.
      if (std::bit_cast<uint32_t>(engine::frameSecondsOfMicroseconds(micros)) ==
          std::bit_cast<uint32_t>(f.frameSeconds)) {
        changes |= kMicros;
        putVarint(fields, zigzag(micros - c.micros));
      } else {
        changes |= kRawTime;
        putU32(fields, std::bit_cast<uint32_t>(f.frameSeconds));
      }
      c.seconds = f.frameSeconds;
      // Kept up after a raw time too: the reader works out the same number from the raw float, so
      // the next difference starts from the same base on both sides.
      c.micros = micros;
    }
    if (flagsOf(f) != c.flags) {
      changes |= kFlags;
      c.flags = flagsOf(f);
      fields.push_back(static_cast<char>(c.flags));
    }
    // The frames after it that change nothing ride along in the same span.
    size_t count = 1;
    while (i + count < r.frames.size() && r.frames[i + count] == f) ++count;
    // A span holds at least one frame, so the length is stored less one. Sixty frames that begin
    // with a steering change give 59 * 16 + 1 = 945, followed by the steering difference.
    putVarint(out, static_cast<uint64_t>(count - 1) << 4 | changes);
    out += fields;
    i += count;
  }
  // The sum is worked out before its own bytes are added, so it covers everything from the magic
  // word to the last span.
  putU32(out, fnv32(out));
  return out;
}

// `name` serves only the error text. On failure `replay` is left as it was.
bool decodeReplay(std::string_view bytes, const std::string& name, Replay& replay,
                  std::string& error) {
  auto fail = [&](const std::string& why) {
    error = name + " is not a replay the game can play: " + why;
    return false;
  };
  if (bytes.size() > Replay::kMaxFileBytes)
    return fail("it is larger than " + std::to_string(Replay::kMaxFileBytes >> 10) + " KiB");
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic)
    return fail("it is not a replay file");
  // Room for the format byte and the checksum, without which the cuts below would run off the
  // front.
  if (bytes.size() < kMagic.size() + 1 + 4) return fail("it is cut short");
  // The format first: another format may not even end in the same checksum.
  const auto version = static_cast<uint8_t>(bytes[kMagic.size()]);
  if (version != kFormatVersion)
    return fail("it is of format " + std::to_string(version) + ", this game reads format " +
                std::to_string(kFormatVersion));
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  uint32_t sum = 0;
  // Cannot fail, as the reader holds exactly four bytes.
  tail.u32(sum);
  if (sum != fnv32(body)) return fail("it is cut short or damaged (its checksum is wrong)");
  Reader in(body.substr(kMagic.size() + 1));
  Replay r;
  uint64_t headerBytes = 0;
  std::string_view header;
  // The length is held to its limit before it is narrowed to size_t.
  if (!in.varint(headerBytes) || headerBytes > Replay::kMaxHeaderBytes ||
      !in.take(static_cast<size_t>(headerBytes), header))
    return fail("its header is cut short or too long");
  std::string why;
  if (!readHeader(header, r, why)) return fail(why);
  uint64_t count = 0;
  // A replay without frames is refused, so a decoded one has a first frame.
  if (!in.varint(count) || count == 0 || count > Replay::kMaxFrames)
    return fail("its frame count is not 1 to " + std::to_string(Replay::kMaxFrames));
  // Every frame costs at least a bit of a byte: a count past what the bytes can hold is a
  // lie, found before anything is reserved for it.
  r.frames.reserve(static_cast<size_t>(std::min<uint64_t>(count, body.size() * 16)));
  Columns c;
  while (r.frames.size() < count) {
    uint64_t v = 0;
    if (!in.varint(v)) return fail("its frames are cut short");
    const unsigned changes = static_cast<unsigned>(v & 15);
    // Undoes the writer's packing: 945 has changes 1 and a span of 59 + 1 = 60.
    const uint64_t span = (v >> 4) + 1;
    // Checked against the frames still due before any are added, so a damaged length cannot grow
    // the list past its count.
    if (span > count - r.frames.size()) return fail("its frames run past their count");
    if ((changes & kMicros) && (changes & kRawTime)) return fail("a frame's time is given twice");
    if (changes & kSteer) {
      uint64_t d = 0;
      if (!in.varint(d)) return fail("its frames are cut short");
      const int64_t delta = unzigzag(d);
      // A full swing from -1 to 1 is twice the steps. Bounding the difference first keeps the
      // addition from overflowing, and the sum is then checked itself.
      if (delta < -2 * Replay::kSteeringSteps || delta > 2 * Replay::kSteeringSteps)
        return fail("a steering value is out of -1..1");
      c.steps += delta;
      if (c.steps < -Replay::kSteeringSteps || c.steps > Replay::kSteeringSteps)
        return fail("a steering value is out of -1..1");
    }
    if (changes & kMicros) {
      uint64_t d = 0;
      if (!in.varint(d)) return fail("its frames are cut short");
      const int64_t delta = unzigzag(d);
      // Only bounds the addition. Whether the resulting time is in range is decided further down.
      if (delta < -2'000'000 || delta > 2'000'000) return fail("a frame's time is out of 0..1 s");
      c.micros += delta;
      c.seconds = engine::frameSecondsOfMicroseconds(c.micros);
    }
    if (changes & kRawTime) {
      uint32_t raw = 0;
      if (!in.u32(raw)) return fail("its frames are cut short");
      c.seconds = std::bit_cast<float>(raw);
      // Raw bits can spell a NaN or an infinity, so they are checked before microseconds are made
      // from them.
      if (!validFrameSeconds(c.seconds)) return fail("a frame's time is out of 0..1 s");
      c.micros = engine::frameMicroseconds(c.seconds);
    }
    if (!validFrameSeconds(c.seconds)) return fail("a frame's time is out of 0..1 s");
    if (changes & kFlags) {
      // Flags come as a whole new value, not as a difference.
      if (!in.byte(c.flags)) return fail("its frames are cut short");
      if (c.flags > 3) return fail("a frame's flags are unknown");
    }
    const ReplayFrame f{c.seconds,
                        static_cast<float>(c.steps) / static_cast<float>(Replay::kSteeringSteps),
                        (c.flags & 1) != 0, (c.flags & 2) != 0};
    // The whole span repeats this one frame, and the columns carry over to the next span.
    r.frames.insert(r.frames.end(), static_cast<size_t>(span), f);
  }
  if (!in.done()) return fail("it has bytes after its last frame");
  // The caller's replay changes only here, after the last check.
  replay = std::move(r);
  return true;
}

bool readReplay(const std::filesystem::path& path, Replay& replay, std::string& error) {
  std::string bytes, why;
  // The size limit is given to the read as well, so an oversized file has its own answer here.
  // decodeReplay keeps its own check for bytes handed to it directly.
  switch (engine::files::readWhole(path, Replay::kMaxFileBytes, bytes, why)) {
    case engine::files::ReadResult::Missing:
      error = path.string() + " cannot be played: there is no such file";
      return false;
    case engine::files::ReadResult::TooLarge:
      error = path.string() + " is not a replay the game can play: it is larger than " +
              std::to_string(Replay::kMaxFileBytes >> 10) + " KiB";
      return false;
    case engine::files::ReadResult::Refused:
      error = path.string() + " cannot be played: it " + why;
      return false;
    case engine::files::ReadResult::Read:
      break;
  }
  return decodeReplay(bytes, path.string(), replay, error);
}

// The bytes are complete in memory before the file is touched. `error` is set only on failure.
bool writeReplay(const std::filesystem::path& path, const Replay& replay, std::string& error) {
  std::string why;
  if (engine::files::replaceWhole(path, encodeReplay(replay), why)) return true;
  error = "cannot write the replay " + path.string() + " (" + why + ")";
  return false;
}

}  // namespace content
