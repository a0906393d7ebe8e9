#include "content/prefabs/hud/HudKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/Palette.h"
#include "content/course/CentreLine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UiRect.h"
#include "game/ui/Minimap.h"

namespace content::hud {
namespace {

constexpr float kMapSide = 180.0f;   // [Units: canvas units] the map's panel
constexpr float kDrawSide = 156.0f;  // [Units: canvas units] the course's drawing area in it
constexpr int kCoursePixels = 256;   // the outline's picture, square
constexpr float kPlayerDot = 20.0f;  // [Units: canvas units]
constexpr float kRivalDot = 13.0f;

// Coverage of a line `halfWidth` px either side of segment a-b at pixel p.
float lineCover(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return std::clamp(halfWidth + 0.5f - glm::length(p - (a + t * ab)), 0.0f, 1.0f);
}

void blend(uint8_t* px, glm::vec4 colour, float cover) {
  const float a = colour.w * cover;
  for (int c = 0; c < 3; ++c)
    px[c] = static_cast<uint8_t>(std::lround(colour[c] * 255.0f * a + px[c] * (1.0f - a)));
  px[3] = static_cast<uint8_t>(std::lround(255.0f * a + px[3] * (1.0f - a)));
}

}  // namespace

// Top right, under the place box: the course from above and a dot per racer, the player's
// larger and ringed. The course itself is drawn once the race level knows it.
void buildMinimap(HudBuild& b) {
  auto& r = b.runtime;
  auto& map = element(r, b.canvas, "Minimap", {1, 1}, {1, 1}, {-18, -132}, {kMapSide, kMapSide})
                  .object();
  hudPanel(r, map, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kMapSide, kMapSide});
  b.hud.panels.push_back(map.getComponent<engine::ui::UiRect>());
  auto& course = element(r, map, "Course", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                         {kDrawSide, kDrawSide})
                     .object()
                     .addComponent<engine::ui::Image>();
  course.colour = glm::vec4(0.0f);  // nothing until the course is drawn
  auto& minimap = map.addComponent<UI::Minimap>();
  minimap.mapSize = {kDrawSide, kDrawSide};
  minimap.group = &map.addComponent<engine::ui::CanvasGroup>();
  const int racers = static_cast<int>(b.level.opponents.size()) + 1;
  // Rivals first, so the player's dot is drawn over theirs.
  std::vector<engine::ui::UiRect*> dots(static_cast<size_t>(racers));
  for (int i = racers - 1; i >= 0; --i) {
    const bool player = i == 0;
    const float side = player ? kPlayerDot : kRivalDot;
    auto& dot = element(r, map, player ? "You" : ("Rival" + std::to_string(i)).c_str(),
                        {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {side, side});
    auto& image = dot.object().addComponent<engine::ui::Image>();
    image.sprite = engine::ui::SpritePainter::roundedPanel(
        32, 32, 16.0f, racerColour(i), player ? glm::vec4(1.0f) : palette::kUiNavy,
        player ? 5.0f : 3.0f);
    dots[static_cast<size_t>(i)] = &dot;
  }
  minimap.dots = dots;
  b.hud.minimap = &minimap;
  quiet(map);
}

void drawMinimapCourse(UI::Minimap& minimap, const CentreLine& line,
                       std::vector<engine::Transform*> racers) {
  const auto& stations = line.stations();
  if (stations.empty()) return;
  glm::vec2 lo(stations.front().position.x, stations.front().position.z), hi = lo;
  for (const CourseStation& s : stations)
    for (const float side : {-0.5f, 0.5f}) {
      const glm::vec3 edge = s.position + s.left * (side * s.width);
      lo = glm::min(lo, glm::vec2(edge.x, edge.z));
      hi = glm::max(hi, glm::vec2(edge.x, edge.z));
    }
  minimap.groundMin = lo;
  minimap.groundMax = hi;
  minimap.racers = std::move(racers);
  // The picture: the centre line in white, the start line across it in the accent.
  auto toPixel = [lo, hi](glm::vec3 world) {
    const glm::vec2 m = UI::Minimap::MapPoint(world, lo, hi, glm::vec2(kCoursePixels - 16));
    return glm::vec2(0.5f * kCoursePixels + m.x, 0.5f * kCoursePixels - m.y);
  };
  std::vector<glm::vec2> points;
  for (size_t i = 0; i < stations.size(); i += 4) points.push_back(toPixel(stations[i].position));
  const CourseStation& start = stations.front();
  const glm::vec2 startA = toPixel(start.position + start.left * (0.6f * start.width));
  const glm::vec2 startB = toPixel(start.position - start.left * (0.6f * start.width));
  auto sprite = std::make_shared<engine::ui::Sprite>(
      "MinimapCourse", kCoursePixels, kCoursePixels,
      [points, startA, startB](engine::ui::Sprite& s) {
        for (int y = 0; y < s.height(); ++y)
          for (int x = 0; x < s.width(); ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            float line = 0.0f;
            for (size_t i = 0; i < points.size() && line < 1.0f; ++i)
              line = std::max(line, lineCover(p, points[i], points[(i + 1) % points.size()], 3.0f));
            uint8_t* px = s.row(y) + x * 4;
            if (line > 0.0f) blend(px, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), line);
            if (const float mark = lineCover(p, startA, startB, 2.5f); mark > 0.0f)
              blend(px, palette::kUiAccent, mark);
          }
      });
  if (auto* image = minimap.object().child(1)->getComponent<engine::ui::Image>()) {
    image->sprite = std::move(sprite);
    image->colour = glm::vec4(1.0f);
  }
}

}  // namespace content::hud
