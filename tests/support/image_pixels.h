#pragma once
// Reading rendered frames back in tests: whether some pixel of an area has a colour the test looks for.

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>

namespace test_support {

// Whether any pixel of `area` (clipped to the image) is one that `wanted` accepts.
inline bool any_pixel(const QImage& image, QRect area, const std::function<bool(QColor)>& wanted) {
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (wanted(image.pixelColor(x, y))) return true;
    }
  }
  return false;
}

}  // namespace test_support
