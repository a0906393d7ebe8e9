/*
 * Loads the caustic tile from disk or, when that fails, computes it in memory, then gives either
 * one the same sampling settings.
 */
#include "content/water/CausticTexture.h"

#include "content/water/CausticPattern.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace content {

std::shared_ptr<engine::render::Texture> loadCausticTexture(const std::string& assetDir) {
  using engine::render::Texture;
  const std::string path = assetDir + "/textures/caustics.png";
  std::string error;
  std::shared_ptr<Texture> texture = Texture::loadPng(path, &error);
  if (!texture) {
    engine::log::error(error + " (using the built-in caustic pattern)");
    const CausticPatternSettings settings;
    texture = std::make_shared<Texture>(settings.size, settings.size, causticPattern(settings));
  }
  // Repeat lets the shader's drifting coordinates run past 1; the join stays hidden only while the
  // tile is seamless.
  texture->wrap = engine::render::TextureWrap::Repeat;
  texture->filter = engine::render::TextureFilter::Linear;
  texture->mipmaps = true;
  return texture;
}

}  // namespace content
