/*
 * Builds the race HUD's hints for the player and the curtain under which a lost craft is put back
 * on the course. Each builder makes its objects under the HUD canvas, adds a fade group and hands
 * it to a game component on the same object, which runs it from then on. The sign and the way back
 * hold on to the player's craft, and the way back also to the race record, so these must outlive
 * them.
 */
#include "content/prefabs/RaceHints.h"

#include <memory>
#include <vector>

#include "content/art/Palette.h"
#include "content/course/CentreLine.h"
#include "content/course/CourseLayout.h"
#include "content/settings/BestTimeBook.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/race/PositionTrackerSO.h"
#include "game/ui/CountDownHint.h"
#include "game/ui/WayBack.h"
#include "game/ui/WrongWaySign.h"

namespace content {
namespace {

using engine::ui::SpritePainter;
using engine::ui::UiRect;

// Where the way back puts the craft: this far past the last checkpoint passed (clear of its
// trigger, so it is not counted twice), or this far behind the start line before the first.
constexpr float kPastCheckpoint = 4.0f;   // [Units: m]
constexpr float kBehindStart = 8.0f;      // [Units: m]

// Every few stations of the centre line are enough to tell the course's direction.
constexpr size_t kStationStride = 4;

// A navy rounded panel at the top centre, `y` below the top edge, with one line of text.
engine::SceneObject& panelWithText(engine::Runtime& r, engine::SceneObject& canvas,
                                   const char* name, const char* text, float y, glm::vec2 size,
                                   float fontSize, glm::vec4 colour) {
  auto& rect = r.createObject(name, &canvas).addComponent<UiRect>();
  // The pivot is the panel's middle, so `y` is negative and reaches its centre: -140 with a height
  // of 96 covers 92 to 188 units below the top edge.
  rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = {0.0f, y};
  rect.sizeDelta = size;
  auto& back = rect.object().addComponent<engine::ui::Image>();
  // Every panel here shares this one cached sprite, so its painting must not depend on the
  // caller's size or colour; slicing fits it to each size.
  back.sprite = engine::ui::SpriteCache::of(r).get("Hint/Panel", [] {
    return SpritePainter::roundedPanel(96, 96, 28.0f, palette::rounded(palette::kNavy, 0.7f),
                                       SpritePainter::kWhite, 3.0f);
  });
  back.type = engine::ui::ImageType::Sliced;
  back.pointerTarget = false;
  auto& label = r.createObject("Label", &rect.object()).addComponent<UiRect>();
  label.stretchToParent();
  auto& t = label.object().addComponent<engine::ui::Text>();
  t.outlineColour = palette::kUiNavy;
  t.text = text;
  t.fontSize = fontSize;
  t.colour = colour;
  t.outlineWidth = fontSize * 0.085f;
  t.pointerTarget = false;
  return rect.object();
}

}  // namespace

void buildWrongWaySign(engine::Runtime& r, engine::SceneObject& canvas,
                       engine::SceneObject& player, const CentreLine& course) {
  auto& sign = panelWithText(r, canvas, "WrongWay", "WRONG WAY", -140.0f, {420.0f, 96.0f}, 60.0f,
                             palette::kUiAccent);
  auto& how = r.createObject("HowBack", &sign).addComponent<UiRect>();
  // Hangs below the panel: a bottom pivot at -44 and a height of 40 leave a gap of 4 units under
  // its lower edge.
  how.anchorMin = how.anchorMax = how.pivot = {0.5f, 0.0f};
  how.anchoredPosition = {0.0f, -44.0f};
  how.sizeDelta = {520.0f, 40.0f};
  auto& howText = how.object().addComponent<engine::ui::Text>();
  howText.outlineColour = palette::kUiNavy;
  howText.text = "Hold R or Y to go back";
  howText.fontSize = 30.0f;
  howText.outlineWidth = 2.5f;
  howText.pointerTarget = false;
  auto& group = sign.addComponent<engine::ui::CanvasGroup>();
  group.alpha = 0.0f;
  auto& watch = sign.addComponent<UI::WrongWaySign>();
  watch.group = &group;
  watch.craft = &player.transform();
  const auto& stations = course.stations();
  // Of ten stations this takes 0, 4 and 8; up to three at the end can be left out.
  for (size_t i = 0; i < stations.size(); i += kStationStride)
    watch.course.push_back({stations[i].position, stations[i].tangent});
}

void buildSteerHint(engine::Runtime& r, engine::SceneObject& canvas) {
  static bool shownOnce = false;  // the run's first race only
  if (shownOnce) return;
  // A missing book counts as no best time. The flag is set only after this check, once the hint is
  // really going to be built.
  if (auto* book = BestTimeBook::of(r); book && book->anyBestTime()) return;
  shownOnce = true;
  // Read once, here: a pad connected later does not change the text.
  const bool pad = engine::input::Input::of(r).gamepadCount() > 0;
  auto& hint = panelWithText(r, canvas, "SteerHint",
                             pad ? "Left stick or drag to steer" : "A / D or drag to steer",
                             -62.0f, {520.0f, 70.0f}, 40.0f, glm::vec4(1.0f));
  auto& group = hint.addComponent<engine::ui::CanvasGroup>();
  hint.addComponent<UI::CountDownHint>().group = &group;
}

}  // namespace content

namespace content {

void buildWayBack(engine::Runtime& r, engine::SceneObject& canvas, engine::SceneObject& player,
                  const CourseLayout& layout, const Positioning::PositionTrackerSO& record) {
  auto& cover = r.createObject("WayBackCurtain", &canvas).addComponent<UiRect>();
  cover.stretchToParent();
  auto& image = cover.object().addComponent<engine::ui::Image>();
  image.colour = palette::kUiNavy;
  // The curtain covers the whole canvas, so it must leave presses to what lies below.
  image.pointerTarget = false;
  auto& group = cover.object().addComponent<engine::ui::CanvasGroup>();
  group.alpha = 0.0f;
  auto& way = cover.object().addComponent<UI::WayBack>();
  way.curtain = &group;
  // The layout is the scene build's: what the way back needs of it is copied.
  std::vector<float> checkpoints;
  // Kept in the layout's order, since the count of checkpoints passed picks the entry below.
  for (const Checkpoint& c : layout.checkpoints) checkpoints.push_back(c.distance);
  // The craft and the record are held by reference, so each call sees the count as it is then,
  // while the line and the distances are the closure's own copies.
  way.placeBack = [&player, line = layout.centreLine, checkpoints, &record] {
    const int n = static_cast<int>(checkpoints.size());
    float distance = -kBehindStart;
    // The count may run on over several laps: with 5 checkpoints and 7 passed, (7 - 1) % 5 gives
    // index 1, the second one. The two tests keep out a modulo by zero and an index of -1.
    if (n > 0 && record.checkPointCount > 0)
      distance = checkpoints[(record.checkPointCount - 1) % n] + kPastCheckpoint;
    // The distance can be negative before the first checkpoint, or run past the end of the lap
    // when 4 m are added near it.
    distance = line.wrap(distance);
    glm::vec3 at = line.pointAt(distance);
    // Only x and z come from the line; the craft keeps its present height.
    at.y = player.transform().position().y;
    player.transform().setPosition(at);
    // Only the heading is set, so any pitch or roll the craft had is dropped.
    player.transform().setRotation(engine::math::fromEuler(0.0f, line.headingAt(distance), 0.0f));
  };
}

}  // namespace content
