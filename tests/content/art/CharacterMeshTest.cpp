// The jet ski and its rider: hull size and colours, where the rider stands and grips, and a
// body part on every joint of the rig that adds up to a person on the deck.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MeshChecks.h"
#include "content/art/JetSkiArt.h"
#include "content/art/RiderArt.h"
#include "content/rider/RiderAnimator.h"
#include "content/rider/RiderRig.h"
#include "engine/core/Runtime.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace art_test;
using namespace content::art;
using engine::render::hexColor;

namespace {

const glm::vec4 kRacerColours[] = {hexColor(0xff7a1a), hexColor(0xe63946), hexColor(0x2a9d8f),
                                   hexColor(0x8e5cd9), hexColor(0xf4c430)};

TEST(JetSkiHull, ItsBodyIsInTheRacersColourWithADarkerSeatAndWhiteTrim) {
  for (const glm::vec4& colour : kRacerColours) {
    SCOPED_TRACE(glm::length(glm::vec3(colour)));
    const auto hull = jetSkiHull(colour);
    EXPECT_TRUE(hull->valid());
    EXPECT_GT(areaShare(*hull, colour), 0.4f);
    EXPECT_GT(areaShare(*hull, glm::vec4(1.0f)), 0.04f);
    // The seat's top is the body colour, darker.
    const auto seatTop = topAt(*hull, 0.0f, -1.15f);
    ASSERT_TRUE(seatTop);
    EXPECT_GT(*seatTop, kRiderStand.y + 0.1f);
    // No part of a racer's own colour other than in the body: the hull is told apart by it.
    for (const glm::vec4& other : kRacerColours)
      if (other != colour) {
        EXPECT_EQ(areaShare(*hull, other), 0.0f);
      }
  }
}

TEST(JetSkiHull, TheRiderStandsOnTheDeckAndReachesTheGrips) {
  const auto hull = jetSkiHull(kRacerColours[0]);
  const engine::render::Bounds b = hull->bounds();
  EXPECT_GE(b.size().z, 2.6f);
  EXPECT_LE(b.size().z, 3.4f);
  EXPECT_NEAR(b.size().x, kJetSkiWidth, 0.15f);
  EXPECT_LT(b.min.y, -0.1f);  // the hull sits in the water
  EXPECT_GT(b.max.z, 1.2f);   // the bow is ahead of the origin
  // Both feet (0.1 m either side) land on the mat's top.
  for (float x : {-0.1f, 0.1f}) {
    const auto deck = topAt(*hull, kRiderStand.x + x, kRiderStand.z);
    ASSERT_TRUE(deck);
    EXPECT_NEAR(*deck, kRiderStand.y, 0.005f);
  }
  // The grips sit where the rig's hands end up in the riding crouch.
  for (bool left : {true, false}) {
    const glm::vec3 reach = content::rider::handlebarGripPoint(left);
    const glm::vec3 grip =
        glm::vec3(left ? -kGripFromFeet.x : kGripFromFeet.x, kGripFromFeet.y, kGripFromFeet.z);
    EXPECT_LT(glm::length(reach - grip), 0.08f) << (left ? "left" : "right");
    int near = 0;
    for (const glm::vec3& p : hull->positions())
      near += glm::length(p - (kRiderStand + grip)) < 0.09f;
    EXPECT_GT(near, 12) << "no grip at the " << (left ? "left" : "right") << " hand";
  }
}

TEST(RiderMeshes, EveryJointGetsOnePartAndTheyMakeAPersonOnTheDeck) {
  const glm::vec4 vest = kRacerColours[3];
  const auto parts = riderBodyParts(vest);
  std::set<std::string_view> joints;
  for (const RiderPartMesh& p : parts) {
    SCOPED_TRACE(std::string(p.joint));
    EXPECT_TRUE(joints.insert(p.joint).second) << "joint dressed twice";
    ASSERT_TRUE(p.mesh);
    EXPECT_TRUE(p.mesh->valid());
    EXPECT_GT(p.mesh->triangleCount(), 0u);
    EXPECT_LE(p.mesh->triangleCount(), 400u);
    EXPECT_GT(signedVolume(*p.mesh), 0.0);
  }
  for (const content::rider::JointDefinition& j : content::rider::kJoints)
    EXPECT_EQ(joints.count(j.name), 1u) << j.name;
  EXPECT_EQ(parts.size(), content::rider::kJoints.size());

  // In the rest pose (joint offsets added up) the parts stand on the deck, as tall as the
  // rig says, the helmet's crown at the top, the vest in the racer's colour.
  engine::render::Bounds body{glm::vec3(1e9f), glm::vec3(-1e9f)};
  size_t triangles = 0;
  for (const RiderPartMesh& p : parts) {
    glm::vec3 at(0.0f);
    for (std::string_view name = p.joint; name != content::rider::kRoot;) {
      for (const auto& j : content::rider::kJoints)
        if (j.name == name) {
          at += j.offset;
          name = j.parent;
          break;
        }
    }
    const engine::render::Bounds b = p.mesh->bounds();
    body.min = glm::min(body.min, b.min + at);
    body.max = glm::max(body.max, b.max + at);
    triangles += p.mesh->triangleCount();
  }
  EXPECT_NEAR(body.min.y, 0.0f, 0.015f);
  EXPECT_NEAR(body.max.y, content::rider::kHeight, 0.03f);
  EXPECT_GT(body.size().x, 0.45f);
  EXPECT_LT(body.size().x, 0.75f);
  EXPECT_LE(triangles, 2000u);
  for (const RiderPartMesh& p : parts)
    if (p.joint == content::rider::kChest || p.joint == content::rider::kHead) {
      EXPECT_GT(areaShare(*p.mesh, vest), 0.25f) << p.joint;  // helmet or vest
    }
}

TEST(RiderMeshes, AttachingDressesEveryJointOfABuiltRider) {
  engine::Runtime runtime;
  auto& craft = runtime.createObject("craft");
  auto& rider = content::rider::buildRider(runtime, craft);
  auto material = std::make_shared<engine::render::Material>("Lit");
  EXPECT_EQ(attachRiderMeshes(runtime, rider, kRacerColours[1], material),
            int(content::rider::kJoints.size()));
  std::vector<engine::render::MeshRenderer*> renderers;
  rider.getComponentsInChildren(renderers, true);
  EXPECT_EQ(renderers.size(), content::rider::kJoints.size());
  for (const auto* r : renderers) {
    EXPECT_EQ(r->sharedMaterial(), material);
    EXPECT_TRUE(r->mesh());
    EXPECT_NE(r->object().name(), content::rider::kRoot);
  }
  // Under an object without the rig nothing is attached, and nothing breaks.
  auto& empty = runtime.createObject("empty");
  EXPECT_EQ(attachRiderMeshes(runtime, empty, kRacerColours[1], material), 0);
}

}  // namespace
