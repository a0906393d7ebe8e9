/*
 * Records the active UI as JSON when game time reaches each requested moment. At the end of a
 * frame onPhase() takes the due times off the front of times_, adds a snapshot for each and
 * rewrites the file with all dumps so far. A snapshot walks the object trees from their roots,
 * handing path and alpha down to the children.
 */
#include "app/UiDump.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace app {
namespace {

void walk(engine::SceneObject& o, const std::string& parentPath, float parentAlpha,
          nlohmann::ordered_json& out) {
  // An inactive object hides its whole subtree, so the children are not visited either.
  if (!o.activeSelf()) return;
  const std::string path = parentPath.empty() ? o.name() : parentPath + "/" + o.name();
  float alpha = parentAlpha;
  // Under a parent alpha of 0.5, a group of 0.4 gives 0.2, or 0.4 if it ignores parent groups.
  if (auto* group = o.getComponent<engine::ui::CanvasGroup>())
    alpha = (group->ignoreParentGroups ? 1.0f : parentAlpha) * group->alpha;
  if (auto* rect = o.getComponent<engine::ui::UiRect>()) {
    nlohmann::ordered_json e;
    e["path"] = path;
    e["alpha"] = alpha;
    if (auto* text = o.getComponent<engine::ui::Text>()) {
      e["text"] = text->text;
      // The element's own colour goes into its entry only; children inherit the group alpha
      // without it.
      e["alpha"] = alpha * text->colour.w;
    }
    if (auto* image = o.getComponent<engine::ui::Image>()) {
      if (image->type == engine::ui::ImageType::Filled) e["fill"] = image->fillAmount;
      if (!o.getComponent<engine::ui::Text>()) e["alpha"] = alpha * image->colour.w;
    }
    e["position"] = {rect->anchoredPosition.x, rect->anchoredPosition.y};
    const glm::vec3 s = o.transform().localScale();
    e["scale"] = {s.x * rect->scale.x, s.y * rect->scale.y};
    out.push_back(std::move(e));
  }
  for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), path, alpha, out);
}

}  // namespace

UiDump::UiDump(std::string path, std::vector<double> times)
    : path_(std::move(path)), times_(std::move(times)) {
  std::sort(times_.begin(), times_.end());
}

nlohmann::ordered_json UiDump::snapshot(engine::Runtime& runtime) {
  nlohmann::ordered_json elements = nlohmann::ordered_json::array();
  for (size_t i = 0; i < runtime.rootCount(); ++i) walk(*runtime.root(i), "", 1.0f, elements);
  return elements;
}

void UiDump::onPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase != engine::FramePhase::EndOfFrame || times_.empty()) return;
  const double now = runtime.time().time;
  bool wrote = false;
  // The small margin absorbs rounding in the game time. Several times due in one frame each get a
  // dump, with the same t.
  while (!times_.empty() && now + 1e-6 >= times_.front()) {
    nlohmann::ordered_json dump;
    dump["t"] = now;
    dump["scene"] = runtime.scenes().activeSceneIndex();
    dump["elements"] = snapshot(runtime);
    dumps_.push_back(std::move(dump));
    times_.erase(times_.begin());
    wrote = true;
  }
  if (!wrote) return;
  // Rewritten after each dump, so a run cut short keeps what it has.
  std::ofstream out(path_, std::ios::trunc);
  out << dumps_.dump(1) << "\n";
  out.flush();  // a full disk shows only here
  ok_ = ok_ && static_cast<bool>(out);
}

}  // namespace app
