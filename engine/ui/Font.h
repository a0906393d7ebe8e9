#pragma once
// A TrueType font: exact metrics at any pixel size (headless, no GPU), and a packed glyph
// atlas for drawing, built on first use. Covers printable ASCII and Latin-1; anything else
// draws and measures as '?'.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

class Sprite;

class Font : public std::enable_shared_from_this<Font> {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // nullptr and a message in `error` for a missing or broken file.
  static std::shared_ptr<Font> load(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<Font> fromBytes(std::vector<unsigned char> ttf, std::string name,
                                         std::string* error = nullptr);
  // The bold type of the art direction, best first.
  static const std::vector<std::string>& defaultPaths();
  // The first of defaultPaths() that loads, kept for the process; nullptr (one log line) if
  // none does.
  static std::shared_ptr<Font> defaultFont();

  const std::string& name() const { return name_; }

  // Metrics for text `px` pixels tall (ascent + descent == px).
  float ascent(float px) const;   // [Units: px] above the baseline
  float descent(float px) const;  // [Units: px] below the baseline, positive
  float lineHeight(float px) const;
  float lineWidth(std::string_view utf8Line, float px) const;
  // Widest line by the lines' total height; lines split at '\n'.
  glm::vec2 measure(std::string_view utf8, float px) const;

  struct GlyphQuad {
    glm::vec2 p0, p1;    // [Units: px, y down] top left, bottom right
    glm::vec2 uv0, uv1;  // in the atlas
  };
  // Quads for one line whose baseline starts at `pen`; returns the line's advance, which is
  // exactly lineWidth() of the same text.
  float layoutLine(std::string_view utf8Line, float px, glm::vec2 pen,
                   std::vector<GlyphQuad>& out) const;
  const Sprite& atlas() const;
  // The packed pixel heights, smallest first; a draw picks the first at least as large.
  const std::vector<float>& packedSizes() const;

  // One line rendered straight from the outlines (coverage in an Alpha8 sprite), with
  // `padding` empty pixels around it; the baseline sits at padding + ascent(px).
  std::unique_ptr<Sprite> rasterizeLine(std::string_view utf8Line, float px, int padding) const;
  // The size of that sprite [Units: px], without rasterizing.
  glm::ivec2 lineBox(std::string_view utf8Line, float px, int padding) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl, std::string name);
  std::unique_ptr<Impl> impl_;
  std::string name_;
};

}  // namespace engine::ui
