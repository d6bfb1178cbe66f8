#pragma once
// The text system a window uses: fonts resolved once, lines shaped through the platform and cached between
// frames, and lines wrapped at a width.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/unicode/line_break.h"
#include "ui/text/platform_text_system.h"
#include "ui/text/shaped_line.h"

namespace ui {

class TextSystem {
 public:
  explicit TextSystem(std::shared_ptr<PlatformTextSystem> platform) : platform_(std::move(platform)) {}

  std::vector<std::string> all_font_names() const { return platform_->all_font_names(); }
  std::string default_ui_font_family() const { return platform_->default_ui_font_family(); }
  // The platform underneath, for measuring that should not fill the cache of shaped lines.
  PlatformTextSystem& platform() { return *platform_; }
  const std::shared_ptr<PlatformTextSystem>& shared_platform() const { return platform_; }
  FontId resolve_font(const Font& font);

  // Shapes a line whose runs cover it from its start, in the direction of the paragraph it is a row of
  // (PlatformTextSystem::layout_line; its own when Auto). A line shaped in this frame or the previous one with the
  // same text, size, fonts and direction is not shaped again.
  ShapedLine shape_line(std::string_view text, Pixels font_size, std::span<const TextRun> runs,
                        TextDirection paragraph = TextDirection::Auto);
  // The same line's layout alone, for measuring: what shape_line gives without the copies of the text and runs
  // that painting needs.
  std::shared_ptr<const LineLayout> line_layout(std::string_view text, Pixels font_size, std::span<const TextRun> runs,
                                                TextDirection paragraph = TextDirection::Auto);

  // The line-break opportunities of a text (unicode::line_breaks), found once while the text is in use: measuring
  // and wrapping a paragraph at several widths reads them each time. Kept like shaped lines.
  std::shared_ptr<const std::vector<unicode::LineBreak>> line_breaks(std::string_view text);

  // The width of a line's widest piece between two line-break opportunities, without the spaces that end it: the
  // narrowest it can be wrapped without cutting a word. Kept like shaped lines.
  Pixels min_content_width(std::string_view text, Pixels font_size, std::span<const TextRun> runs);

  struct WrappedLine {
    // Where the rows start after the first (which starts at 0).
    std::vector<std::size_t> starts;
    // The widest row, without the spaces that end it.
    Pixels widest = 0;
  };
  // A line wrapped at `width`: at line-break opportunities where the text allows, else between graphemes; every
  // row holds at least one grapheme. Spaces at the end of a row may hang past the width. Like shaped lines, a wrap
  // is kept for one frame more.
  std::shared_ptr<const WrappedLine> wrap_line(std::string_view text, Pixels font_size, std::span<const TextRun> runs,
                                               Pixels width);

  // Ends a frame: lines, wraps and what was measured of them, not used in it or the frame before, are dropped from
  // the cache.
  void finish_frame();

  std::size_t cached_lines() const { return current_.size() + previous_.size(); }

 private:
  struct Key {
    // Of the members below, found once as the key is made: a look-up may try this frame's cache, then the last
    // one's, then keep the key, and a long line's text is hashed once for all of them. First, so that keys that
    // differ are told apart before their texts are compared.
    std::size_t hash = 0;
    std::string text;
    Pixels font_size;
    std::vector<FontRun> runs;
    TextDirection paragraph = TextDirection::Auto;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  using Cache = std::unordered_map<Key, std::shared_ptr<const LineLayout>, KeyHash>;
  struct WrapKey {
    Key line;
    Pixels width;
    bool operator==(const WrapKey&) const = default;
  };
  struct WrapKeyHash {
    std::size_t operator()(const WrapKey& key) const;
  };
  using WrapCache = std::unordered_map<WrapKey, std::shared_ptr<const WrappedLine>, WrapKeyHash>;
  using BreakCache = std::unordered_map<std::string, std::shared_ptr<const std::vector<unicode::LineBreak>>>;
  using WidthCache = std::unordered_map<Key, Pixels, KeyHash>;

  Key key_of(std::string_view text, Pixels font_size, std::span<const TextRun> runs, TextDirection paragraph);
  std::shared_ptr<const LineLayout> layout(std::string_view text, Pixels font_size, std::span<const TextRun> runs,
                                           TextDirection paragraph);
  WrappedLine wrap_uncached(std::string_view text, Pixels font_size, std::span<const TextRun> runs, Pixels width);

  std::shared_ptr<PlatformTextSystem> platform_;
  std::vector<std::pair<Font, FontId>> fonts_;
  Cache current_;
  Cache previous_;
  WrapCache current_wraps_;
  WrapCache previous_wraps_;
  BreakCache current_breaks_;
  BreakCache previous_breaks_;
  WidthCache current_min_widths_;
  WidthCache previous_min_widths_;
};

}  // namespace ui
