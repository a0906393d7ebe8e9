/*
 * Shows a recorded run as a translucent craft. GhostSpawner notes at each scene load whether the
 * level is the track's, and builds the ghost in the next Input phase; from then on GhostRider
 * samples the track in the presentation step, by the game time since that load.
 */
#include "content/replay/GhostRider.h"

#include "content/art/JetSkiArt.h"
#include "content/art/RiderArt.h"
#include "content/rider/RiderRig.h"
#include "content/scenes/ArtLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content {

void GhostRider::onPresent() {
  if (!track || track->poses.empty()) return;
  const GhostPose pose = track->at(time().time - loadTime);
  transform().setPosition(pose.position);
  transform().setRotation(pose.rotation);
  // The lean was taken as the jet ski's local rotation, so it goes on the model, on top of the
  // root's pose.
  if (model) model->transform().setLocalRotation(pose.lean);
}

GhostRider& buildGhost(engine::Runtime& r, std::shared_ptr<const GhostTrack> track,
                       double loadTime) {
  // One material serves hull and rider, so both get the same tint and opacity.
  auto material = std::make_shared<engine::render::Material>("UnlitTransparent");
  material->setColor(engine::render::props::Color,
                     glm::vec4(0.75f, 0.92f, 1.0f, GhostRider::kOpacity));
  const glm::vec4 white(1.0f);
  auto& root = r.createObject("Ghost");
  auto& model = r.createObject("JetSki", &root);
  auto& hull = r.createObject("Hull", &model).addComponent<engine::render::MeshRenderer>();
  hull.setMesh(visuals::hull(white));
  hull.setSharedMaterial(material);
  auto& rider = rider::buildRiderRig(r, model);
  rider.transform().setLocalPosition(art::kRiderStand);
  art::attachRiderMeshes(r, rider, white, material);
  auto& ghost = root.addComponent<GhostRider>();
  ghost.track = std::move(track);
  ghost.loadTime = loadTime;
  ghost.model = &model;
  // Posed at once, the ghost does not stand at the origin before its first onPresent. The check
  // matters because at() needs at least one pose.
  if (!ghost.track->poses.empty()) {
    const GhostPose start = ghost.track->at(0.0);
    root.transform().setPosition(start.position);
    root.transform().setRotation(start.rotation);
  }
  return ghost;
}

GhostSpawner::GhostSpawner(engine::Runtime& runtime, std::shared_ptr<const GhostTrack> track)
    : track_(std::move(track)) {
  runtime.addSceneLoadedObserver([this, &runtime](int index) {
    // Set afresh by each load, so loading another level also drops a ghost still waiting to be
    // built.
    due_ = index == track_->level;
    loadTime_ = runtime.time().time;
  });
}

// Added once the level is whole, after everything in it, so that nothing of the race is built
// or ordered differently for it.
void GhostSpawner::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase != engine::FramePhase::Input || !due_) return;
  // Cleared before building, which gives one ghost per load. The time passed on is the load's, not
  // this frame's, since the poses count from the load.
  due_ = false;
  buildGhost(runtime, track_, loadTime_);
}

}  // namespace content
