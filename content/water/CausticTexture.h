#pragma once
// The caustic texture the water feature multiplies onto the shallows.
#include <memory>
#include <string>

namespace engine::render {
class Texture;
}

namespace content {

// <assetDir>/textures/caustics.png, tiling and mipmapped. A missing or unreadable file gets
// one error line naming it, and the built-in pattern (the one the build writes) instead.
std::shared_ptr<engine::render::Texture> loadCausticTexture(const std::string& assetDir);

}  // namespace content
