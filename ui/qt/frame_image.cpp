/*
 * Paints a scene through a painter made for each call, with size and scale read from the window.
 */
#include "ui/qt/frame_image.h"

#include "ui/qt/scene_painter.h"

namespace ui {

QImage render_frame(const Scene& frame, const Window& window, const QtTextSystem& text_system, Hsla background) {
  return ScenePainter(text_system).render(frame, window.viewport_size(), window.scale_factor(), background);
}

bool save_frame_png(const QString& path, const Scene& frame, const Window& window, const QtTextSystem& text_system,
                    Hsla background) {
  // The explicit format writes PNG whatever extension the path has.
  return render_frame(frame, window, text_system, background).save(path, "PNG");
}

}  // namespace ui
