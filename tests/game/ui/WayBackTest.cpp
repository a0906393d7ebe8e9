// The way back: a one-second hold of R (or a pad's Y) during the race darkens the screen,
// places the craft once and lifts the dark again; shorter holds, or holds outside the race,
// do nothing.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"
#include "game/ui/WayBack.h"

using engine::input::InputEvent;
using engine::input::Key;
using Managers::EventManager;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Rig {
  engine::Runtime r;
  engine::input::Input& input = engine::input::Input::of(r);
  UI::WayBack* way = nullptr;
  engine::ui::CanvasGroup* curtain = nullptr;
  int placed = 0;
  // Lies outside the range of an alpha, so a placing that never happened cannot pass for one under
  // a clear or covered screen.
  float alphaWhenPlaced = -1.0f;

  Rig() {
    r.createObject("EventManager").addComponent<EventManager>();
    auto& o = r.createObject("Curtain");
    curtain = &o.addComponent<engine::ui::CanvasGroup>();
    way = &o.addComponent<UI::WayBack>();
    way->curtain = curtain;
    // Notes the curtain's alpha at the very moment of the call, since by the time a test looks the
    // curtain may have moved on.
    way->placeBack = [this] {
      ++placed;
      alphaWhenPlaced = curtain->alpha;
    };
    r.runFrame(kDt);
  }
  // The events go in before the first frame only; a key pressed there stays held through later
  // calls until a keyUp is queued.
  void frames(int n, std::vector<InputEvent> first = {}) {
    for (int i = 0; i < n; ++i) {
      if (i == 0)
        for (const InputEvent& e : first) input.queue(e);
      r.runFrame(kDt);
    }
  }
};

}  // namespace

TEST(WayBack, AHeldSecondPlacesTheCraftOnceUnderTheCurtain) {
  Rig rig;
  rig.frames(90, {InputEvent::keyDown(Key::R)});
  EXPECT_EQ(rig.placed, 0) << "not before the race starts";
  // Lets go before the start, so the 1.5 s already held cannot count towards the first hold of the
  // race.
  rig.frames(1, {InputEvent::keyUp(Key::R)});
  EventManager::Instance()->OnONLevelStart();

  rig.frames(30, {InputEvent::keyDown(Key::R)});
  rig.frames(30, {InputEvent::keyUp(Key::R)});
  EXPECT_EQ(rig.placed, 0) << "half a second is not enough";

  // 59 frames stop just short of the second, and the two after them pass it with the key still
  // down.
  rig.frames(59, {InputEvent::keyDown(Key::R)});
  EXPECT_EQ(rig.placed, 0);
  rig.frames(2);
  EXPECT_GT(rig.curtain->alpha, 0.0f) << "the curtain comes down after a second";
  rig.frames(20);
  EXPECT_EQ(rig.placed, 1);
  EXPECT_EQ(rig.alphaWhenPlaced, 1.0f) << "placed while the screen is covered";
  // The key stays down for these two seconds as well, long enough for a second placing if one hold
  // could give more.
  rig.frames(120);
  EXPECT_EQ(rig.curtain->alpha, 0.0f) << "and lifted again";
  EXPECT_EQ(rig.placed, 1) << "one placing per hold";

  rig.frames(1, {InputEvent::keyUp(Key::R)});
  EventManager::Instance()->OnONRaceEnded();
  // Twice the time a hold needs, so only the race's end can be what prevents the placing.
  rig.frames(120, {InputEvent::keyDown(Key::R)});
  EXPECT_EQ(rig.placed, 1) << "not after the finish";
}
