#pragma once
// A small valid level to break in tests: a ring of radius 100 m driven clockwise seen from
// above (+z toward +x, so every bend is a right-hand one).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include <nlohmann/json.hpp>

#include "engine/core/MathConstants.h"

namespace content::test {

inline nlohmann::json ringPoints(float radius, int count, bool clockwise, float width = 30.0f) {
  nlohmann::json points = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(count);
    // Clockwise from above: start at -x heading +z, then swing toward +x.
    const float s = clockwise ? 1.0f : -1.0f;
    points.push_back(
        {{"x", -radius * std::cos(a)}, {"z", s * radius * std::sin(a)}, {"width", width}});
  }
  return points;
}

// A dog bone: two straights `gap` metres apart wall to wall, each end a round bulb entered
// through bends of 45 m radius, so the course passes itself along the straights without any
// bend tight enough to be refused. Shifted by (dx, dz); control points about 8 m apart.
inline nlohmann::json dogBonePoints(float gap, float dx = 0.0f, float dz = 0.0f,
                                    float width = 30.0f) {
  constexpr float kPi = engine::math::kPi;
  const float d = 0.5f * (width + gap);  // centre lines of the straights at x = +-d
  const float h = 80.0f, bulb = 70.0f, bend = 45.0f;
  // Each bend is tangent to its straight and touches the bulb from outside.
  const float zc = h + std::sqrt((bulb + bend) * (bulb + bend) - (d + bend) * (d + bend));
  const float touch =
      std::atan2(zc - h, -(d + bend));  // from the right bend's centre to the bulb's
  std::vector<glm::vec2> half;
  auto arc = [&](glm::vec2 c, float r, float from, float to) {
    const int n = std::max(2, static_cast<int>(std::abs(to - from) * r / 8.0f));
    for (int i = 0; i < n; ++i) {
      const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
      half.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  };
  // Up the right straight, right into the bend, left round the bulb, right onto the left
  // straight; the other half is the same turned half round.
  for (float z = -h; z < h; z += 8.0f) half.push_back({d, z});
  arc({d + bend, h}, bend, kPi, touch);
  arc({0.0f, zc}, bulb, touch + kPi, 4.0f * kPi - touch);
  arc({-d - bend, h}, bend, kPi - touch, 0.0f);
  nlohmann::json points = nlohmann::json::array();
  for (float turn : {1.0f, -1.0f})
    for (glm::vec2 p : half)
      points.push_back({{"x", turn * p.x + dx}, {"z", turn * p.y + dz}, {"width", width}});
  return points;
}

inline nlohmann::json ringLevel(bool clockwise = true) {
  using nlohmann::json;
  json opponents = json::array();
  const char* names[] = {"Ana", "Ben", "Cat", "Dot"};
  for (int i = 0; i < 4; ++i)
    opponents.push_back({{"name", names[i]},
                         {"startSpeed", 17.0 + i},
                         {"moveSpeed", 15.0 + i},
                         {"rotationSpeed", 5.0},
                         {"waypoints", json::array({{{"at", 100}, {"offset", 2}},
                                                    {{"at", 300}, {"offset", -2}},
                                                    {{"at", 500}, {"offset", 0}}})}});
  return {
      {"name", "Ring"},
      {"course", {{"points", ringPoints(100.0f, 12, clockwise)}, {"checkpointSpacing", 25}}},
      {"islands", json::array({{{"x", 0}, {"z", 0}, {"radiusX", 40}, {"height", 5}}})},
      {"tuning",
       {{"totalLapCount", 2},
        {"animationMoveTime", 0.35},
        {"player",
         {{"name", "You"}, {"moveSpeed", 16}, {"nosModifier", 1.6}, {"rotationSpeed", 100}}}}},
      {"opponents", opponents},
      {"turns", json::array({{{"point", 3}}})},
      {"nitro",
       {{"spots", json::array({{{"at", 50}},
                               {{"at", 150}},
                               {{"at", 250}, {"offset", 3}},
                               {{"at", 350}},
                               {{"at", 450}},
                               {{"at", 550}, {"offset", -3}}})}}},
      {"ramps", json::array({{{"at", 120}}, {{"at", 420}, {"offset", 4}}})},
      {"obstacles", json::array({{{"at", 200}, {"kind", "barrel"}}, {{"at", 300}}, {{"at", 400}}})},
      {"guideLine", {{"from", 100}, {"to", 250}, {"pull", 0.8}, {"width", 3}}},
      {"props", json::array({{{"position", {0, 60}}, {"kind", "raft"}}})},
  };
}

}  // namespace content::test
