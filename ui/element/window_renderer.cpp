#include "ui/element/window_renderer.h"

#include "ui/element/frame.h"
#include "ui/window.h"

namespace ui {

const Scene& WindowRenderer::draw() {
    window_.app().update([&](App& app) {
        Frame frame(window_, text_system_, states_);
        AnyElement root = root_(window_, app);
        Size viewport = window_.viewport_size();
        root.layout_as_root({AvailableSpace::definite(viewport.width), AvailableSpace::definite(viewport.height)},
                            frame);
        root.prepaint_at({0, 0}, frame);
        root.paint(frame);
        window_.present_frame();
        text_system_.finish_frame();
        states_.finish_frame();
        scene_ = std::move(frame.scene());
        element_bounds_ = frame.element_bounds();
        cursor_ = frame.cursor_style();
    });
    return scene_;
}

bool WindowRenderer::draw_if_needed() {
    if (!window_.needs_frame()) return false;
    draw();
    return true;
}

std::optional<Bounds> WindowRenderer::bounds_of(const GlobalElementId& id) const {
    auto found = element_bounds_.find(id);
    if (found == element_bounds_.end()) return std::nullopt;
    return found->second;
}

}  // namespace ui
