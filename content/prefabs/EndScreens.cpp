#include "content/prefabs/EndScreens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/art/Palette.h"
#include "content/course/LevelData.h"
#include "content/settings/BestTimeBook.h"
#include "engine/core/MathConstants.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ui/BestTimeDisplay.h"
#include "game/ui/EndCardLayout.h"
#include "game/ui/FailScreenController.h"
#include "game/ui/SuccessScreenController.h"

namespace content {
namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::ui::Image;
using engine::ui::SpritePainter;
using engine::ui::UiRect;
using glm::vec2;
using glm::vec4;

// The panels reach this far below the screen, so that the buttons' fixed targets (anchored
// y 500 and 520 above the panel's bottom) land just above the screen's bottom edge.
constexpr float kBelowScreen = 400.0f;  // [Units: canvas units]
// Where the elements wait off screen, left and right of the canvas.
constexpr float kOffLeft = -1500.0f;  // [Units: canvas units]
constexpr float kOffRight = 1500.0f;  // [Units: canvas units]
// The canvas centre relative to the panel centre (the panel is taller below the screen).
constexpr float kScreenCentreY = kBelowScreen * 0.5f;
// The success screen's bands: the top one holds the title, the bottom one the button; the
// standings fit between them.
constexpr float kTopBand = 140.0f;     // [Units: canvas units]
constexpr float kBottomBand = 180.0f;  // [Units: canvas units]
// The fail screen's button reaches this high over the screen's bottom edge (its target 520
// over the panel's bottom, half its height), with a little air.
constexpr float kOverFailButton = 520.0f - kBelowScreen + 44.0f + 8.0f;  // [Units: canvas units]
constexpr float kSuccessCardWidth = 540.0f;  // [Units: canvas units] the frame
constexpr float kFailCardWidth = 560.0f;     // [Units: canvas units] the top frame

using palette::kUiAccent;
using palette::kUiNavy;

UiRect& element(Runtime& r, SceneObject& parent, const char* name, vec2 anchor, vec2 pivot,
                vec2 position, vec2 size) {
  auto& rect = r.createObject(name, &parent).addComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

Image& sliced(UiRect& rect, std::shared_ptr<const engine::ui::Sprite> sprite, vec4 colour) {
  auto& image = rect.object().addComponent<Image>();
  image.sprite = std::move(sprite);
  image.type = engine::ui::ImageType::Sliced;
  image.colour = colour;
  return image;
}

std::shared_ptr<const engine::ui::Sprite> navyPanel(Runtime& r) {
  return engine::ui::SpriteCache::of(r).get("EndScreen/Panel", [] {
    return SpritePainter::roundedPanel(96, 96, 28.0f, palette::rounded(palette::kNavy, 0.7f),
                                       SpritePainter::kWhite, 3.0f);
  });
}

std::shared_ptr<const engine::ui::Sprite> accentButton(Runtime& r) {
  return engine::ui::SpriteCache::of(r).get("EndScreen/Button", [] {
    return SpritePainter::roundedPanel(96, 96, 36.0f, kUiAccent, SpritePainter::kWhite, 4.0f);
  });
}

// The success screen's bands, their edge toward the screen's middle fading over kBandFade,
// inside the band: the title and the button stand on its solid part, the standings between
// the bands stay clear of it.
constexpr float kBandFade = 40.0f;  // [Units: canvas units]
std::shared_ptr<const engine::ui::Sprite> strip(Runtime& r, bool top) {
  if (top)
    return engine::ui::SpriteCache::of(r).get("EndScreen/StripTop", [] {
      return SpritePainter::band(256, 128, 72.0f, palette::rounded(palette::kNavy, 0.7f), 0.0f,
                                 kBandFade);
    });
  return engine::ui::SpriteCache::of(r).get("EndScreen/StripBottom", [] {
    return SpritePainter::band(256, 128, 72.0f, palette::rounded(palette::kNavy, 0.7f), kBandFade,
                               0.0f);
  });
}

// Confetti in the five racer colours and the accent, scattered from a fixed seed so every
// run paints the same picture. [Units: px]
std::shared_ptr<const engine::ui::Sprite> confetti(int width, int height) {
  using palette::kRacers;
  using palette::rounded;
  static const vec4 colours[] = {rounded(kRacers[0]), rounded(kRacers[1]), rounded(kRacers[2]),
                                 rounded(kRacers[3]), rounded(kRacers[4]), kUiAccent};
  auto sprite = std::make_shared<engine::ui::Sprite>("Confetti", width, height);
  std::fill(sprite->pixels().begin(), sprite->pixels().end(), uint8_t{0});
  uint32_t state = 0x9e3779b9u;
  auto next = [&state] {  // xorshift: cheap, and the same on every machine
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xffffff) / float(0xffffff);
  };
  for (int piece = 0; piece < 90; ++piece) {
    const vec2 centre{next() * width, next() * height};
    const vec2 half{4.0f + next() * 5.0f, 2.0f + next() * 2.5f};
    const float angle = next() * engine::math::kPi;
    const vec4 colour = colours[piece % 6];
    const float cs = std::cos(angle), sn = std::sin(angle);
    const int reach = 12;
    for (int y = std::max(0, int(centre.y) - reach); y < std::min(height, int(centre.y) + reach);
         ++y)
      for (int x = std::max(0, int(centre.x) - reach); x < std::min(width, int(centre.x) + reach);
           ++x) {
        const vec2 d = vec2(x + 0.5f, y + 0.5f) - centre;
        const vec2 q = glm::abs(vec2(cs * d.x + sn * d.y, -sn * d.x + cs * d.y)) - half;
        const float dist = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f);
        const float a = std::clamp(0.5f - dist, 0.0f, 1.0f);
        if (a <= 0.0f) continue;
        uint8_t* p = sprite->row(y) + x * 4;
        for (int k = 0; k < 3; ++k)
          p[k] = static_cast<uint8_t>(std::lround(glm::mix(p[k] / 255.0f, colour[k], a) * 255.0f));
        p[3] = std::max(p[3], static_cast<uint8_t>(std::lround(a * 255.0f)));
      }
  }
  return sprite;
}

// A big title: a baked sticker when a font is there, a plain outlined label otherwise.
UiRect& title(Runtime& r, SceneObject& parent, const char* name, const std::string& text,
              vec2 anchor, vec2 position, vec4 fill) {
  engine::ui::StickerStyle style;
  style.fill = fill;
  style.outline = kUiNavy;
  auto font = engine::ui::Font::defaultFont();
  std::shared_ptr<const engine::ui::Sprite> sticker =
      SpritePainter::stickerText(font.get(), text, 84.0f, style);
  auto& rect = element(r, parent, name, anchor, {0.5f, 0.5f}, position, {760, 110});
  if (sticker) {
    auto& image = rect.object().addComponent<Image>();
    image.sprite = sticker;
    rect.sizeDelta = image.nativeSize();
  } else {
    auto& label = rect.object().addComponent<engine::ui::Text>();
    label.outlineColour = palette::kUiNavy;
    label.text = text;
    label.fontSize = 84.0f;
    label.colour = fill;
    label.outlineWidth = 6.0f;
  }
  return rect;
}

UiRect& button(Runtime& r, SceneObject& parent, const char* name, const char* text, float startY) {
  auto& rect = element(r, parent, name, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, startY}, {320, 88});
  sliced(rect, accentButton(r), vec4(1.0f));
  auto& b = rect.object().addComponent<engine::ui::Button>();
  b.focusedTint = {1.0f, 0.93f, 0.8f, 1.0f};
  auto& label = element(r, rect.object(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {300, 80})
                    .object()
                    .addComponent<engine::ui::Text>();
  label.outlineColour = palette::kUiNavy;
  label.text = text;
  label.fontSize = 42.0f;
  label.outlineWidth = 3.5f;
  label.pointerTarget = false;  // the button's own image takes the press
  return rect;
}

SceneObject& panel(Runtime& r, SceneObject& canvas, const char* name) {
  auto& rect = r.createObject(name, &canvas).addComponent<UiRect>();
  rect.stretchToParent();
  rect.setOffsetMin({0.0f, -kBelowScreen});
  return rect.object();
}

// The course's best time (and "New best!" when this race set it) on a screen's element, at
// `y` and `newBestY` from the element's bottom edge; kept by the screen itself, which is
// active all race (the element is hidden until the screen comes in).
void addBestTime(Runtime& r, SceneObject& screen, SceneObject& parent, const LevelData& level,
                 bool successScreen, float y, float newBestY) {
  auto line = [&](const char* name, float at, float size, vec4 colour) -> engine::ui::Text& {
    auto& text = element(r, parent, name, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, at}, {520, 60})
                     .object()
                     .addComponent<engine::ui::Text>();
    text.outlineColour = palette::kUiNavy;
    text.fontSize = size;
    text.colour = colour;
    text.outlineWidth = size * 0.085f;
    text.pointerTarget = false;
    return text;
  };
  auto& display = screen.addComponent<UI::BestTimeDisplay>();
  display.onSuccessScreen = successScreen;
  display.bestText = &line("BestTime", y, 34.0f, vec4(1.0f));
  display.newBestText = &line("NewBest", newBestY, 34.0f, kUiAccent);
  display.record =
      [&r, course = BestTimes::key(level.name, level.totalLapCount)](std::optional<float> seconds) {
        UI::BestTimeDisplay::Outcome outcome;
        if (auto* book = BestTimeBook::of(r)) {
          const auto best =
              book->recordRace(course, seconds ? std::optional<double>(*seconds) : std::nullopt);
          if (best.best) outcome.best = static_cast<float>(*best.best);
          outcome.newBest = best.newBest;
        }
        return outcome;
      };
}

void hide(UiRect& rect) {
  rect.object().setActive(false);
}

UI::EndCardLayout* buildSuccessScreen(Runtime& r, SceneObject& canvas, const LevelData& level) {
  SceneObject& screen = panel(r, canvas, "SuccessScreen");
  // 0, 1: navy bands at the top and the bottom of the screen, sliding in from both sides;
  // each fades into the race toward the middle, so the dimming has no hard edge.
  auto& top = element(r, screen, "SolidTop", {0.5f, 1.0f}, {0.5f, 1.0f}, {kOffLeft, 0},
                      {1600, kTopBand});
  sliced(top, strip(r, true), vec4(1.0f));
  auto& bottom = element(r, screen, "SolidBottom", {0.5f, 0.0f}, {0.5f, 0.0f},
                         {kOffRight, kBelowScreen}, {1600, kBottomBand});
  sliced(bottom, strip(r, false), vec4(1.0f));
  // 2: the frame: confetti, a happy face and the course's name; it comes in from the right,
  // where it lands beside the standings.
  auto& frame = element(r, screen, "Frame", {0.5f, 0.5f}, {0.5f, 0.5f},
                        {kOffRight, kScreenCentreY + 10.0f}, {kSuccessCardWidth, 300});
  sliced(frame, navyPanel(r), vec4(1.0f));
  element(r, frame.object(), "Confetti", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {520, 280})
      .object()
      .addComponent<Image>()
      .sprite = confetti(520, 280);
  auto& face =
      element(r, frame.object(), "HappyFace", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 28}, {170, 170});
  face.object().addComponent<Image>().sprite =
      SpritePainter::face(256, engine::ui::FaceExpression::Happy, kUiAccent, kUiNavy);
  auto& name =
      element(r, frame.object(), "CourseName", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 18}, {500, 56})
          .object()
          .addComponent<engine::ui::Text>();
  name.outlineColour = palette::kUiNavy;
  name.text = level.name;
  name.fontSize = 38.0f;
  addBestTime(r, screen, frame.object(), level, true, 74.0f, 280.0f);  // over the name, the top
  // 3: the title, popping up over the top band.
  auto& complete =
      title(r, screen, "LevelComplete", "LEVEL COMPLETE!", {0.5f, 1.0f}, {0, -75}, kUiAccent);
  complete.transform().setLocalScale(glm::vec3(0.0f));
  // 4: the continue button, rising from below the screen onto the bottom band.
  auto& next = button(r, screen, "ContinueButton", "CONTINUE", kBelowScreen - 200.0f);

  for (UiRect* rect : {&top, &bottom, &frame, &complete, &next}) hide(*rect);
  screen.addComponent<UI::SuccessScreenController>().animationMoveTime = level.animationMoveTime;
  auto& layout = screen.addComponent<UI::EndCardLayout>();
  layout.card = {&frame};
  layout.cardWidth = kSuccessCardWidth;
  layout.keepTop = kTopBand;
  layout.keepBottom = kBottomBand;
  return &layout;
}

UI::EndCardLayout* buildFailScreen(Runtime& r, SceneObject& canvas, const LevelData& level) {
  SceneObject& screen = panel(r, canvas, "FailScreen");
  // 0: a navy veil over the race, sliding in from the left.
  auto& background = element(r, screen, "Background", {0.5f, 0.5f}, {0.5f, 0.5f},
                             {kOffLeft, kScreenCentreY}, {1600, 1000});
  background.object().addComponent<Image>().colour = palette::withAlpha(kUiNavy, 0.55f);
  // 1: the top frame, dropping from above the screen.
  auto& topFrame =
      element(r, screen, "TopFrame", {0.5f, 1.0f}, {0.5f, 0.5f}, {0, 200}, {kFailCardWidth, 150});
  sliced(topFrame, navyPanel(r), vec4(1.0f));
  addBestTime(r, screen, topFrame.object(), level, false, -30.0f, -68.0f);  // under it
  // 2: the title, popping up on the top frame.
  auto& failed = title(r, screen, "FailedText", "LEVEL FAILED", {0.5f, 1.0f}, {0, -170},
                       {1.0f, 0.45f, 0.5f, 1.0f});
  failed.transform().setLocalScale(glm::vec3(0.0f));
  // 3: the try-again button, rising from below the screen.
  auto& retry = button(r, screen, "TryAgainButton", "TRY AGAIN", kBelowScreen - 200.0f);
  // 4: a shocked face under the frame and its best time, springing up.
  auto& face = element(r, screen, "ShockedFace", {0.5f, 0.5f}, {0.5f, 0.5f},
                       {0, kScreenCentreY - 95.0f}, {200, 200});
  face.object().addComponent<Image>().sprite =
      SpritePainter::face(256, engine::ui::FaceExpression::Surprised, kUiAccent, kUiNavy);
  face.transform().setLocalScale(glm::vec3(0.0f));

  for (UiRect* rect : {&background, &topFrame, &failed, &retry, &face}) hide(*rect);
  screen.addComponent<UI::FailScreenController>().animationMoveTime = level.animationMoveTime;
  auto& layout = screen.addComponent<UI::EndCardLayout>();
  layout.card = {&topFrame, &failed, &face};
  layout.cardWidth = kFailCardWidth;
  layout.keepBottom = kOverFailButton;
  return &layout;
}

}  // namespace

EndScreenLayouts buildEndScreens(Runtime& runtime, SceneObject& hudCanvas, const LevelData& level) {
  EndScreenLayouts out;
  out.success = buildSuccessScreen(runtime, hudCanvas, level);
  out.fail = buildFailScreen(runtime, hudCanvas, level);
  return out;
}

void EndScreenLayouts::besideStandings(engine::ui::UiRect* standings, engine::ui::Image* dim) {
  for (UI::EndCardLayout* layout : {success, fail}) {
    if (!layout) continue;
    layout->standings = standings;
    layout->standingsDim = dim;
  }
}

}  // namespace content
