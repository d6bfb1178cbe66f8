#pragma once
// The text system on Qt: families from the font database, lines shaped by QTextLayout, glyphs drawn from the
// QRawFont faces it chose (fallback faces included). Needs a QGuiApplication.

#include <QFont>
#include <QRawFont>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/text/platform_text_system.h"

namespace ui {

class QtTextSystem : public PlatformTextSystem {
 public:
  QtTextSystem();
  ~QtTextSystem() override;
  std::vector<std::string> all_font_names() const override;
  std::string default_ui_font_family() const override;
  FontId font_id(const Font& font) override;
  LineLayout layout_line(std::string_view text, Pixels font_size, std::span<const FontRun> runs,
                         TextDirection paragraph) override;
  Pixels line_width(std::string_view text, Pixels font_size, std::span<const FontRun> runs,
                    TextDirection paragraph) override;

  // The face of a font id handed out in a layout's glyphs; a default face for an unknown id.
  QRawFont raw_font(FontId id) const;

 private:
  struct Face {
    QFont font;
    QRawFont raw;
  };
  // A byte range of a line in one font.
  struct Range {
    std::size_t start, end;
    FontId font;
  };
  // A font at a point size, as a layout takes it and as the format of a stretch in it.
  struct SizedFont;
  QFont qfont(const Font& font) const;
  FontId face_id(const QRawFont& raw);
  const SizedFont& sized(FontId id, qreal point_size);
  // Drops the sized fonts of the face just added and of ids past it.
  void forget_unknown_faces();
  // The line laid out in the direction of its paragraph, or only its width when `width_only` (no carets, glyphs
  // or heights).
  LineLayout lay_out(std::string_view text, Pixels font_size, std::span<const FontRun> runs, TextDirection paragraph,
                     bool width_only);
  // Lays out bytes [from, to) of `text` in the fonts of `ranges` and the line's `direction`, appends its carets
  // and glyphs to `line` from x = 0 unless `width_only`, and gives its width; nothing when Qt gives no line.
  std::optional<Pixels> lay_out_piece(std::string_view text, std::size_t from, std::size_t to,
                                      const std::vector<Range>& ranges, qreal point_size, Qt::LayoutDirection direction,
                                      bool width_only, LineLayout& line);

  std::vector<Face> faces_;
  std::vector<std::pair<Font, FontId>> requested_;
  // The fonts laid out lately, each sized once: a font made anew for every layout is looked up in Qt's font
  // cache anew, and a stretch's format built anew sets every property of its font.
  std::vector<SizedFont> sized_;
};

}  // namespace ui
