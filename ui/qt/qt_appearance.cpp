/*
 * Compares HSL lightness, not hue; equal values give Light, since the test is strict.
 */
#include "ui/qt/qt_appearance.h"

namespace ui {

WindowAppearance appearance_from_palette(const QPalette& palette) {
  bool dark = palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
  return dark ? WindowAppearance::Dark : WindowAppearance::Light;
}

}  // namespace ui
