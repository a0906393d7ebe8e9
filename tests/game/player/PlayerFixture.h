/*
 * Sets up a runtime in which a test can race the player's craft and look at what it did. SetUp
 * bakes the sea, starts the event log and builds the audio objects, joystick and craft. A test
 * then calls start to raise the level start and steps time with frames or seconds, placing trigger
 * volumes where it needs them. Events raised on the way land in the log with their game time, to
 * be counted or timed afterwards.
 */
#pragma once
// A player's craft on open water, with the hub, the audio manager and a trace of events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/cameras/ImpulseSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerMovementAlt.h"

namespace player_test {

constexpr float kFrame = 1.0f / 60.0f;
// Layers are kept as bit numbers here and shifted into masks when given to the player: layer 8
// becomes 1 << 8 = 256.
constexpr int kSideLayer = 8;
constexpr int kOpponentLayer = 9;

struct EventLog : Managers::EventObserver {
  struct Entry {
    double t;
    std::string event;
    Managers::EventPayload payload;
  };
  // Must be set before the first event arrives, since the handler reads the time through it
  // without a check.
  engine::Runtime* runtime = nullptr;
  std::vector<Entry> entries;
  void onEventRaised(std::string_view e, const Managers::EventPayload& p) override {
    // The name is copied into a string because a view may not outlive the call, while the entry
    // stays for the whole test.
    entries.push_back({runtime->time().time, std::string(e), p});
  }
  int count(const std::string& e) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& x : entries) n += x.event == e;
    return n;
  }
  std::vector<double> times(const std::string& e) const {
    std::vector<double> out;
    for (auto& x : entries)
      if (x.event == e) out.push_back(x.t);
    return out;
  }
};

struct PlayerFixture : ::testing::Test {
  engine::Runtime r;
  EventLog events;
  Positioning::PositionTrackerSO record;
  Player::PlayerMovementAlt* player = nullptr;
  engine::input::Joystick* joystick = nullptr;
  engine::SceneObject* craft = nullptr;
  engine::SceneObject* model = nullptr;
  Managers::AudioManager* audio = nullptr;

  void SetUp() override {
    // Comes before the log is registered, so that an event raised during the rest of SetUp already
    // finds a runtime.
    events.runtime = &r;
    Managers::EventManager::setObserver(r, &events);
    engine::nav::NavMeshInput sea;
    sea.vertices = {{-300, 0, -300}, {300, 0, -300}, {-300, 0, 300}, {300, 0, 300}};
    sea.indices = {0, 2, 1, 1, 2, 3};
    engine::nav::NavigationService::of(r).setMesh(engine::nav::NavMesh::bake(sea));
    engine::PhysicsWorld::of(r);
    Managers::EventManager::Instance();
    makeAudio();
    // Holds until SetUp returns, so none of the components made below runs before all its fields
    // are set.
    engine::Runtime::BuildScope scene(r);
    joystick = &r.createObject("Joystick").addComponent<engine::input::Joystick>();
    craft = &r.createObject("Player");
    craft->transform().setPosition({0, 0.25f, 0});
    // Creation order gives the child indices: Child0 is 0, the model 1, Child2 2 and SideRayPoint
    // 3. A child added in between would shift the later ones.
    r.createObject("Child0", craft);
    model = &r.createObject("JetSki", craft);
    for (int i = 0; i < 8; ++i) r.createObject("ModelChild" + std::to_string(i), model);
    r.createObject("Child2", craft);
    auto& ray = r.createObject("SideRayPoint", craft);
    ray.transform().setLocalPosition({0, 0.5f, 1.5f});
    craft->addComponent<engine::nav::NavAgent>();
    craft->addComponent<engine::cameras::ImpulseSource>();
    craft->addComponent<engine::BoxCollider>().setSize({1.2f, 1.0f, 2.8f});
    craft->addComponent<engine::Rigidbody>().setKinematic(true);
    player = &craft->addComponent<Player::PlayerMovementAlt>();
    player->moveSpeed = 16.0f;
    player->nosModifier = 1.5f;
    player->rotationSpeed = 100.0f;
    player->sideLayer = 1u << kSideLayer;
    player->opponentLayer = 1u << kOpponentLayer;
    player->joystick = joystick;
    player->positionTracker = &record;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) r.runFrame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.33 s is 19.8 frames and runs
  // 20.
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
  void start() { Managers::EventManager::Instance()->OnONLevelStart(); }

  // A trigger volume at `at` carrying component T, as the course builder makes them.
  template <class T>
  engine::SceneObject& volume(const std::string& name, glm::vec3 at, glm::vec3 size = {4, 2, 1}) {
    auto& o = r.createObject(name);
    o.transform().setPosition(at);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    // T goes on last, when the object already has its position and a collider set as a trigger.
    o.template addComponent<T>();
    return o;
  }
  // The log is declared after the runtime and so is destroyed before it. Taking it off here keeps
  // the runtime from being left with a pointer to a dead observer.
  void TearDown() override { Managers::EventManager::setObserver(r, nullptr); }

  void makeAudio() {
    auto& root = r.createObject("AudioManager");
    audio = &root.addComponent<Managers::AudioManager>();
    auto src = [&](const char* n) {
      return &r.createObject(n, &root).addComponent<engine::audio::AudioSource>();
    };
    audio->musicSource = src("Music");
    audio->sfxSource = src("Sfx");
    audio->extraSfxSource = src("ExtraSfx");
    audio->anotherSfxSource = src("AnotherSfx");
    auto& system = engine::audio::AudioSystem::of(r);
    // The clips are made in memory from one constant sample value, so the tests need no sound
    // files.
    auto clip = [&](const char* name) {
      return system.addClip(
          engine::audio::AudioClip::fromSamples(std::vector<float>(8000, 0.1f), 1, 8000, name));
    };
    audio->engineSound = clip("engine");
    audio->waterSound = clip("water");
    audio->splashSound = clip("splash");
  }
};

}  // namespace player_test
