#pragma once
// One model request: the text an edit works on, the edit wanted, the structured input the model receives, the
// model that runs it, the writer's preferred terms and, after the writer asked for another attempt, the goal of
// that attempt and the outputs before it. Every model-backed edit is one of these; the constructors below build
// it from the editor's state, and `instructions` and `prompt` turn it into the model's two texts.

#include <cstddef>
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/json/ordered_value.h"
#include "src/editing/edit_kind.h"
#include "src/editing/reprompt.h"
#include "src/editing/source.h"

namespace analysis {
struct Finding;
}
namespace models {
struct LocalModel;
}

namespace editing {

struct Request;

// A built request with the source its suggestion replaces, or the sentence that says why none was built.
using Built = std::expected<std::pair<Request, Source>, std::string>;

struct Request {
  std::string text;  // what the edit works on; empty for a continuation and for the writing check
  EditKind kind;
  json_text::OrderedValue input;    // always an object, its keys in the order they were set
  const models::LocalModel* model;  // a catalogue row (static), or null for the system's on-device model
  std::vector<std::string> terms;
  Reprompt reprompt = Reprompt::Initial;
  std::vector<std::pair<Reprompt, std::string>> history;  // the simplifying kinds: each earlier output, its goal
  std::vector<std::string> rejections;                    // other kinds: the last three earlier outputs, oldest first

  // A first attempt: copies `text` and `terms`, takes `input` (an object).
  Request(EditKind kind, std::string_view text, nlohmann::ordered_json input, const models::LocalModel* model,
          std::span<const std::string> terms);

  // An editing-menu action on `text` (the document) with the selection that was active when the menu opened;
  // `prompt` is the menu's instruction field.
  static Built for_action(std::string_view text, std::size_t selection_start, std::size_t selection_end, EditKind kind,
                          std::string_view prompt, const models::LocalModel* model, std::span<const std::string> terms);

  // The model fix of a rule-based finding in `text` (the document): a rewrite of the finding's sentence, or a
  // writing-issue fix for the kinds without a rewrite of their own.
  static Built for_finding(std::string_view text, const analysis::Finding& finding, const models::LocalModel* model,
                           std::span<const std::string> terms);

  // The fix of an issue at start..end of `text`: the sentences it touches are the only editable text; its
  // paragraph, with the issue marked, and the neighbouring paragraphs go along as read-only context.
  static Built for_writing_issue(std::string_view text, std::size_t start, std::size_t end, std::string_view sub_type,
                                 std::string_view reasoning, const models::LocalModel* model,
                                 std::span<const std::string> terms);

  // A request that asks the model to explain how `rewrite`, this request's finished suggestion, changed its text.
  Request explanation(std::string_view rewrite) const;

  // The model's system text: the editor's standing rules, this kind's task, and the current follow-up goal.
  std::string instructions() const;

  // The model's user message: the input as compact JSON, with the earlier attempts and the preferred terms added.
  std::string prompt() const;

  // Records `output`, an attempt the writer did not accept (nothing when it is only white space), and sets the
  // goal of the next attempt.
  void retry(std::string_view output, Reprompt next);
};

}  // namespace editing
