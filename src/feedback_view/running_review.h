#pragma once
// What keeps the writing review going beside its state: the running check, dropped (and so cancelled) when the
// text or the settings change, and the editor's text version the review last observed.

#include <cstdint>
#include <memory>

namespace feedback_view {

struct ReviewTask;

struct RunningReview {
  std::shared_ptr<ReviewTask> task;
  // The editor's `text_version` when the review last observed the text: its snapshot holds the current text
  // while the two agree, which spares comparing the whole text.
  std::uint64_t text_version = 0;
};

}  // namespace feedback_view
