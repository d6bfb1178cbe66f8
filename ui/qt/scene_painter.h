#pragma once
// Paints a scene with QPainter: onto a widget in its paint event, or into an image (PNG rendering of frames);
// the whole scene, or only the part of it inside a region, such as what changed since the last frame.

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "ui/qt/qt_text_system.h"
#include "ui/scene/scene.h"
#include "ui/scene/scene_damage.h"

namespace ui {

// The device pixels a frame's damage covers, in logical pixels at `scale` device pixels each, within `window`:
// every area grown to whole device pixels and by one more, which antialiasing may reach.
QRegion damage_region(const Damage& damage, const QRect& window, float scale);

class ScenePainter {
 public:
  // Glyph runs are drawn with the faces of `text_system`, which must have shaped them.
  explicit ScenePainter(const QtTextSystem& text_system) : text_system_(text_system) {}

  // Paints in logical pixels; the painter's transform maps them to the device.
  void paint(QPainter& painter, const Scene& scene) const;
  // The same, only inside `region` (logical pixels); what lies outside it is left as it was.
  void paint(QPainter& painter, const Scene& scene, const QRegion& region) const;

  // A `size` (logical pixels) image at `scale` device pixels per logical pixel, cleared to `background`.
  QImage render(const Scene& scene, Size size, float scale, Hsla background) const;
  // Paints `scene` into `image` again inside `region`, over `background`, as `render` would have painted it there.
  void repaint(QImage& image, const Scene& scene, const QRegion& region, Hsla background) const;

 private:
  void paint_entry(QPainter& painter, const SceneEntry& entry) const;
  // Paints the entries that may reach inside `visible` (logical pixels).
  void paint_within(QPainter& painter, const Scene& scene, const QRegion& visible) const;
  // An image file, read once per painter (a null image when it cannot be read).
  const QImage& image(const std::string& path) const;
  // A face at a size, made once per painter: each new one is a new font engine, with an empty cache of drawn
  // glyphs, so every run would draw its glyphs afresh.
  const QRawFont& sized_font(FontId font, Pixels size) const;

  const QtTextSystem& text_system_;
  mutable std::unordered_map<std::string, QImage> images_;
  mutable std::map<std::pair<std::uint32_t, Pixels>, QRawFont> sized_fonts_;
};

}  // namespace ui
