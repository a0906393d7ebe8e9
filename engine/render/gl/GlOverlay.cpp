/*
 * Draws batches of textured, coloured triangles over whatever is in the bound framebuffer, using
 * one shader program and one set of streamed buffers. The factory checks the GL version and hands
 * out a painter that forwards to a GlOverlay. GL objects are made lazily: draw() runs init(),
 * drops textures of released images, streams the batch's vertices and indices, then issues one
 * indexed draw per entry, with textureFor() uploading images as needed. Creation, drawing and
 * release() all need the GL context to be current.
 */
#include "engine/render/gl/GlOverlay.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GlShader.h"

namespace engine::render {
namespace {

// Positions are in viewport units with the origin at the top left, y down; GL's clip space has y
// up, hence the negated y. With an 800 x 600 viewport, (0, 0) becomes (-1, 1) and (800, 600)
// becomes (1, -1).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  vec2 ndc = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 outColour;
void main() {
  outColour = texture(uTexture, vUv) * vColour;
}
)";

// Restores a capability on scope exit, so the overlay leaves the renderer's state alone.
class Capability {
 public:
  // was_ is read in the initialiser list, before set() changes the state; the destructor depends
  // on that order.
  Capability(GLenum cap, bool on) : cap_(cap), was_(glIsEnabled(cap) == GL_TRUE) { set(on); }
  ~Capability() { set(was_); }
  Capability(const Capability&) = delete;
  Capability& operator=(const Capability&) = delete;

 private:
  void set(bool on) { on ? glEnable(cap_) : glDisable(cap_); }
  GLenum cap_;
  bool was_;
};

}  // namespace

namespace {

class GlOverlayPainter : public OverlayPainter {
 public:
  void drawOverlay(const OverlayBatch& batch, int width, int height) override {
    overlay_.draw(batch, width, height);
  }
  void release() override { overlay_.release(); }

 private:
  GlOverlay overlay_;
};

}  // namespace

std::unique_ptr<OverlayPainter> createGlOverlayPainter(std::string* error) {
  // epoxy_gl_version() gives ten times the major version plus the minor, so 3.3 reads as 33.
  // OpenGL ES counts as 0 and is turned down whatever its version.
  const int version = epoxy_is_desktop_gl() ? epoxy_gl_version() : 0;
  if (version < 33) {
    if (error) *error = "OpenGL 3.3 core is needed for overlays";
    return nullptr;
  }
  return std::make_unique<GlOverlayPainter>();
}

bool GlOverlay::init() {
  // A failed build is remembered, so a broken shader is logged once and not compiled again on
  // every draw.
  if (ready_ || failed_) return ready_;
  std::string error;
  program_ = linkProgram(kVertex, kFragment, &error);
  if (!program_) {
    log::error("ui: shader does not build: " + error);
    failed_ = true;
    return false;
  }
  viewportLocation_ = glGetUniformLocation(program_, "uViewport");
  glUseProgram(program_);
  // The sampler stays on texture unit 0 for the program's life, which is why draw() selects
  // GL_TEXTURE0 before binding images.
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so vbo_ must be bound
  // before the attributes are described. The element buffer binding is itself part of the vertex
  // array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  // Colours are four bytes, normalised on the way in: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, colour)));
  glBindVertexArray(0);

  // One opaque white texel lets draws without an image use the same shader: multiplying by 1
  // leaves the vertex colour unchanged.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // There is only mip level 0, and GL's default minifying filter expects a full mipmap chain, so
  // the filter has to be set for the texture to be complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  ready_ = true;
  return true;
}

// Gives the texture name to bind for an image, uploading on first sight or when its version
// differs from the cached one; a changed image keeps its name and gets new storage. An upload
// binds to the active texture unit.
unsigned GlOverlay::textureFor(const OverlayImage& image) {
  if (!image.id) return white_;
  Texture& t = textures_[image.id];
  if (t.name && t.version == image.version) return t.name;
  if (!t.name) glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  // Rows are tightly packed. With GL's default alignment of 4, a coverage row 5 pixels wide would
  // be read as 8 bytes and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool alpha = image.coverage;
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, image.width, image.height, 0,
               alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, image.pixels);
  if (alpha) {
    // Coverage reads as white with that alpha, so text and images share one shader.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.version = image.version;
  return t.name;
}

// Ids that were never uploaded are skipped, since an image can be released without having been
// drawn.
void GlOverlay::forget(const OverlayBatch& batch) {
  for (uint64_t id : batch.releasedImages) {
    const auto it = textures_.find(id);
    if (it == textures_.end()) continue;
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
  }
}

void GlOverlay::draw(const OverlayBatch& batch, int width, int height) {
  if (!init()) return;
  // Runs before the empty check, so released images are freed even when the batch draws nothing.
  forget(batch);
  if (batch.draws.empty()) return;
  Capability depth(GL_DEPTH_TEST, false);
  Capability cull(GL_CULL_FACE, false);
  Capability scissor(GL_SCISSOR_TEST, false);
  Capability blend(GL_BLEND, true);
  // Alpha has its own source factor of GL_ONE so that coverage accumulates properly in the target:
  // 0.5 over an empty pixel stores 0.5, where GL_SRC_ALPHA would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);
  glUseProgram(program_);
  glUniform2f(viewportLocation_, float(width), float(height));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(OverlayVertex)),
               batch.vertices.data(), GL_STREAM_DRAW);
  // Lands in ebo_ through the bound vertex array, so no separate bind is needed, unlike the array
  // buffer above.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices.size() * sizeof(uint32_t)),
               batch.indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const OverlayDraw& c : batch.draws) {
    glBindTexture(GL_TEXTURE_2D, textureFor(c.image));
    // The last argument is a byte offset into the element buffer, not an address: firstIndex 6
    // gives 24. Draws go out in batch order, so later ones blend over earlier ones.
    glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(c.firstIndex) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

void GlOverlay::release() {
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  // Zeroed names make a second release() harmless, and clearing ready_ lets the next draw() build
  // everything again after a successful init().
  white_ = vbo_ = ebo_ = vao_ = program_ = 0;
  ready_ = false;
}

}  // namespace engine::render
