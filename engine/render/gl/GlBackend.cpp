/*
 * Draws frames with OpenGL: beginFrame stores the inputs, beginCamera chooses and clears a target,
 * drawStage and execute draw into it, and endCamera publishes an output texture and pools the
 * temporaries. Scene draws pass through useMaterial, which picks the program, sets render state
 * and fills uniforms and samplers. bindTarget decides where the camera's pixels go from direct_,
 * afterPost_ and current_: the window itself, or an off-screen target that postProcess later
 * brings to the window. The GL context must be current for all of it, and release has to run
 * before that context goes away.
 */
#include "engine/render/gl/GlBackend.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Frustum.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine::render {

namespace {

namespace ids {
// The ids are computed at compile time, so no uniform name is hashed while drawing.
constexpr PropertyId Model = propertyId("wr_Model");
constexpr PropertyId View = propertyId("wr_View");
constexpr PropertyId Proj = propertyId("wr_Proj");
constexpr PropertyId ViewProj = propertyId("wr_ViewProj");
constexpr PropertyId InvViewProj = propertyId("wr_InvViewProj");
constexpr PropertyId CameraPos = propertyId("wr_CameraPos");
constexpr PropertyId Time = propertyId("wr_Time");
constexpr PropertyId ScreenSize = propertyId("wr_ScreenSize");
constexpr PropertyId SunDir = propertyId("wr_SunDir");
constexpr PropertyId SunColor = propertyId("wr_SunColor");
constexpr PropertyId AmbientSky = propertyId("wr_AmbientSky");
constexpr PropertyId AmbientGround = propertyId("wr_AmbientGround");
constexpr PropertyId SkyZenith = propertyId("wr_SkyZenith");
constexpr PropertyId SkyHorizon = propertyId("wr_SkyHorizon");
constexpr PropertyId FogColor = propertyId("wr_FogColor");
constexpr PropertyId Fog = propertyId("wr_Fog");
constexpr PropertyId SunDisc = propertyId("wr_SunDisc");
constexpr PropertyId BloomTex = propertyId("_BloomTex");
// BloomA, BloomB and BlurHalf name temporary render targets in postProcess rather than uniforms.
// They share the id space of the targets a command buffer allocates, so a pass must not use the
// same names.
constexpr PropertyId BloomA = propertyId("wr_BloomA");
constexpr PropertyId BloomB = propertyId("wr_BloomB");
constexpr PropertyId BlurHalf = propertyId("wr_BlurHalf");
constexpr PropertyId LayerTex = propertyId("_LayerTex");
constexpr PropertyId Layer = propertyId("_Layer");
constexpr PropertyId BlurMix = propertyId("_BlurMix");
constexpr PropertyId BlurZone = propertyId("_BlurZone");
constexpr PropertyId Chromatic = propertyId("_Chromatic");
constexpr PropertyId RadialBlur = propertyId("_RadialBlur");
}  // namespace ids

void uniform4(const GlProgram& p, PropertyId id, const glm::vec4& v) {
  // A location of -1 means the linked program has no such uniform, either undeclared or dropped
  // because nothing uses it. Skipping it lets one call site serve every shader. glUniform acts on
  // the program in use, so glUseProgram must come first.
  if (GLint l = p.location(id); l >= 0) glUniform4fv(l, 1, &v.x);
}
void uniform3(const GlProgram& p, PropertyId id, const glm::vec3& v) {
  if (GLint l = p.location(id); l >= 0) glUniform3fv(l, 1, &v.x);
}
void uniformMatrix(const GlProgram& p, PropertyId id, const glm::mat4& m) {
  if (GLint l = p.location(id); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]);
}

// Uploads a value to a uniform of whatever type the shader declared.
void uploadValue(const GlUniform& u, const glm::vec4& v, int integer, const glm::mat4* matrix) {
  // The type comes from the linked program, not from the value, because glUniform calls of the
  // wrong type are rejected by GL. Types without a case are left untouched.
  switch (u.type) {
    case GL_FLOAT:
      glUniform1f(u.location, v.x);
      break;
    case GL_FLOAT_VEC2:
      glUniform2fv(u.location, 1, &v.x);
      break;
    case GL_FLOAT_VEC3:
      glUniform3fv(u.location, 1, &v.x);
      break;
    case GL_FLOAT_VEC4:
      glUniform4fv(u.location, 1, &v.x);
      break;
    case GL_INT:
    case GL_BOOL:
      glUniform1i(u.location, integer);
      break;
    case GL_FLOAT_MAT4:
      // Values from global vectors pass a null matrix, so a mat4 uniform can only be filled from a
      // material property here.
      if (matrix) glUniformMatrix4fv(u.location, 1, GL_FALSE, &(*matrix)[0][0]);
      break;
    default:
      break;
  }
}

bool isSampler(GLenum type) {
  // Only plain 2D samplers get a texture unit. Another sampler type would go to uploadValue, which
  // has no case for it, so supporting one means extending both places.
  return type == GL_SAMPLER_2D;
}

}  // namespace

std::unique_ptr<RenderBackend> createGlBackend(std::string* error) {
  // epoxy reports the version as major * 10 + minor, so 3.3 is 33 and 4.5 is 45, which the message
  // splits back with / 10 and % 10. OpenGL ES counts as 0 and is refused whatever its number.
  const int version = epoxy_is_desktop_gl() ? epoxy_gl_version() : 0;
  if (version < 33) {
    if (error)
      *error = "OpenGL 3.3 core is needed; the current context offers " +
               (version ? std::to_string(version / 10) + "." + std::to_string(version % 10)
                        : std::string("no desktop OpenGL"));
    return nullptr;
  }
  return std::make_unique<GlBackend>();
}

GlBackend::GlBackend() {
  // Creates GL objects, so the context must already be current when the backend is constructed.
  // The materials after it are the fallbacks for renderers that have none of their own.
  resources_.init();
  linesMaterial_ = std::make_shared<Material>("Lines");
  particlesMaterial_ = std::make_shared<Material>("Particles");
  skyMaterial_ = std::make_shared<Material>("Sky");
  defaultMaterial_ = std::make_shared<Material>("Lit");
}

GlBackend::~GlBackend() = default;  // GL objects go in release(), with the context current

void GlBackend::release() {
  // A second call does nothing, so release may be called more than once. Every target is destroyed
  // wherever it currently lives: the camera's, the depth copy, the outputs, and the temporaries
  // both in use and pooled.
  if (released_) return;
  released_ = true;
  GlResources::destroyTarget(cameraTarget_);
  GlResources::destroyTarget(depthCopy_);
  for (auto& [id, t] : outputs_) GlResources::destroyTarget(t);
  outputs_.clear();
  for (auto& [id, t] : temporaries_) GlResources::destroyTarget(t);
  temporaries_.clear();
  for (FreeTarget& f : freeTargets_) GlResources::destroyTarget(f.target);
  freeTargets_.clear();
  programs_.release();
  resources_.release();
  overlay_.release();
}

void GlBackend::beginFrame(const FrameInputs& frame) {
  // This copies the inputs, but settings, scene and globals are still reached through pointers in
  // them, so those objects must outlive the frame.
  frame_ = frame;
  // An output texture is readable only after its camera has finished in this same frame. A camera
  // that samples another's output must therefore be drawn after it.
  frameTextures_.clear();
  drawCalls_ = 0;
  triangles_ = 0;
  resources_.collectGarbage();
  // Targets nobody asked for during a whole frame are freed.
  std::erase_if(freeTargets_, [](FreeTarget& f) {
    // The flag gives a pooled target one frame of grace. Released in frame 1, it has the flag
    // cleared at the start of frame 2 and is destroyed at the start of frame 3, unless temporary
    // took it back in between.
    if (f.usedLastFrame) {
      f.usedLastFrame = false;
      return false;
    }
    GlResources::destroyTarget(f.target);
    return true;
  });
}

bool GlBackend::screenMatchesTarget() {
  // A negative value means the window has not been asked yet. The queries run once and the answer
  // is kept, so a window whose format changed later would still be judged by the first result.
  if (screenMatches_ < 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depth = 0, stencil = 0, red = 0, samples = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // Drains any error the queries raised, so that a later glGetError check does not take it for
    // its own. A query that fails leaves its zero, which makes the match fail for depth or red.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Drawing straight to the window is accepted only with 24-bit depth, 8-bit red and no
    // multisampling. Stencil is recorded separately because it does not prevent direct drawing but
    // does decide the format of the depth copy.
    screenMatches_ = depth == 24 && red == 8 && samples == 0;
    screenStencil_ = stencil == 8;
  }
  return screenMatches_ == 1;
}

void GlBackend::beginCamera(const CameraContext& context, bool offscreen, bool depthTexture) {
  // Without a reported drawable size the window is taken to be as large as the camera's image.
  screenWidth_ = frame_.drawableWidth > 0 ? frame_.drawableWidth : context.width;
  screenHeight_ = frame_.drawableHeight > 0 ? frame_.drawableHeight : context.height;
  camera_.view = context.view;
  camera_.projection = context.projection;
  camera_.viewProjection = context.projection * context.view;
  camera_.inverseViewProjection = glm::inverse(camera_.viewProjection);
  // The planes come from this camera's matrix and are used by inView and visibleInstances, so
  // culling is valid only between this call and the next beginCamera.
  frustum_ = Frustum::fromViewProjection(camera_.viewProjection);
  camera_.position = context.camera.transform().position();
  camera_.screen = glm::vec2(float(context.width), float(context.height));
  cullingMask_ = context.camera.cullingMask;
  RenderTargetDesc desc;
  // A minimised window can give a size of 0, and a target needs at least one pixel each way.
  desc.width = std::max(context.width, 1);
  desc.height = std::max(context.height, 1);
  desc.depth = true;
  output_ = context.output;
  // current_ points either at the shared camera target or at an entry kept per output id. Outputs
  // keep their own target from frame to frame, so cameras of different sizes do not force each
  // other to reallocate.
  current_ = &cameraTarget_;
  if (output_ != kCameraTarget) {
    current_ = &outputs_[output_];
    frameTextures_.erase(output_);  // never read while it is drawn into
  }
  // The depth a pass reads is copied from the window too, once that copy is known to work.
  direct_ = output_ == kCameraTarget && !offscreen && desc.width == screenWidth_ &&
            desc.height == screenHeight_ && screenMatchesTarget() &&
            (!depthTexture || screenDepthCopy_ != 0);
  // The target is recreated only when its size or format differs from the last use, or when it has
  // never been made. In direct mode the off-screen target is left as it is, since nothing is drawn
  // into it.
  if (!direct_ && (!(current_->desc == desc) || !current_->fbo)) {
    GlResources::destroyTarget(*current_);
    *current_ = GlResources::createTarget(desc);
  }
  depthWanted_ = depthTexture;
  afterPost_ = false;
  // A new stamp makes every program send the engine uniforms again on its first use with this
  // camera.
  ++engineStamp_;
  passVectors_.clear();
  passTextures_.clear();
  // Left-handed world: clockwise triangles face the viewer, counter-clockwise ones in a
  // mirrored view.
  glFrontFace(glm::determinant(glm::mat3(context.view)) < 0.0f ? GL_CCW : GL_CW);
  bindTarget(kCameraTarget);
  const glm::vec4 clear = frame_.settings->fogColor;
  // glClear obeys the depth mask, and the last draw may have switched depth writes off. Without
  // this line the old depth would survive and hide the new picture.
  glDepthMask(GL_TRUE);
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::endCamera(const CameraContext&) {
  // The ids are gathered first because releaseTemporary erases from temporaries_, which would
  // invalidate the iterator of a loop running over it.
  std::vector<RenderTargetId> ids;
  for (auto& [id, t] : temporaries_) ids.push_back(id);
  for (RenderTargetId id : ids) releaseTemporary(id);
  passTextures_.clear();
  // From here on materials drawn later in the frame can sample this image through a sampler whose
  // property id equals the output id.
  if (output_ != kCameraTarget) frameTextures_[output_] = current_->color;
  output_ = kCameraTarget;
  current_ = &cameraTarget_;
  // Undoes the winding a mirrored view may have set in beginCamera, and the unbinding below leaves
  // no vertex array or program for code that draws outside the backend.
  glFrontFace(GL_CW);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlBackend::bindTarget(RenderTargetId id) {
  if (id == kCameraTarget) {
    // The camera target means the window once post-processing is done, or from the start in direct
    // mode. Otherwise it is the off-screen target. The viewport changes with the framebuffer
    // because the two can differ in size, and GL keeps the old viewport when only the framebuffer
    // is bound.
    if (afterPost_ || direct_) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, screenWidth_, screenHeight_);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, current_->fbo);
      glViewport(0, 0, current_->desc.width, current_->desc.height);
    }
    return;
  }
  auto it = temporaries_.find(id);
  if (it == temporaries_.end()) {
    log::warning("render target " + std::to_string(id) +
                 " was not allocated; drawing to the camera");
    // Falls back to the camera target so the pass still draws somewhere valid. The recursion ends
    // there, as that id returns in the branch above.
    bindTarget(kCameraTarget);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
  glViewport(0, 0, it->second.desc.width, it->second.desc.height);
}

GlTarget& GlBackend::temporary(RenderTargetId id, const RenderTargetDesc& desc) {
  // An id already in use with the same description keeps its target and contents. With a different
  // description the old target goes to the pool and another is found or made.
  auto it = temporaries_.find(id);
  if (it != temporaries_.end()) {
    if (it->second.desc == desc) return it->second;
    releaseTemporary(id);
  }
  for (size_t i = 0; i < freeTargets_.size(); ++i) {
    // Only an exact match of the description is reused. A pooled target still holds the pixels of
    // its last use, so a pass must clear it or cover it fully before reading it.
    if (freeTargets_[i].target.desc == desc) {
      GlTarget t = freeTargets_[i].target;
      freeTargets_.erase(freeTargets_.begin() + long(i));
      return temporaries_[id] = t;
    }
  }
  return temporaries_[id] = GlResources::createTarget(desc);
}

void GlBackend::releaseTemporary(RenderTargetId id) {
  auto it = temporaries_.find(id);
  if (it == temporaries_.end()) return;
  // The target is pooled rather than destroyed, so asking for the same description every frame
  // allocates only once. The true flag marks it as used in this frame for the sweep in beginFrame.
  freeTargets_.push_back({it->second, true});
  temporaries_.erase(it);
}

GLuint GlBackend::targetTexture(RenderTargetId id) const {
  // Lookup order is the camera's colour, the depth copy, this camera's temporaries, then outputs
  // finished earlier in the frame. An unknown id gives the white texture, so a sampler always has
  // something valid bound.
  if (id == kCameraTarget) return current_->color;
  if (id == kCameraDepthTexture)
    return depthCopy_.depth ? depthCopy_.depth : resources_.whiteTexture();
  if (auto it = temporaries_.find(id); it != temporaries_.end()) return it->second.color;
  if (auto it = frameTextures_.find(id); it != frameTextures_.end()) return it->second;
  return resources_.whiteTexture();
}

namespace {
GLenum glFactor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::DstColor:
      return GL_DST_COLOR;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  // Reached only if a number outside the enum was cast to BlendFactor.
  return GL_ONE;
}
}  // namespace

void GlBackend::applyState(const RenderState& s, const Material& material) {
  BlendFactor src = BlendFactor::One, dst = BlendFactor::Zero;
  // A valid pair from the material replaces the pass's own blend mode. One and Zero mean the
  // source simply overwrites, so blending is turned off, which gives the same picture without
  // reading the target.
  if (s.materialBlend(material, src, dst)) {
    if (src == BlendFactor::One && dst == BlendFactor::Zero) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(glFactor(src), glFactor(dst));
    }
  } else {
    applyBlend(s.blend);
  }
  applyRaster(s);
}

void GlBackend::applyBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage adds up. Source alpha 0.5 over a target alpha
      // of 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, while using SRC_ALPHA for alpha as well would give
      // 0.25 + 0.25 = 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Colour is added in proportion to source alpha, while Zero and One leave the target's alpha
      // unchanged, so glows do not alter its coverage.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Premultiplied:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

void GlBackend::applyRaster(const RenderState& s) {
  if (s.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  // With the depth test disabled GL writes no depth either, whatever depthWrite says. A pass that
  // should write depth without being hidden needs the test on.
  if (s.depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
}

void GlBackend::setAfterPost() {
  // Runs at most once per camera, so the stamp is not raised again when the overlay stage follows
  // post-processing.
  if (afterPost_) return;
  afterPost_ = true;
  ++engineStamp_;  // the screen size the shaders see changes
}

void GlBackend::setEngineUniforms(const GlProgram& p) {
  // Uniform values stay in a program between uses, so they are sent once per stamp and skipped for
  // later draws. Anything that changes a value sent below in the middle of a camera must raise
  // engineStamp_, as setAfterPost does.
  if (p.engineStamp == engineStamp_) return;
  p.engineStamp = engineStamp_;
  const RenderSettings& s = *frame_.settings;
  uniformMatrix(p, ids::View, camera_.view);
  uniformMatrix(p, ids::Proj, camera_.projection);
  uniformMatrix(p, ids::ViewProj, camera_.viewProjection);
  uniformMatrix(p, ids::InvViewProj, camera_.inverseViewProjection);
  uniform3(p, ids::CameraPos, camera_.position);
  if (GLint l = p.location(ids::Time); l >= 0) glUniform1f(l, frame_.time);
  if (GLint l = p.location(ids::ScreenSize); l >= 0)
    glUniform2f(l, afterPost_ ? float(screenWidth_) : camera_.screen.x,
                afterPost_ ? float(screenHeight_) : camera_.screen.y);
  uniform3(p, ids::SunDir, glm::normalize(frame_.towardSun));
  uniform3(p, ids::SunColor, frame_.sunColor);
  uniform3(p, ids::AmbientSky, glm::vec3(s.ambientSky));
  uniform3(p, ids::AmbientGround, glm::vec3(s.ambientGround));
  uniform3(p, ids::SkyZenith, glm::vec3(s.skyZenith));
  uniform3(p, ids::SkyHorizon, glm::vec3(s.skyHorizon));
  uniform3(p, ids::FogColor, glm::vec3(s.fogColor));
  // The third component is a switch, 1 with fog and 0 without, so turning fog off needs no other
  // shader.
  uniform4(p, ids::Fog, glm::vec4(s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f, 0.0f));
  uniform4(p, ids::SunDisc,
           glm::vec4(std::cos(glm::radians(s.sunDiscDegrees)), s.sunGlow, 0.0f, 0.0f));
}

const GlProgram* GlBackend::useMaterial(const Material& material, int pass, bool instanced) {
  // The material must have a shader. A null result means nothing may be drawn: the pass index is
  // out of range or no program is available, and the state of the previous draw is still in place.
  const Shader& shader = *material.shader();
  if (pass < 0 || size_t(pass) >= shader.passCount()) return nullptr;
  const GlProgram* program = programs_.get(shader, pass, &material, instanced);
  if (!program) return nullptr;
  glUseProgram(program->id);
  // State and uniforms are set again for each draw, so a draw does not inherit blending, culling
  // or depth settings from the one before it.
  applyState(shader.pass(size_t(pass)).state, material);
  setEngineUniforms(*program);
  GLint unit = 0;
  for (const auto& [id, u] : program->uniforms) {
    // Engine uniforms were handled by setEngineUniforms. Everything left is looked up by property
    // id, samplers and plain values separately.
    if (u.engine || u.location < 0) continue;
    if (isSampler(u.type)) {
      // First: a texture's first upload binds it to the active unit, which must be its own
      // and not the previous sampler's.
      glActiveTexture(GLenum(GL_TEXTURE0 + unit));
      GLuint tex = resources_.whiteTexture();
      // The first source that has the texture wins: the blit source for the main texture, then the
      // material, the pass's targets, finished camera outputs, and the frame's globals. White
      // remains if none of them has it.
      if (blitSource_ && id == props::MainTex) {
        tex = blitSource_;
      } else if (auto t = material.getTexture(id)) {
        tex = resources_.texture(t);
      } else if (auto pt = passTextures_.find(id); pt != passTextures_.end()) {
        tex = targetTexture(pt->second);
      } else if (auto ft = frameTextures_.find(id); ft != frameTextures_.end()) {
        tex = ft->second;
      } else if (auto gt = frame_.globals->textures.find(id);
                 gt != frame_.globals->textures.end()) {
        tex = resources_.texture(gt->second);
      }
      glBindTexture(GL_TEXTURE_2D, tex);
      // Each sampler takes the next unit, counted from 0 for every draw. A shader with two
      // samplers uses units 0 and 1, in the order the uniforms are stored.
      glUniform1i(u.location, unit++);
      continue;
    }
    // The material's own value comes first, then values set by commands, then the frame's globals.
    // If none has the property, the uniform keeps what the program last received, so shaders
    // should give defaults to properties a material may omit.
    auto mp = material.properties().find(id);
    if (mp != material.properties().end()) {
      uploadValue(u, mp->second.value, mp->second.integer, &mp->second.matrix);
    } else if (auto pv = passVectors_.find(id); pv != passVectors_.end()) {
      // Globals are vectors only. An int uniform takes x with the fraction cut off, so 2.7 arrives
      // as 2.
      uploadValue(u, pv->second, int(pv->second.x), nullptr);
    } else if (auto gv = frame_.globals->vectors.find(id); gv != frame_.globals->vectors.end()) {
      uploadValue(u, gv->second, int(gv->second.x), nullptr);
    }
  }
  // Code that binds a texture without choosing a unit expects unit 0 to be active.
  glActiveTexture(GL_TEXTURE0);
  return program;
}

void GlBackend::drawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& matrix,
                         const Material& m, int pass) {
  const GlMesh* gm = resources_.mesh(mesh);
  if (!gm) return;
  const GlProgram* p = useMaterial(m, pass, false);
  if (!p) return;
  // Set after useMaterial because it writes to the program that call has just made current.
  uniformMatrix(*p, ids::Model, matrix);
  glBindVertexArray(gm->vao);
  glDrawElements(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  triangles_ += gm->indexCount / 3;
}

void GlBackend::drawInstanced(const std::shared_ptr<Mesh>& mesh,
                              const std::vector<glm::mat4>& matrices, const Material& m, int pass) {
  // An empty list is normal when culling removed every instance, and it returns before any state
  // is touched.
  if (matrices.empty()) return;
  const GlMesh* gm = resources_.mesh(mesh);
  if (!gm) return;
  const GlProgram* p = useMaterial(m, pass, true);
  if (!p) return;
  // The matrices travel in the instance buffer, so wr_Model is not set here. The program must be
  // the instanced variant, which is why useMaterial was called with true.
  resources_.uploadInstances(matrices);
  glBindVertexArray(gm->vao);
  glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr,
                          GLsizei(matrices.size()));
  ++drawCalls_;
  // Both factors are widened before multiplying, so a dense mesh with many instances does not
  // overflow 32 bits.
  triangles_ += int64_t(gm->indexCount / 3) * int64_t(matrices.size());
}

void GlBackend::drawDynamic(const Material& m, int pass) {
  if (indices_.empty()) return;
  const GlProgram* p = useMaterial(m, pass, false);
  if (!p) return;
  // Ribbon and particle vertices are already in world space, so the model matrix is the identity.
  uniformMatrix(*p, ids::Model, glm::mat4(1.0f));
  // No vertex array is bound in this method, so the draw depends on the one uploadDynamic leaves
  // bound.
  resources_.uploadDynamic(vertices_, indices_);
  glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  triangles_ += int64_t(indices_.size() / 3);
}

bool GlBackend::inView(const MeshRenderer& r) const {
  // [Units: m] A vertex shader may move vertices off the mesh (the waves lift what rides them).
  constexpr float kShaderMargin = 2.0f;
  const Bounds b = r.mesh()->bounds();
  const glm::mat4& m = r.transform().localToWorld();
  // Finds the longest of the three transformed axes, so the sphere still encloses the mesh under
  // uneven scaling. A box with a 3 m diagonal scaled by at most 2 gets a radius of 1.5 * 2 + 2 = 5
  // m. Too large a sphere costs a draw, too small a one makes objects vanish at the screen edge.
  const float scale = std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                          glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                          glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
  return frustum_.mayContain(glm::vec3(m * glm::vec4(b.center(), 1.0f)),
                             0.5f * glm::length(b.size()) * scale + kShaderMargin);
}

void GlBackend::visibleInstances(const InstancedMeshRenderer& r) {
  // Fills matrices_ with every instance and then drops those outside the view. The list is shared
  // scratch space, also used for batches in drawOpaques, so it must be drawn before the next use.
  r.worldMatrices(matrices_);
  keepVisible(matrices_, r.mesh->bounds(), frustum_);
}

void GlBackend::drawOpaques(const CameraContext&) {
  struct Item {
    const Material* material;
    int queue;
    MeshRenderer* renderer;
    InstancedMeshRenderer* instanced;
  };
  std::vector<Item> items;
  for (MeshRenderer* r : frame_.scene->meshes) {
    if (!r->enabled() || !r->visible || !r->mesh() || !culledIn(*r) || !inView(*r)) continue;
    // Here a renderer without a material is drawn with the default one, whereas drawRenderers
    // skips it.
    const Material* m = r->activeMaterial() ? r->activeMaterial().get() : defaultMaterial_.get();
    if (m->renderQueue() < RenderQueue::Transparent)
      items.push_back({m, m->renderQueue(), r, nullptr});
  }
  for (InstancedMeshRenderer* r : frame_.scene->instanced) {
    if (!r->enabled() || !r->visible || !r->mesh || !culledIn(*r)) continue;
    const Material* m = r->material ? r->material.get() : defaultMaterial_.get();
    if (m->renderQueue() < RenderQueue::Transparent)
      items.push_back({m, m->renderQueue(), nullptr, r});
  }
  // The queue decides first, then equal shaders are grouped to save program changes. The sort is
  // stable, so scene order survives within a group, and it is that order which puts renderers with
  // the same mesh and material side by side for batching.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.material->shader().get() < b.material->shader().get();
  });
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const int pass = item.material->findPass("");
    if (pass < 0) continue;
    if (item.renderer) {
      // Renderers next to each other with the same mesh and material (a row of buoys, the
      // props of a kind) go in one instanced call: each call costs the CPU far more than
      // the few triangles it draws, and opaque order does not change the picture.
      size_t end = i + 1;
      const std::shared_ptr<Mesh>& mesh = item.renderer->mesh();
      while (end < items.size() && items[end].renderer && items[end].material == item.material &&
             items[end].renderer->mesh() == mesh)
        ++end;
      if (end - i == 1) {
        drawMesh(mesh, item.renderer->transform().localToWorld(), *item.material, pass);
        continue;
      }
      matrices_.clear();
      for (size_t j = i; j < end; ++j)
        matrices_.push_back(items[j].renderer->transform().localToWorld());
      drawInstanced(mesh, matrices_, *item.material, pass);
      // The loop's own increment then moves to the first item after the batch. With a batch at 0,
      // 1 and 2, end is 3, i becomes 2 and the next turn starts at 3.
      i = end - 1;
    } else {
      visibleInstances(*item.instanced);
      drawInstanced(item.instanced->mesh, matrices_, *item.material, pass);
    }
  }
}

void GlBackend::drawSky() {
  if (!frame_.settings->drawSky) return;
  if (!useMaterial(*skyMaterial_, 0, false)) return;
  glDepthFunc(GL_LEQUAL);  // only where nothing was drawn (depth still at the far plane)
  // The core profile refuses to draw without a vertex array, even when the shader makes its three
  // vertices from the vertex index alone.
  glBindVertexArray(resources_.emptyVao());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The default comparison has to come back here, because applyRaster switches the depth test on
  // and off but never sets its function.
  glDepthFunc(GL_LESS);
  ++drawCalls_;
  ++triangles_;
}

void GlBackend::drawTransparents(const CameraContext&) {
  RendererFilter transparent;
  transparent.minQueue = RenderQueue::Transparent;
  // Open at the top, so a material with a queue above the usual range is still drawn.
  transparent.maxQueue = std::numeric_limits<int>::max();
  drawRenderers("", transparent, true, true);
}

void GlBackend::drawRenderers(const std::string& lightMode, const RendererFilter& filter,
                              bool backToFront, bool transparentStage) {
  enum class Kind { Mesh, Instanced, Line, Trail, Particles };
  struct Item {
    float distance;
    int queue;
    int pass;
    Kind kind;
    Component* component;
    const Material* material;
  };
  // Works in three steps: collect what passes the filter as items, sort them if asked, then draw
  // them one by one. Meshes and instances have their own buffers, while lines, trails and
  // particles are turned into triangles in vertices_ and indices_ just before their draw.
  const glm::vec3 eye = camera_.position;
  std::vector<Item> items;
  auto add = [&](Kind kind, Component* c, const Material* m, auto&& at) {
    const int queue = m->renderQueue();
    // Lines, trails and particles have no other stage: the transparent one takes them all.
    const bool anyQueue = transparentStage && kind != Kind::Mesh && kind != Kind::Instanced;
    if (!anyQueue && (queue < filter.minQueue || queue > filter.maxQueue)) return;
    // The layer number picks one bit of the mask, so layer 3 passes when bit 3 (value 8) is set.
    // The & 31 keeps the shift within the 32 bits.
    if (!((filter.layerMask >> (uint32_t(c->object().layer()) & 31u)) & 1u)) return;
    const int pass = m->findPass(lightMode);
    // A material without a pass for this light mode is left out, which is how a tagged pass draws
    // only the objects that support it.
    if (pass < 0) return;
    // The position is a callback, so averaging a line's points is done only when distances are
    // needed. Without sorting, the items stay in the order of the loops below.
    items.push_back({backToFront ? glm::distance(eye, at()) : 0.0f, queue, pass, kind, c, m});
  };
  for (MeshRenderer* r : frame_.scene->meshes) {
    if (!r->enabled() || !r->visible || !r->mesh() || !r->activeMaterial() || !culledIn(*r) ||
        !inView(*r))
      continue;
    add(Kind::Mesh, r, r->activeMaterial().get(),
        [&] { return r->transform().transformPoint(r->mesh()->bounds().center()); });
  }
  for (InstancedMeshRenderer* r : frame_.scene->instanced) {
    if (!r->enabled() || !r->visible || !r->mesh || !r->material || !culledIn(*r)) continue;
    add(Kind::Instanced, r, r->material.get(), [&] { return r->transform().position(); });
  }
  for (LineRenderer* r : frame_.scene->lines) {
    if (!r->enabled() || r->points.size() < 2 || !culledIn(*r)) continue;
    add(Kind::Line, r, r->material ? r->material.get() : linesMaterial_.get(), [&] {
      glm::vec3 centre(0.0f);
      for (const glm::vec3& p : r->points) centre += p;
      return centre / float(r->points.size());
    });
  }
  for (TrailRenderer* r : frame_.scene->trails) {
    if (!r->enabled() || r->points().empty() || !culledIn(*r)) continue;
    add(Kind::Trail, r, r->material ? r->material.get() : linesMaterial_.get(),
        [&] { return r->transform().position(); });
  }
  for (ParticleSystem* r : frame_.scene->particles) {
    if (!r->enabled() || r->particleCount() == 0 || !culledIn(*r)) continue;
    add(Kind::Particles, r, r->material ? r->material.get() : particlesMaterial_.get(),
        [&] { return r->transform().position(); });
  }
  if (backToFront)
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      // The queue outranks distance, so a far object in queue 3100 is still drawn after a near one
      // in 3000. Within a queue the farthest comes first, as blending needs what lies behind to be
      // there already.
      if (a.queue != b.queue) return a.queue < b.queue;
      return a.distance > b.distance;
    });
  // The rows of the view matrix's rotation are the camera's axes in world space. glm indexes by
  // column first, so row 0 is read as [0][0], [1][0], [2][0]. Particle quads are spanned by these
  // two axes and so face the camera.
  const glm::vec3 right(camera_.view[0][0], camera_.view[1][0], camera_.view[2][0]);
  const glm::vec3 up(camera_.view[0][1], camera_.view[1][1], camera_.view[2][1]);
  std::vector<RibbonVertex> ribbon;
  for (const Item& item : items) {
    const Material& m = *item.material;
    vertices_.clear();
    indices_.clear();
    switch (item.kind) {
      case Kind::Mesh: {
        auto* r = static_cast<MeshRenderer*>(item.component);
        drawMesh(r->mesh(), r->transform().localToWorld(), m, item.pass);
        // Continues the item loop, skipping drawDynamic at its end, because this kind has already
        // been drawn.
        continue;
      }
      case Kind::Instanced: {
        auto* r = static_cast<InstancedMeshRenderer*>(item.component);
        visibleInstances(*r);
        drawInstanced(r->mesh, matrices_, m, item.pass);
        continue;
      }
      case Kind::Line:
      case Kind::Trail: {
        // Indices are written straight into indices_ and count from the ribbon's size. They match
        // vertices_ only because all three lists are empty at the start of each item.
        ribbon.clear();
        if (item.kind == Kind::Line)
          static_cast<LineRenderer*>(item.component)->buildGeometry(eye, ribbon, indices_);
        else
          static_cast<TrailRenderer*>(item.component)->buildGeometry(eye, ribbon, indices_);
        for (const RibbonVertex& v : ribbon)
          vertices_.push_back({v.position, glm::vec3(0, 1, 0), v.uv, v.color});
        break;
      }
      case Kind::Particles: {
        auto* r = static_cast<ParticleSystem*>(item.component);
        // Each particle becomes a quad of four corners and two triangles, half its size to each
        // side of the centre, and the whole system goes out in one draw. Particles keep the
        // system's order; only whole systems are sorted by distance.
        for (const Particle& p : r->particles()) {
          const glm::vec3 c = r->worldPosition(p);
          const glm::vec3 dx = right * (0.5f * p.size), dy = up * (0.5f * p.size);
          const uint32_t base = uint32_t(vertices_.size());
          vertices_.push_back({c - dx - dy, -glm::vec3(0, 0, 1), {0, 0}, p.color});
          vertices_.push_back({c + dx - dy, -glm::vec3(0, 0, 1), {1, 0}, p.color});
          vertices_.push_back({c + dx + dy, -glm::vec3(0, 0, 1), {1, 1}, p.color});
          vertices_.push_back({c - dx + dy, -glm::vec3(0, 0, 1), {0, 1}, p.color});
          indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        break;
      }
    }
    drawDynamic(m, item.pass);
  }
}

void GlBackend::fullscreen(const GlProgram& program) {
  (void)program;
  // Covers the whole viewport with one triangle and turns off depth, culling and blending, so the
  // result replaces what was there. This also overrides the state a blit material has just set.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(resources_.emptyVao());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

void GlBackend::postProcess(const CameraContext& context, const PostProcessSettings& post) {
  // The camera drew into the window, so there is no texture to read and no effect is applied. A
  // camera that needs effects must be started with offscreen set.
  if (direct_) {  // already on the screen
    setAfterPost();
    return;
  }
  const int cw = current_->desc.width, ch = current_->desc.height;
  if (!post.anyActive()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, current_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = cw == screenWidth_ && ch == screenHeight_;
    // With nothing to apply, the image is copied as it is. Equal sizes map pixel to pixel and need
    // no filter; a camera at another resolution is stretched with linear filtering.
    glBlitFramebuffer(0, 0, cw, ch, 0, 0, screenWidth_, screenHeight_, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    setAfterPost();
    bindTarget(kCameraTarget);
    return;
  }
  const PostProcessProfile& p = post.profile;
  glActiveTexture(GL_TEXTURE0);  // the passes below bind their source to unit 0
  const PostProcessQuality& q = frame_.postQuality;
  GLuint bloom = resources_.whiteTexture();
  const bool useBloom = p.bloom.active && p.bloom.intensity > 0.0f;
  if (useBloom) {
    const RenderTargetDesc quarter = RenderTargetDesc::scaled(cw, ch, q.bloomDivisor);  // (a quarter at High)
    const GlTarget ta = temporary(ids::BloomA, quarter);  // copies: the map may rehash
    const GlTarget tb = temporary(ids::BloomB, quarter);
    const GlProgram* pre =
        programs_.getRaw("wr_BloomPrefilter", kFullscreenVertex, kBloomPrefilterFragment);
    const GlProgram* blur = programs_.getRaw("wr_Blur", kFullscreenVertex, kBlurFragment);
    if (pre && blur) {
      glViewport(0, 0, quarter.width, quarter.height);
      // The glow takes three draws: bright parts of the camera image into A, a horizontal blur
      // from A into B, then a vertical blur from B back into A. Two targets are needed because a
      // texture must not be read while it is being drawn into.
      glBindFramebuffer(GL_FRAMEBUFFER, ta.fbo);
      glUseProgram(pre->id);
      uniform4(*pre, propertyId("_Bloom"), glm::vec4(p.bloom.intensity, p.bloom.threshold, 0, 0));
      glBindTexture(GL_TEXTURE_2D, current_->color);
      fullscreen(*pre);
      glUseProgram(blur->id);
      glBindFramebuffer(GL_FRAMEBUFFER, tb.fbo);
      // The step is one texel in texture coordinates, so a target 480 wide gives 1 / 480.
      // Splitting the blur into two directions needs far fewer samples than one square kernel.
      uniform4(*blur, propertyId("_BlurStep"), glm::vec4(1.0f / float(quarter.width), 0, 0, 0));
      glBindTexture(GL_TEXTURE_2D, ta.color);
      fullscreen(*blur);
      glBindFramebuffer(GL_FRAMEBUFFER, ta.fbo);
      uniform4(*blur, propertyId("_BlurStep"), glm::vec4(0, 1.0f / float(quarter.height), 0, 0));
      glBindTexture(GL_TEXTURE_2D, tb.color);
      fullscreen(*blur);
      bloom = ta.color;
    }
  }
  const glm::vec4 chromatic(p.chromaticAberration.active
                                ? p.chromaticAberration.intensity * ChromaticAberration::kSpread
                                : 0.0f,
                            0, 0, 0);
  // The sample count is the lower of the profile's and the quality level's, held within 2 to 16. A
  // profile asking for 12 at a quality of 8 gets 8. An x of 0 means no radial blur.
  glm::vec4 radial(p.radialBlur.active ? p.radialBlur.intensity * RadialBlur::kSpan : 0.0f,
                   p.radialBlur.center.x, p.radialBlur.center.y,
                   float(std::clamp(std::min(p.radialBlur.samples, q.blurSamples), 2, 16)));
  // [Units: px] the smear at which the half-resolution blur starts to show, and where it is
  // all there is: below it the composite keeps the sharp full-resolution image.
  constexpr float kBlurStartPx = 1.0f, kBlurWholePx = 3.0f;
  const glm::vec4 blurMix(float(cw), float(ch), kBlurStartPx, kBlurWholePx);
  // The composite's layer: the blur with the glow in it, or the glow alone, or nothing.
  GLuint layer = resources_.whiteTexture();
  float layerScale = 0.0f;
  if (useBloom) {
    layer = bloom;
    layerScale = p.bloom.intensity;
  }
  const bool useBlur = radial.x > 0.0f;
  // Where the blur runs, the aberration's fringes come out of its taps (they would be lost
  // in the smear anyway) and the composite fetches each pixel once.
  const glm::vec4 zone(std::max(p.radialBlur.clearRadius, 0.0f),
                       std::max(p.radialBlur.wholeRadius, p.radialBlur.clearRadius),
                       float(cw) / float(std::max(ch, 1)), useBlur && chromatic.x > 0.0f ? 1.0f : 0.0f);
  if (useBlur) {
    const RenderTargetDesc half = RenderTargetDesc::scaled(cw, ch, q.blurDivisor);
    const GlTarget tb = temporary(ids::BlurHalf, half);
    const GlProgram* blur =
        programs_.getRaw("wr_RadialBlur", kFullscreenVertex, kRadialBlurFragment);
    if (blur) {
      glViewport(0, 0, half.width, half.height);
      glBindFramebuffer(GL_FRAMEBUFFER, tb.fbo);
      glUseProgram(blur->id);
      uniform4(*blur, ids::Chromatic, chromatic);
      uniform4(*blur, ids::RadialBlur, radial);
      uniform4(*blur, ids::BlurMix, blurMix);
      uniform4(*blur, ids::BlurZone, zone);
      uniform4(*blur, propertyId("_Bloom"), glm::vec4(layerScale, 0, 0, 0));
      // The glow is bound to unit 1 and the camera image to unit 0. Unit 0 is made active last, as
      // later code binds its textures there without choosing a unit.
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, bloom);
      if (GLint l = blur->location(ids::BloomTex); l >= 0) glUniform1i(l, 1);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, current_->color);
      if (GLint l = blur->location(props::MainTex); l >= 0) glUniform1i(l, 0);
      fullscreen(*blur);
      layer = tb.color;
      // The blur already had the glow mixed in with layerScale, so the composite takes this layer
      // at full strength instead of applying the intensity twice.
      layerScale = 1.0f;
    } else {
      // Without the blur program the layer stays as it was, and clearing this lets the composite
      // choose the variant that draws the fringes itself.
      radial.x = 0.0f;
    }
  }
  // Must come before the composite: it redirects the camera target to the window and renews the
  // stamp, so setEngineUniforms sends the window's size and not the camera's.
  setAfterPost();
  bindTarget(kCameraTarget);
  const bool fringes = radial.x <= 0.0f && chromatic.x > 0.0f;  // no blur carries them
  const GlProgram* uber =
      fringes ? programs_.getRaw("wr_UberPostFringes", kUberPostVertex, kUberPostFringesFragment)
              : programs_.getRaw("wr_UberPost", kUberPostVertex, kUberPostFragment);
  if (uber) {
    glUseProgram(uber->id);
    setEngineUniforms(*uber);
    const ColorAdjustments& c = p.colorAdjustments;
    // An inactive adjustment sends neutral values, zeros here and a white filter below, so the
    // same program serves both cases.
    uniform4(*uber, propertyId("_ColorAdjust"),
             c.active ? glm::vec4(c.postExposure, c.contrast, c.saturation, 0) : glm::vec4(0.0f));
    uniform4(*uber, propertyId("_ColorFilter"), c.active ? c.colorFilter : glm::vec4(1.0f));
    // The lower bound keeps the reciprocal finite: 0.01 gives 100, and a smoothness of 0.25 gives
    // 4. The division is done once here instead of for each pixel.
    const float smoothness = std::clamp(p.vignette.smoothness, 0.01f, 1.0f);
    uniform4(*uber, propertyId("_Vignette"),
             glm::vec4(p.vignette.active ? p.vignette.intensity : 0.0f, smoothness,
                       1.0f / smoothness, 0));
    uniform4(*uber, propertyId("_VignetteColor"), p.vignette.color);
    uniform4(*uber, ids::Chromatic, chromatic);
    uniform4(*uber, ids::Layer, glm::vec4(layerScale, 0, 0, 0));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layer);
    if (GLint l = uber->location(ids::LayerTex); l >= 0) glUniform1i(l, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, current_->color);
    if (GLint l = uber->location(props::MainTex); l >= 0) glUniform1i(l, 0);
    fullscreen(*uber);
  }
  // Given back only now because the composite above may read them as its layer.
  if (useBloom) {
    releaseTemporary(ids::BloomA);
    releaseTemporary(ids::BloomB);
  }
  if (useBlur) releaseTemporary(ids::BlurHalf);
  (void)context;
}

void GlBackend::copyDepth() {
  // From the window when the camera draws straight into it: its depth format (with its
  // stencil bits) must be the copy's for the blit to work.
  const bool fromScreen = direct_;
  const int w = fromScreen ? screenWidth_ : current_->desc.width;
  const int h = fromScreen ? screenHeight_ : current_->desc.height;
  const bool stencil = fromScreen && screenStencil_;
  // The copy is kept between frames and rebuilt only when its size or stencil format no longer
  // fits the source, since a depth blit needs matching formats.
  if (!depthCopy_.fbo || depthCopy_.desc.width != w || depthCopy_.desc.height != h ||
      depthCopyStencil_ != stencil) {
    GlResources::destroyTarget(depthCopy_);
    depthCopy_ = GlResources::createDepthTexture(w, h, stencil);
    depthCopyStencil_ = stencil;
  }
  const bool firstFromScreen = fromScreen && screenDepthCopy_ < 0;
  // Older errors are cleared first, so the check after the blit reports on the blit alone. The
  // test is made only the first time the window is the source.
  if (firstFromScreen)
    while (glGetError() != GL_NO_ERROR) {
    }
  // A copy, not the target's own buffer: a pass may sample it while drawing with depth on.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fromScreen ? 0 : current_->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopy_.fbo);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  bool copied = true;
  if (firstFromScreen) {
    copied = glGetError() == GL_NO_ERROR;
    while (glGetError() != GL_NO_ERROR) {
    }
    screenDepthCopy_ = copied ? 1 : 0;  // refused: later frames draw off-screen
  }
  // Registers the copy under its own id, so samplers of that name find it. After a refused copy it
  // stays unregistered for this camera, and beginCamera stops drawing directly whenever depth is
  // wanted.
  if (copied) passTextures_[kCameraDepthTexture] = kCameraDepthTexture;
  // The blit changed the framebuffer bindings, so the camera's target is restored for whatever is
  // drawn next.
  bindTarget(kCameraTarget);
}

void GlBackend::drawStage(RenderStage stage, const CameraContext& context,
                          const PostProcessSettings& post) {
  switch (stage) {
    case RenderStage::Opaques:
      bindTarget(kCameraTarget);
      drawOpaques(context);
      // Taken right after the opaque objects, so the copy holds their depth only. Sky and
      // transparent passes can compare against it without finding themselves in it.
      if (depthWanted_) copyDepth();
      break;
    case RenderStage::Sky:
      bindTarget(kCameraTarget);
      drawSky();
      break;
    case RenderStage::Transparents:
      bindTarget(kCameraTarget);
      drawTransparents(context);
      break;
    case RenderStage::PostProcessing:
      postProcess(context, post);
      break;
    case RenderStage::Overlays:
      // Draws nothing itself. It binds the window and sets plain alpha blending without depth or
      // culling for the overlay drawing that follows. setAfterPost matters when no post-processing
      // stage ran before.
      setAfterPost();
      bindTarget(kCameraTarget);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_TRUE);
      glBindVertexArray(0);
      glUseProgram(0);
      break;
  }
}

void GlBackend::execute(const CommandBuffer& commands, const CameraContext&) {
  // Commands run strictly in the order they were recorded, so a target has to be allocated before
  // it is bound and globals set before the draws that read them.
  for (const Command& command : commands.commands()) {
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, cmd::GetTemporaryTarget>) {
            temporary(c.id, c.desc);
            passTextures_[c.id] = c.id;  // readable by samplers of the same name
          } else if constexpr (std::is_same_v<T, cmd::ReleaseTemporaryTarget>) {
            releaseTemporary(c.id);
            passTextures_.erase(c.id);
          } else if constexpr (std::is_same_v<T, cmd::SetTarget>) {
            bindTarget(c.id);
          } else if constexpr (std::is_same_v<T, cmd::Clear>) {
            GLbitfield mask = 0;
            if (c.color) {
              glClearColor(c.value.x, c.value.y, c.value.z, c.value.w);
              mask |= GL_COLOR_BUFFER_BIT;
            }
            if (c.depth) {
              // A depth clear has no effect while depth writes are masked off, and an earlier
              // transparent draw may have left them so.
              glDepthMask(GL_TRUE);
              mask |= GL_DEPTH_BUFFER_BIT;
            }
            if (mask) glClear(mask);
          } else if constexpr (std::is_same_v<T, cmd::DrawMesh>) {
            drawMesh(c.mesh, c.matrix, c.material ? *c.material : *defaultMaterial_, c.pass);
          } else if constexpr (std::is_same_v<T, cmd::DrawRenderers>) {
            drawRenderers(c.lightMode, c.filter, c.sort == RendererSort::BackToFront, false);
          } else if constexpr (std::is_same_v<T, cmd::Blit>) {
            const GLuint source = targetTexture(c.source);
            bindTarget(c.destination);
            if (c.material) {
              blitSource_ = source;
              const GlProgram* p = useMaterial(*c.material, c.pass, false);
              // Reset at once, or the main texture of every later draw would be replaced by this
              // source.
              blitSource_ = 0;
              if (p) fullscreen(*p);
            } else if (const GlProgram* p =
                           programs_.getRaw("wr_Blit", kFullscreenVertex, kBlitFragment)) {
              glUseProgram(p->id);
              glActiveTexture(GL_TEXTURE0);
              glBindTexture(GL_TEXTURE_2D, source);
              fullscreen(*p);
            }
          } else if constexpr (std::is_same_v<T, cmd::SetGlobalFloat>) {
            // A float is stored in x of a vector, which is the component uploadValue reads for
            // float uniforms.
            passVectors_[c.id] = glm::vec4(c.value, 0, 0, 0);
          } else if constexpr (std::is_same_v<T, cmd::SetGlobalVector>) {
            passVectors_[c.id] = c.value;
          } else if constexpr (std::is_same_v<T, cmd::SetGlobalTexture>) {
            passTextures_[c.id] = c.target;
          } else if constexpr (std::is_same_v<T, cmd::BeginSample> ||
                               std::is_same_v<T, cmd::EndSample>) {
            // Scopes for tools; nothing to draw.
          }
        },
        command);
  }
}

bool GlBackend::readScreen(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t>& raw = readRows_;
  raw.resize(size_t(width) * size_t(height) * 4);
  // Clears older errors so that the check after the read reports on glReadPixels alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows are packed without padding, which the size of raw and the row arithmetic below both
  // assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  rgba.resize(raw.size());
  const size_t row = size_t(width) * 4;
  // Flips the image while copying: with a height of 3, output row 0 comes from raw row 2, row 1
  // from 1 and row 2 from 0. The read goes into a buffer kept between calls, so rgba is changed
  // only once the read has succeeded.
  for (int y = 0; y < height; ++y)  // GL rows run bottom to top
    std::copy_n(&raw[size_t(height - 1 - y) * row], row, &rgba[size_t(y) * row]);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
  return true;
}

}  // namespace engine::render
