// Renders each art mesh from four sides into <dir>/art_<name>.png, to check by eye:
//   content_art_preview [dir] [name ...]
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/art/ArtCatalogue.h"
#include "content/art/JetSkiArt.h"
#include "content/art/RiderArt.h"
#include "content/rider/RiderAnimator.h"
#include "engine/app/Window.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace engine;
using namespace engine::render;

// Draws every selected mesh through one hidden window, one camera and one shared Lit material. For
// each catalogue entry it builds a temporary group of four turned copies, fits the camera to their
// size, asks for a capture, runs the frame that fulfils it and then destroys the group. The rider
// scene follows the same path with fixed distances. Only a missing window or GPU gives exit code
// 1; a failed capture is printed and the run goes on.
int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "/tmp";
  // With no arguments argc is 1, so both ends are argv + 1 and the list is empty, which selects
  // everything. With a directory and two names argc is 4 and the range holds the two names.
  std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);
  std::string error;
  app::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  auto window = app::Window::open(options, &error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
  Runtime runtime;
  auto& renderer = runtime.addSystem<Renderer>();
  if (!renderer.attachGpu(&error)) {
    std::fprintf(stderr, "no gpu: %s\n", error.c_str());
    return 1;
  }
  const glm::ivec2 size = window->drawableSize();
  renderer.setDrawableSize(size.x, size.y);
  renderer.settings().fog = false;
  auto& camObject = runtime.createObject("camera");
  auto& camera = camObject.addComponent<Camera>();
  camera.fieldOfView = 40.0f;
  auto material = std::make_shared<Material>("Lit");

  for (const content::art::CatalogueEntry& entry : content::art::artCatalogue()) {
    if (!only.empty() && std::find(only.begin(), only.end(), entry.name) == only.end()) continue;
    const Bounds b = entry.mesh->bounds();
    const float extent = std::max({b.size().x, b.size().y, b.size().z});
    const float spacing = extent * 1.15f;
    auto& group = runtime.createObject("group");
    // Four copies turned by 90 degrees each, side by side: front-left, left, back, right.
    for (int i = 0; i < 4; ++i) {
      auto& o = runtime.createObject(entry.name, &group);
      // An extent of 2 gives a spacing of 2.3 and centres at x = -3.45, -1.15, 1.15 and 3.45.
      // Subtracting the centre's height puts the mesh's middle at y = 0, where the camera aims.
      o.transform().setPosition({(float(i) - 1.5f) * spacing, -b.center().y, 0.0f});
      o.transform().setRotation(math::fromEuler(0.0f, 210.0f + 90.0f * float(i), 0.0f));
      o.addComponent<MeshRenderer>(entry.mesh, material);
    }
    // Fits a row four spacings wide into a 16:9 picture. The 20 is half of camera.fieldOfView, so
    // the two must change together. A spacing of 2.3 gives a distance of about 6.75.
    const float distance =
        spacing * 4.0f / (2.0f * std::tan(glm::radians(20.0f)) * 16.0f / 9.0f) * 0.95f;
    camObject.transform().setPosition({0.0f, distance * 0.35f, -distance});
    camObject.transform().setRotation(math::fromEuler(glm::degrees(std::atan(0.35f)), 0.0f, 0.0f));
    // Both clip planes follow the distance, so a small buoy and a large island are framed alike.
    camera.farClip = distance * 4.0f;
    camera.nearClip = distance * 0.02f;
    const std::string path = dir + "/art_" + entry.name + ".png";
    // The request must come before runFrame, and its outcome is read after it.
    renderer.captureNextFrame(path);
    runtime.runFrame(1.0f / 60.0f);
    std::printf("%s: %s (%zu triangles)\n", path.c_str(),
                renderer.captureSucceeded() ? "ok" : renderer.captureError().c_str(),
                entry.mesh->triangleCount());
    // If the group stayed, the next prop's picture would show this one too.
    runtime.destroy(group);
    runtime.runFrame(1.0f / 60.0f);
  }
  // The player's craft with the rider rig in its riding pose, from four sides.
  if (only.empty() || std::find(only.begin(), only.end(), "rider") != only.end()) {
    auto hull = content::art::jetSkiHull(hexColor(0xff7a1a));
    auto& group = runtime.createObject("riders");
    for (int i = 0; i < 4; ++i) {
      auto& craft = runtime.createObject("craft", &group);
      craft.transform().setPosition({(float(i) - 1.5f) * 3.6f, 0.0f, 0.0f});
      craft.transform().setRotation(math::fromEuler(0.0f, 240.0f + 90.0f * float(i), 0.0f));
      craft.addComponent<MeshRenderer>(hull, material);
      auto& stand = runtime.createObject("stand", &craft);
      stand.transform().setLocalPosition(content::art::kRiderStand);
      auto& rider = content::rider::buildRider(runtime, stand);
      content::art::attachRiderMeshes(runtime, rider, hexColor(0xff7a1a), material);
    }
    camObject.transform().setPosition({0.0f, 5.0f, -15.0f});
    camObject.transform().setRotation(math::fromEuler(16.0f, 0.0f, 0.0f));
    // Half a second of simulated time passes before the capture, so the rig can move out of its
    // initial pose.
    for (int f = 0; f < 30; ++f) runtime.runFrame(1.0f / 60.0f);
    renderer.captureNextFrame(dir + "/art_rider.png");
    runtime.runFrame(1.0f / 60.0f);
    std::printf("%s/art_rider.png: %s\n", dir.c_str(),
                renderer.captureSucceeded() ? "ok" : "failed");
  }
  renderer.releaseGpu();
  return 0;
}
