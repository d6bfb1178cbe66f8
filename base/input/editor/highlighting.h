#pragma once

// The colour style an owner gives an input, and the resolver that maps highlight names to styles.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/element/element.h"
#include "ui/style/color.h"
#include "ui/text/highlight.h"

namespace base::input::highlighting {

// Maps a highlight name (such as a semantic token type) to a style.
class HighlightStyleResolver {
 public:
  virtual ~HighlightStyleResolver() = default;
  virtual std::optional<ui::HighlightStyle> style(std::string_view name) const = 0;
};

// Resolves nothing.
class NoHighlightStyles : public HighlightStyleResolver {
 public:
  std::optional<ui::HighlightStyle> style(std::string_view) const override { return std::nullopt; }
};

// The theme colours an unset style colour falls back to.
struct ThemeColors {
  ui::Hsla foreground;
  ui::Hsla muted_foreground;
  ui::Hsla muted_background;
  ui::Hsla indent_guide;
  ui::Hsla selection;
};

// Builds the fold chevron of the index-th fold icon of a frame, folded or not.
using FoldIconBuilder = std::function<ui::AnyElement(std::size_t index, bool folded)>;

// The colours an input paints with. A colour whose alpha is exactly 0 is unset.
struct InputEditorStyle {
  ui::Hsla diagnostic_warning;
  ui::Hsla diagnostic_info;
  ui::Hsla diagnostic_hint;
  ui::Hsla diagnostic_error;
  ui::Hsla foreground;
  ui::Hsla muted_foreground;
  ui::Hsla muted_background;
  ui::Hsla indent_guide;
  ui::Hsla selection;
  ui::Hsla cursor;
  std::shared_ptr<const HighlightStyleResolver> highlight_styles = std::make_shared<const NoHighlightStyles>();
  std::shared_ptr<const FoldIconBuilder> fold_icon;
  std::optional<ui::Hsla> whitespace;
  std::optional<ui::Hsla> active_line;
  std::optional<ui::Hsla> gutter_background;

  // A copy whose unset colours from `foreground` to `cursor` come from the theme: the selection at alpha 0.4,
  // the cursor from the resolved foreground. The diagnostic colours and everything optional stay as they are.
  InputEditorStyle resolved(const ThemeColors& theme) const;
};

}  // namespace base::input::highlighting
