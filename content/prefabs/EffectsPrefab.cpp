#include "content/prefabs/EffectsPrefab.h"

#include "content/prefabs/RacePrefabs.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"
#include "game/scenery/VfxManager.h"
#include "game/scenery/VolumeSwitcher.h"
#include "game/scenery/WaterLensSplash.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::render::Gradient;
using engine::render::ParticleSystem;

// A one-shot effect: everything comes out in a burst when it is played, in world space so
// that it stays where it happened while the craft moves on.
ParticleSystem& oneShot(Runtime& r, SceneObject& parent, const char* name, int count,
                        float duration) {
  auto& o = r.createObject(name, &parent);
  auto& p = o.addComponent<ParticleSystem>();
  p.settings.playOnAwake = false;
  p.settings.looping = false;
  p.settings.duration = duration;
  p.settings.rateOverTime = 0.0f;
  p.settings.bursts = {{0.0f, count, 1, 0.0f}};
  p.settings.simulationSpace = engine::render::SimulationSpace::World;
  p.settings.shape.type = engine::render::EmitShape::Sphere;
  return p;
}

// The five racers' colours, each held over a fifth of the gradient so that a random point
// of it is always one of them, never a blend.
Gradient racerConfetti() {
  std::vector<Gradient::Key> keys;
  for (int i = 0; i < 5; ++i) {
    const glm::vec4 c = racerColour(i);
    keys.push_back({i * 0.2f + (i ? 0.001f : 0.0f), c});
    keys.push_back({(i + 1) * 0.2f, c});
  }
  return Gradient(std::move(keys));
}

// Grey smoke that swells and thins as it drifts up from the obstacle.
void buildSmoke(Runtime& r, SceneObject& manager) {
  auto& smoke = oneShot(r, manager, "SmokePuff", 28, 1.6f);
  smoke.settings.startLifetime = {0.9f, 1.5f};
  smoke.settings.startSpeed = {1.0f, 2.5f};
  smoke.settings.startSize = {0.8f, 1.6f};
  smoke.settings.gravityModifier = -0.08f;  // smoke rises
  smoke.settings.shape.radius = 0.7f;
  smoke.settings.startColor = Gradient(engine::render::hexColor(0x8a8f94, 0.85f),
                                       engine::render::hexColor(0xc4c8cc, 0.85f));
  smoke.settings.sizeOverLifetime = engine::render::Curve(0.6f, 2.2f);
  smoke.settings.colorOverLifetime = Gradient(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0));
}

// A starburst in the racers' colours with white sparks at its heart.
void buildKickBurst(Runtime& r, SceneObject& manager) {
  auto& star = oneShot(r, manager, "KickStarburst", 60, 1.2f);
  star.settings.startLifetime = {0.5f, 0.9f};
  star.settings.startSpeed = {5.0f, 9.0f};
  star.settings.startSize = {0.18f, 0.35f};
  star.settings.gravityModifier = 0.6f;
  star.settings.shape.radius = 0.3f;
  star.settings.startColor = racerConfetti();
  star.settings.colorOverLifetime = Gradient(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0));

  auto& sparks = oneShot(r, star.object(), "KickSparks", 18, 0.6f);
  sparks.settings.startLifetime = {0.2f, 0.35f};
  sparks.settings.startSpeed = {2.0f, 4.0f};
  sparks.settings.startSize = {0.4f, 0.7f};
  sparks.settings.shape.radius = 0.2f;
  sparks.settings.startColor =
      Gradient(engine::render::hexColor(0xffffff), engine::render::hexColor(0xfff3b0));
  sparks.settings.sizeOverLifetime = engine::render::Curve(1.0f, 0.2f);
  sparks.settings.colorOverLifetime = Gradient(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0));
}

// White water thrown up around the craft, with a fine cyan mist.
void buildSplash(Runtime& r, SceneObject& player) {
  auto& splash = oneShot(r, player, "WaterLensSplash", 70, 1.2f);
  splash.object().transform().setLocalPosition({0.0f, 0.2f, -0.4f});
  splash.settings.startLifetime = {0.5f, 0.9f};
  splash.settings.startSpeed = {4.0f, 7.5f};
  splash.settings.startSize = {0.2f, 0.45f};
  splash.settings.gravityModifier = 1.4f;
  splash.settings.shape.radius = 1.3f;
  splash.settings.startColor = Gradient(engine::render::hexColor(0xffffff, 0.95f),
                                        engine::render::hexColor(0xd8f6ff, 0.95f));
  splash.settings.colorOverLifetime = Gradient(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0));

  auto& mist = oneShot(r, splash.object(), "SplashMist", 24, 1.0f);
  mist.settings.startLifetime = {0.6f, 1.0f};
  mist.settings.startSpeed = {1.0f, 2.5f};
  mist.settings.startSize = {0.8f, 1.4f};
  mist.settings.gravityModifier = 0.1f;
  mist.settings.shape.radius = 1.0f;
  mist.settings.startColor = Gradient(engine::render::hexColor(0xbff3ff, 0.45f),
                                      engine::render::hexColor(0xffffff, 0.35f));
  mist.settings.sizeOverLifetime = engine::render::Curve(0.8f, 1.8f);
  mist.settings.colorOverLifetime = Gradient(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0));

  splash.object().addComponent<Utilities::WaterLensSplash>();
}

// The boost look: a hotter, more saturated picture pulled toward the centre and a thin teal
// rim, so a boost reads at a glance; measured so that at full weight the course ahead (the
// buoys, the guide line, the opponents) stays sharp and keeps its colours.
std::shared_ptr<engine::render::PostProcessProfile> nitroLook() {
  auto look = std::make_shared<engine::render::PostProcessProfile>();
  look->colorAdjustments.active = true;
  look->colorAdjustments.saturation = 0.25f;
  look->colorAdjustments.contrast = 0.1f;
  look->colorAdjustments.postExposure = 0.05f;
  look->vignette.active = true;
  look->vignette.intensity = 0.3f;
  look->vignette.smoothness = 0.35f;  // the rim only, not the picture
  look->vignette.color = engine::render::hexColor(0x0f8fa8);
  look->radialBlur.active = true;
  look->radialBlur.intensity = 0.25f;  // the edges streak; the middle, where the course is, not
  look->radialBlur.center = {0.5f, 0.5f};
  look->radialBlur.samples = 12;
  // The course ahead (the buoys, the signs, the rivals) lies within a quarter of the screen's
  // height of its centre: sharp there, streaking only toward the rim.
  look->radialBlur.clearRadius = 0.25f;
  look->radialBlur.wholeRadius = 0.7f;
  look->chromaticAberration.active = true;
  look->chromaticAberration.intensity = 0.15f;
  look->bloom.active = true;
  look->bloom.intensity = 0.3f;
  look->bloom.threshold = 0.85f;
  return look;
}

void buildNitroLook(Runtime& r) {
  auto& switcher = r.createObject("NitroLook");
  r.createObject("Anchor", &switcher);  // child 0: the volume sits on child 1
  auto& volume =
      r.createObject("NitroVolume", &switcher).addComponent<engine::render::PostProcessVolume>();
  volume.profile = nitroLook();
  volume.weight = 0.0f;
  volume.priority = 10.0f;  // over any base look of the level
  switcher.addComponent<Utilities::VolumeSwitcher>();
}

}  // namespace

void buildEffects(Runtime& runtime, SceneObject& player) {
  auto& manager = runtime.createObject("VfxManager");
  buildSmoke(runtime, manager);      // child 0
  buildKickBurst(runtime, manager);  // child 1
  manager.addComponent<Managers::VfxManager>();
  buildSplash(runtime, player);
  buildNitroLook(runtime);
}

}  // namespace content
