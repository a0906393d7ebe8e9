#pragma once
// A shader: one or more passes of GLSL 3.30 source with their render state and tags. Passes
// without a "LightMode" tag (or with "Forward") are drawn by the built-in stages; passes
// tagged otherwise (for example "WaterFX") are drawn only when a render pass asks for that
// tag (CommandBuffer::drawRenderers). The backend prepends a prelude to every stage that
// declares the vertex inputs, the engine's uniforms and helpers (see BuiltinShaders.cpp),
// and one #define per enabled material keyword.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"

namespace engine::render {

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;  // from here on: blended, drawn back to front
constexpr int Overlay = 4000;
}  // namespace RenderQueue

// A span of render queues, both ends included.
struct RenderQueueRange {
  int min = 0;
  int max = 5000;
  static constexpr RenderQueueRange all() { return {0, 5000}; }
  static constexpr RenderQueueRange opaque() { return {0, RenderQueue::Transparent - 1}; }
  static constexpr RenderQueueRange transparent() { return {RenderQueue::Transparent, 5000}; }
  bool contains(int queue) const { return queue >= min && queue <= max; }
};

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

// Blend factors by the numbers a material stores in its blend properties.
enum class BlendFactor {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};
// The factor numbered `value`, or nullopt for a number outside the list.
std::optional<BlendFactor> blendFactorFromInt(int value);

struct RenderState {
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthTest = true;
  bool depthWrite = true;
  // The blend factors come from the drawing material's int properties named here (a float
  // property is rounded), so one shader serves a multiply and a plain overwrite. Where the
  // material holds no valid number for either, `blend` applies.
  bool blendFromMaterial = false;
  PropertyId srcBlendProperty = propertyId("_SrcBlend");
  PropertyId dstBlendProperty = propertyId("_DstBlend");

  // The source and destination factors the material asks for; false when the state does
  // not take them from the material or the material has no valid pair.
  bool materialBlend(const Material& material, BlendFactor& src, BlendFactor& dst) const;
};

struct ShaderPass {
  std::string name;
  std::map<std::string, std::string> tags;
  std::string vertexSource;    // body after the prelude: must define main()
  std::string fragmentSource;  // writes `out vec4 fragColor` declared by the prelude
  RenderState state;

  std::string tag(std::string_view key) const;
};

class Shader {
 public:
  Shader(std::string name, std::vector<ShaderPass> passes, int renderQueue = RenderQueue::Geometry);

  const std::string& name() const { return name_; }
  int renderQueue() const { return renderQueue_; }
  size_t passCount() const { return passes_.size(); }
  const ShaderPass& pass(size_t index) const { return passes_[index]; }
  // Index of the first pass whose LightMode tag is `lightMode` ("" or "Forward": the main
  // pass), or -1.
  int findPass(std::string_view lightMode) const;
  static bool isMainLightMode(std::string_view lightMode);

  // Values a new material of this shader starts with, so that a property it never sets
  // does not read as zero (black) in the shader.
  void setDefault(PropertyId id, const MaterialProperty& value) { defaults_[id] = value; }
  void setDefaultColor(PropertyId id, const glm::vec4& color);
  void setDefaultFloat(PropertyId id, float value);
  const std::unordered_map<PropertyId, MaterialProperty>& defaults() const { return defaults_; }

  // The built-in shaders ("Lit", "Unlit", "Lines", "Particles", "Sky", ...) and any
  // registered by name; nullptr when unknown.
  static std::shared_ptr<Shader> find(std::string_view name);
  static void registerShader(std::shared_ptr<Shader> shader);
  // Forgets a registered shader (tests of what happens without one); built-ins come back.
  static void unregisterShader(std::string_view name);

 private:
  std::string name_;
  std::vector<ShaderPass> passes_;
  int renderQueue_;
  std::unordered_map<PropertyId, MaterialProperty> defaults_;
};

}  // namespace engine::render
