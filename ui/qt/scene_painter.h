#pragma once
// Paints a scene with QPainter: onto a widget in its paint event, or into an image (PNG rendering of frames).

#include <QImage>
#include <QPainter>
#include <string>
#include <unordered_map>

#include "ui/qt/qt_text_system.h"
#include "ui/scene/scene.h"

namespace ui {

class ScenePainter {
 public:
  // Glyph runs are drawn with the faces of `text_system`, which must have shaped them.
  explicit ScenePainter(const QtTextSystem& text_system) : text_system_(text_system) {}

  // Paints in logical pixels; the painter's transform maps them to the device.
  void paint(QPainter& painter, const Scene& scene) const;

  // A `size` (logical pixels) image at `scale` device pixels per logical pixel, cleared to `background`.
  QImage render(const Scene& scene, Size size, float scale, Hsla background) const;

 private:
  void paint_entry(QPainter& painter, const SceneEntry& entry) const;
  // An image file, read once per painter (a null image when it cannot be read).
  const QImage& image(const std::string& path) const;

  const QtTextSystem& text_system_;
  mutable std::unordered_map<std::string, QImage> images_;
};

}  // namespace ui
