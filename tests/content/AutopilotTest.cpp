#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"

namespace {

const bool kAssets = setenv("WAKERIDER_ASSETS", WR_ASSET_DIR, 1) == 0;

constexpr float kFrame = 1.0f / 60.0f;

// Notes the level's result as the hub raises it.
struct ResultWatch : Managers::EventObserver {
  engine::Runtime* runtime = nullptr;
  std::optional<double> endedAt;
  std::optional<bool> won;
  // Outlives the runtime it watches, which forgets it when it goes.
  void watch(engine::Runtime& r) {
    runtime = &r;
    Managers::EventManager::setObserver(r, this);
  }
  void onEventRaised(std::string_view event, const Managers::EventPayload& payload) override {
    if (event != "ONLevelEnd" || endedAt) return;
    endedAt = runtime->time().time;
    if (const bool* w = std::get_if<bool>(&payload)) won = *w;
  }
};

// Where an object's rectangle was laid out this frame, if it was.
std::optional<engine::ui::ScreenRect> laidOutRect(engine::Runtime& r, const engine::SceneObject& o,
                                                  float* alpha = nullptr) {
  for (const engine::ui::UiElement& e : engine::ui::UiSystem::of(r).elements())
    if (e.object == &o) {
      if (alpha) *alpha = e.alpha;
      return e.frame.screenRect();
    }
  return std::nullopt;
}

// The end screens' buttons wait inactive until a result: look through the whole tree.
engine::SceneObject* findAnywhere(engine::SceneObject& o, std::string_view name) {
  if (o.name() == name) return &o;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (engine::SceneObject* found = findAnywhere(*o.child(i), name)) return found;
  return nullptr;
}
engine::SceneObject* findAnywhere(engine::Runtime& r, std::string_view name) {
  for (size_t i = 0; i < r.rootCount(); ++i)
    if (engine::SceneObject* found = findAnywhere(*r.root(i), name)) return found;
  return nullptr;
}

bool sameRect(const engine::ui::ScreenRect& a, const engine::ui::ScreenRect& b) {
  return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f &&
         std::abs(a.width - b.width) < 0.01f && std::abs(a.height - b.height) < 0.01f;
}

struct Press {
  double at = 0.0;
  bool focused = false;
  float alpha = 0.0f;
  std::optional<engine::ui::ScreenRect> rect;
  std::deque<std::optional<engine::ui::ScreenRect>> before;  // the last frames' rects
};

struct PilotCase {
  int scene;
  content::PilotSkill skill;
  bool takeFocusAway;  // a screen that hands no focus over: the pilot has to use the mouse
};

// The pilot choice outlives the runtime: leave the other tests without one.
struct Autopilot : ::testing::Test {
  void TearDown() override { content::setAutopilot(std::nullopt); }
};

}  // namespace

// A person presses an end screen's button once it has slid and scaled into place and is
// fully shown: with Enter when the screen has handed it the focus, otherwise with the mouse.
// Pressed earlier, the button is still off screen or on its way.
TEST_F(Autopilot, PressesTheEndScreenButtonOnlyOnceItHasArrived) {
  ASSERT_TRUE(kAssets);
  using content::PilotSkill;
  const PilotCase cases[] = {
      {2, PilotSkill::Good, false}, {2, PilotSkill::Poor, false}, {3, PilotSkill::Good, false},
      {3, PilotSkill::Poor, false}, {4, PilotSkill::Good, false}, {2, PilotSkill::Poor, true},
  };
  constexpr size_t kStillFrames = 5;
  for (const PilotCase& c : cases) {
    const std::string row = "scene " + std::to_string(c.scene) + " pilot " +
                            std::to_string(static_cast<int>(c.skill)) +
                            (c.takeFocusAway ? " without focus" : "");
    content::setAutopilot(c.skill);
    engine::seedGlobalRandom(1);
    ResultWatch watch;
    std::vector<Press> presses;
    {
      engine::Runtime r;
      watch.watch(r);
      content::registerBuildList(r.scenes());
      r.start(c.scene);
      engine::ui::UiSystem& ui = engine::ui::UiSystem::of(r);
      std::vector<std::pair<engine::ui::Button*, std::deque<std::optional<engine::ui::ScreenRect>>>>
          buttons;
      for (const char* name : {"ContinueButton", "TryAgainButton"}) {
        engine::SceneObject* o = findAnywhere(r, name);
        ASSERT_NE(o, nullptr) << row << " " << name;
        auto* b = o->getComponent<engine::ui::Button>();
        ASSERT_NE(b, nullptr) << row << " " << name;
        buttons.push_back({b, {}});
      }
      for (auto& [button, history] : buttons) {
        button->addListener([&r, &ui, &presses, b = button, h = &history] {
          Press p;
          p.at = r.time().time;
          p.focused = ui.focused() == b;
          p.rect = laidOutRect(r, b->object(), &p.alpha);
          p.before = *h;
          presses.push_back(p);
        });
      }
      for (int frame = 0; frame < 60 * 300 && presses.empty(); ++frame) {
        if (watch.endedAt && r.time().time > *watch.endedAt + 8.0) break;
        r.runFrame(kFrame);
        if (!presses.empty()) break;  // the press loaded the next scene: its buttons are gone
        if (c.takeFocusAway) ui.setFocus(nullptr);
        for (auto& [button, history] : buttons) {
          history.push_back(laidOutRect(r, button->object()));
          if (history.size() > kStillFrames) history.pop_front();
        }
      }
      ASSERT_TRUE(watch.endedAt) << row << ": the race has a result";
      ASSERT_EQ(presses.size(), 1u) << row << ": one press within 8 s of the result";
      const Press& p = presses[0];
      SCOPED_TRACE(row + (watch.won && *watch.won ? ", success screen" : ", fail screen") +
                   ", pressed " + std::to_string(p.at - *watch.endedAt) + " s after the result");
      ASSERT_TRUE(p.rect) << "the pressed button is laid out";
      const glm::vec2 window(engine::input::Input::of(r).windowSize());
      EXPECT_GE(p.rect->x, 0.0f);
      EXPECT_GE(p.rect->y, 0.0f);
      EXPECT_LE(p.rect->x + p.rect->width, window.x);
      EXPECT_LE(p.rect->y + p.rect->height, window.y) << "inside the window, not on its way in";
      EXPECT_GE(p.alpha, 0.999f) << "fully shown";
      ASSERT_EQ(p.before.size(), kStillFrames);
      size_t moving = 0;
      for (const auto& earlier : p.before) moving += !earlier || !sameRect(*earlier, *p.rect);
      EXPECT_EQ(moving, 0u) << "frames of the last " << kStillFrames
                            << " in which the button was moving or not laid out";
      // Enter goes to the focused button; a mouse click hands it the focus as it lands.
      EXPECT_TRUE(p.focused) << "the pressed button has the focus";
    }
  }
}
