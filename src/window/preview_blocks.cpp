#include "src/window/preview_blocks.h"

#include <utility>

#include "src/view_parts/markdown_builder.h"
#include "ui/element/div.h"
#include "ui/element/frame.h"

namespace window::preview {

using namespace ui;

namespace {

// The widths a layout asks the blocks' size for (their width, and the least they take): those of one frame.
constexpr std::size_t KEPT_SIZES = 4;

}  // namespace

Size KeptBlocks::lay_out(AvailableSpace width) {
  if (laid_out_in_ == width) return sizes_.back().second;
  const Size size = engine_.compute_layout(root_id_, {width, AvailableSpace::max_content()});
  laid_out_in_ = width;
  ++layouts_;
  std::erase_if(sizes_, [&](const auto& known) { return known.first == width; });
  if (sizes_.size() == KEPT_SIZES) sizes_.erase(sizes_.begin());
  sizes_.emplace_back(width, size);
  return size;
}

Size KeptBlocks::measure(AvailableSpace width) {
  for (const auto& [known, size] : sizes_) {
    if (known == width) return size;
  }
  return lay_out(width);
}

// Holds the kept blocks in one frame: one box in the frame's layout, as large as the blocks laid out in its width.
class BlocksElement : public Element {
 public:
  BlocksElement(std::shared_ptr<KeptBlocks> kept, std::span<const markdown::Node> nodes,
                const view_parts::MarkdownBuilder& builder, float gap)
      : kept_(std::move(kept)), nodes_(nodes), builder_(builder), gap_(gap) {}

  LayoutId request_layout(Frame& frame) override {
    KeptBlocks& kept = *kept_;
    KeptBlocks::Made made{.theme = builder_.theme,
                          .text_size = builder_.text_size,
                          .line_height = builder_.line_height,
                          .gap = gap_,
                          .first_id = builder_.next_id,
                          .inherited = frame.text_style(),
                          .ids = frame.current_global_id(),
                          .rem_size = frame.rem_size(),
                          .text_system = &frame.text_system()};
    if (kept.made_ != made) {
      // The tree goes before the engine its elements point into is made anew.
      kept.root_.reset();
      kept.engine_ = LayoutEngine(frame.rem_size());
      kept.root_.emplace(div().w(percent(100)).flex_col().gap(px(gap_)).children(builder_.blocks(nodes_)));
      frame.push_layout_engine(kept.engine_);
      kept.root_id_ = kept.root_->request_layout(frame);
      frame.pop_layout_engine();
      kept.made_ = std::move(made);
      kept.laid_out_in_.reset();
      kept.sizes_.clear();
      ++kept.builds_;
    }
    return frame.layout_engine().request_measured_layout(
        Style{}, [kept = kept_](KnownSize known, AvailableSize available) {
          return kept->measure(known.width ? AvailableSpace::definite(*known.width) : available.width);
        });
  }

  void prepaint(Bounds bounds, Frame& frame) override {
    // The frame's last measure may have been for another width than the one the box ends up with.
    kept_->lay_out(AvailableSpace::definite(bounds.size.width));
    kept_->root_->prepaint_at(bounds.origin, frame);
  }

  void paint(Bounds, Frame& frame) override { kept_->root_->paint(frame); }

 private:
  std::shared_ptr<KeptBlocks> kept_;
  std::span<const markdown::Node> nodes_;
  view_parts::MarkdownBuilder builder_;
  float gap_;
};

AnyElement kept_blocks(std::shared_ptr<KeptBlocks> kept, std::span<const markdown::Node> nodes,
                       const view_parts::MarkdownBuilder& builder, float gap) {
  return BlocksElement(std::move(kept), nodes, builder, gap);
}

}  // namespace window::preview
