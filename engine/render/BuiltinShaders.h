#pragma once
// Private to engine/render: the GLSL of the built-in shaders and the prelude the backend puts
// in front of every stage. No GL here, so the shaders exist in headless runs too.
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

class Shader;

std::vector<std::shared_ptr<Shader>> builtinShaders();

// "#version 330 core", the defines, the engine's uniforms and helpers; vertex stages also
// get the vertex inputs and wrModelMatrix(), fragment stages `out vec4 fragColor`.
std::string shaderPrelude(bool vertexStage, const std::vector<std::string>& defines);

// Full-screen passes of the post-processing stage (used by the GL backend only).
extern const char* const kFullscreenVertex;
extern const char* const kUberPostVertex;
extern const char* const kBlitFragment;
extern const char* const kBloomPrefilterFragment;
extern const char* const kBlurFragment;
extern const char* const kRadialBlurFragment;
extern const char* const kUberPostFragment;         // no fringes of its own
extern const char* const kUberPostFringesFragment;  // with the chromatic aberration

}  // namespace engine::render
