#pragma once
// A window's frame as an image, painted as the Qt window paints it, at the window's size and scale: for visual
// tests on the headless platform (under QT_QPA_PLATFORM=offscreen). The frame's text must have been shaped with
// `text_system`.

#include <QImage>
#include <QString>

#include "ui/qt/qt_text_system.h"
#include "ui/scene/scene.h"
#include "ui/window.h"

namespace ui {

QImage render_frame(const Scene& frame, const Window& window, const QtTextSystem& text_system, Hsla background);

// The same, saved as a PNG file; false when it cannot be written.
bool save_frame_png(const QString& path, const Scene& frame, const Window& window, const QtTextSystem& text_system,
                    Hsla background);

}  // namespace ui
