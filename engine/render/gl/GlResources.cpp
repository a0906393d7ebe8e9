/*
 * Keeps GPU copies of meshes and textures by the CPU object's id, and makes the streaming buffers
 * and off-screen targets that drawing needs. A copy is uploaded on first request and again when
 * its version differs from the source's; it refers to the source only weakly, so garbage
 * collection can tell when the owner has let go. init must come before the first mesh upload,
 * because a mesh's vertex array records the name of the shared instance buffer. Storage sizes are
 * entered in a memory ledger on upload and taken out on deletion.
 */
#include "engine/render/gl/GlResources.h"

#include <cstddef>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GpuMemoryLedger.h"

namespace engine::render {

void GlResources::init() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  GpuMemoryLedger::record(GpuObject::Texture, white_, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Never empty: a VAO reading it with divisor 1 stays in bounds even for a plain draw.
  const glm::mat4 identity(1.0f);
  glGenBuffers(1, &instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STREAM_DRAW);
  GpuMemoryLedger::record(GpuObject::Buffer, instanceVbo_, sizeof identity);

  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glGenBuffers(1, &dynamicEbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  // The element buffer binding is stored in the bound vertex array, so from here on binding
  // dynamicVao_ is enough to reach dynamicEbo_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicEbo_);
  setupVertexLayout(true);
  // The core profile cannot draw with no vertex array bound, so draws that read no attributes use
  // this one.
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);
}

// Writes into the bound vertex array. glVertexAttribPointer captures whatever is bound to
// GL_ARRAY_BUFFER at the call, so the caller binds its vertex buffer first. With instances,
// instanceVbo_ is left bound on return.
void GlResources::setupVertexLayout(bool withInstances) {
  const GLsizei stride = sizeof(GlVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GlVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GlVertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GlVertex, uv));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GlVertex, color));
  if (!withInstances) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(GLuint(4 + i));
    // A mat4 attribute takes four locations, one per column of 16 bytes. With i = 2, location 6
    // reads bytes 32 to 47 of each 64-byte matrix.
    glVertexAttribPointer(GLuint(4 + i), 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          (void*)(sizeof(glm::vec4) * size_t(i)));
    // Divisor 1 moves on one matrix per instance instead of per vertex.
    glVertexAttribDivisor(GLuint(4 + i), 1);
  }
}

// Returns null when there is nothing to draw or the mesh is not valid. The pointer leads into
// meshes_ and survives later insertions, but not the collection of that mesh or release.
const GlMesh* GlResources::mesh(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->vertexCount() == 0 || mesh->indices().empty()) return nullptr;
  GlMesh& m = meshes_[mesh->id()];
  // The vao test is needed beside the version: a fresh entry has version 0, which alone could pass
  // for an uploaded copy.
  if (m.vao && m.version == mesh->version()) return &m;
  // Checked only when an upload is due. The stored version stays as it was, so the next request
  // tries again.
  if (!mesh->valid()) return nullptr;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    setupVertexLayout(true);
  }
  const size_t n = mesh->vertexCount();
  std::vector<GlVertex> vertices(n);
  for (size_t i = 0; i < n; ++i) {
    vertices[i].position = mesh->positions()[i];
    // All meshes share one vertex layout, so missing attributes are filled in: normal up, uv zero,
    // colour white.
    vertices[i].normal = mesh->normals().empty() ? glm::vec3(0, 1, 0) : mesh->normals()[i];
    vertices[i].uv = mesh->uvs().empty() ? glm::vec2(0.0f) : mesh->uvs()[i];
    vertices[i].color = mesh->colors().empty() ? glm::vec4(1.0f) : mesh->colors()[i];
  }
  // This also brings back m.ebo as the element buffer for the index upload. The vertex buffer is
  // not restored with it and must be bound by hand: on a first upload setupVertexLayout has left
  // the instance buffer bound, and the vertices would land there.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(GlVertex)), vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices().size() * sizeof(uint32_t)),
               mesh->indices().data(), GL_STATIC_DRAW);
  GpuMemoryLedger::record(GpuObject::Buffer, m.vbo, n * sizeof(GlVertex));
  GpuMemoryLedger::record(GpuObject::Buffer, m.ebo, mesh->indices().size() * sizeof(uint32_t));
  // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  m.indexCount = GLsizei(mesh->indices().size());
  m.version = mesh->version();
  m.source = mesh;
  return &m;
}

// No texture gives the white one, which leaves a colour multiplied by it unchanged. An upload
// leaves the texture bound to the active unit but a cache hit does not, so callers must bind the
// returned name themselves.
GLuint GlResources::texture(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  GlTex& t = textures_[texture->id()];
  if (t.name && t.version == texture->version()) return t.name;
  if (!t.name) glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->pixels().data());
  const bool linear = texture->filter == TextureFilter::Linear;
  // Smaller levels are computed from level 0, so this has to follow the upload and be repeated for
  // each new version.
  if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  GpuMemoryLedger::record(
      GpuObject::Texture, t.name,
      GpuMemoryLedger::imageBytes(texture->width(), texture->height(), 4, texture->mipmaps));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  texture->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                   : (linear ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.version = texture->version();
  t.source = texture;
  return t.name;
}

// glBufferData replaces the storage but keeps the name, so the vertex arrays that captured
// instanceVbo_ read the new matrices without being set up again. Each upload discards the previous
// one, so draws that need it must be issued first.
void GlResources::uploadInstances(const std::vector<glm::mat4>& matrices) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(matrices.size() * sizeof(glm::mat4)), matrices.data(),
               GL_STREAM_DRAW);
  GpuMemoryLedger::record(GpuObject::Buffer, instanceVbo_, matrices.size() * sizeof(glm::mat4));
}

void GlResources::uploadDynamic(const std::vector<GlVertex>& vertices,
                                const std::vector<uint32_t>& indices) {
  // Must come before the index upload, which goes to the element buffer of the bound vertex array.
  // It stays bound on return.
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STREAM_DRAW);
  GpuMemoryLedger::record(GpuObject::Buffer, dynamicVbo_, vertices.size() * sizeof(GlVertex));
  GpuMemoryLedger::record(GpuObject::Buffer, dynamicEbo_, indices.size() * sizeof(uint32_t));
}

// Leaves the new framebuffer bound for drawing and reading, so the caller has to bind its own
// again. The pixels are undefined until cleared or drawn. The caller owns the result and frees it
// with destroyTarget.
GlTarget GlResources::createTarget(const RenderTargetDesc& desc) {
  GlTarget t;
  t.desc = desc;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  const bool hdr = desc.format == TargetFormat::Rgba16f;
  glTexImage2D(GL_TEXTURE_2D, 0, hdr ? GL_RGBA16F : GL_RGBA8, desc.width, desc.height, 0, GL_RGBA,
               hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  // Four half floats take 8 bytes a pixel: 1920x1080 comes to 16,588,800 bytes, twice the 8-bit
  // format.
  GpuMemoryLedger::record(GpuObject::Texture, t.color,
                          GpuMemoryLedger::imageBytes(desc.width, desc.height, hdr ? 8 : 4, false));
  const GLint filter = desc.linear ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter expects mipmaps; with only level 0 present, the texture would be
  // incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (desc.depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, desc.width, desc.height);
    GpuMemoryLedger::record(GpuObject::Renderbuffer, t.depth,
                            GpuMemoryLedger::imageBytes(desc.width, desc.height, 4, false));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  return t;
}

GlTarget GlResources::createDepthTexture(int width, int height, bool stencil) {
  GlTarget t;
  t.desc.width = width;
  t.desc.height = height;
  t.desc.depth = true;
  t.depthIsTexture = true;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.depth);
  glBindTexture(GL_TEXTURE_2D, t.depth);
  // A depth blit needs matching formats on both sides, so copying a buffer that also holds stencil
  // takes the packed format.
  if (stencil)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  GpuMemoryLedger::record(GpuObject::Texture, t.depth,
                          GpuMemoryLedger::imageBytes(width, height, 4, false));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Without comparison, sampling returns the stored depth itself and not a pass or fail result.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glFramebufferTexture2D(GL_FRAMEBUFFER,
                         stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                         t.depth, 0);
  // No colour is attached, and in GL 3.3 a draw or read buffer naming a missing attachment makes
  // the framebuffer incomplete. Both settings belong to this framebuffer alone.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  return t;
}

void GlResources::destroyTarget(GlTarget& t) {
  GpuMemoryLedger::release(GpuObject::Texture, t.color);
  GpuMemoryLedger::release(t.depthIsTexture ? GpuObject::Texture : GpuObject::Renderbuffer,
                           t.depth);
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  // Textures and renderbuffers are numbered separately, so the same number may name one of each;
  // the flag picks the right kind to delete.
  if (t.depth && t.depthIsTexture) glDeleteTextures(1, &t.depth);
  if (t.depth && !t.depthIsTexture) glDeleteRenderbuffers(1, &t.depth);
  // Clears the caller's names, so a deleted object is not used or deleted again through this
  // target.
  t = {};
}

void GlResources::collectGarbage() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Expired means the last shared owner is gone. An entry left by a mesh that was never valid
    // has no source and counts as expired too.
    if (it->second.source.expired()) {
      GpuMemoryLedger::release(GpuObject::Buffer, it->second.vbo);
      GpuMemoryLedger::release(GpuObject::Buffer, it->second.ebo);
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      GpuMemoryLedger::release(GpuObject::Texture, it->second.name);
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Covers what this object holds itself; render targets belong to whoever created them and are
// destroyed separately.
void GlResources::release() {
  for (auto& [id, m] : meshes_) {
    GpuMemoryLedger::release(GpuObject::Buffer, m.vbo);
    GpuMemoryLedger::release(GpuObject::Buffer, m.ebo);
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  meshes_.clear();
  for (auto& [id, t] : textures_) {
    GpuMemoryLedger::release(GpuObject::Texture, t.name);
    glDeleteTextures(1, &t.name);
  }
  textures_.clear();
  GLuint buffers[] = {instanceVbo_, dynamicVbo_, dynamicEbo_};
  for (GLuint b : buffers) GpuMemoryLedger::release(GpuObject::Buffer, b);
  GpuMemoryLedger::release(GpuObject::Texture, white_);
  glDeleteBuffers(3, buffers);
  GLuint vaos[] = {dynamicVao_, emptyVao_};
  glDeleteVertexArrays(2, vaos);
  glDeleteTextures(1, &white_);
  // GL ignores deletion of name 0, so zeroed names cannot hit objects that later reuse the old
  // numbers.
  instanceVbo_ = dynamicVbo_ = dynamicEbo_ = dynamicVao_ = emptyVao_ = white_ = 0;
}

}  // namespace engine::render
