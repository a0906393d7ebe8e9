// The level-of-detail control: a label between a minus and a plus button, stepping the
// engine's bias in whole numbers from 0 to 7.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/diagnostics/MaxLodOption.h"

namespace {

// The control as a settings screen would hold it: "-", the label, "+", the buttons' clicks
// bound to the option's steps.
struct LodControl {
  engine::Runtime r;
  engine::ui::Text* label = nullptr;
  engine::ui::Button* minus = nullptr;
  engine::ui::Button* plus = nullptr;

  explicit LodControl(float startBias) {
    engine::render::QualitySettings::of(r).setLodBias(startBias);
    auto& root = r.createObject("MaxLod");
    root.addComponent<engine::ui::UiRect>();
    auto& option = root.addComponent<Utilities::MaxLodOption>();
    auto& text = r.createObject("Value", &root);
    text.addComponent<engine::ui::UiRect>();
    label = &text.addComponent<engine::ui::Text>();
    option.displayText = label;
    minus = &button(root, "Minus");
    plus = &button(root, "Plus");
    minus->addListener([&option] { option.DecreaseLevel(); });
    plus->addListener([&option] { option.IncreaseLevel(); });
    r.runFrame(1.0f / 60.0f);  // set-up
  }
  engine::ui::Button& button(engine::SceneObject& parent, const char* name) {
    auto& o = r.createObject(name, &parent);
    o.addComponent<engine::ui::UiRect>();
    return o.addComponent<engine::ui::Button>();
  }
};

TEST(MaxLod, StepsTheBiasBetweenZeroAndSevenAndShowsIt) {
  struct Case {
    float startBias;
    const char* presses;  // '+' and '-'
    const char* shownAtStart;
    const char* shownAfter;
    float biasAfter;
  };
  const Case cases[] = {
      {1.5f, "", "1", "1", 1.5f},  // set-up shows, but does not set
      {1.5f, "+", "1", "2", 2.0f},
      {1.5f, "-", "1", "0", 0.0f},
      {7.0f, "+", "7", "7", 7.0f},  // at the top plus still sets the bias
      {6.9f, "++", "6", "7", 7.0f},
      {0.0f, "-", "0", "0", 0.0f},
      {0.99f, "--+", "0", "1", 1.0f},
      {3.0f, "++-+", "3", "5", 5.0f},
      {12.5f, "", "7", "7", 12.5f},  // a bias past the control's range starts it at the top
      {12.5f, "-", "7", "6", 6.0f},
      {1e12f, "+", "7", "7", 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startBias) + " then '" + c.presses + "'");
    LodControl control(c.startBias);
    EXPECT_EQ(control.label->text, c.shownAtStart);
    for (const char* p = c.presses; *p; ++p) (*p == '+' ? control.plus : control.minus)->click();
    EXPECT_EQ(control.label->text, c.shownAfter);
    EXPECT_EQ(engine::render::QualitySettings::of(control.r).lodBias(), c.biasAfter);
  }
}

}  // namespace
