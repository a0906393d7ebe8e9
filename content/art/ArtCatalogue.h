#pragma once
// Every prop of the art set by name, in the game's colours: what the art checks and the
// preview walk through.
#include <memory>
#include <string>
#include <vector>

namespace engine::render {
class Mesh;
}

namespace content::art {

struct CatalogueEntry {
  std::string name;
  std::shared_ptr<engine::render::Mesh> mesh;
};

std::vector<CatalogueEntry> artCatalogue();

}  // namespace content::art
