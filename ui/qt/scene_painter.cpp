/*
 * Draws a scene's entries in the order they were recorded, later ones over earlier ones. Every way
 * in ends at paint_within, which skips hidden entries and those out of reach of the region and
 * hands the rest to paint_entry. That sets the entry's opacity and clip, picks a drawing function
 * by the primitive's type and restores the painter. Fonts and image files come from caches that
 * const methods fill without a lock, so two threads must not use one painter at once. What
 * paint_bounds reports has to cover what is drawn here, or a partial repaint misses pixels.
 */
#include "ui/qt/scene_painter.h"

#include <QByteArray>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

QColor qcolor(Hsla c) {
  Rgba rgba = to_rgba(c);
  return QColor::fromRgbF(rgba.r, rgba.g, rgba.b, rgba.a);
}

QRectF qrect(const Bounds& b) { return {b.origin.x, b.origin.y, b.size.width, b.size.height}; }

// A gradient runs through the box's centre along its angle, far enough that its ends touch opposite corners.
QBrush brush(const Background& background, const Bounds& bounds) {
  if (const auto* color = std::get_if<Hsla>(&background.fill)) return qcolor(*color);
  const LinearGradient& gradient = std::get<LinearGradient>(background.fill);
  QRectF r = qrect(bounds);
  qreal radians = gradient.angle * std::numbers::pi / 180;
  // Angle 0 points up and 90 points right, since y grows downwards. For a 200 by 100 box at 90
  // degrees, half is 100, so the gradient runs exactly from the left edge to the right one.
  QPointF direction(std::sin(radians), -std::cos(radians));
  qreal half = (std::fabs(r.width() * direction.x()) + std::fabs(r.height() * direction.y())) / 2;
  QLinearGradient q(r.center() - direction * half, r.center() + direction * half);
  for (const ColorStop& stop : {gradient.from, gradient.to}) {
    // QGradient ignores a stop outside 0 to 1, so a position beyond the range is moved to the
    // nearer end.
    q.setColorAt(std::clamp<qreal>(stop.position, 0, 1), qcolor(stop.color));
  }
  return q;
}

// A rectangle with a radius per corner, each at most half the shorter side.
QPainterPath rounded_rect(const Bounds& b, const Corners<Pixels>& radii) {
  QRectF r = qrect(b);
  // A radius of 30 in a 100 by 40 box becomes 20, which makes the short sides half circles.
  // Neither side may be negative, because std::clamp needs a limit of at least 0.
  qreal limit = std::min(r.width(), r.height()) / 2;
  auto radius = [limit](Pixels v) { return std::clamp<qreal>(v, 0, limit); };
  qreal tl = radius(radii.top_left), tr = radius(radii.top_right);
  qreal br = radius(radii.bottom_right), bl = radius(radii.bottom_left);
  QPainterPath path;
  // The outline runs clockwise from just after the top left corner. Qt measures arc angles
  // anticlockwise from three o'clock, hence the sweeps of -90. With a radius of 0 the lines
  // already meet in the corner and the arc adds nothing.
  path.moveTo(r.left() + tl, r.top());
  path.lineTo(r.right() - tr, r.top());
  path.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
  path.lineTo(r.right(), r.bottom() - br);
  path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
  path.lineTo(r.left() + bl, r.bottom());
  path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
  path.lineTo(r.left(), r.top() + tl);
  path.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
  path.closeSubpath();
  return path;
}

// A negative `by` enlarges the radii, which paint_shadow uses for the steps that lie outside the
// box: 4 shrunk by -5 is 9.
Corners<Pixels> shrink(const Corners<Pixels>& radii, Pixels by) {
  auto s = [by](Pixels v) { return std::max(0.0f, v - by); };
  return {s(radii.top_left), s(radii.top_right), s(radii.bottom_right), s(radii.bottom_left)};
}

// A negative `by` shrinks the box. Its size stops at 0, so that rounded_rect never gets a negative
// side from here.
Bounds outset(const Bounds& b, Pixels by) {
  return {{b.origin.x - by, b.origin.y - by},
          {std::max(0.0f, b.size.width + 2 * by), std::max(0.0f, b.size.height + 2 * by)}};
}

void paint_quad(QPainter& painter, const Quad& quad) {
  QPainterPath outer = rounded_rect(quad.bounds, quad.corner_radii);
  // The fill covers the border's area too, so a translucent border shows the background through
  // it.
  if (quad.background) painter.fillPath(outer, brush(*quad.background, quad.bounds));
  const Edges<Pixels>& w = quad.border_widths;
  if (w.top <= 0 && w.right <= 0 && w.bottom <= 0 && w.left <= 0) return;
  // One width serves all four inner corners: a radius of 8 with borders of 1 and 3 gives an inner
  // radius of 5.
  Pixels widest = std::max({w.top, w.right, w.bottom, w.left});
  // A side without a border pushes the inner edge past the outer one: edges that coincide would leave a faint
  // antialiased line where no border was asked for.
  Edges<Pixels> cut = w;
  for (Pixels* side : {&cut.top, &cut.right, &cut.bottom, &cut.left}) {
    if (*side <= 0) *side = -1;
  }
  // With only a bottom border of 2, the inner box reaches one pixel past the outer one at the top,
  // left and right and ends 2 above the bottom, so the subtraction leaves just the bottom strip.
  QPainterPath inner = rounded_rect(inset(quad.bounds, cut), shrink(quad.corner_radii, widest));
  painter.fillPath(outer.subtracted(inner), qcolor(quad.border_color));
}

// A blur approximated by concentric steps whose alphas add up to the shadow's colour: an outer shadow fills
// boxes shrinking towards its solid middle, an inset one fills the frame around boxes growing towards the edge.
void paint_shadow(QPainter& painter, const Shadow& s) {
  const BoxShadow& shadow = s.shadow;
  // Spreading an inset shadow shrinks the hole in its frame, so the shadow reaches further
  // inwards.
  Pixels spread = shadow.inset ? -shadow.spread_radius : shadow.spread_radius;
  Bounds box = translated(outset(s.bounds, spread), shadow.offset);
  QPainterPath own = rounded_rect(s.bounds, s.corner_radii);
  QPainterPath around;
  // This rectangle must contain the box at its largest step, as the outer clip and the inset
  // frames are both cut out of it.
  around.addRect(qrect(outset(box.size.width > 0 ? box : s.bounds, shadow.blur_radius + 1)).united(qrect(s.bounds)));
  painter.save();
  // An outer shadow is kept out from under its own box, where it would show through a translucent
  // fill; an inset one stays within the box. Intersecting keeps the entry's mask in force.
  painter.setClipPath(shadow.inset ? own : around.subtracted(own), Qt::IntersectClip);
  // No blur still takes one step, which paints a hard edge at full alpha.
  int steps = std::max(1, static_cast<int>(std::ceil(shadow.blur_radius)));
  QColor color = qcolor(shadow.color);
  color.setAlphaF(color.alphaF() / steps);
  for (int i = 0; i < steps; ++i) {
    // The steps straddle the box's edge. A blur of 8 makes 8 steps with reach -4, -3 and so on up
    // to 3, so the outer shadow's boxes go from 4 outside the edge to 3 inside it.
    Pixels reach = shadow.blur_radius * (static_cast<Pixels>(i) / static_cast<Pixels>(steps) - 0.5f);
    if (shadow.inset) {
      painter.fillPath(around.subtracted(rounded_rect(outset(box, reach), s.corner_radii)), color);
    } else {
      painter.fillPath(rounded_rect(outset(box, -reach), shrink(s.corner_radii, reach)), color);
    }
  }
  painter.restore();
}

void paint_path(QPainter& painter, const Path& path) {
  QPainterPath q;
  for (const std::vector<Point>& contour : path.contours) {
    // Contours must not be empty here; PathBuilder::build passes on only those with at least two
    // points.
    q.moveTo(contour.front().x, contour.front().y);
    for (std::size_t i = 1; i < contour.size(); ++i) q.lineTo(contour[i].x, contour[i].y);
  }
  if (!path.stroke) {
    // QPainterPath defaults to the odd-even rule, which would punch holes where contours overlap.
    // changed_fill_bands compares directed edges and so relies on the winding rule as well.
    q.setFillRule(Qt::WindingFill);
    painter.fillPath(q, qcolor(path.color));
    return;
  }
  Qt::PenCapStyle cap = path.stroke->round ? Qt::RoundCap : Qt::FlatCap;
  Qt::PenJoinStyle join = path.stroke->round ? Qt::RoundJoin : Qt::MiterJoin;
  painter.strokePath(q, QPen(qcolor(path.color), path.stroke->width, Qt::SolidLine, cap, join));
}

void paint_wavy(QPainter& painter, const Underline& u) {
  // The wave's middle line lies one amplitude below the origin. A quadratic curve rises half as
  // far as its control point, so with a thickness of 2 the control points are 3 away and the curve
  // swings 1.5 to either side.
  qreal amplitude = std::max<qreal>(1, u.thickness);
  qreal half_wave = amplitude * 2;
  QPainterPath wave;
  qreal x = u.origin.x, y = u.origin.y + amplitude;
  wave.moveTo(x, y);
  for (int k = 0; x < u.origin.x + u.width; ++k) {
    // The last half wave is cut short to end exactly at the line's width, which also ends the
    // loop.
    qreal next = std::min<qreal>(x + half_wave, u.origin.x + u.width);
    qreal peak = y + ((k % 2) ? amplitude : -amplitude) * 1.5;
    wave.quadTo((x + next) / 2, peak, next, y);
    x = next;
  }
  painter.strokePath(wave, QPen(qcolor(u.color), u.thickness));
}

void paint_svg(QPainter& painter, const SvgImage& svg) {
  if (!svg.document) return;
  QSvgRenderer renderer(QByteArray::fromStdString(*svg.document));
  if (!renderer.isValid()) return;
  qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
  // Rasterised at device resolution to stay sharp: a 16 by 16 box at a ratio of 2 gets a 32 by 32
  // image. At least one pixel each way keeps the image from being null.
  QSize pixels(std::max(1, static_cast<int>(std::ceil(svg.bounds.size.width * scale))),
               std::max(1, static_cast<int>(std::ceil(svg.bounds.size.height * scale))));
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    // SourceIn keeps the alpha just drawn and replaces the colour, so the document's own colours
    // do not matter, only its coverage.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), qcolor(svg.color));
  }
  image.setDevicePixelRatio(scale);
  QRectF r = qrect(svg.bounds);
  painter.save();
  // With the origin moved to the centre, the rotation turns the picture in place; the target
  // rectangle is centred on 0 to match.
  painter.translate(r.center());
  painter.rotate(svg.rotation * 180 / std::numbers::pi);
  painter.drawImage(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()), image);
  painter.restore();
}

}  // namespace

void ScenePainter::paint_entry(QPainter& painter, const SceneEntry& entry) const {
  painter.save();
  painter.setOpacity(entry.opacity);
  // Within whatever the painter already clips to (the damaged region).
  if (entry.mask) painter.setClipPath(rounded_rect(entry.mask->bounds, entry.mask->corner_radii), Qt::IntersectClip);
  std::visit(
      [&](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, Quad>) {
          paint_quad(painter, p);
        } else if constexpr (std::is_same_v<T, Shadow>) {
          paint_shadow(painter, p);
        } else if constexpr (std::is_same_v<T, Path>) {
          paint_path(painter, p);
        } else if constexpr (std::is_same_v<T, GlyphRun>) {
          QGlyphRun run;
          run.setRawFont(sized_font(p.font, p.font_size));
          run.setGlyphIndexes(QList<quint32>(p.glyphs.begin(), p.glyphs.end()));
          QList<QPointF> positions;
          for (Point pos : p.positions) positions.append(QPointF(pos.x, pos.y));
          run.setPositions(positions);
          painter.setPen(qcolor(p.color));
          // The positions are already in window coordinates, so the run itself is drawn at the
          // origin.
          painter.drawGlyphRun(QPointF(0, 0), run);
        } else if constexpr (std::is_same_v<T, Underline>) {
          if (p.wavy) {
            paint_wavy(painter, p);
          } else {
            painter.fillRect(QRectF(p.origin.x, p.origin.y, p.width, p.thickness), qcolor(p.color));
          }
        } else if constexpr (std::is_same_v<T, Strikethrough>) {
          painter.fillRect(QRectF(p.origin.x, p.origin.y, p.width, p.thickness), qcolor(p.color));
        } else if constexpr (std::is_same_v<T, SvgImage>) {
          paint_svg(painter, p);
        } else if constexpr (std::is_same_v<T, Image>) {
          if (const QImage& file = image(p.path); !file.isNull()) painter.drawImage(qrect(p.bounds), file);
        }
      },
      entry.primitive);
  painter.restore();
}

const QRawFont& ScenePainter::sized_font(FontId font, Pixels size) const {
  // Sizes are matched exactly, so each distinct size gets its own entry. Map nodes do not move,
  // which keeps returned references valid as more fonts are added.
  auto [it, added] = sized_fonts_.try_emplace({font.value, size});
  if (added) {
    it->second = text_system_.raw_font(font);
    it->second.setPixelSize(size);
  }
  return it->second;
}

const QImage& ScenePainter::image(const std::string& path) const {
  auto it = images_.find(path);
  // A failed read is stored as a null image too, so the file is not tried again in later frames.
  if (it == images_.end()) it = images_.emplace(path, QImage(QString::fromStdString(path))).first;
  return it->second;
}

void ScenePainter::paint(QPainter& painter, const Scene& scene) const {
  // What is wholly outside the device is not painted at all. (Its size in its own units is at least its logical
  // size, so nothing visible is left out.)
  QRectF device(-1e9, -1e9, 2e9, 2e9);
  if (const QPaintDevice* d = painter.device()) {
    // The device's rectangle is taken back through the transform: 800 by 600 under a scale of 2 is
    // 400 by 300 logical pixels. Without a device the huge rectangle above stands, still small
    // enough for QRect's int coordinates.
    device = painter.transform().inverted().mapRect(QRectF(0, 0, d->width(), d->height()));
  }
  paint_within(painter, scene, QRegion(device.toAlignedRect()));
}

void ScenePainter::paint(QPainter& painter, const Scene& scene, const QRegion& region) const {
  painter.save();
  painter.setClipRegion(region, Qt::IntersectClip);
  paint_within(painter, scene, region);
  painter.restore();
}

void ScenePainter::paint_within(QPainter& painter, const Scene& scene, const QRegion& visible) const {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The bounding rectangle is a cheap first test, and the exact one is needed only when the region
  // has several rectangles with gaps between them. An empty region intersects nothing, so nothing
  // is painted.
  const QRect reach = visible.boundingRect();
  const bool one_rect = visible.rectCount() <= 1;
  for (const SceneEntry& entry : scene.entries()) {
    if (entry.hidden) continue;
    // A logical pixel more on every side: at a fractional scale a device pixel on the region's edge straddles two
    // logical ones, and whatever reaches into it must be painted again with it.
    QRect bounds = qrect(paint_bounds(entry.primitive)).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (!reach.intersects(bounds) || (!one_rect && !visible.intersects(bounds))) continue;
    paint_entry(painter, entry);
  }
}

QImage ScenePainter::render(const Scene& scene, Size size, float scale, Hsla background) const {
  QImage image(std::max(1, static_cast<int>(std::ceil(size.width * scale))),
               std::max(1, static_cast<int>(std::ceil(size.height * scale))), QImage::Format_ARGB32_Premultiplied);
  // Set before the painter is opened, so that the painter works in logical pixels.
  image.setDevicePixelRatio(scale);
  image.fill(qcolor(background));
  QPainter painter(&image);
  paint(painter, scene);
  return image;
}

void ScenePainter::repaint(QImage& image, const Scene& scene, const QRegion& region, Hsla background) const {
  QPainter painter(&image);
  // The clip confines the fill below to the region's own rectangles, leaving the gaps in their
  // bounding rectangle as they were.
  painter.setClipRegion(region);
  painter.fillRect(region.boundingRect(), qcolor(background));
  paint(painter, scene, region);
}

QRegion damage_region(const Damage& damage, const QRect& window, float scale) {
  if (damage.whole) return QRegion(window);
  QRegion region;
  for (const Bounds& area : damage.areas) {
    // Outward to device pixels, then one more on every side.
    auto down = [scale](Pixels v) { return static_cast<int>(std::floor(v * scale) - 1) / scale; };
    auto up = [scale](Pixels v) { return static_cast<int>(std::ceil(v * scale) + 1) / scale; };
    QRectF device(QPointF(down(area.origin.x), down(area.origin.y)),
                  QPointF(up(area.origin.x + area.size.width), up(area.origin.y + area.size.height)));
    // Rounded outward once more, to whole logical pixels. At a scale of 1.5, an area from 10 to 20
    // covers device pixels 15 to 30, grows to 14 to 31, and ends up as 9 to 21.
    region += device.toAlignedRect() & window;
  }
  return region;
}

}  // namespace ui
