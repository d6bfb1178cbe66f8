/*
 * Keeps the changed places of a text as byte stretches and widens them to whole lines on request.
 * An edit folds together the stretches it touches, shifts the later ones and passes the joined
 * stretch to the common insertion, which applies the cap. The binary searches rely on the
 * stretches staying sorted and apart. A flag for the whole text overrides them until cleared.
 */
#include "src/spelling/unchecked.h"

#include <algorithm>
#include <iterator>

namespace spelling {

using keldo_text::ByteRange;

void Unchecked::edit(const keldo_text::TextEdit& edit) {
  if (edit.changes_nothing()) return;
  // The stretches that touch the replaced bytes become one with the new ones; those after them move along.
  const auto first = std::ranges::partition_point(stretches_, [&](const ByteRange& s) { return s.end < edit.start; });
  const auto last = std::ranges::partition_point(first, stretches_.end(),
                                                 [&](const ByteRange& s) { return s.start <= edit.old_end; });
  ByteRange joined{edit.start, edit.end};
  if (first != last) {
    joined.start = std::min(joined.start, first->start);
    const std::size_t end = std::prev(last)->end;
    // The old end is carried into the new text only if it lies past the replaced bytes: with {10,
    // 20} held, replacing 15 to 18 by one byte gives 20 - 18 + 16 = 18.
    joined.end = std::max(joined.end, end > edit.old_end ? end - edit.old_end + edit.end : edit.end);
  }
  // These start after `old_end`, so the unsigned subtraction cannot wrap. They must move before
  // `add` searches the list in new offsets.
  for (auto after = last; after != stretches_.end(); ++after) {
    *after = {after->start - edit.old_end + edit.end, after->end - edit.old_end + edit.end};
  }
  stretches_.erase(first, last);
  add(joined);
}

void Unchecked::add(ByteRange stretch) {
  auto first = std::ranges::partition_point(stretches_, [&](const ByteRange& s) { return s.end < stretch.start; });
  auto last =
      std::ranges::partition_point(first, stretches_.end(), [&](const ByteRange& s) { return s.start <= stretch.end; });
  if (first != last) {
    stretch = {std::min(stretch.start, first->start), std::max(stretch.end, std::prev(last)->end)};
  }
  stretches_.insert(stretches_.erase(first, last), stretch);
  // A call adds at most one stretch, so one join restores the cap. The unchanged bytes between the
  // two are then checked again too.
  if (stretches_.size() <= MOST_STRETCHES) return;
  // The two nearest become one.
  std::size_t nearest = 0;
  for (std::size_t i = 1; i + 1 < stretches_.size(); ++i) {
    if (stretches_[i + 1].start - stretches_[i].end < stretches_[nearest + 1].start - stretches_[nearest].end) {
      nearest = i;
    }
  }
  stretches_[nearest].end = stretches_[nearest + 1].end;
  stretches_.erase(stretches_.begin() + static_cast<std::ptrdiff_t>(nearest) + 1);
}

void Unchecked::clear() {
  all_ = false;
  stretches_.clear();
}

bool Unchecked::meets(ByteRange range) const {
  if (all_) return true;
  const auto first = std::ranges::partition_point(stretches_, [&](const ByteRange& s) { return s.end < range.start; });
  return first != stretches_.end() && first->start <= range.end;
}

std::vector<ByteRange> Unchecked::lines(std::string_view text) const {
  if (all_) return text.empty() ? std::vector<ByteRange>{} : std::vector<ByteRange>{{0, text.size()}};
  std::vector<ByteRange> lines;
  for (const ByteRange& stretch : stretches_) {
    const std::size_t start = std::min(stretch.start, text.size());
    // Searching from `start - 1` leaves out a line feed at `start` itself, which ends this line;
    // at 0 that subtraction would wrap.
    const std::size_t feed_before = start == 0 ? std::string_view::npos : text.rfind('\n', start - 1);
    const std::size_t feed_after = text.find('\n', std::min(stretch.end, text.size()));
    ByteRange line{feed_before == std::string_view::npos ? 0 : feed_before + 1,
                   feed_after == std::string_view::npos ? text.size() : feed_after + 1};
    if (line.start == line.end) continue;
    if (!lines.empty() && lines.back().end >= line.start) {
      lines.back().end = std::max(lines.back().end, line.end);
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace spelling
