/*
 * Builds a second request that asks for an explanation of a finished rewrite, from this request's
 * text, input, kind and goal, and leaves this one unchanged.
 */
#include <nlohmann/json.hpp>

#include "src/editing/request.h"

namespace editing {

Request Request::explanation(std::string_view rewrite) const {
  using json = nlohmann::ordered_json;
  const json& asked = input.value();
  // Stays null when the input has no prompt, so the key below is present either way.
  json writer_request = nullptr;
  if (const auto found = asked.find("prompt"); found != asked.end()) writer_request = *found;
  json reported_issue = nullptr;
  if (const auto reason = asked.find("reasoning"); reason != asked.end()) {
    const auto category = asked.find("writingIssueSubType");
    reported_issue = {{"category", category != asked.end() ? *category : json(nullptr)}, {"reason", *reason}};
  }
  json about = {{"original", text},
                {"rewrite", rewrite},
                {"editingGoal", label(kind)},
                {"followUpGoal", follow_up(reprompt)},
                {"writerRequest", std::move(writer_request)},
                {"reportedIssue", std::move(reported_issue)}};
  // The new request starts at the initial goal, with no earlier attempts.
  return Request(EditKind::ExplainChanges, text, std::move(about), model, terms);
}

}  // namespace editing
