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

  // Shapes a line whose runs cover it from its start. A line shaped in this frame or the previous one with the
  // same text, size and fonts is not shaped again.
  ShapedLine shape_line(std::string_view text, Pixels font_size, std::span<const TextRun> runs);

  // Where the rows of a line wrapped at `width` start, after the first (which starts at 0): at line-break
  // opportunities where the text allows, else between graphemes; every row holds at least one grapheme.
  // Spaces at the end of a row may hang past the width. Like shaped lines, a wrap is kept for one frame more.
  std::vector<std::size_t> wrap_line(std::string_view text, Pixels font_size, std::span<const TextRun> runs,
                                     Pixels width);

  // Ends a frame: lines and wraps not used in it or the frame before are dropped from the cache.
  void finish_frame();

  std::size_t cached_lines() const { return current_.size() + previous_.size(); }

 private:
  struct Key {
    std::string text;
    Pixels font_size;
    std::vector<FontRun> runs;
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
  using WrapCache = std::unordered_map<WrapKey, std::vector<std::size_t>, WrapKeyHash>;

  Key key_of(std::string_view text, Pixels font_size, std::span<const TextRun> runs);
  std::shared_ptr<const LineLayout> layout(std::string_view text, Pixels font_size, std::span<const TextRun> runs);
  std::vector<std::size_t> wrap_uncached(std::string_view text, Pixels font_size, std::span<const TextRun> runs,
                                         Pixels width);

  std::shared_ptr<PlatformTextSystem> platform_;
  std::vector<std::pair<Font, FontId>> fonts_;
  Cache current_;
  Cache previous_;
  WrapCache current_wraps_;
  WrapCache previous_wraps_;
};

}  // namespace ui
