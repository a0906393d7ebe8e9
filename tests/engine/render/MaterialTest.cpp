// Property ids, shared versus per-renderer materials, shader defaults, keywords, pass tags.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

using namespace engine;
using namespace engine::render;

namespace {

TEST(PropertyId, IsTheStable32BitFnv1aOfTheName) {
  // Reference values of FNV-1a: ids may be stored in files, so they must never change.
  static_assert(propertyId("") == 2166136261u);
  // One step by hand: the offset basis xor 0x61 ('a'), times the FNV prime 16777619, modulo 2^32.
  // As a static_assert, a changed hash stops the build instead of failing a run.
  static_assert(propertyId("a") == 0xe40c292cu);
  // A name put together at run time must hash to the same id as the literal, and case counts.
  EXPECT_EQ(propertyId("_isOn"), propertyId(std::string("_is") + "On"));
  EXPECT_NE(propertyId("_isOn"), propertyId("_IsOn"));
}

TEST(Material, PropertiesReadBackByTypeAndFallBackOtherwise) {
  Material m("Unlit");
  const PropertyId speed = propertyId("_Speed");
  m.setFloat(speed, 2.5f);
  // 16777217 is 2^24 + 1; a trip through a float would round it to 16777216 and fail the exact
  // compare below.
  m.setInt(propertyId("_Count"), 16777217);  // beyond float precision: stored as an int
  m.setColor(props::Color, {1, 0, 0, 1});
  m.setMatrix(propertyId("_M"), glm::mat4(2.0f));
  EXPECT_FLOAT_EQ(m.getFloat(speed), 2.5f);
  EXPECT_EQ(m.getInt(propertyId("_Count")), 16777217);
  EXPECT_EQ(m.getColor(props::Color), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m.getMatrix(propertyId("_M")), glm::mat4(2.0f));
  // Asking for another type than the one set gives the fallback, not a reinterpretation.
  EXPECT_FLOAT_EQ(m.getFloat(props::Color, -1.0f), -1.0f);
  EXPECT_EQ(m.getVector(propertyId("_Missing"), glm::vec4(7)), glm::vec4(7));
}

TEST(Material, StartsFromTheShaderDefaultsSoUnsetColoursAreNotBlack) {
  Material lit("Lit");
  // The fallback passed here is all zeros, so white can only have come from the shader's defaults.
  EXPECT_EQ(lit.getColor(props::Color, glm::vec4(0)), glm::vec4(1.0f));
  EXPECT_TRUE(lit.hasProperty(props::EmissionColor));
  Material sky("Sky");
  // Until a queue is set on the material, the shader's own one shows through; after that the
  // material's value wins.
  EXPECT_EQ(sky.renderQueue(), Shader::find("Sky")->renderQueue());
  sky.setRenderQueue(RenderQueue::Transparent + 5);
  EXPECT_EQ(sky.renderQueue(), RenderQueue::Transparent + 5);
}

TEST(Material, UnknownShaderFallsBackToLit) {
  Material m("NoSuchShader");
  EXPECT_EQ(m.shader()->name(), "Lit");
}

TEST(MeshRenderer, PerRendererMaterialLeavesTheSharedOneAndOtherRenderersAlone) {
  Runtime runtime;
  auto shared = std::make_shared<Material>("Lit");
  shared->setColor(props::Color, {0, 0, 1, 1});
  auto& a = runtime.createObject("a").addComponent<MeshRenderer>(primitives::box(), shared);
  auto& b = runtime.createObject("b").addComponent<MeshRenderer>(primitives::box(), shared);
  EXPECT_FALSE(a.hasOwnMaterial());
  // Calling material() is what makes the private copy, even before anything is set on it;
  // activeMaterial() only reads whichever one is in use.
  a.material().setColor(props::Color, {1, 0, 0, 1});
  EXPECT_TRUE(a.hasOwnMaterial());
  EXPECT_EQ(a.activeMaterial()->getColor(props::Color), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(shared->getColor(props::Color), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(b.activeMaterial().get(), shared.get());
  // The copy is made once: later calls change the same copy.
  a.material().setFloat(propertyId("_X"), 1.0f);
  // Still red: a second copy taken from the shared material would have come back blue.
  EXPECT_EQ(a.activeMaterial()->getColor(props::Color), glm::vec4(1, 0, 0, 1));
  // A new shared material drops the copy.
  a.setSharedMaterial(shared);
  // This is the same pointer the renderer was built with, so the setter must drop the copy even
  // when the shared material does not change.
  EXPECT_EQ(a.activeMaterial().get(), shared.get());
}

TEST(Shader, PassesAreFoundByLightModeTag) {
  ShaderPass main;
  main.name = "Main";
  ShaderPass fx;
  fx.name = "Mask";
  fx.tags["LightMode"] = "WaterFX";
  ShaderPass forward;
  forward.tags["LightMode"] = "Forward";
  Shader onlyFx("OnlyFx", {fx});
  Shader both("Both", {fx, main});
  Shader tagged("Tagged", {forward, fx});
  EXPECT_EQ(onlyFx.findPass(""), -1) << "a tagged pass is not a main pass";
  EXPECT_EQ(onlyFx.findPass("WaterFX"), 0);
  // findPass gives an index in constructor order, or -1 for no match. The tagged pass at 0 is
  // passed over for the untagged one at 1.
  EXPECT_EQ(both.findPass(""), 1);
  EXPECT_EQ(both.findPass("WaterFX"), 0);
  EXPECT_EQ(tagged.findPass(""), 0) << "Forward counts as the main pass";
  EXPECT_EQ(tagged.findPass("Shadow"), -1);
}

TEST(Material, KeywordsAreASet) {
  Material m("Lit");
  m.enableKeyword("_TEXTURE");
  m.enableKeyword("_TEXTURE");
  m.setKeyword("_SMOOTH", true);
  // Three calls but two distinct names, so one disableKeyword is enough to undo the double enable.
  EXPECT_EQ(m.keywords().size(), 2u);
  m.disableKeyword("_TEXTURE");
  EXPECT_FALSE(m.isKeywordEnabled("_TEXTURE"));
  EXPECT_TRUE(m.isKeywordEnabled("_SMOOTH"));
}

}  // namespace
