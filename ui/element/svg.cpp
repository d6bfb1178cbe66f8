/*
 * Lays out a childless box from the style, then loads the asset at paint time and adds it to the
 * scene.
 */
#include "ui/element/svg.h"

#include <memory>

#include "ui/element/frame.h"
#include "ui/window.h"

namespace ui {

LayoutId Svg::request_layout(Frame& frame) { return frame.layout_engine().request_layout(style_, {}); }

void Svg::paint(Bounds bounds, Frame& frame) {
  const AssetSource* assets = frame.app().asset_source();
  if (assets == nullptr) return;
  auto bytes = assets->load(path_);
  if (!bytes) return;
  // The scene item shares ownership of this copy, so it does not depend on the local bytes.
  auto document = std::make_shared<const std::string>(bytes->begin(), bytes->end());
  frame.scene().insert(SvgImage{bounds, std::move(document), color_.value_or(frame.text_style().color), rotation_});
}

}  // namespace ui
