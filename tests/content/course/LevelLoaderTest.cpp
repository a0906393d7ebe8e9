/*
 * Checks how level data is read, refused and found on disk. The tables kBroken and kTexts both
 * start from the valid ring document of the fixture and spoil a part of it: rows of the first
 * change the JSON document and go to parseLevel, rows of the second change its text and go through
 * a temporary file to loadLevel. A refusal must come back as false plus one short line that starts
 * with the file's name and the JSON path at fault. The last tests cover the naming of level files,
 * where levelFileName and findLevelFiles have to agree on which build index belongs to which file.
 */
#include "content/course/LevelLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "content/course/CentreLine.h"

namespace content {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The numbers differ between fields that could be mixed up: opponent 2 starts at 19 and moves at
// 17, and the player moves at 16, so two swapped fields fail here. A turn without a direction in
// the document has to arrive as an empty optional, not as left or right.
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
  // The check goes the opposite way to the loader: a centre line is rebuilt from the parsed points
  // and the stored waypoint is projected back onto it. It must land 300 m along the course and 2 m
  // to the negative side. The left wall has positive laterals, so that is to the right.
  const glm::vec3 w = level.opponents[0].waypoints[1];
  EXPECT_EQ(w.y, 0.0f);
  const CourseProjection at = line.project(w);
  EXPECT_NEAR(at.distance, 300.0f, 0.5f);
  EXPECT_NEAR(at.lateral, -2.0f, 0.05f);
}

TEST(LevelLoader, TakesTheSeaWhereSetAndLeavesTheRestToTheSeasDefaults) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(parseLevel(test::ringLevel(), "ring.json", level, error)) << error;
  // The optional values are tested for being present, so a loader that filled in a default of its
  // own would fail even if the default were the right one.
  EXPECT_FALSE(level.sea.waveCount || level.sea.waveAmplitude || level.sea.waveDirection ||
               level.sea.waveLength || level.sea.seed || level.sea.maxVisibility ||
               level.sea.foamType)
      << "a file without a sea says nothing about it";
  EXPECT_TRUE(level.sea.customWaves.empty());

  // The second parse goes into the same `level` that the first one filled, so it also shows that a
  // later load sets these fields anew.
  json doc = test::ringLevel();
  doc["sea"] = {{"waves", {{"count", 7}, {"amplitude", 0.6}, {"wavelength", 36}}},
                {"seed", -12},
                {"customWaves",
                 {{{"amplitude", 0.2}, {"direction", 30}, {"wavelength", 38}},
                  {{"amplitude", 0.05}, {"wavelength", 6}, {"rings", {120, -40}}}}},
                {"maxVisibility", 25},
                {"foam", "medium"}};
  ASSERT_TRUE(parseLevel(doc, "sea.json", level, error)) << error;
  const SeaData& sea = level.sea;
  // A hand-made wave may leave out its direction, which then reads as 0, and its rings, which then
  // stay empty. Foam is stored as the position of its name in the list \"basic\", \"lite\",
  // \"medium\", \"dense\", counted from 0, so \"medium\" becomes 2.
  EXPECT_EQ(sea.waveCount, 7);
  EXPECT_EQ(sea.waveAmplitude, 0.6f);
  EXPECT_FALSE(sea.waveDirection) << "left out, so the sea's own";
  EXPECT_EQ(sea.waveLength, 36.0f);
  EXPECT_EQ(sea.seed, -12);
  ASSERT_EQ(sea.customWaves.size(), 2u);
  EXPECT_EQ(sea.customWaves[0].direction, 30.0f);
  EXPECT_FALSE(sea.customWaves[0].rings);
  EXPECT_EQ(sea.customWaves[1].direction, 0.0f);
  EXPECT_EQ(sea.customWaves[1].rings, glm::vec2(120, -40));
  EXPECT_EQ(sea.maxVisibility, 25.0f);
  EXPECT_EQ(sea.foamType, 2);
}

// One way to spoil the ring document and the refusal it must cause. `path` is compared as the
// start of the error and `expects` as a piece of it, so a path may stop early: \"/course/points/\"
// accepts whichever point the loader blames for a bend. `name` also becomes part of the test's
// name, so it has to be unique and made of letters, digits and underscores.
struct BrokenCase {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* path;     // JSON pointer the error must name
  const char* expects;  // what it must say was wrong
};

// Indexing with a JSON pointer creates a key that is not there yet, which is how the rows for
// unknown keys add one. A braced list passed as `value` becomes a JSON array, so {0, 10} is a
// position of two numbers.
void set(json& doc, const char* pointer, json value) {
  doc[json::json_pointer(pointer)] = std::move(value);
}
// A pointer can reach a value but not remove it, so the parent is looked up and the key is erased
// from it. Erasing a key that is absent does nothing; a misspelt key would leave the document
// valid, and the row would then fail because the level loads.
void erase(json& doc, const char* parent, const char* key) {
  doc[json::json_pointer(parent)].erase(key);
}

// The limits are written out in the expected texts, so changing a range in the loader means
// changing its rows here too. Rows are tried one at a time on a fresh document, and none depends
// on another. Where a text names a byte, the count starts at 1: in \"B\\xC3(n\" the byte \\xC3
// opens a two-byte letter, but the bracket after it cannot continue one, so byte 2 is reported.
const BrokenCase kBroken[] = {
    {"wrongType", [](json& d) { set(d, "/course/points/3/width", "wide"); },
     "/course/points/3/width", "expected a number in 10..80, got \"wide\""},
    {"widthOutOfRange", [](json& d) { set(d, "/course/points/3/width", -4); },
     "/course/points/3/width", "expected a number in 10..80, got -4"},
    {"missingKey", [](json& d) { erase(d, "/tuning/player", "moveSpeed"); },
     "/tuning/player/moveSpeed", "missing; expected a number in 14..18"},
    {"missingSection", [](json& d) { d.erase("guideLine"); }, "/guideLine", "missing"},
    {"unknownKey", [](json& d) { set(d, "/tuning/player/speed", 16); }, "/tuning/player/speed",
     "unknown key"},
    {"unknownTopKey", [](json& d) { d["clouds"] = 3; }, "/clouds", "unknown key"},
    {"zeroPlayerSpeed", [](json& d) { set(d, "/tuning/player/moveSpeed", 0); },
     "/tuning/player/moveSpeed", "expected a number in 14..18, got 0"},
    {"zeroOpponentSpeed", [](json& d) { set(d, "/opponents/2/startSpeed", 0); },
     "/opponents/2/startSpeed", "got 0"},
    {"emptyWaypointLoop", [](json& d) { set(d, "/opponents/1/waypoints", json::array()); },
     "/opponents/1/waypoints", "expected an array of 3 to 200 waypoints, got 0"},
    {"waypointOffCourse",
     [](json& d) {
       set(d, "/opponents/0/waypoints/1", {0, 0});
     },
     "/opponents/0/waypoints/1", "inside the walls"},
    {"fewerThanThreePoints",
     [](json& d) { set(d, "/course/points", test::ringPoints(100.0f, 2, true)); }, "/course/points",
     "expected an array of 3 to 200 points"},
    {"pointsNotAnArray", [](json& d) { set(d, "/course/points", 7); }, "/course/points", "got 7"},
    {"fractionalLapCount", [](json& d) { set(d, "/tuning/totalLapCount", 2.5); },
     "/tuning/totalLapCount", "expected an integer in 1..5, got 2.5"},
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
       // Going round the outline, the corner at 400, 300 turns one way (cross product 100 * 30 - 0
       // * -60 = 3000) and the corner at 340, 330 the other way (-60 * 70 - 30 * 60 = -6000). The
       // third corner is therefore a dent, and the shape is not convex.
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
       // The refusal here is about how the grid fits the width of the course, not about a fixed
       // range for the spacing alone.
       d["start"] = {{"laneSpacing", 8}};
     },
     "/start/laneSpacing", "fits between the walls"},
    {"propOnIsland",
     [](json& d) {
       set(d, "/props/0/position", {0, 10});
     },
     "/props/0/position", "open water"},
    {"notAnObject", [](json& d) { d = json::array(); }, "/", "expected an object, got []"},
    {"rampTooBigForTheCourse",
     [](json& d) {
       set(d, "/course/points", test::ringPoints(100.0f, 12, true, 16.0f));
       set(d, "/ramps/0/width", 12);
       set(d, "/ramps/0/length", 10);
     },
     "/ramps/0/offset", "within the walls"},

    // Tuning outside what a race can be run with: the lap line missed at speed, a craft that
    // never moves or is stranded on a ramp, a race too long to run.
    {"tooManyLaps", [](json& d) { set(d, "/tuning/totalLapCount", 20); }, "/tuning/totalLapCount",
     "expected an integer in 1..5, got 20"},
    {"playerTooSlow", [](json& d) { set(d, "/tuning/player/moveSpeed", 1); },
     "/tuning/player/moveSpeed", "expected a number in 14..18, got 1"},
    {"playerTooFast", [](json& d) { set(d, "/tuning/player/moveSpeed", 60); },
     "/tuning/player/moveSpeed", "expected a number in 14..18, got 60"},
    {"nitroTooStrong", [](json& d) { set(d, "/tuning/player/nosModifier", 3); },
     "/tuning/player/nosModifier", "expected a number in 1..1.8, got 3"},
    {"playerTurnsTooSlowly", [](json& d) { set(d, "/tuning/player/rotationSpeed", 30); },
     "/tuning/player/rotationSpeed", "expected a number in 90..200, got 30"},
    {"rivalTooSlow", [](json& d) { set(d, "/opponents/1/moveSpeed", 1); }, "/opponents/1/moveSpeed",
     "expected a number in 10..24, got 1"},
    {"rivalStartsTooFast", [](json& d) { set(d, "/opponents/2/startSpeed", 60); },
     "/opponents/2/startSpeed", "expected a number in 10..24, got 60"},
    {"rivalTurnsTooSlowly", [](json& d) { set(d, "/opponents/3/rotationSpeed", 0.5); },
     "/opponents/3/rotationSpeed", "expected a number in 5..20, got 0.5"},
    {"rampTooLong", [](json& d) { set(d, "/ramps/1/length", 30); }, "/ramps/1/length",
     "expected a number in 3..10, got 30"},
    {"rampTooWide", [](json& d) { set(d, "/ramps/0/width", 20); }, "/ramps/0/width",
     "expected a number in 2..12, got 20"},
    {"rampTurnedTooFar", [](json& d) { set(d, "/ramps/0/yaw", 45); }, "/ramps/0/yaw",
     "expected a number in -30..30, got 45"},

    // The sea: waves the wave model can sum, a crest well within what a race can ride.
    {"seaUnknownKey", [](json& d) { d["sea"] = {{"swell", 1}}; }, "/sea/swell", "unknown key"},
    {"seaTooManyWaves", [](json& d) { d["sea"] = {{"waves", {{"count", 13}}}}; },
     "/sea/waves/count", "expected an integer in 1..12, got 13"},
    {"seaTooHigh", [](json& d) { d["sea"] = {{"waves", {{"amplitude", 5}}}}; },
     "/sea/waves/amplitude", "expected a number in 0..3, got 5"},
    {"seaSeedNotAnInteger", [](json& d) { d["sea"] = {{"seed", 1.5}}; }, "/sea/seed",
     "expected an integer in -999999..999999, got 1.5"},
    {"seaWaveTooShort",
     [](json& d) {
       // The innermost pairs form one wave object and the braces round it an array holding that
       // wave, which is why the error path has the index 0.
       d["sea"] = {{"customWaves", {{{"amplitude", 0.1}, {"wavelength", 0.5}}}}};
     },
     "/sea/customWaves/0/wavelength", "expected a number in 1..200, got 0.5"},
    {"seaWaveWithoutAmplitude",
     [](json& d) {
       // Amplitude has no default in a hand-made wave, unlike the direction, so leaving it out is
       // an error.
       d["sea"] = {{"customWaves", {{{"wavelength", 8}}}}};
     },
     "/sea/customWaves/0/amplitude", "missing"},
    {"seaRingsNotAPlace",
     [](json& d) {
       d["sea"] = {{"customWaves", {{{"amplitude", 0.1}, {"wavelength", 8}, {"rings", 4}}}}};
     },
     "/sea/customWaves/0/rings", "expected [x, z] in metres, got 4"},
    {"seaNoCustomWaves", [](json& d) { d["sea"] = {{"customWaves", json::array()}}; },
     "/sea/customWaves", "expected an array of 1 to 12 hand-made waves, got 0"},
    {"seaUnknownFoam", [](json& d) { d["sea"] = {{"foam", "thick"}}; }, "/sea/foam",
     "expected one of \"basic\", \"lite\", \"medium\", \"dense\", got \"thick\""},
    {"seaMurky", [](json& d) { d["sea"] = {{"maxVisibility", 0}}; }, "/sea/maxVisibility",
     "expected a number in 1..200, got 0"},

    // Limits that bound the time and memory a load takes.
    {"tooManyPoints",
     [](json& d) { set(d, "/course/points", test::ringPoints(400.0f, 201, true)); },
     "/course/points", "expected an array of 3 to 200 points {\"x\", \"z\", \"width\"}, got 201"},
    {"lapTooLong", [](json& d) { set(d, "/course/points", test::ringPoints(500.0f, 60, true)); },
     "/course/points", "expected a lap of 100.0 m to"},
    {"lapTooShort", [](json& d) { set(d, "/course/points", test::ringPoints(12.0f, 6, true)); },
     "/course/points", "expected a lap of 100.0 m to"},
    {"tooManyWaypoints",
     [](json& d) {
       // 201 waypoints are one more than allowed. They are spaced 3 m apart from 0 to 600 in
       // rising order, so the row breaks the count without also breaking the driving order.
       json loop = json::array();
       for (int i = 0; i < 201; ++i) loop.push_back({{"at", 3 * i}});
       set(d, "/opponents/2/waypoints", loop);
     },
     "/opponents/2/waypoints", "expected an array of 3 to 200 waypoints, got 201"},

    // Text is counted in characters and must print on one line.
    {"nameTooLong",
     [](json& d) {
       // 41 letters of two bytes each make 82 bytes but 41 characters, one past the limit. The
       // expected text shows just the first two letters, as the error quotes an excerpt and its
       // whole length is bounded by the test below.
       std::string name;
       for (int i = 0; i < 41; ++i) name += "\u00e9";
       set(d, "/name", name);
     },
     "/name", "expected a string of 1 to 40 characters, got \"\u00e9\u00e9"},
    {"nameWithControlCharacter", [](json& d) { set(d, "/name", "Ring\a\nRace"); }, "/name",
     "without control characters, got \"Ring\\u0007\\nRace\""},
    {"nameWithLineSeparator", [](json& d) { set(d, "/tuning/player/name", "A\u2028B"); },
     "/tuning/player/name", "without control characters, got \"A\\u2028B\""},
    {"nameNotUtf8", [](json& d) { set(d, "/opponents/1/name", "B\xC3(n"); }, "/opponents/1/name",
     "in UTF-8, got a byte that is not UTF-8 at byte 2 of \"B\\xC3(n\""},
    {"overlongUtf8", [](json& d) { set(d, "/name", "R\xC0\xAFng"); }, "/name",
     "not UTF-8 at byte 2"},
    {"unknownKeyWithNewline", [](json& d) { set(d, "/tuning/player/spe\ned", 3); },
     "/tuning/player/spe\\ned", "unknown key"},
    {"unknownLongKey", [](json& d) { d[std::string(5000, 'k')] = 1; },
     "/kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...", "unknown key"},
};

// Where the course passes itself its walls must stay 8 m apart. The check sorts stations into
// a grid, so the same close pass is tried at several places relative to the cells.
TEST(LevelLoader, FindsWhereTheCoursePassesItselfTooClose) {
  // A dog-bone course has two straights running side by side, and `gap` sets the water left
  // between their facing walls.
  struct Case {
    float gap, dx, dz;  // [Units: m] wall to wall along the straights; shift of the course
    bool accepted;
  };
  // Gaps of 8.5 m and more are accepted and gaps of 7.5 m and less are refused, on both sides of
  // the 8 m limit. The shifts are not whole multiples of one another and include negative ones, so
  // the close stations may fall into the same cell or into neighbouring ones, also below zero. A
  // search that looked in too few cells would accept one of the narrow courses.
  const Case cases[] = {
      {10.0f, 0.0f, 0.0f, true},        {7.0f, 0.0f, 0.0f, false},
      {9.0f, 37.9f, 11.0f, true},       {7.5f, 37.9f, 11.0f, false},
      {7.5f, -19.0f, -52.3f, false},    {7.5f, 1234.5f, -3210.7f, false},
      {6.0f, -4000.0f, 4000.0f, false}, {8.5f, -4000.0f, 4000.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gap " << c.gap << " at " << c.dx << ", " << c.dz);
    json doc = test::ringLevel();
    doc["course"]["points"] = test::dogBonePoints(c.gap, c.dx, c.dz);
    // Islands and props have fixed places on the map that were chosen for the ring, and could lie
    // on the new course. They are taken out so that the gap alone decides; the accepted cases also
    // show that both sections may be absent.
    doc.erase("islands");
    doc.erase("props");
    LevelData level;
    std::string error;
    EXPECT_EQ(parseLevel(doc, "bone.json", level, error), c.accepted) << error;
    if (!c.accepted) {
      // The slash at the end asks for a particular point, not just the list of points, to be
      // named.
      EXPECT_THAT(error, StartsWith("bone.json: /course/points/"));
      EXPECT_THAT(error, HasSubstr("between its walls where it passes itself"));
    }
  }
}

class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

// Runs one row of kBroken through parseLevel and checks the shape of the error as well as its
// content.
TEST_P(BrokenLevel, IsRefusedWithOneLineNamingFileAndPath) {
  const BrokenCase& c = GetParam();
  json doc = test::ringLevel();
  c.breakIt(doc);
  LevelData level;
  // A refused document must leave the caller's level as it was. The marker would be lost if the
  // loader wrote values into `level` before it had checked them all.
  level.name = "untouched";
  std::string error;
  EXPECT_FALSE(parseLevel(doc, "broken.json", level, error));
  EXPECT_THAT(error, StartsWith(std::string("broken.json: ") + c.path));
  EXPECT_THAT(error, HasSubstr(c.expects));
  // Names and keys from the document are quoted in the error, so line breaks in them must be
  // escaped and long ones cut. The row with a key of 5000 letters would break the size limit
  // otherwise.
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_LT(error.size(), 240u);
  EXPECT_EQ(level.name, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevel, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// Names are counted in characters, not bytes: 40 two-byte letters fit the name's 1..40.
TEST(LevelLoader, CountsNamesInCharacters) {
  std::string accents, umlauts = "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00e9";
  for (int i = 0; i < 40; ++i) accents += "\u00e9";
  umlauts += umlauts;  // 16 characters, 32 bytes
  json doc = test::ringLevel();
  // The 40 letters take 80 bytes, so a limit of 40 counted in bytes would refuse this name.
  // Comparing the stored names with the originals below shows that they are also kept whole.
  doc["name"] = accents;
  doc["tuning"]["player"]["name"] = umlauts;
  doc["opponents"][0]["name"] = "\u6d77\U0001F30A";  // three and four bytes
  LevelData level;
  std::string error;
  ASSERT_TRUE(parseLevel(doc, "names.json", level, error)) << error;
  EXPECT_EQ(level.name, accents);
  EXPECT_EQ(level.player.name, umlauts);
}

// A value nested far deeper than a level needs: its excerpt in the error used to be made by
// writing the whole value out, which overflowed the stack.
TEST(LevelLoader, RefusesADeeplyNestedValueWithAShortExcerpt) {
  // `expects` follows the file's name directly and so includes the path.
  struct Case {
    const char* pointer;
    const char* expects;
  };
  const Case cases[] = {
      {"/name",
       "/name: expected a string of 1 to 40 characters, got [[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
       "[[[[[[[..."},
      {"/course", "/course: expected an object, got [[[[[[[[[["},
      {"/tuning/player/moveSpeed", "/tuning/player/moveSpeed: expected a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // The document goes straight to parseLevel, so the depth limit that loadLevel applies to text
    // does not help here. The excerpt itself has to stop early.
    json doc = test::ringLevel();
    json* v = &doc[json::json_pointer(c.pointer)];
    // Each pass replaces the null at the bottom with an array holding one new null and steps into
    // it, so 200000 levels are built without recursion. After three passes the value is
    // [[[null]]]. `v` stays valid because the arrays above it are not changed again.
    for (int i = 0; i < 200000; ++i) {
      *v = json::array({nullptr});
      v = &(*v)[0];
    }
    LevelData level;
    std::string error;
    EXPECT_FALSE(parseLevel(doc, "deep.json", level, error));
    EXPECT_THAT(error, StartsWith(std::string("deep.json: ") + c.expects));
    EXPECT_LT(error.size(), 200u);
  }
}

// Gives the file tests a folder of their own under the test temp directory. The folder stays
// between tests, and writing a name again replaces the file.
class LevelFile : public ::testing::Test {
 protected:
  std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) / "wr_level_files";
  void SetUp() override { std::filesystem::create_directories(dir_); }
  // The stream is a temporary that is destroyed at the end of its statement, so the text is
  // flushed and the file closed before the caller gets the path to load.
  std::string write(const char* name, const std::string& text) {
    const auto path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_F(LevelFile, LoadsAValidFile) {
  LevelData level;
  std::string error;
  // The indented form of the document is loaded here, while the LevelText cases use the compact
  // one, so both layouts are read.
  EXPECT_TRUE(loadLevel(write("ring.json", test::ringLevel().dump(2)), level, error)) << error;
  EXPECT_EQ(level.name, "Ring");
}

// The stray word is on the third line of the text, and the message has to say so. The folder must
// not appear before the file's name, and the JSON library's own exception prefix must be cut off.
TEST_F(LevelFile, RefusesTextThatIsNotJsonWithItsPosition) {
  LevelData level;
  std::string error;
  EXPECT_FALSE(loadLevel(write("level7.json", "{\n  \"name\": \"x\",\n  oops\n}"), level, error));
  EXPECT_THAT(error, StartsWith("level7.json: not valid JSON: "));
  EXPECT_THAT(error, HasSubstr("line 3"));
  EXPECT_THAT(error, ::testing::Not(HasSubstr("[json.exception")));
}

// Level text as the game reads it: the ring level with one piece of it replaced.
struct TextCase {
  // Serves as the test's name and as the file's name, and so is also what the error has to start
  // with.
  const char* name;
  std::string from, to;  // the first `from` in the compact text becomes `to`
  const char* starts;    // the error after "<file>: "; empty: the file loads
  const char* expects;
};

// Repeats all the openings and then all the closings: nested(3, \"[\", \"]\") is \"[[[]]]\". With
// objects the innermost key has no value, as in {\"a\":{\"a\":}}, which is not valid JSON. The row
// using it still expects the depth error, so reading must stop at the limit before it gets to the
// middle.
std::string nested(int depth, const char* open, const char* close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

const TextCase kTexts[] = {
    // The document is one level deep, so a name nested 31 deep is the deepest value taken in.
    {"nestedToTheLimit", "\"Ring\"", nested(31, "[", "]"), "/name",
     "expected a string of 1 to 40 characters, got [[[[[["},
    {"nestedPastTheLimit", "\"Ring\"", nested(32, "[", "]"), "/name/0/0/0/0/0/0/0/0/0/0",
     "expected values nested at most 32 deep"},
    {"nestedFarPastTheLimit", "\"Ring\"", nested(100000, "[", "]"), "/name/0/0/0",
     "nested at most 32 deep"},
    {"nestedObjectsPastTheLimit", "\"Ring\"", nested(100000, "{\"a\":", "}"), "/name/a/a/a",
     "nested at most 32 deep"},
    {"bracketsInAStringAreText", "\"Ring\"", "\"" + nested(100, "[", "]") + "\"", "/name",
     "expected a string of 1 to 40 characters, got \"[[[["},
    {"numberBeyondADouble", "\"animationMoveTime\":0.35", "\"animationMoveTime\":1e400",
     "/tuning/animationMoveTime", "expected a number, got 1e400, which is out of range"},
    {"negativeNumberBeyondADouble", "\"x\":-100.0", "\"x\":-2e999999", "/course/points/0/x",
     "expected a number, got -2e999999, which is out of range"},
    {"keyWithNewline", "\"nosModifier\"", "\"spe\\ned\":1,\"nosModifier\"",
     "/tuning/player/spe\\ned", "unknown key"},
    {"nameWithEscapedControl", "\"Ring\"", "\"Ri\\u0000ng\"", "/name",
     "without control characters, got \"Ri\\u0000ng\""},
    {"rawControlInAString", "\"Ring\"", "\"Ri\tng\"",
     "not valid JSON: ", "control character U+0009 (HT) must be escaped"},
    {"bytesThatAreNotUtf8", "\"Ring\"", "\"Ri\xFFng\"", "not valid JSON: ", "\\xFF"},
    {"thirtyAccents", "\"Ring\"",
     "\"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
     "\u00e9\u00e9\u00e9"
     "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\"",
     "", ""},
};

// Uses a different folder from LevelFile, so files of the two groups cannot replace each other.
class LevelText : public ::testing::TestWithParam<TextCase> {
 protected:
  std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) / "wr_level_texts";
};

TEST_P(LevelText, IsReadOrRefusedOnOneLineNamingFileAndPath) {
  const TextCase& c = GetParam();
  std::string text = test::ringLevel().dump();
  const size_t at = text.find(c.from);
  // Stops a row whose `from` no longer occurs in the fixture's text; the replacement would
  // otherwise have no valid place to go.
  ASSERT_NE(at, std::string::npos) << c.from;
  text.replace(at, c.from.size(), c.to);
  std::filesystem::create_directories(dir_);
  const auto path = dir_ / (std::string(c.name) + ".json");
  // Binary mode writes the bytes as the row gives them, including the tab and the byte that is not
  // UTF-8.
  std::ofstream(path, std::ios::binary) << text;
  LevelData level;
  std::string error;
  const bool loaded = loadLevel(path.string(), level, error);
  // An empty `starts` marks a row that has to load, and there is no error to examine then.
  if (!*c.starts) {
    EXPECT_TRUE(loaded) << error;
    return;
  }
  EXPECT_FALSE(loaded);
  EXPECT_THAT(error, StartsWith(std::string(c.name) + ".json: " + c.starts));
  EXPECT_THAT(error, HasSubstr(c.expects));
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_LT(error.size(), 400u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelText, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFile, RefusesAFileLargerThanAnyLevelNeeds) {
  // The padding alone is 2^20 bytes, exactly 1024 KB, so together with the level's own text the
  // file is just over the limit. Spaces after the document are allowed in JSON, which leaves the
  // size as the reason for the refusal.
  std::string text = test::ringLevel().dump();
  text.append(size_t{1} << 20, ' ');  // still valid JSON
  LevelData level;
  std::string error;
  EXPECT_FALSE(loadLevel(write("huge.json", text), level, error));
  EXPECT_EQ(error, "huge.json: expected a file of at most 1024 KB, got a larger one");
}

TEST_F(LevelFile, ReportsAMissingFile) {
  LevelData level;
  std::string error;
  EXPECT_FALSE(loadLevel((dir_ / "nowhere.json").string(), level, error));
  EXPECT_THAT(error, StartsWith("nowhere.json: cannot open"));
}

// A folder or a FIFO in a level file's place is refused at once in one line naming it (a FIFO
// once held the start for good, a folder threw out of the loader).
TEST_F(LevelFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
  for (const char* kind : {"folder", "FIFO"}) {
    SCOPED_TRACE(kind);
    const auto path = dir_ / (std::string(kind) + ".json");
    // Clears what an interrupted run may have left, since mkfifo fails on a path that already
    // exists.
    std::filesystem::remove_all(path);
    if (std::string(kind) == "folder")
      std::filesystem::create_directories(path);
    else
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    LevelData level;
    std::string error;
    // Loading runs on a second thread so that the test can notice a loader that never returns.
    // `level` and `error` are shared with that thread by reference and must not be read before
    // get() has returned.
    auto load = std::async(std::launch::async, [&] { return loadLevel(path, level, error); });
    // Opening a FIFO for reading blocks until someone opens it for writing. Doing that here and
    // closing it at once lets the reader go on to an end of file. Without it get(), and also the
    // destructor of a future made by std::async, would wait for ever and hang the whole test run.
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      close(open(path.c_str(), O_WRONLY | O_NONBLOCK));  // lets the blocked open go
      ADD_FAILURE() << "the loader waited on the " << kind;
    }
    EXPECT_FALSE(load.get());
    EXPECT_THAT(error, StartsWith(std::string(kind) + ".json: " + path.string() + " is a"));
    EXPECT_THAT(error, HasSubstr(kind));
    std::filesystem::remove_all(path);
  }
}

// The file number is the build index less one, so index 2 gives level1.json. Index 1 comes before
// the first race and gives an empty name.
TEST(LevelFileName, MapsRaceBuildIndicesToFiles) {
  EXPECT_EQ(levelFileName(2), "level1.json");
  EXPECT_EQ(levelFileName(4), "level3.json");
  EXPECT_EQ(levelFileName(1), "");
}

// The build list plays what findLevelFiles finds: every level file in number order (10 after
// 9, not after 1), each at the build index levelFileName gives it.
TEST(LevelFolder, FindsTheNumberedLevelFilesInNumberOrder) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    // Names of the files to create, partly out of order, so that the result cannot simply repeat
    // the order of creation.
    Names present;
    // `files` is the unbroken run from 1 upwards, and `unplayed` holds the numbered files after
    // the first gap: with 1, 2, 4 and 6 present, 1 and 2 are played and 4 and 6 are not. Names
    // that are not exactly a level name, such as level01.json or a number too large for a 32-bit
    // int, belong in neither list.
    Names files, unplayed;
  } const cases[] = {
      {"the shipped three",
       {"level3.json", "level1.json", "level2.json"},
       {"level1.json", "level2.json", "level3.json"},
       {}},
      {"a fourth course",
       {"level1.json", "level2.json", "level3.json", "level4.json"},
       {"level1.json", "level2.json", "level3.json", "level4.json"},
       {}},
      {"ten and more",
       {"level10.json", "level2.json", "level1.json", "level3.json", "level4.json", "level5.json",
        "level6.json", "level7.json", "level8.json", "level9.json", "level11.json"},
       {"level1.json", "level2.json", "level3.json", "level4.json", "level5.json", "level6.json",
        "level7.json", "level8.json", "level9.json", "level10.json", "level11.json"},
       {}},
      {"past a missing number",
       {"level1.json", "level2.json", "level4.json", "level6.json"},
       {"level1.json", "level2.json"},
       {"level4.json", "level6.json"}},
      {"no first course", {"level2.json"}, {}, {"level2.json"}},
      {"other names",
       {"level1.json", "level01.json", "level0.json", "level-2.json", "level.json", "level2.JSON",
        "level2.json.bak", "levelx.json", "README.md", "level2 .json", "level99999999999.json"},
       {"level1.json"},
       {}},
      {"an empty folder", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = std::filesystem::path(::testing::TempDir()) / "wr_level_folder";
    // All cases share one folder, so it is emptied first; a file left from another case would
    // change the numbering.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The contents are an empty object, which would not load as a level. Files are found by name,
    // without being parsed.
    for (const std::string& name : c.present) std::ofstream(dir / name) << "{}";
    const LevelFolder found = findLevelFiles(dir.string());
    EXPECT_EQ(found.files, c.files);
    EXPECT_EQ(found.unplayed, c.unplayed);
    // A file's position in the list has to give its build index, because the build list and
    // levelFileName must lead to the same file. A gap inside `files` would shift every later
    // course by one.
    for (size_t i = 0; i < found.files.size(); ++i)
      EXPECT_EQ(found.files[i], levelFileName(kFirstRaceBuildIndex + static_cast<int>(i)));
    std::filesystem::remove_all(dir);
  }
  const LevelFolder none = findLevelFiles("/nonexistent/wr_levels");
  EXPECT_TRUE(none.files.empty() && none.unplayed.empty()) << "a missing folder holds no level";
}

// The directory does not count as course 1, so the numbering has a gap at its very start and the
// real level2.json ends up unplayed.
TEST(LevelFolder, ADirectoryNamedLikeALevelIsNoLevel) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "wr_level_folder_dir";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "level1.json");
  std::ofstream(dir / "level2.json") << "{}";
  const LevelFolder found = findLevelFiles(dir.string());
  EXPECT_TRUE(found.files.empty());
  EXPECT_EQ(found.unplayed, std::vector<std::string>{"level2.json"});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace content
