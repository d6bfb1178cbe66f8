/*
 * Moves a check through its states, guarded by the revision. observe raises the revision and
 * resets to Waiting or Idle, begin goes on to Checking and hands out an owned snapshot, and
 * complete ends in Complete or Failed. The last two must be given the current revision, or they
 * leave the state as it is.
 */
#include "src/review/review.h"

#include <algorithm>

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/models/local_models.h"

namespace review {
namespace {

// The first `characters` characters of `text`.
std::string_view prefix(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  // Advances by whole decoded characters, so the cut does not split one: with "é1" and a limit of
  // 1 it falls at byte 2.
  for (std::size_t taken = 0; taken < characters && at < text.size(); ++taken) at += unicode::decode(text, at).length;
  return text.substr(0, at);
}

}  // namespace

bool Review::observe(std::uint64_t text_id, std::string_view text, const models::LocalModel* model,
                     std::span<const std::string> terms, bool enabled_now, ui::Instant now) {
  // Two different rows with equal contents count as the same model, while null matches only null.
  const bool same_model =
      observed && (observed->model == model || (observed->model && model && *observed->model == *model));
  if (enabled_now == enabled && observed && observed->text == text_id && same_model &&
      std::ranges::equal(observed->terms, terms)) {
    return false;
  }
  ++revision;
  observed = Observed{text_id, {terms.begin(), terms.end()}, model};
  enabled = enabled_now;
  issues.clear();
  failure.clear();
  if (enabled && unicode::has_alphanumeric(text)) {
    due = now + PAUSE;
    status = Status::Waiting;
  } else {
    due.reset();
    status = Status::Idle;
  }
  return true;
}

std::optional<Snapshot> Review::begin(uint64_t for_revision, ui::Instant now, std::uint64_t text_id,
                                      std::string_view text) {
  if (for_revision != revision || !due || now < *due || !observed || observed->text != text_id) return std::nullopt;
  // An empty `due` makes a second call for the same revision return nothing, so one observed
  // change starts at most one check.
  due.reset();
  status = Status::Checking;
  return Snapshot{std::string(text), observed->terms, observed->model};
}

void Review::complete(uint64_t for_revision, std::expected<std::vector<Issue>, std::string> result) {
  // The status test also refuses a second result for the same revision, since the first one has
  // already left Checking.
  if (for_revision != revision || status != Status::Checking) return;
  if (!result) {
    status = Status::Failed;
    failure = std::move(result.error());
    return;
  }
  std::erase_if(*result, [&](const Issue& issue) { return dismissed.contains(issue.fingerprint); });
  issues = std::move(*result);
  status = Status::Complete;
}

std::optional<std::string> Review::label() const {
  switch (status) {
    case Status::Idle:
      return std::nullopt;
    case Status::Waiting:
      return "AI checks after a pause";
    case Status::Checking:
      return "Checking writing\u2026";
    case Status::Complete:
      return "AI check complete \u00b7 " + std::to_string(issues.size()) + " suggestion" +
             (issues.size() == 1 ? "" : "s");
    case Status::Failed:
      return "AI check: " + std::string(prefix(failure, FAILURE_CHARACTERS));
  }
  return std::nullopt;
}

void Review::ignore(const digest::Sha256& fingerprint) {
  // observe clears the issues but not this set, so complete can still filter later results by it.
  dismissed.insert(fingerprint);
  std::erase_if(issues, [&](const Issue& issue) { return issue.fingerprint == fingerprint; });
}

}  // namespace review
