/*
 * Models the body of a jointed figure and hangs it on a scene hierarchy. Small helpers shape one
 * part each around its own joint at the origin, filling a local MeshBuilder and returning the
 * built mesh. riderBodyParts takes limb lengths from the rig's joint table and pairs the meshes
 * with joint names; attachRiderMeshes looks those names up in the scene tree and adds the
 * renderers. No state is kept between calls, so each call builds a fresh set, within which left
 * and right limbs share meshes.
 */
#include "content/art/RiderArt.h"

#include <utility>

#include "content/art/MeshBuilder.h"
#include "content/rider/RiderRig.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::art {

namespace {

using engine::render::hexColor;
namespace rig = content::rider;

const glm::vec4 kSkin = hexColor(0xe0a878);
const glm::vec4 kShorts = hexColor(0x1d3557);
const glm::vec4 kGlove = hexColor(0x2b2d42);
const glm::vec4 kWhite = hexColor(0xffffff);
const glm::vec4 kGoggles = hexColor(0x1b1e2b);

constexpr int kLimbSegments = 8;

// A limb hanging from its joint to the next one, `length` below.
std::shared_ptr<engine::render::Mesh> limb(float length, float topRadius, float bottomRadius,
                                           const glm::vec4& colour) {
  // The first point and radius belong to the joint itself, the second to the next joint down, so
  // swapping the radii would taper the limb the wrong way.
  MeshBuilder b;
  b.capsule(glm::mat4(1.0f), {0.0f, 0.0f, 0.0f}, {0.0f, -length, 0.0f}, topRadius, bottomRadius,
            kLimbSegments, colour);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> head(const glm::vec4& vest) {
  MeshBuilder b;
  b.sphere(place({0.0f, -0.02f, 0.01f}, {}, {1.0f, 1.1f, 1.0f}), 0.095f, 1, kSkin);
  // The helmet: a dome whose crown is the top of the head.
  const float top = rig::kHeadTop;
  // Each band takes its lower point's colour, so only the rim from y = -0.035 to -0.005 is white
  // and the last point's colour paints no band. The zero radius there closes the crown; kHeadTop
  // has to stay above 0.102 or the dome would fold back inward.
  b.lathe(place({0.0f, 0.0f, -0.005f}),
          {{0.122f, -0.035f, kWhite},
           {0.126f, -0.005f, vest},
           {0.114f, 0.055f, vest},
           {0.072f, 0.102f, vest},
           {0.0f, top, vest}},
          10);
  b.box(place({0.0f, 0.03f, 0.125f}, {-12.0f, 0.0f, 0.0f}), {0.19f, 0.018f, 0.07f},
        shade(vest, 0.3f));                                                 // peak
  b.box(place({0.0f, -0.005f, 0.092f}), {0.16f, 0.045f, 0.04f}, kGoggles);  // goggles
  return b.build();
}

std::shared_ptr<engine::render::Mesh> neck() {
  MeshBuilder b;
  b.cylinder(place({0.0f, -0.03f, 0.0f}), 0.05f, 0.16f, 8, kSkin);
  return b.build();
}

// The vest over the chest, flattened front to back, with a white band and a collar.
std::shared_ptr<engine::render::Mesh> chest(const glm::vec4& vest) {
  MeshBuilder b;
  // Scaling z turns the round lathe into an oval: the widest radius of 0.21 stays 0.21 to each
  // side but becomes about 0.13 to front and back.
  const glm::mat4 flat = place({0.0f, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 0.62f});
  b.lathe(flat,
          {{0.18f, -0.03f, vest},
           {0.19f, 0.04f, kWhite},
           {0.195f, 0.07f, vest},
           {0.21f, 0.17f, vest},
           {0.15f, 0.24f, vest}},
          8);
  // Spans y = 0.2 to 0.26, so it is rooted inside the vest, which ends at 0.24, and only the top
  // 0.02 shows.
  b.cylinder(place({0.0f, 0.2f, 0.0f}, {}, {1.0f, 1.0f, 0.8f}), 0.075f, 0.06f, 8,
             shade(vest, 0.3f));
  return b.build();
}

std::shared_ptr<engine::render::Mesh> spine(const glm::vec4& vest) {
  MeshBuilder b;
  b.lathe(place({0.0f, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 0.62f}),
          {{0.17f, -0.03f, shade(vest, 0.25f)}, {0.165f, 0.03f, vest}, {0.18f, 0.24f, vest}}, 8);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> hips() {
  MeshBuilder b;
  b.lathe(place({0.0f, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 0.66f}),
          {{0.16f, -0.13f, kShorts}, {0.175f, 0.0f, kShorts}, {0.17f, 0.09f, kShorts}}, 8);
  return b.build();
}

std::shared_ptr<engine::render::Mesh> hand() {
  MeshBuilder b;
  // Reaches from the joint at y = 0 down to -0.11. Being centred in x, the hand has no left or
  // right and one mesh serves both.
  b.box(place({0.0f, -0.055f, 0.01f}), {0.065f, 0.11f, 0.09f}, kGlove);
  b.box(place({0.0f, -0.02f, 0.0f}), {0.07f, 0.03f, 0.08f}, shade(kGlove, -0.4f));  // cuff
  return b.build();
}

std::shared_ptr<engine::render::Mesh> foot() {
  MeshBuilder b;
  b.box(place({0.0f, -0.015f, 0.06f}), {0.10f, 0.07f, 0.25f}, kGlove);
  // Slightly wider and longer than the shoe so its faces stand proud instead of coinciding: 3 mm
  // at each side, 6 mm at each end.
  b.box(place({0.0f, -0.05f, 0.06f}), {0.106f, 0.02f, 0.262f}, kWhite);  // sole
  return b.build();
}

// Takes the length from the child joint's offset: an offset.y of -0.3 gives 0.3. Only y counts,
// and an unknown name gives 0, which would collapse the limb.
float boneLength(std::string_view child) {
  for (const rig::JointDefinition& j : rig::kJoints)
    if (j.name == child) return -j.offset.y;
  return 0.0f;
}

// Depth-first search that tests the root before its children; with duplicate names the first one
// met wins. The result is a plain pointer into the tree, null when nothing matches.
engine::SceneObject* findByName(engine::SceneObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (size_t i = 0; i < root.childCount(); ++i)
    if (engine::SceneObject* found = findByName(*root.child(i), name)) return found;
  return nullptr;
}

}  // namespace

std::vector<RiderPartMesh> riderBodyParts(const glm::vec4& vestColour) {
  // Only left joints are measured; the right side reuses the same meshes, so the rig has to be
  // symmetric in limb length.
  const float upperArm = boneLength(rig::kLeftLowerArm);
  const float lowerArm = boneLength(rig::kLeftHand);
  const float upperLeg = boneLength(rig::kLeftLowerLeg);
  const float lowerLeg = boneLength(rig::kLeftFoot);
  auto upperArmMesh = limb(upperArm, 0.055f, 0.045f, kSkin);
  auto lowerArmMesh = limb(lowerArm, 0.045f, 0.036f, kSkin);
  auto upperLegMesh = limb(upperLeg, 0.085f, 0.062f, kShorts);
  auto lowerLegMesh = limb(lowerLeg, 0.058f, 0.042f, kSkin);
  auto handMesh = hand();
  auto footMesh = foot();
  return {
      {rig::kHips, hips()},
      {rig::kSpine, spine(vestColour)},
      {rig::kChest, chest(vestColour)},
      {rig::kNeck, neck()},
      {rig::kHead, head(vestColour)},
      {rig::kLeftUpperArm, upperArmMesh},
      {rig::kLeftLowerArm, lowerArmMesh},
      {rig::kLeftHand, handMesh},
      {rig::kRightUpperArm, upperArmMesh},
      {rig::kRightLowerArm, lowerArmMesh},
      {rig::kRightHand, handMesh},
      {rig::kLeftUpperLeg, upperLegMesh},
      {rig::kLeftLowerLeg, lowerLegMesh},
      {rig::kLeftFoot, footMesh},
      {rig::kRightUpperLeg, upperLegMesh},
      {rig::kRightLowerLeg, lowerLegMesh},
      {rig::kRightFoot, footMesh},
  };
}

int attachRiderMeshes(engine::Runtime& /*runtime*/, engine::SceneObject& riderRoot,
                      const glm::vec4& vestColour,
                      std::shared_ptr<engine::render::Material> material) {
  int attached = 0;
  for (RiderPartMesh& part : riderBodyParts(vestColour)) {
    engine::SceneObject* joint = findByName(riderRoot, part.joint);
    if (!joint) continue;
    // The move empties only this part's pointer; a mesh shared with the other side lives on
    // through that part's own pointer. The material is copied, as each renderer needs it.
    joint->addComponent<engine::render::MeshRenderer>(std::move(part.mesh), material);
    ++attached;
  }
  return attached;
}

}  // namespace content::art
