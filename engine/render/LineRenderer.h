#pragma once
// A line through world-space points, drawn as a ribbon of the given width and colour.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RibbonBuilder.h"

namespace engine::render {

class Material;

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> points;  // world space
  RibbonStyle style;
  bool loop = false;  // closes the line back to its first point
  // nullptr: the built-in "Lines" material (unlit, alpha blended).
  std::shared_ptr<Material> material;

  void setColor(const glm::vec4& color) { style.colorOverLength = Gradient(color); }
  void setWidth(float width) { style.width = width; }

  void buildGeometry(const glm::vec3& cameraPosition, std::vector<RibbonVertex>& vertices,
                     std::vector<uint32_t>& indices) const;
};

}  // namespace engine::render
