#pragma once
// The finding marks of a document as they follow its analyzer: after an edit only the marks of the findings that
// changed are made, and each list says which of the marks the editor holds (moved with the edit) stay. A document
// holds tens of thousands of findings; a keystroke changes a few of them.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/input/editor/decorations.h"
#include "src/analysis/result.h"
#include "src/text_change/finding_marks.h"
#include "src/text_change/gap_list.h"

namespace analysis {
struct FindingsChange;
}
namespace theme {
struct Theme;
}

namespace text_change {

// The new contents of one list of marks: all but the first `keep_front` and the last `keep_back` of the marks held
// are replaced by `middle`; with `whole`, `middle` is the whole list.
template <class Decoration>
struct MarkSplice {
  bool whole = true;
  std::size_t keep_front = 0;
  std::size_t keep_back = 0;
  std::vector<Decoration> middle;
};

struct FindingMarkSplices {
  MarkSplice<base::input::decorations::RangeDecoration> sentences;
  MarkSplice<base::input::decorations::RangeDecoration> words;
  MarkSplice<base::input::decorations::TextDecoration> removals;
};

class FollowedMarks {
 public:
  // The marks of `findings`, the analyzer's latest, standing where `moved` says, which `change` says how they
  // differ from the findings of the last call; `source` and `prose` are the text they were found in and its prose
  // view. The lists are whole on the first call, after `forget`, when the change is not known or the palette or
  // writing mode changed. The marks equal `finding_marks` of the same findings brought to their places.
  FindingMarkSplices follow(std::span<const analysis::Finding> findings, const analysis::FindingsChange& change,
                            std::string_view source, std::string_view prose, const theme::Theme& theme,
                            bool writing_mode, const analysis::FindingsMoved& moved = {});
  // The next marks are made whole: for an owner whose marks no longer are the ones returned.
  void forget() { held_ = false; }

  // A finding as its mark sees it.
  struct Item {
    analysis::ByteRange range;
    analysis::Kind kind = analysis::Kind::HardToRead;
    MarkList list = MarkList::Words;
    bool operator==(const Item&) const = default;
  };
  // How many items of each list are drawn (a mark of an empty range is not).
  struct Drawn {
    std::array<std::size_t, 3> counts{};
    void add(const Item& item, std::size_t sign);
    void add(const Drawn& other, std::size_t sign);
  };

 private:
  FindingMarkSplices whole(std::span<const analysis::Finding> findings, const analysis::FindingsMoved& moved,
                           std::size_t lines, std::size_t text_size, const theme::Theme& theme, bool writing_mode);

  bool held_ = false;
  bool writing_mode_ = false;
  std::optional<MarkColors> colors_;
  std::optional<ui::HighlightStyle> struck_;
  // The last findings: the lines' own, then the document rules', where they stood in the last text. The lines'
  // are held about a gap where the last edit was, so that the next one near it moves none of those after it.
  GapList<Item, Drawn> lines_;
  std::vector<Item> rules_;
  // The word marks' ranges, in drawing order, where they stood in the last text.
  GapList<analysis::ByteRange> words_;
};

}  // namespace text_change
