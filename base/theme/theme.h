#pragma once

// The component library's one theme, an application global: a fixed light design (tokens), the scrollbar's
// defaults and the plot motion defaults. The application's own light and dark palettes do not touch it.

#include <optional>

#include "base/scrollbar/scrollbar_style.h"
#include "base/theme/motion.h"
#include "base/theme/theme_tokens.h"
#include "ui/app.h"
#include "ui/style/color.h"

namespace base::theme {

struct PlotTheme {
  plot::PlotMotion motion = plot::PlotMotion::make_default();
};

struct Theme {
  PlotTheme plot;
  theme_tokens::SemanticThemeTokens tokens = theme_tokens::SemanticThemeTokens::make_default();
  scrollbar::ScrollbarStyle scrollbar_style;
  scrollbar::ScrollbarTiming scrollbar_timing;
  std::optional<ui::Hsla> accent;
  std::optional<ui::Hsla> accent_text;
  bool high_contrast = false;

  // The installed theme, installing the default one first when the application has none.
  static Theme& global_mut(ui::App& app) { return app.default_global<Theme>(); }
  // A copy of the installed theme, or a fresh default one (not installed) when there is none.
  static Theme global(ui::App& app) {
    const Theme* installed = app.try_global<Theme>();
    return installed ? *installed : Theme{};
  }
};

}  // namespace base::theme
