#pragma once
// Light or dark, read from a palette: dark when the window background is darker than the text on it.

#include <QPalette>

#include "ui/platform.h"

namespace ui {

WindowAppearance appearance_from_palette(const QPalette& palette);

}  // namespace ui
