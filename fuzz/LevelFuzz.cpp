// Level files from anywhere: the loader takes a file or refuses it with one printable line
// naming it, and the course builder lays out whatever the loader takes, with every position
// it gives finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "content/course/CourseLayout.h"
#include "content/course/LevelLoader.h"

namespace {

// std::abort stays active in builds that define NDEBUG, unlike assert, and libFuzzer reports it as
// a crash.
void check(bool ok) {
  if (!ok) std::abort();
}

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Only the centre line and the checkpoints must hold something. An empty navigation mesh, grid,
// loop list or guide line passes, because its loop then has nothing to test.
void checkLayout(const content::CourseLayout& layout) {
  check(!layout.centreLine.empty() && std::isfinite(layout.lapLength()));
  for (const content::CourseStation& s : layout.centreLine.stations())
    check(finite(s.position) && finite(s.tangent) && std::isfinite(s.curvature));
  for (const glm::vec3& v : layout.nav.vertices) check(finite(v));
  // Each entry is an index into nav.vertices: with 4 vertices, 0 to 3 pass and 4 aborts.
  for (size_t i = 0; i < layout.nav.triangles.size(); ++i)
    check(layout.nav.triangles[i] >= 0 &&
          static_cast<size_t>(layout.nav.triangles[i]) < layout.nav.vertices.size());
  check(!layout.checkpoints.empty());
  for (const content::Checkpoint& c : layout.checkpoints) check(finite(c.volume.centre));
  for (const content::GridSlot& g : layout.grid) check(finite(g.position));
  for (const auto& loop : layout.waypointLoops) {
    check(loop.size() >= 3);
    for (const glm::vec3& w : loop) check(finite(w));
  }
  for (const glm::vec3& p : layout.guideLine.line.points) check(finite(p));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  content::LevelData level;
  std::string error;
  if (!content::readLevelText(text, "fuzz.json", level, error)) {
    // rfind with start position 0 can match only at the front, so this is a prefix test.
    check(error.rfind("fuzz.json: ", 0) == 0);
    // The cast keeps bytes from 0x80 up from turning negative where char is signed, so UTF-8 text
    // passes, while a newline (0x0A) aborts.
    for (char c : error) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    return 0;
  }
  checkLayout(content::buildCourseLayout(level));
  return 0;
}
