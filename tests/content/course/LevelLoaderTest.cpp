#include "content/course/LevelLoader.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "content/course/CentreLine.h"

namespace content {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(LevelLoader, TakesEveryValueIntoItsOwnField) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(parseLevel(test::ringLevel(), "ring.json", level, error)) << error;
  EXPECT_EQ(level.name, "Ring");
  ASSERT_EQ(level.points.size(), 12u);
  EXPECT_FLOAT_EQ(level.points[0].position.x, -100.0f);
  EXPECT_FLOAT_EQ(level.points[0].width, 30.0f);
  EXPECT_EQ(level.totalLapCount, 2);
  EXPECT_FLOAT_EQ(level.animationMoveTime, 0.35f);
  EXPECT_EQ(level.player.name, "You");
  EXPECT_FLOAT_EQ(level.player.moveSpeed, 16.0f);
  EXPECT_FLOAT_EQ(level.player.nosModifier, 1.6f);
  EXPECT_FLOAT_EQ(level.player.rotationSpeed, 100.0f);
  ASSERT_EQ(level.opponents.size(), 4u);
  EXPECT_EQ(level.opponents[2].name, "Cat");
  EXPECT_FLOAT_EQ(level.opponents[2].startSpeed, 19.0f);
  EXPECT_FLOAT_EQ(level.opponents[2].moveSpeed, 17.0f);
  EXPECT_FLOAT_EQ(level.opponents[2].rotationSpeed, 5.0f);
  EXPECT_EQ(level.obstacles[0].kind, ObstacleKind::Barrel);
  EXPECT_EQ(level.obstacles[1].kind, ObstacleKind::Buoy);
  EXPECT_FLOAT_EQ(level.nitroSpots[5].offset, -3.0f);
  EXPECT_FALSE(level.turns[0].direction.has_value());
  EXPECT_EQ(level.props[0].kind, PropKind::Raft);
  EXPECT_FLOAT_EQ(level.ramps[1].place.offset, 4.0f);
  EXPECT_FLOAT_EQ(level.ramps[0].size.z, 8.0f);      // default length
  EXPECT_FLOAT_EQ(level.islands[0].radii.y, 40.0f);  // radiusZ defaults to radiusX

  // Course-relative waypoints are stored as points on the sea, on the course.
  const CentreLine line = CentreLine::fromPoints(level.points);
  const glm::vec3 w = level.opponents[0].waypoints[1];
  EXPECT_EQ(w.y, 0.0f);
  const CourseProjection at = line.project(w);
  EXPECT_NEAR(at.distance, 300.0f, 0.5f);
  EXPECT_NEAR(at.lateral, -2.0f, 0.05f);
}

struct BrokenCase {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* path;     // JSON pointer the error must name
  const char* expects;  // what it must say was wrong
};

void set(json& doc, const char* pointer, json value) {
  doc[json::json_pointer(pointer)] = std::move(value);
}
void erase(json& doc, const char* parent, const char* key) {
  doc[json::json_pointer(parent)].erase(key);
}

const BrokenCase kBroken[] = {
    {"wrongType", [](json& d) { set(d, "/course/points/3/width", "wide"); },
     "/course/points/3/width", "expected a number in 10..80, got \"wide\""},
    {"widthOutOfRange", [](json& d) { set(d, "/course/points/3/width", -4); },
     "/course/points/3/width", "expected a number in 10..80, got -4"},
    {"missingKey", [](json& d) { erase(d, "/tuning/player", "moveSpeed"); },
     "/tuning/player/moveSpeed", "missing; expected a number in 1..60"},
    {"missingSection", [](json& d) { d.erase("guideLine"); }, "/guideLine", "missing"},
    {"unknownKey", [](json& d) { set(d, "/tuning/player/speed", 16); }, "/tuning/player/speed",
     "unknown key"},
    {"unknownTopKey", [](json& d) { d["clouds"] = 3; }, "/clouds", "unknown key"},
    {"zeroPlayerSpeed", [](json& d) { set(d, "/tuning/player/moveSpeed", 0); },
     "/tuning/player/moveSpeed", "expected a number in 1..60, got 0"},
    {"zeroOpponentSpeed", [](json& d) { set(d, "/opponents/2/startSpeed", 0); },
     "/opponents/2/startSpeed", "got 0"},
    {"emptyWaypointLoop", [](json& d) { set(d, "/opponents/1/waypoints", json::array()); },
     "/opponents/1/waypoints", "expected an array of at least 3 waypoints, got 0"},
    {"waypointOffCourse",
     [](json& d) {
       set(d, "/opponents/0/waypoints/1", {0, 0});
     },
     "/opponents/0/waypoints/1", "inside the walls"},
    {"fewerThanThreePoints",
     [](json& d) { set(d, "/course/points", test::ringPoints(100.0f, 2, true)); }, "/course/points",
     "expected an array of at least 3 points"},
    {"pointsNotAnArray", [](json& d) { set(d, "/course/points", 7); }, "/course/points", "got 7"},
    {"fractionalLapCount", [](json& d) { set(d, "/tuning/totalLapCount", 2.5); },
     "/tuning/totalLapCount", "expected an integer in 1..20, got 2.5"},
    {"threeOpponents", [](json& d) { d["opponents"].erase(3); }, "/opponents",
     "expected an array of 4 opponents, got 3"},
    {"sameName", [](json& d) { set(d, "/opponents/3/name", "You"); }, "/opponents/3/name",
     "no other racer"},
    {"fiveNitroSpots", [](json& d) { d["nitro"]["spots"].erase(5); }, "/nitro/spots",
     "expected an array of 6 spots"},
    {"nitroOutOfOrder", [](json& d) { set(d, "/nitro/spots/3/at", 240); }, "/nitro/spots/3/at",
     "course order"},
    {"placeBeyondLap", [](json& d) { set(d, "/ramps/0/at", 5000); }, "/ramps/0/at",
     "expected a number in 0.."},
    {"offsetThroughWall", [](json& d) { set(d, "/obstacles/1/offset", 16); }, "/obstacles/1/offset",
     "within the walls"},
    {"unknownKind", [](json& d) { set(d, "/obstacles/0/kind", "shark"); }, "/obstacles/0/kind",
     "expected one of \"buoy\", \"barrel\", got \"shark\""},
    {"badTurnDirection", [](json& d) { set(d, "/turns/0/direction", "up"); }, "/turns/0/direction",
     "expected one of \"left\", \"right\""},
    {"turnPointOutOfRange", [](json& d) { set(d, "/turns/0/point", 12); }, "/turns/0/point",
     "expected an integer in 0..11"},
    {"islandOnCourse", [](json& d) { set(d, "/islands/0/x", -100); }, "/islands/0",
     "off the course walls"},
    {"concaveShore",
     [](json& d) {
       d["shores"] = json::array({{{"outline", {{300, 300}, {400, 300}, {340, 330}, {400, 400}}}}});
     },
     "/shores/0/outline", "convex"},
    {"tooTightBend",
     [](json& d) {
       set(d, "/course/points/3", {{"x", 0}, {"z", 40}, {"width", 30}});
     },
     "/course/points/", "bend of radius at least"},
    {"shortGuideLine", [](json& d) { set(d, "/guideLine/to", 110); }, "/guideLine/to",
     "expected a number in 140.."},
    {"gridWiderThanCourse",
     [](json& d) {
       d["start"] = {{"laneSpacing", 8}};
     },
     "/start/laneSpacing", "fits between the walls"},
    {"propOnIsland",
     [](json& d) {
       set(d, "/props/0/position", {0, 10});
     },
     "/props/0/position", "open water"},
    {"notAnObject", [](json& d) { d = json::array(); }, "/", "expected an object, got []"},
};

class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLevel, IsRefusedWithOneLineNamingFileAndPath) {
  const BrokenCase& c = GetParam();
  json doc = test::ringLevel();
  c.breakIt(doc);
  LevelData level;
  level.name = "untouched";
  std::string error;
  EXPECT_FALSE(parseLevel(doc, "broken.json", level, error));
  EXPECT_THAT(error, StartsWith(std::string("broken.json: ") + c.path));
  EXPECT_THAT(error, HasSubstr(c.expects));
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(level.name, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevel, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

class LevelFile : public ::testing::Test {
 protected:
  std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) / "wr_level_files";
  void SetUp() override { std::filesystem::create_directories(dir_); }
  std::string write(const char* name, const std::string& text) {
    const auto path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_F(LevelFile, LoadsAValidFile) {
  LevelData level;
  std::string error;
  EXPECT_TRUE(loadLevel(write("ring.json", test::ringLevel().dump(2)), level, error)) << error;
  EXPECT_EQ(level.name, "Ring");
}

TEST_F(LevelFile, RefusesTextThatIsNotJsonWithItsPosition) {
  LevelData level;
  std::string error;
  EXPECT_FALSE(loadLevel(write("level7.json", "{\n  \"name\": \"x\",\n  oops\n}"), level, error));
  EXPECT_THAT(error, StartsWith("level7.json: not valid JSON: "));
  EXPECT_THAT(error, HasSubstr("line 3"));
  EXPECT_THAT(error, ::testing::Not(HasSubstr("[json.exception")));
}

TEST_F(LevelFile, ReportsAMissingFile) {
  LevelData level;
  std::string error;
  EXPECT_FALSE(loadLevel((dir_ / "nowhere.json").string(), level, error));
  EXPECT_THAT(error, StartsWith("nowhere.json: cannot open"));
}

TEST(LevelFileName, MapsRaceBuildIndicesToFiles) {
  EXPECT_EQ(levelFileName(2), "level1.json");
  EXPECT_EQ(levelFileName(4), "level3.json");
  EXPECT_EQ(levelFileName(1), "");
}

}  // namespace
}  // namespace content
