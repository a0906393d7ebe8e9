#include "content/scenes/RaceLevel.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "content/AudioAssets.h"
#include "content/Layers.h"
#include "content/course/CourseLayout.h"
#include "content/course/LevelLoader.h"
#include "content/prefabs/AudioManagerPrefab.h"
#include "content/prefabs/EffectsPrefab.h"
#include "content/prefabs/RaceHints.h"
#include "content/prefabs/RacePrefabs.h"
#include "content/prefabs/hud/HudKit.h"
#include "content/scenes/CourseVisuals.h"
#include "content/scenes/SeaLife.h"
#include "content/scenes/TimeTrial.h"
#include "content/scenes/TrialEnd.h"
#include "content/settings/GameSettings.h"
#include "content/settings/HudSettings.h"
#include "content/settings/PlayerFolders.h"
#include "content/settings/SettingsModel.h"
#include "content/water/CausticTexture.h"
#include "content/water/CausticsShader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/WholeFile.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFeatureHost.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/player/LineMeshCollider.h"
#include "game/race/LapTrigger.h"
#include "game/race/Obstacle.h"
#include "game/race/PositionCheckpoint.h"
#include "game/race/PositionTrackerSO.h"
#include "game/race/HullContacts.h"
#include "game/race/PositioningMaster.h"
#include "game/race/Ramp.h"
#include "game/race/TurnSignTrigger.h"
#include "game/scenery/GuideLineLook.h"
#include "game/ui/ClearOfText.h"
#include "game/ui/RiderClearance.h"
#include "game/ui/TurnSignController.h"
#include "game/ui/WrongWaySign.h"
#include "game/water/WaterSystemFeature.h"

namespace content {
namespace {

std::optional<PilotSkill>& autopilotSkill() {
  static std::optional<PilotSkill> skill;
  return skill;
}

using engine::Runtime;
using engine::SceneObject;

// Keyboard steering: full lock 0.6 s into a held key along progress squared, so a 0.3 s tap
// reaches a quarter of it; let go, it is back at rest within 0.15 s.
constexpr float kKeyEaseInSeconds = 0.6f;   // [Units: s] [Limit: >= 0]
constexpr float kKeyEaseOutSeconds = 0.15f;  // [Units: s] [Limit: >= 0]
constexpr float kKeyEaseCurve = 2.0f;        // [Limit: >= 1]

SceneObject& placeBox(Runtime& r, const std::string& name, const OrientedBox& box,
                      SceneObject* parent = nullptr, bool trigger = true) {
  auto& o = r.createObject(name, parent);
  o.transform().setPosition(box.centre);
  o.transform().setRotation(engine::math::fromEuler(0.0f, box.yawDegrees, 0.0f));
  auto& c = o.addComponent<engine::BoxCollider>();
  c.setSize(2.0f * box.halfExtents);
  c.setTrigger(trigger);
  return o;
}

// The course's bake kept in the cache folder under the level file's digest and the baker's
// version, so a course is voxelised once per machine (the bake checks that the file holds this
// course's layers and rebuilds it otherwise). Empty when there is no cache folder.
std::filesystem::path navigationCache(const std::string& levelFile) {
  constexpr size_t kMaxLevelFileBytes = 1 << 20;  // [Units: bytes] the loader's own cap
  const std::filesystem::path folder = playerFolder(PlayerFolder::Cache);
  std::string bytes, why;
  if (folder.empty() || engine::files::readWhole(levelFile, kMaxLevelFileBytes, bytes, why) !=
                            engine::files::ReadResult::Read)
    return {};
  uint64_t digest = 0xcbf29ce484222325ull;  // 64-bit FNV-1a
  for (const unsigned char c : bytes) digest = (digest ^ c) * 0x100000001b3ull;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {};
  char name[64];
  std::snprintf(name, sizeof name, "nav-%016llx-v%d.layers",
                static_cast<unsigned long long>(digest), engine::nav::NavMesh::kBakerVersion);
  return folder / name;
}

std::unique_ptr<engine::nav::NavMesh> bakeNavigation(const CourseLayout& layout,
                                                     const std::string& file) {
  std::string error;
  engine::nav::NavMeshSettings settings;
  settings.layerFile = navigationCache(file);
  auto mesh = engine::nav::NavMesh::bake(layout.nav.meshInput(), settings, &error);
  if (!mesh) throw std::runtime_error(file + ": the course gives no navigation mesh: " + error);
  return mesh;
}

// Invisible walls along both edges: one thin box per wall segment.
void buildWalls(Runtime& r, const CourseLayout& layout) {
  auto& walls = r.createObject("Walls");
  for (const Polyline* wall : {&layout.leftWall, &layout.rightWall}) {
    const auto& p = wall->points;
    for (size_t i = 0; i < p.size(); ++i) {
      const glm::vec3 a = p[i], b = p[(i + 1) % p.size()];
      const glm::vec3 d = b - a;
      const float length = glm::length(glm::vec2(d.x, d.z));
      if (length < 1e-3f) continue;
      OrientedBox box;
      box.centre = (a + b) * 0.5f + glm::vec3(0.0f, 1.0f, 0.0f);
      box.yawDegrees = engine::math::yawOf(d);
      box.halfExtents = {0.5f, 2.5f, length * 0.5f + 0.3f};
      placeBox(r, "Wall", box, &walls, /*trigger=*/false).setLayer(layers::kSide);
    }
  }
}

void buildCourseVolumes(Runtime& r, const CourseLayout& layout) {
  auto& course = r.createObject("Course");
  const int lapCheckpoints = static_cast<int>(layout.checkpoints.size());
  for (int i = 0; i < lapCheckpoints; ++i) {
    auto& checkpoint = placeBox(r, "Checkpoint" + std::to_string(i),
                                layout.checkpoints[static_cast<size_t>(i)].volume, &course)
                           .addComponent<PositionCheckpoint>();
    checkpoint.order = i;
    checkpoint.lapCheckpointCount = lapCheckpoints;
  }

  auto& lap = placeBox(r, "LapLine", layout.lapLine, &course);
  lap.getComponent<engine::BoxCollider>()->setEnabled(false);  // armed 2 s after the start
  lap.addComponent<Utilities::LapTrigger>().lapCheckpointCount = lapCheckpoints;

  for (const TurnSign& sign : layout.turnSigns)
    placeBox(r, "TurnSign", sign.volume, &course).addComponent<UI::TurnSignTrigger>().direction =
        sign.direction == TurnDirection::Left ? SignDirection::Left : SignDirection::Right;

  for (const RampPlacement& ramp : layout.ramps) {
    OrientedBox box;
    box.centre = ramp.position + glm::vec3(0.0f, 1.0f, 0.0f);
    box.yawDegrees = ramp.yawDegrees;
    // The trigger reaches as far as the ramp's cut-out in the navigation mesh: a craft that
    // meets the ramp from the side, where its body is narrower than the cut-out's margin,
    // takes off instead of stopping at an invisible edge.
    box.halfExtents = {ramp.size.x * 0.5f + layout::kNavAgentRadius, 2.0f,
                       ramp.size.z * 0.5f + layout::kNavAgentRadius};
    auto& o = placeBox(r, "Ramp", box, &course);
    o.addComponent<Utilities::Ramp>();
    auto& obstacle = o.addComponent<engine::nav::NavObstacle>();
    obstacle.size = {ramp.size.x, 3.0f, ramp.size.z};
    addRampVisual(r, o, ramp);
  }
  for (const ObstaclePlacement& ob : layout.obstacles) {
    OrientedBox box;
    box.centre = ob.position + glm::vec3(0.0f, 0.8f, 0.0f);
    box.halfExtents = {1.0f, 1.0f, 1.0f};
    auto& o = placeBox(r, ob.kind == ObstacleKind::Buoy ? "Buoy" : "Barrel", box, &course);
    o.addComponent<Utilities::Obstacle>();
    addObstacleVisual(r, o, ob.kind);
  }
}

// The guide line: a dashed line on the water and one flat trigger band along it.
void buildGuideLine(Runtime& r, const CourseLayout& layout) {
  const GuideLine& g = layout.guideLine;
  if (g.line.points.size() < 2) return;
  auto& o = r.createObject("GuideLine");
  auto& line = o.addComponent<engine::render::LineRenderer>();
  line.points = g.line.points;
  for (auto& p : line.points) p.y = 0.0f;
  line.style.alignment = engine::render::LineAlignment::FlatOnWater;
  line.style.lift = 0.9f;  // over the wave crests near the craft
  line.setWidth(1.0f);
  line.material = guideLineMaterial();
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  for (size_t i = 0; i < g.line.points.size(); ++i) {
    const glm::vec3 p = g.line.points[i];
    const glm::vec3 next = g.line.points[std::min(i + 1, g.line.points.size() - 1)];
    const glm::vec3 prev = g.line.points[i == 0 ? 0 : i - 1];
    glm::vec3 t = next - prev;
    t.y = 0.0f;
    const glm::vec3 side = glm::normalize(glm::vec3(t.z, 0.0f, -t.x)) * (g.width * 0.5f);
    vertices.push_back(p - side + glm::vec3(0, 0.4f, 0));
    vertices.push_back(p + side + glm::vec3(0, 0.4f, 0));
    if (i > 0) {
      const uint32_t a = static_cast<uint32_t>(2 * (i - 1));
      indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
  }
  auto& band = o.addComponent<engine::MeshCollider>();
  band.setTriangles(vertices, indices);
  band.setTrigger(true);
  o.addComponent<Utilities::LineMeshCollider>();
  o.addComponent<Utilities::GuideLineLook>();
}

}  // namespace

void setAutopilot(std::optional<PilotSkill> skill) {
  autopilotSkill() = skill;
}

void buildRaceLevel(Runtime& r, const std::string& levelFile) {
  LevelData level;
  std::string error;
  if (!loadLevel(levelFile, level, error)) throw std::runtime_error(error);
  if (const SettingsModel* settings = SettingsModel::of(r))
    applyDifficulty(level, settings->current().difficulty);
  const CourseLayout layout = buildCourseLayout(level);
  // A time trial races the same course, laid out from the same file, with nobody else on it:
  // a field of one, on the HUD too (the place box's "/1", the minimap's one dot).
  const bool timeTrial = TimeTrial::of(r).on(r.scenes().activeSceneIndex());
  if (timeTrial) level.opponents.clear();

  r.createObject("EventManager").addComponent<Managers::EventManager>();
  r.createObject("GameManager").addComponent<Managers::GameManager>();
  loadAudioClips(engine::audio::AudioSystem::of(r), assetDirectory());
  buildAudioManager(r);

  engine::nav::NavigationService::of(r).setMesh(bakeNavigation(layout, levelFile));
  buildSea(r, layout, level.sea);
  buildWaterSystem(r);
  buildScenery(r, layout);
  buildWalls(r, layout);
  buildCourseVolumes(r, layout);
  buildGuideLine(r, layout);
  buildNosMaster(r, layout);
  buildSeaLife(r, layout);

  // The racers' records outlive scenes; the racers reset them as they are created.
  auto& records = r.assets<Positioning::PositionTrackerSO>();
  auto& playerRecord = records.get("Player");
  std::vector<Positioning::PositionTrackerSO*> slotRecords{&playerRecord};  // by grid slot
  playerRecord.index = 0;
  playerRecord.racerName = level.player.name;
  Hud hud = buildHud(r, level, {}, timeTrial);  // with the end screens, or the splits
  auto& player = buildPlayerCraft(r, level, playerRecord, hud.joystick);
  if (hud.clearance) hud.clearance->model = player.child(1);
  player.transform().setPosition(layout.grid[0].position);
  player.transform().setRotation(engine::math::fromEuler(0, layout.grid[0].yawDegrees, 0));
  std::vector<engine::Transform*> racers{&player.transform()};  // the minimap's, player first
  for (int i = 0; i < static_cast<int>(level.opponents.size()); ++i) {
    auto& record = records.get("Opponent" + std::to_string(i + 1));
    record.index = i + 1;
    record.racerName = level.opponents[static_cast<size_t>(i)].name;
    auto& op = buildOpponent(r, level, i, record, &playerRecord,
                             layout.waypointLoops[static_cast<size_t>(i)]);
    const GridSlot& slot = layout.grid[static_cast<size_t>(i + 1)];
    op.transform().setPosition(slot.position);
    op.transform().setRotation(engine::math::fromEuler(0, slot.yawDegrees, 0));
    slotRecords.push_back(&record);
    racers.push_back(&op.transform());
  }
  // After the racers, so that it meets them where this frame's movement left them.
  auto& contacts = r.createObject("HullContacts").addComponent<Utilities::HullContacts>();
  for (engine::Transform* racer : racers)
    contacts.hulls.push_back(racer->object().getComponent<Utilities::Hull>());
  contacts.playerHull = contacts.hulls.front();
  if (hud.minimap) hud::drawMinimapCourse(*hud.minimap, layout.centreLine, std::move(racers));
  // Name plates fade while the count-down's or a cheer's big type is over them, or while they
  // would cover one of the HUD's figures.
  std::vector<UI::ClearOfText*> plates;
  r.findComponents(plates);
  for (UI::ClearOfText* plate : plates) {
    plate->texts = {hud.countDown, hud.message};
    plate->panels = hud.panels;
  }
  // Ties rank by this order, later entries ahead. It runs from the back row (the player's) to
  // the front, so that the field crossing the line at the start ranks as it lined up instead
  // of flashing false gains and losses.
  std::vector<Positioning::PositionTrackerSO*> trackers;
  for (const bool frontRow : {false, true})
    for (size_t slot = 0; slot < slotRecords.size(); ++slot)
      if (layout.grid[slot].frontRow == frontRow) trackers.push_back(slotRecords[slot]);
  if (auto* standings = r.findComponent<Positioning::PositioningMaster>())
    standings->racePositionTrackers = trackers;
  buildCameraRig(r, player, layout);
  buildEffects(r, player);
  if (timeTrial) {
    const std::string courseKey = BestTimes::key(level.name, level.totalLapCount);
    auto& end = r.createObject("TrialEnd").addComponent<TrialEnd>();
    end.courseKey = courseKey;
    end.totalLaps = level.totalLapCount;
    end.split = hud.lapSplit;
    end.panel = buildTrialEndPanel(r, level.name);
    // Where a ghost of the best trial joins the race, once there are replays to take it from.
    if (const auto& loadGhost = TimeTrial::of(r).replays.loadGhost) loadGhost(r, courseKey, player);
  }

  if (hud.canvas) {
    auto& hudSettings = hud.canvas->addComponent<HudSettings>();
    hudSettings.canvas = hud.canvas->getComponent<engine::ui::Canvas>();
    hudSettings.joystick = hud.joystick;
    buildWrongWaySign(r, *hud.canvas, player, layout.centreLine);
    if (auto* arrow = r.findComponent<UI::TurnSignController>())
      arrow->wrongWay = r.findComponent<UI::WrongWaySign>();
    buildWayBack(r, *hud.canvas, player, layout, playerRecord);
    buildSteerHint(r, *hud.canvas);
  }
  // Keys steer gently at first: a tap nudges the craft, a held key turns it fully.
  if (hud.joystick)
    if (auto* stick = hud.joystick->getComponent<engine::input::Joystick>())
      stick->setKeyEase(kKeyEaseInSeconds, kKeyEaseOutSeconds, kKeyEaseCurve);
  if (autopilotSkill() && hud.joystick) {
    auto& pilot = r.createObject("Autopilot").addComponent<Autopilot>();
    pilot.skill = *autopilotSkill();
    pilot.course = layout.centreLine;
    pilot.guideLine = layout.guideLine.line.points;
    pilot.craft = &player;
    pilot.joystick = hud.joystick->getComponent<engine::input::Joystick>();
  }
}

}  // namespace content
