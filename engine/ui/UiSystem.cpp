/*
 * Runs input and drawing of the UI from one shared layout. In the Input phase it lays out for the
 * window and routes presses, releases and confirms to buttons; when drawn it lays out again for
 * the drawable, turns the elements into quads and passes them to the surface. Hit tests,
 * clickability and the draw list read the most recent layout, so one must have run first. The
 * focused and pressed buttons are held by handle and mirrored as flags on the buttons themselves.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
namespace {

bool catchesPointer(const SceneObject& object) {
  for (size_t i = 0; i < object.componentCount(); ++i)
    if (auto* g = dynamic_cast<const Graphic*>(object.component(i));
        g && g->pointerTarget && g->isActiveAndEnabled())
      return true;
  return false;
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::of(Runtime& runtime) {
  if (auto* s = runtime.system<UiSystem>()) return *s;
  // Input is created first so that it comes ahead of this system and has latched by the time
  // onPhase reads it.
  input::Input::of(runtime);
  return runtime.addSystem<UiSystem>(runtime);
}

void UiSystem::layout(glm::vec2 windowSize, const Camera* camera) {
  layout_.build(runtime_, windowSize, camera ? camera : Camera::main(runtime_));
}

void UiSystem::buildDrawList(UiDrawList& out) const {
  out.clear();
  for (const UiElement& e : layout_.elements()) {
    // Skips drawing only: the hit test does not look at alpha, so a fully faded element still
    // catches the pointer unless a group turns blocksPointer off.
    if (e.alpha <= 0.0f) continue;
    glm::vec4 tint(1.0f, 1.0f, 1.0f, e.alpha);
    if (auto* b = e.object->getComponent<Button>()) tint *= b->tint();
    for (size_t i = 0; i < e.object->componentCount(); ++i)
      if (auto* g = dynamic_cast<const Graphic*>(e.object->component(i));
          g && g->isActiveAndEnabled())
        g->draw(e.frame, tint, out);
  }
}

int UiSystem::hitIndex(glm::vec2 p) const {
  const auto& elements = layout_.elements();
  // Draw order backwards, so the topmost element that catches the point wins.
  for (int i = int(elements.size()) - 1; i >= 0; --i) {
    const UiElement& e = elements[size_t(i)];
    if (e.blocksPointer && e.frame.screenRect().contains(p) && catchesPointer(*e.object)) return i;
  }
  return -1;
}

Button* UiSystem::owningButton(int index) const {
  if (index < 0) return nullptr;
  const UiElement& hit = layout_.elements()[size_t(index)];
  const SceneObject* root = &hit.canvas->object();
  for (SceneObject* o = hit.object; o; o = o->parent()) {
    // The nearest button up the tree decides: if it cannot be clicked the answer is nullptr, not a
    // button further up. The climb ends at the root of the hit's canvas.
    if (auto* b = o->getComponent<Button>()) return canClick(*b) ? b : nullptr;
    if (o == root) break;
  }
  return nullptr;
}

Button* UiSystem::buttonAt(glm::vec2 windowPixel) const {
  return owningButton(hitIndex(windowPixel));
}

bool UiSystem::pointerOverUi(glm::vec2 windowPixel) const {
  return hitIndex(windowPixel) >= 0;
}

bool UiSystem::canClick(const Button& button) const {
  if (!button.interactable || !button.isActiveAndEnabled() || button.destroyPending()) return false;
  const UiElement* e = layout_.find(&button.object());
  return e && e->interactable;
}

Button* UiSystem::focused() const {
  return focused_.get();
}

void UiSystem::setFocus(Button* button) {
  // Old flag off before new flag on, so focusing the same button again leaves it set.
  if (Button* old = focused_.get()) old->focused_ = false;
  focused_ = button;
  if (button) button->focused_ = true;
}

void UiSystem::setPressed(Button* button) {
  if (Button* old = pressed_.get()) old->pressed_ = false;
  pressed_ = button;
  if (button) button->pressed_ = true;
}

void UiSystem::route(const UiInput& in) {
  // Down is handled before up, so a press and release within one frame still click. A press that
  // finds no button clears the pressed one but leaves the focus alone.
  if (in.pointerDown) {
    Button* b = buttonAt(in.pointerPosition);
    setPressed(b);
    if (b) setFocus(b);
  }
  if (in.pointerUp) {
    Button* b = pressed_.get();
    // Cleared before click() runs, so the handler already finds the button released. The buttonAt
    // call below also checks again that it can be clicked.
    setPressed(nullptr);
    // A click needs the release over the button that was pressed.
    if (b && buttonAt(in.pointerPosition) == b) b->click();
  }
  if (in.confirm)
    if (Button* b = focused_.get(); b && canClick(*b)) b->click();
}

void UiSystem::onPhase(FramePhase phase, Runtime& runtime) {
  if (phase != FramePhase::Input) return;
  auto* input = runtime.system<input::Input>();
  if (!input) return;
  // Must come before route(), which hit-tests against this layout.
  layout(glm::vec2(input->windowSize()));
  UiInput in;
  in.pointerPosition = input->pointerPosition();
  in.pointerDown = input->pointerDown();
  in.pointerUp = input->pointerUp();
  in.confirm = input->keyDown(input::Key::Enter) || input->keyDown(input::Key::Space) ||
               input->gamepadButtonDown(input::GamepadButton::A);
  route(in);
}

void UiSystem::onSceneUnloaded(Runtime&) {
  setPressed(nullptr);
  setFocus(nullptr);
}

void UiSystem::draw(const render::OverlayContext& context) {
  if (context.drawableWidth <= 0 || context.drawableHeight <= 0 || !context.surface) return;
  layout(glm::vec2(float(context.drawableWidth), float(context.drawableHeight)),
         context.mainCamera);
  buildDrawList(drawList_);
  draws_.clear();
  for (const UiDrawCommand& c : drawList_.commands()) {
    render::OverlayDraw& d = draws_.emplace_back();
    d.firstIndex = c.firstIndex;
    d.indexCount = c.indexCount;
    if (const Sprite* s = c.texture) {
      d.image = {s->id(), s->version(), s->width(), s->height(),
                 s->format() == PixelFormat::Alpha8, s->pixels().data()};
      s->noteUploaded();  // the backend holds a copy from this draw on
    }
  }
  // Collected only after the early return above, so a call that draws nothing takes no ids.
  releasedSprites_ = Sprite::takeReleasedIds();
  context.surface->drawOverlay(
      {drawList_.vertices(), drawList_.indices(), draws_, releasedSprites_},
      context.drawableWidth, context.drawableHeight);
}

}  // namespace engine::ui
