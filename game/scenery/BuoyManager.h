#pragma once
// Makes a group of buoys ride the waves: every child of its object but the last is a buoy.
// Each frame every buoy takes the height of the wave surface under it (from the wave sampler,
// one frame behind) and tilts toward the surface's normal with a time constant of about a
// second; the buoys' positions also make the emission mesh of the group's particle effect.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::render {
class Mesh;
class ParticleSystem;
struct ShapeSettings;
}  // namespace engine::render

class BuoyManager : public engine::Component {
 public:
  // The effect emitted from the buoys (may be null). Its shape mesh is in world space: place
  // the effect's object at the world origin, unrotated and unscaled.
  engine::render::ParticleSystem* ps = nullptr;

  const std::shared_ptr<engine::render::Mesh>& mesh() const { return _mesh; }
  size_t buoyCount() const { return _buoys.size(); }

 protected:
  void onStart() override;
  void onPresent() override;
  void onDisable() override;

 private:
  engine::render::ShapeSettings* _particleShape = nullptr;
  std::shared_ptr<engine::render::Mesh> _mesh;
  std::vector<glm::vec3> _vertices;
  std::vector<engine::SceneObject*> _buoys;
  std::vector<glm::vec3> _samplePoints;  // each buoy's world position before the first frame
  std::vector<glm::vec3> _heights;
  std::vector<glm::vec3> _normals;
  int32_t _guid = 0;
};
