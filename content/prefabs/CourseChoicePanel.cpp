/*
 * Builds a hidden menu canvas with one button per course name, stacked in a framed column whose
 * spacing shrinks as the list grows. Each button carries the course name and an empty line for its
 * best time. The caller gets pointers to these, fills in the times and wires the presses.
 */
#include "content/prefabs/CourseChoicePanel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/art/Palette.h"
#include "content/prefabs/PanelParts.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Sprite.h"

namespace content {
namespace {

constexpr int kPanelSortOrder = 890;  // over the title menu, under the settings and quit panels
// [Units: canvas units] the room the course buttons share, and the most one gets
constexpr float kCoursesHeight = 390.0f;
constexpr float kMaxCourseStep = 112.0f;
constexpr float kCoursesCentre = 20.0f;  // between the title and Back

}  // namespace

CourseChoicePanel buildCourseChoicePanel(engine::Runtime& r,
                                         const std::vector<std::string>& courseNames) {
  CourseChoicePanel panel;
  engine::Runtime::BuildScope scope(r);
  auto& root = panel::menuRoot(r, "CourseChoicePanel", kPanelSortOrder, 0.3f);
  const auto navy = engine::ui::SpriteCache::of(r).get("Menu/CourseChoiceFrame", [] {
    return engine::ui::SpritePainter::roundedPanel(96, 96, 28.0f,
                                                   palette::rounded(palette::kNavy, 0.7f),
                                                   engine::ui::SpritePainter::kWhite, 3.0f);
  });
  auto& frame = panel::element(r, root, "Frame", {0.0f, 0.0f}, {620.0f, 680.0f});
  panel::sliced(frame, navy);
  panel::label(r, frame.object(), "TIME TRIAL", 60.0f, {0.0f, 282.0f}, {560.0f, 80.0f}).colour =
      palette::kUiAccent;

  // An empty list counts as one, which keeps the division below from dividing by zero.
  const size_t n = std::max<size_t>(courseNames.size(), 1);
  // Up to three courses get the full 112; four get 390 / 4 = 97.5 each.
  const float step = std::min(kMaxCourseStep, kCoursesHeight / static_cast<float>(n));
  // At least 8 stays free between neighbours: step 112 gives height 100, step 97.5 gives 89.5.
  const float height = std::min(100.0f, step - 8.0f);
  for (size_t i = 0; i < courseNames.size(); ++i) {
    // Centres the column on kCoursesCentre, first course on top: three courses sit at 132, 20 and
    // -92.
    const float y = kCoursesCentre + step * (static_cast<float>(n) * 0.5f - 0.5f) -
                    step * static_cast<float>(i);
    const std::string name = "CourseButton" + std::to_string(i + 1);
    auto& button = panel::button(r, frame.object(), name.c_str(), "", {0.0f, y},
                                 {520.0f, height});
    // The name over the best time, both inside the button.
    auto& rect = *button.object().getComponent<engine::ui::UiRect>();
    // Child 0 must be the button's own text, so the best-time label is added after it.
    button.object().child(0)->getComponent<engine::ui::Text>()->text = courseNames[i];
    button.object().child(0)->getComponent<engine::ui::UiRect>()->anchoredPosition = {
        0.0f, height * 0.18f};
    auto& best = panel::label(r, rect.object(), "", 30.0f, {0.0f, -height * 0.25f},
                              {480.0f, 38.0f});
    best.object().setName("BestTime");
    // Both lists grow together, so index i means the same course in each.
    panel.courses.push_back(&button);
    panel.bestTexts.push_back(&best);
  }
  panel.back = &panel::button(r, frame.object(), "BackButton", "BACK", {0.0f, -276.0f},
                              {320.0f, 76.0f});
  root.setActive(false);
  panel.root = &root;
  return panel;
}

}  // namespace content
