#pragma once
// The preview's blocks built and laid out once and kept from frame to frame: a frame in which only the hover, the
// scroll offset or the footer changed draws them again without building or laying out a single block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "lib/markdown/node.h"
#include "src/theme/theme.h"
#include "ui/element/element.h"
#include "ui/element/element_id.h"
#include "ui/layout/layout_engine.h"
#include "ui/style/text_style.h"

namespace ui {
class TextSystem;
}

namespace view_parts {
struct MarkdownBuilder;
}

namespace window::preview {

// The elements of a document's blocks with their own layout engine, kept while they would be made the same: the
// blocks are made again when the builder's theme or sizes, the gap between blocks, the text style they inherit or
// the place in the window's ids changes, and only laid out again when the width they are given changes.
class KeptBlocks {
 public:
  // How many times the blocks were made, and laid out.
  std::size_t builds() const { return builds_; }
  std::size_t layouts() const { return layouts_; }

 private:
  friend class BlocksElement;
  // What the blocks were made from, besides the document.
  struct Made {
    theme::Theme theme;
    float text_size = 0;
    float line_height = 0;
    float gap = 0;
    std::uint64_t first_id = 0;
    ui::TextStyle inherited;
    ui::GlobalElementId ids;
    ui::Pixels rem_size = 0;
    const ui::TextSystem* text_system = nullptr;
    bool operator==(const Made&) const = default;
  };
  // The blocks laid out in `width` (as given, or as much or as little as they take); their size.
  ui::Size lay_out(ui::AvailableSpace width);
  // Their size in `width`, laid out only when it was not measured since they were made.
  ui::Size measure(ui::AvailableSpace width);

  std::optional<Made> made_;
  // Declared before the tree, which points into it.
  ui::LayoutEngine engine_;
  std::optional<ui::AnyElement> root_;
  ui::LayoutId root_id_;
  // The width the engine holds their places for, and their sizes in the widths measured last (that one last).
  std::optional<ui::AvailableSpace> laid_out_in_;
  std::vector<std::pair<ui::AvailableSpace, ui::Size>> sizes_;
  std::size_t builds_ = 0;
  std::size_t layouts_ = 0;
};

// The element of the blocks of `nodes` `gap` apart in a column as wide as it is given, made with `builder` (and
// its ids counted from its `next_id`) only when `kept` does not hold them as they would be made. `nodes` and
// `kept` live on until the frame is drawn.
ui::AnyElement kept_blocks(std::shared_ptr<KeptBlocks> kept, std::span<const markdown::Node> nodes,
                           const view_parts::MarkdownBuilder& builder, float gap);

}  // namespace window::preview
