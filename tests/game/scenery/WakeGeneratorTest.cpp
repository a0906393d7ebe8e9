// The wake generators: points dropped past (never at) the spacing, aged out one frame after
// their lifetime, drifting sideways from the emitter's polyline; the first variant's lines come
// over two frames; disabling destroys every line last to first, and enabling again sets up
// fresh lines in both variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"
#include "game/scenery/BoatWakeGenerator.h"
#include "game/scenery/WakeGenerator.h"
#include "game/scenery/WakeTrail.h"

namespace Skerry {
namespace {

using engine::render::LineRenderer;

// Exact in binary: ages and drifts add up without rounding.
constexpr float kDt = 0.25f;

TEST(WakeTrail, ANewPointComesOnlyWhenTheEmitterIsFartherThanTheSpacing) {
  struct Case {
    float emitterZ;
    size_t points;
  } cases[] = {{0.0f, 1}, {0.25f, 1}, {0.5f, 1}, {0.50001f, 2}, {3.0f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.emitterZ);
    std::vector<WakePoint> points;
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    WakeTrail::Advance(points, glm::vec3(0.0f), 1.0f, right, 0.5f, 5.0f, 0.0f);
    ASSERT_EQ(points.size(), 1u) << "an empty line gets a point at once";
    WakeTrail::Advance(points, {0.0f, 0.0f, c.emitterZ}, 1.0f, right, 0.5f, 5.0f, 0.0f);
    ASSERT_EQ(points.size(), c.points);
    EXPECT_EQ(points.front().pos.z, c.points == 2 ? c.emitterZ : 0.0f) << "newest first";
  }
}

TEST(WakeTrail, APointAgesAndDriftsFromItsFirstFrameAndGoesOneFrameAfterItsLifetime) {
  std::vector<WakePoint> points;
  const glm::vec3 right = glm::normalize(glm::vec3(3.0f, 4.0f, 0.0f));  // a rolled craft
  // A still emitter: each frame the newest point has drifted 0.45 m, past the spacing, so a
  // new one comes every frame.
  std::vector<size_t> counts;
  std::vector<float> oldest;
  for (int frame = 0; frame < 7; ++frame) {
    WakeTrail::Advance(points, glm::vec3(0.0f), -1.0f, right, 0.25f, 1.0f, kDt);
    counts.push_back(points.size());
    oldest.push_back(points.back().age);
  }
  // Aged in the frame it was made; exactly maxAge (1.0) it stays, then goes at 1.25.
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 4, 5, 5, 5}));
  EXPECT_EQ(oldest, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.25f, 1.25f}));
  // Drift: 3 m/s along the horizontal part of right, times the side, not renormalised.
  for (const WakePoint& p : points) {
    EXPECT_FLOAT_EQ(p.dir.x, -0.6f);
    EXPECT_EQ(p.dir.y, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.x, -0.6f * 3.0f * p.age);
    EXPECT_EQ(p.pos.y, 0.0f);
  }
}

// A craft at the origin heading +z (right = +x), its wake template recording what happens to
// the line objects it makes.
class Recorder : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void onDisable() override { log->push_back(object().name()); }
};

struct Craft : ::testing::Test {
  std::vector<std::string> disabled;  // outlives the runtime, whose shutdown disables all
  engine::Runtime r;
  engine::SceneObject* craft = nullptr;
  int made = 0;

  ObjectTemplate lineTemplate() {
    return [this](engine::Runtime& runtime) -> engine::SceneObject& {
      auto& o = runtime.createObject("Line" + std::to_string(made++));
      o.addComponent<LineRenderer>();
      o.addComponent<Recorder>().log = &disabled;
      return o;
    };
  }
  // Made as a prefab is: its fields set before its creation steps run.
  template <class Generator, class SetUp>
  Generator& generator(SetUp setUp) {
    engine::Runtime::BuildScope scope(r);
    craft = &r.createObject("Craft");
    Generator& g = craft->addComponent<Generator>();
    setUp(g);
    return g;
  }
  std::vector<LineRenderer*> drawnLines() {
    std::vector<LineRenderer*> lines, drawn;
    r.findComponents(lines);
    for (LineRenderer* l : lines)
      if (!l->points.empty()) drawn.push_back(l);
    return drawn;
  }
};

TEST_F(Craft, TheFirstVariantDrawsNothingInItsFirstTwoFramesAndBothLinesFromTheThird) {
  auto& wake = generator<WakeGenerator>([&](WakeGenerator& g) {
    g.wakes.resize(1);
    g.wakes[0].origin = {0.5f, 0.0f, -1.0f};
    g.wakePrefab = lineTemplate();
  });
  r.runFrame(kDt);
  EXPECT_TRUE(drawnLines().empty());
  EXPECT_EQ(wake.lineObjects().size(), 1u);
  r.runFrame(kDt);
  EXPECT_TRUE(drawnLines().empty()) << "both lines exist only after this frame's update";
  EXPECT_EQ(wake.lineObjects().size(), 2u);
  r.runFrame(kDt);
  ASSERT_EQ(drawnLines().size(), 2u);
  ASSERT_EQ(wake.wakes[0].lines.size(), 2u);
  // Line 0 is side -1: its emitter at the mirrored origin, its points drifting left (-x).
  LineRenderer& left = *wake.wakes[0].lines[0].lineRenderer;
  LineRenderer& right = *wake.wakes[0].lines[1].lineRenderer;
  EXPECT_EQ(left.points[0], glm::vec3(-0.5f, 0.0f, -1.0f));
  EXPECT_EQ(right.points[0], glm::vec3(0.5f, 0.0f, -1.0f));
  EXPECT_LT(left.points[1].x, -0.5f);
  EXPECT_GT(right.points[1].x, 0.5f);
}

TEST_F(Craft, APolylineRunsFromTheEmitterThroughThePointsNewestFirstOnTheWater) {
  auto& wake = generator<Boat::WakeGenerator>([&](Boat::WakeGenerator& g) {
    g._wakes.resize(1);
    g._wakes[0].origin = {0.0f, 2.0f, 0.0f};  // both lines from one point, even when raised
    g._wakePrefab = lineTemplate();
  });
  for (int frame = 0; frame < 4; ++frame) {
    craft->transform().setPosition({0.0f, 5.0f, 2.0f * float(frame)});  // in the air, 8 m/s
    r.runFrame(kDt);
  }
  const auto& line = wake._wakes[0].lines[1];
  const LineRenderer& drawn = *line._lineRenderer;
  ASSERT_EQ(drawn.points.size(), line.points.size() + 1);
  EXPECT_EQ(drawn.points[0], glm::vec3(0.0f, 0.0f, 6.0f));
  for (size_t k = 0; k < line.points.size(); ++k) {
    EXPECT_EQ(drawn.points[k + 1], line.points[k].pos);
    EXPECT_EQ(drawn.points[k + 1].y, 0.0f);
  }
  // Newest first: each point older and farther out than the one before it.
  EXPECT_EQ(line.points.size(), 4u);
  for (size_t k = 1; k < line.points.size(); ++k) {
    EXPECT_GT(line.points[k].age, line.points[k - 1].age);
    EXPECT_GT(line.points[k].pos.x, line.points[k - 1].pos.x);
  }
  EXPECT_EQ(wake._wakes[0].lines[0].points.front().pos, line.points.front().pos * glm::vec3(-1, 1, 1));
}

// A boat's two lines per wake are all there is to draw: with several wakes (bow and stern
// waves), every line of every wake is drawn from the first frame.
TEST_F(Craft, ABoatDrawsBothLinesOfEveryWakeFromItsFirstFrame) {
  auto& wake = generator<Boat::WakeGenerator>([&](Boat::WakeGenerator& g) {
    g._wakes.resize(3);
    for (int i = 0; i < 3; ++i) g._wakes[size_t(i)].origin = {0.4f * float(i + 1), 0.0f, -float(i)};
    g._wakePrefab = lineTemplate();
  });
  r.runFrame(kDt);
  EXPECT_EQ(drawnLines().size(), 6u);
  for (const auto& w : wake._wakes) {
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_EQ(w.lines[0]._lineRenderer->points[0], w.origin * glm::vec3(-1, 1, 1));
    EXPECT_EQ(w.lines[1]._lineRenderer->points[0], w.origin);
  }
}

template <class Generator>
void setUp(Generator& g, ObjectTemplate t);
template <>
void setUp(WakeGenerator& g, ObjectTemplate t) {
  g.wakes.resize(2);
  g.wakePrefab = std::move(t);
}
template <>
void setUp(Boat::WakeGenerator& g, ObjectTemplate t) {
  g._wakes.resize(2);
  g._wakePrefab = std::move(t);
}

template <class Generator>
struct Reenabling : Craft {};
using Variants = ::testing::Types<WakeGenerator, Boat::WakeGenerator>;
TYPED_TEST_SUITE(Reenabling, Variants);

// Disabling destroys every line, last made first; enabled again, the generator draws on fresh
// lines (the boat variant would otherwise keep drawing on destroyed ones, and the first skip
// every wake for good).
TYPED_TEST(Reenabling, DisablingDestroysLastToFirstAndEnablingAgainDrawsOnFreshLines) {
  auto& wake = this->template generator<TypeParam>(
      [this](TypeParam& g) { setUp(g, this->lineTemplate()); });
  for (int frame = 0; frame < 4; ++frame) this->r.runFrame(kDt);
  ASSERT_EQ(this->drawnLines().size(), 4u);
  wake.setEnabled(false);
  EXPECT_EQ(this->disabled, (std::vector<std::string>{"Line3", "Line2", "Line1", "Line0"}));
  EXPECT_TRUE(wake.lineObjects().empty());
  this->r.runFrame(kDt);
  std::vector<LineRenderer*> all;
  this->r.findComponents(all);
  EXPECT_TRUE(all.empty()) << "destroyed by the end of the frame";

  wake.setEnabled(true);
  for (int frame = 0; frame < 4; ++frame) this->r.runFrame(kDt);
  const std::vector<LineRenderer*> drawn = this->drawnLines();
  ASSERT_EQ(drawn.size(), 4u);
  for (LineRenderer* l : drawn) EXPECT_GE(l->object().name(), std::string("Line4"));
  EXPECT_EQ(wake.lineObjects().size(), 4u);
}

// A first-variant generator disabled while setting up leaves no line object behind.
TEST_F(Craft, DisabledDuringItsSetUpTheFirstVariantLeavesNoLineBehind) {
  auto& wake = generator<WakeGenerator>([this](WakeGenerator& g) { setUp(g, lineTemplate()); });
  r.runFrame(kDt);
  wake.setEnabled(false);
  r.runFrame(kDt);
  r.runFrame(kDt);
  std::vector<LineRenderer*> all;
  r.findComponents(all);
  EXPECT_TRUE(all.empty());
  for (const auto& w : wake.wakes) EXPECT_TRUE(w.lines.empty());
}

}  // namespace
}  // namespace Skerry
