#pragma once
// Private to engine/render: GPU copies of meshes and textures (uploaded on first use and
// after a change, freed once the CPU object is gone), render targets, and the streaming
// buffers for instance matrices and CPU-built geometry (lines, trails, particles).
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderTarget.h"

namespace engine::render {

class Mesh;
class Texture;

// One vertex as the shaders read it: position, normal, uv, colour.
struct GlVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec4 color;
};

struct GlMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  std::weak_ptr<Mesh> source;
};

struct GlTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  bool depthIsTexture = false;  // `depth` names a texture (createDepthTexture), else a renderbuffer
  RenderTargetDesc desc;
};

class GlResources {
 public:
  void init();
  void release();

  const GlMesh* mesh(const std::shared_ptr<Mesh>& mesh);
  GLuint texture(const std::shared_ptr<Texture>& texture);
  GLuint whiteTexture() const { return white_; }

  // Streams matrices into the instance buffer that every mesh VAO reads at locations 4-7.
  void uploadInstances(const std::vector<glm::mat4>& matrices);
  // Streams CPU-built triangles; draw with dynamicVao().
  void uploadDynamic(const std::vector<GlVertex>& vertices, const std::vector<uint32_t>& indices);
  GLuint dynamicVao() const { return dynamicVao_; }
  GLuint emptyVao() const { return emptyVao_; }

  static GlTarget createTarget(const RenderTargetDesc& desc);
  // A framebuffer with a 24-bit depth texture (and 8 stencil bits if asked) and no colour: a
  // depth copy shaders can read.
  static GlTarget createDepthTexture(int width, int height, bool stencil = false);
  static void destroyTarget(GlTarget& target);

  // Frees GPU copies whose mesh or texture no longer exists.
  void collectGarbage();

 private:
  void setupVertexLayout(bool withInstances);

  std::unordered_map<uint64_t, GlMesh> meshes_;
  struct GlTex {
    GLuint name = 0;
    uint64_t version = 0;
    std::weak_ptr<Texture> source;
  };
  std::unordered_map<uint64_t, GlTex> textures_;
  GLuint white_ = 0;
  GLuint instanceVbo_ = 0;
  GLuint dynamicVao_ = 0, dynamicVbo_ = 0, dynamicEbo_ = 0;
  GLuint emptyVao_ = 0;
};

}  // namespace engine::render
