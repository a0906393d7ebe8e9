/*
 * Builds one sample of each prop by calling the art builders with fixed arguments, and pairs each
 * mesh with a name. Nothing is cached here, so every call runs all the builders again and a caller
 * should hold on to the result.
 */
#include "content/art/ArtCatalogue.h"

#include "content/art/CourseArt.h"
#include "content/art/JetSkiArt.h"
#include "content/art/Palette.h"
#include "content/art/SceneryArt.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace content::art {

std::vector<CatalogueEntry> artCatalogue() {
  using engine::render::hexColor;
  // Builders called without arguments use their header defaults, so the gate here is 20 m wide.
  return {
      {"jetski", jetSkiHull(palette::kRacers[0])},
      {"jetski_teal", jetSkiHull(palette::kRacers[2])},
      {"buoy", buoy()},
      {"edge_buoy", edgeBuoy()},
      {"edge_float", edgeFloat(palette::kEdgeFloat)},
      {"barrel", barrel()},
      {"ramp", rampMesh()},
      {"nitro", nitroCanister()},
      {"start_gate", startGate()},
      {"turn_sign_left", turnSignPost(true)},
      {"turn_sign_right", turnSignPost(false)},
      {"splash_ring", splashRing()},
      {"rock", rock(3)},
      {"island_small", island(12.0f, 4)},
      {"island_large", island(45.0f, 9)},
      {"palm", palmTree(2)},
      {"windsurfer", windsurfer()},
      {"cloud", cloudPuff(5)},
  };
}

}  // namespace content::art
