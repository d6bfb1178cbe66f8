#pragma once
// The review: the root view's memory of the writing check. It holds the issues shown for the current text and
// the status line, and decides when the next check may start: every observed change clears the issues and, when
// checks are allowed, makes a check due three seconds later. A revision counter ties each running check to the
// state it was started for, so a late result for older text changes nothing.

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/review/issue.h"
#include "ui/clock.h"

namespace review {

inline constexpr std::chrono::seconds PAUSE{3};
// How much of a failure's sentence the status line shows, in characters.
inline constexpr std::size_t FAILURE_CHARACTERS = 180;

enum class Status : uint8_t { Idle = 0, Waiting = 1, Checking = 2, Complete = 3, Failed = 4 };

// What the review last observed. The text is known by a number that stays the same while its content does; it is
// copied only when a check begins.
struct Observed {
  std::uint64_t text = 0;
  std::vector<std::string> terms;
  const models::LocalModel* model = nullptr;
};

struct Review {
  std::vector<Issue> issues;  // shown for the current text, sorted by range
  std::optional<Observed> observed;
  Status status = Status::Idle;
  std::string failure;  // the sentence of a failed check, while `status` is Failed
  std::optional<ui::Instant> due;
  std::set<digest::Sha256> dismissed;  // the issues the writer ignored, for the life of the window
  uint64_t revision = 0;
  bool enabled = false;

  // Records the latest state: `text`, the content numbered `text_id`; true when the text, the model, the terms or
  // `enabled` differ from the last one. Neither copies nor compares the text.
  bool observe(std::uint64_t text_id, std::string_view text, const models::LocalModel* model,
               std::span<const std::string> terms, bool enabled, ui::Instant now);
  // Starts the due check when it still belongs to `revision`, its time has come and `text` is still the content
  // observed (numbered `text_id`): the snapshot, the text copied now.
  std::optional<Snapshot> begin(uint64_t revision, ui::Instant now, std::uint64_t text_id, std::string_view text);
  // Takes the result of the check started for `revision`; a result for an older state is dropped.
  void complete(uint64_t revision, std::expected<std::vector<Issue>, std::string> result);
  // The status line, or nothing when there is none.
  std::optional<std::string> label() const;
  // Hides the issue with this fingerprint now and in later checks.
  void ignore(const digest::Sha256& fingerprint);
};

}  // namespace review
