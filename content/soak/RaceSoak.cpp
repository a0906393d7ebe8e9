/*
 * Plays whole races at a fixed time step with nothing drawn and collects broken rules as text
 * lines instead of stopping at the first. soakPlan turns one seed into a list of races, soakRace
 * plays one of them in its own Runtime, and describe words it as command-line options. Within
 * soakRace an observer counts events from before the start, a check runs after every frame, and
 * the totals, the place and the end screen are compared once the loop ends. The random seed and
 * the autopilot choice must be set before the runtime starts.
 */
#include "content/soak/RaceSoak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "content/BuildList.h"
#include "content/scenes/RaceLevel.h"
#include "content/settings/SettingsModel.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/opponents/OpponentMovement.h"
#include "game/opponents/OpponentPositionTrack.h"
#include "game/player/PlayerMovementAlt.h"
#include "game/race/Hull.h"
#include "game/race/HullContacts.h"
#include "game/race/PositionTrackerSO.h"
#include "game/race/PositioningMaster.h"
#include "game/ui/LapCounter.h"

namespace content {
namespace {

// A fixed step keeps a race independent of the machine's speed; the 600 s cap is about 36,000 such
// frames.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kCap = 600.0;    // [Units: s] of game time for a race and its rivals' finishes
constexpr double kSettle = 10.0;  // [Units: s] after GO: the start's shuffle is no lead change

// Counts the hub's events and keeps the level result, as the trace would show them.
struct EventCounts : Managers::EventObserver {
  // The transparent std::less<> lets operator[] look up a string_view without building a string.
  std::map<std::string, int, std::less<>> counts;
  bool success = false;
  // A level end whose payload is not a bool is counted but leaves success unchanged.
  void onEventRaised(std::string_view event, const Managers::EventPayload& payload) override {
    ++counts[std::string(event)];
    if (event == "ONLevelEnd")
      if (const bool* b = std::get_if<bool>(&payload)) success = *b;
  }
  // Uses find so that asking about an event never raised gives 0 and adds no entry.
  int operator[](std::string_view event) const {
    const auto it = counts.find(event);
    return it == counts.end() ? 0 : it->second;
  }
};

// Ties the observer to a scope, so every return from soakRace detaches it. Declare it after both
// the runtime and the observer: it is then destroyed first, while both still exist.
class ScopedObserver {
 public:
  ScopedObserver(engine::Runtime& r, Managers::EventObserver* o) : r_(r) {
    Managers::EventManager::setObserver(r_, o);
  }
  ~ScopedObserver() { Managers::EventManager::setObserver(r_, nullptr); }

 private:
  engine::Runtime& r_;
};

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// go stays at -1 until the player can first move, and negative means the race has not started.
struct Watch {
  engine::Runtime& r;
  SoakOutcome& out;
  double go = -1.0;
  // Returns bad so that callers can branch on it, also when the list is full. The message is built
  // by the caller even when the check passes, so its expressions must be valid in both cases.
  bool fault(bool bad, const std::string& what) {
    if (bad && out.failures.size() < 8)  // the first few say enough
      out.failures.push_back("t=" + std::to_string(r.time().time) + " s: " + what);
    return bad;
  }
};

}  // namespace

std::string describe(const SoakRace& race) {
  // Indexed by the enum's value, so the order must follow PilotSkill.
  const char* pilots[] = {"good", "poor", "random"};
  return "--level " + std::to_string(race.scene) + " --seed " + std::to_string(race.seed) +
         " --autopilot=" + pilots[static_cast<int>(race.pilot)] + " (noise " +
         std::to_string(race.steeringNoise) + ")" +
         (race.difficulty == Difficulty::Normal
              ? std::string()
              : " --difficulty " + std::string(difficultyName(race.difficulty)));
}

// The draws come in a fixed order from one generator, so a seed gives the same plan and a larger
// count only appends races. Adding or moving a draw changes the races that follow. Difficulty is
// not drawn and stays Normal.
std::vector<SoakRace> soakPlan(uint32_t seed, int count) {
  engine::Random random(seed);
  std::vector<SoakRace> plan;
  for (int i = 0; i < count; ++i) {
    SoakRace race;
    race.scene = random.range(2, 5);
    race.seed = random.nextUInt();
    // Splits the draw into thirds: 0.2 gives Good, 0.5 Poor, 0.9 Random.
    const float pilot = random.value();
    race.pilot = pilot < 1.0f / 3.0f   ? PilotSkill::Good
                 : pilot < 2.0f / 3.0f ? PilotSkill::Poor
                                       : PilotSkill::Random;
    // A draw below 0.5 means no noise; otherwise a second draw sets the amount, so races differ in
    // how many numbers they use.
    race.steeringNoise = random.value() < 0.5f ? 0.0f : random.range(0.05f, 0.6f);
    plan.push_back(race);
  }
  return plan;
}

SoakOutcome soakRace(const SoakRace& race) {
  SoakOutcome out;
  EventCounts events;
  // Seeded before the runtime exists, so that loading the level already draws from this seed.
  engine::seedGlobalRandom(race.seed);
  setAutopilot(race.pilot);
  engine::Runtime r;
  // Attached before start, so events raised during loading are counted too.
  ScopedObserver observing(r, &events);
  SettingsOverlay flags;
  flags.difficulty = race.difficulty;
  r.addSystem<SettingsModel>(GameSettings{}, flags, "Medium", std::filesystem::path());
  content::registerBuildList(r.scenes());
  r.setPresenting(false);  // played as a headless run plays: nothing is drawn
  r.start(race.scene);
  // The choice is not tied to a runtime, so it is cleared once the level is up and a later run
  // does not inherit it.
  setAutopilot(std::nullopt);
  Watch watch{r, out};

  auto* player = r.findComponent<Player::PlayerMovementAlt>();
  auto* standings = r.findComponent<Positioning::PositioningMaster>();
  auto* laps = r.findComponent<UI::LapCounter>();
  auto* pilot = r.findComponent<Autopilot>();
  std::vector<Opponents::OpponentMovement*> rivals;
  std::vector<Opponents::OpponentPositionTrack*> trackers;
  r.findComponents(rivals);
  r.findComponents(trackers);
  // Returns early because the code below uses these pointers without testing them again.
  if (watch.fault(
          !player || !standings || !laps || !pilot || rivals.size() != 4 || trackers.size() != 4,
          "the level lacks its player, standings, lap counter, pilot or four rivals"))
    return out;
  pilot->steeringNoise = race.steeringNoise;
  const CentreLine course = pilot->course;  // kept: the pilot leaves at the finish
  std::vector<const engine::SceneObject*> crafts{&player->object()};
  for (auto* rival : rivals) crafts.push_back(&rival->object());
  // Must line up with crafts index by index, since the overlap message names crafts[i] for
  // hulls[i]. The size check below ensures it: one craft without a hull ends the run.
  std::vector<const Utilities::Hull*> hulls;
  for (const engine::SceneObject* c : crafts)
    if (const auto* hull = c->getComponent<Utilities::Hull>()) hulls.push_back(hull);
  const auto* contacts = r.findComponent<Utilities::HullContacts>();
  if (watch.fault(hulls.size() != crafts.size() || !contacts,
                  "a racer lacks its hull, or the level its hull contacts"))
    return out;
  const Positioning::PositionTrackerSO* leader = nullptr;
  // With a maxSpeed of 40 the limit is 50.001; the last term absorbs float rounding.
  const float playerTop = 1.25f * player->positionTracker->maxSpeed + 1e-3f;

  // Runs after every frame. The lead count comes last because its early return would skip anything
  // placed after it.
  auto checkFrame = [&] {
    for (size_t i = 0; i < r.rootCount(); ++i) {
      const engine::Transform& t = r.root(i)->transform();
      if (watch.fault(!finite(t.position()) || !finite(t.rotation()),
                      "object " + r.root(i)->name() + " has a non-finite transform"))
        break;
    }
    watch.fault(player->activeSpeed() < 0.0f || player->activeSpeed() > playerTop,
                "player speed " + std::to_string(player->activeSpeed()));
    for (auto* rival : rivals) {
      // The larger of two limits: moveSpeed 20 with startSpeed 45 allows 45.001, while moveSpeed
      // 30 allows 60.001.
      const float top = std::max(2.0f * rival->moveSpeed, rival->startSpeed) + 1e-3f;
      watch.fault(rival->activeSpeed() < 0.0f || rival->activeSpeed() > top,
                  rival->object().name() + " speed " + std::to_string(rival->activeSpeed()));
    }
    // Six slots let places 1 to 5 index directly; slot 0 stays unused.
    std::array<int, 6> seen{};
    bool ranked = false;
    for (const auto* record : standings->racePositionTrackers) {
      // Place 0 means not ranked yet; one non-zero place is enough to turn the check on. Places 1,
      // 2, 2, 4, 5 then fail, with two in slot 2 and none in slot 3.
      ranked |= record->currentPosition != 0;
      if (record->currentPosition >= 1 && record->currentPosition <= 5)
        ++seen[static_cast<size_t>(record->currentPosition)];
    }
    if (ranked)
      watch.fault(!std::all_of(seen.begin() + 1, seen.end(), [](int n) { return n == 1; }),
                  "the standings are not a permutation of 1..5");

    // Starting j at i + 1 visits each pair once: ten pairs for five crafts.
    for (size_t i = 0; i < hulls.size(); ++i)
      for (size_t j = i + 1; j < hulls.size(); ++j) {
        const float depth =
            Utilities::hullOverlap(hulls[i]->footprint(), hulls[j]->footprint()).depth;
        // Kept for overlaps within the tolerance too, so the outcome shows how close a race came
        // to failing.
        out.hullOverlap = std::max(out.hullOverlap, depth);
        watch.fault(depth > kHullTolerance, crafts[i]->name() + " and " + crafts[j]->name() +
                                                " overlap by " + std::to_string(depth) + " m");
      }
    // Without a centre line the list is empty and wallExcess keeps its starting value.
    for (const engine::SceneObject* c : course.empty() ? decltype(crafts){} : crafts)
      out.wallExcess =
          std::max(out.wallExcess, course.pastWalls(course.project(c->transform().position())));
    if (watch.go < 0.0 || r.time().time < watch.go + kSettle || player->raceEnded()) return;
    for (const auto* record : standings->racePositionTrackers)
      if (record->currentPosition == 1) {
        // The first leader seen is stored without counting; A, then B, then A again makes two
        // changes.
        if (leader && record != leader) ++out.leadChanges;
        leader = record;
      }
  };

  while (r.time().time < kCap) {
    r.runFrame(kFrame);
    ++out.frames;
    // Set before checkFrame, which reads it in the same frame.
    if (watch.go < 0.0 && player->canMove()) watch.go = r.time().time;
    checkFrame();
    // Runs once, since pilot is cleared inside. The place is taken in the frame where the finish
    // is first seen, and the race time is exact to one frame.
    if (player->raceEnded() && pilot) {
      // The result and the rivals' finishes are what is left to see: no end-screen press.
      out.place = player->positionTracker->currentPosition;
      out.raceTime = r.time().time - watch.go;
      r.destroy(pilot->object());
      pilot = nullptr;
      player->joystick->setDriven(std::nullopt);
    }
    const bool rivalsDone =
        std::all_of(trackers.begin(), trackers.end(), [](auto* t) { return t->raceEnded(); });
    // Both are needed, because rivals may still be racing when the result arrives; otherwise the
    // loop runs on to the cap.
    if (events["ONLevelEnd"] > 0 && rivalsDone) break;
  }

  watch.fault(events["ONLevelStart"] != 1,
              "ONLevelStart raised " + std::to_string(events["ONLevelStart"]) + " times");
  watch.fault(events["ONRaceEnded"] != 1,
              "ONRaceEnded raised " + std::to_string(events["ONRaceEnded"]) + " times");
  watch.fault(events["ONLevelEnd"] != 1,
              "ONLevelEnd raised " + std::to_string(events["ONLevelEnd"]) + " times");
  watch.fault(events["ONLapPointPassed"] != laps->totalLapCount,
              std::to_string(events["ONLapPointPassed"]) + " laps counted of " +
                  std::to_string(laps->totalLapCount));
  // Checked only for a single result; a missing or repeated one has already been reported above.
  // Places 1 to 3 must win, and place 0, no finish, must not.
  if (events["ONLevelEnd"] == 1)
    watch.fault(events.success != (out.place >= 1 && out.place <= 3),
                "the result says " + std::string(events.success ? "won" : "lost") + " for place " +
                    std::to_string(out.place));
  // The verdict is earned: the player's place is one more than the rivals who finished
  // before it (any who finished in the same instant may stand either side), and the end
  // screen's standings show it at that place.
  if (player->raceEnded() && player->positionTracker->finished()) {
    const float mine = player->positionTracker->finishTime;
    // Rivals without a finish are left out. With two before and one level, places 3 and 4 are both
    // accepted.
    int before = 0, level = 0;
    for (auto* t : trackers) {
      if (!t->positionTracker || !t->positionTracker->finished()) continue;
      before += t->positionTracker->finishTime < mine;
      level += t->positionTracker->finishTime == mine;
    }
    watch.fault(out.place < before + 1 || out.place > before + level + 1,
                "placed " + std::to_string(out.place) + " with " + std::to_string(before) +
                    " rivals finished before the player");
    // Follows child positions, so reordering the standings' children needs a change here. A
    // missing step leaves row null, which counts as a failure. The max keeps place 0 from becoming
    // a huge index in the cast to size_t.
    const engine::ui::Text* row = nullptr;
    if (engine::SceneObject* panel = standings->object().child(1))
      if (engine::SceneObject* rows = panel->child(0))
        if (engine::SceneObject* at = rows->child(static_cast<size_t>(std::max(0, out.place - 1))))
          row = at->componentOnChild<engine::ui::Text>(2);
    if (events["ONLevelEnd"] == 1)
      watch.fault(!row || row->text != player->positionTracker->racerName,
                  "the end screen's row " + std::to_string(out.place) + " reads '" +
                      (row ? row->text : std::string("(none)")) + "', not the player");
  }
  out.bumps = contacts->bumps();
  out.everyoneFinished =
      std::all_of(trackers.begin(), trackers.end(), [](auto* t) { return t->raceEnded(); });
  // Names each rival still racing when the loop ended, with where it stopped; -1 checkpoints means
  // it has no position record.
  for (auto* t : trackers) {
    const glm::vec3 p = t->transform().position();
    watch.fault(!t->raceEnded(),
                t->object().name() + " never finished its laps (at " + std::to_string(int(p.x)) +
                    ", " + std::to_string(int(p.z)) + " after " +
                    std::to_string(t->positionTracker ? t->positionTracker->checkPointCount : -1) +
                    " checkpoints)");
  }
  return out;
}

}  // namespace content
