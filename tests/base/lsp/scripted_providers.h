/*
 * Lets tests drive the editor's language features without a real language service. A request
 * method first stores what it was asked, then hands the scripted value to answer(), which wraps it
 * in a task. The value is copied at the time of the request, so a test may change it between
 * requests, but a change made while a delayed answer is pending does not reach that answer.
 * Nothing checks a scripted position against the text, so the test has to make the two fit.
 */
#pragma once
// Language-feature providers whose answers a test scripts: each records what it was asked and answers with the
// value set on it, at once or after a delay on the test clock.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/input/lsp/providers.h"
#include "base/input/state/state.h"
#include "ui/app.h"

namespace lsp_test {

using namespace base::input::lsp;
using std::chrono::milliseconds;

// `value` after `delay` (at once when it is zero), or the error when `fail` is set.
template <class T>
ui::Task<Result<T>> answer(ui::App& app, T value, milliseconds delay, bool fail = false) {
  Result<T> result = fail ? Result<T>(std::unexpected(std::string("provider failed"))) : Result<T>(std::move(value));
  // A ready task needs no timer, so with a zero delay the test does not have to advance the clock.
  if (delay.count() == 0) return ui::Task<Result<T>>::ready(std::move(result));
  // The coroutine outlives this call, while a lambda's captures would die with the temporary
  // lambda at the end of the return statement. So everything goes in as parameters, which the
  // coroutine frame keeps. The app is held by reference and must outlive the task. A failure waits
  // out the delay just like a value.
  return [](ui::App& a, Result<T> r, milliseconds d) -> ui::Task<Result<T>> {
    co_await a.timer(d);
    co_return std::move(r);
  }(app, std::move(result), delay);
}

inline CompletionItem item(std::string label) {
  CompletionItem out;
  out.label = std::move(label);
  return out;
}
inline InlineCompletionItem ghost(std::string text) {
  InlineCompletionItem out;
  out.insert_text = std::move(text);
  return out;
}

// The text is a full copy, so later edits leave the record as it was.
struct Asked {
  std::string text;
  std::size_t offset = 0;
};

struct ScriptedCompletions : CompletionProvider {
  std::vector<CompletionItem> items;
  bool list_form = false;
  std::vector<InlineCompletionItem> inline_items;
  milliseconds delay{0};
  // Only reported to the caller: the provider itself waits for delay, not for this.
  milliseconds debounce{50};
  std::string triggers = ".";
  std::vector<Asked> asked;
  // Grows in step with asked, so contexts[i] belongs to asked[i]; inline requests keep no context.
  std::vector<CompletionContext> contexts;
  std::vector<Asked> asked_inline;

  ui::Task<Result<CompletionResponse>> completions(const rope::Rope& text, std::size_t offset,
                                                   const CompletionContext& context, ui::Window&,
                                                   ui::App& app) override {
    asked.push_back({text.to_string(), offset});
    contexts.push_back(context);
    // The response holds either bare items or a list around them; list_form sends the same items
    // in the second shape.
    CompletionResponse response = list_form ? CompletionResponse(CompletionList{false, items}) : items;
    return answer(app, std::move(response), delay);
  }
  ui::Task<Result<InlineCompletionResponse>> inline_completion(const rope::Rope& text, std::size_t offset,
                                                               const InlineCompletionContext&, ui::Window&,
                                                               ui::App& app) override {
    asked_inline.push_back({text.to_string(), offset});
    return answer(app, InlineCompletionResponse(InlineCompletionList{inline_items}), delay);
  }
  milliseconds inline_completion_debounce() const override { return debounce; }
  bool is_completion_trigger(std::size_t, std::string_view typed, ui::App&) const override {
    // Looks at the last byte of what was typed, so "foo." triggers just as "." does. The empty
    // check comes first because back() on an empty string is undefined.
    return !typed.empty() && triggers.find(typed.back()) != std::string::npos;
  }
};

struct ScriptedCodeActions : CodeActionProvider {
  base::SharedString name;
  std::vector<CodeAction> actions;
  bool fail = false;
  std::vector<base::input::ByteRange> asked;

  explicit ScriptedCodeActions(std::string n) : name(std::move(n)) {}
  base::SharedString id() const override { return name; }
  ui::Task<Result<std::vector<CodeAction>>> code_actions(const ui::Entity<base::input::state::Editor>&,
                                                         base::input::ByteRange range, ui::Window&,
                                                         ui::App& app) override {
    asked.push_back(range);
    return answer(app, actions, milliseconds(0), fail);
  }
};

struct ScriptedHover : HoverProvider {
  // Empty is a successful answer without a hover, not an error.
  std::optional<Hover> answer_with;
  std::vector<Asked> asked;
  ui::Task<Result<std::optional<Hover>>> hover(const rope::Rope& text, std::size_t offset, ui::Window&,
                                               ui::App& app) override {
    asked.push_back({text.to_string(), offset});
    return answer(app, answer_with, milliseconds(0));
  }
};

struct ScriptedDefinitions : DefinitionProvider {
  std::vector<LocationLink> links;
  milliseconds delay{0};
  std::vector<Asked> asked;
  ui::Task<Result<std::vector<LocationLink>>> definitions(const rope::Rope& text, std::size_t offset, ui::Window&,
                                                          ui::App& app) override {
    asked.push_back({text.to_string(), offset});
    return answer(app, links, delay);
  }
};

struct ScriptedColors : DocumentColorProvider {
  std::vector<ColorInformation> colors;
  bool fail = false;
  std::vector<std::string> asked;
  ui::Task<Result<std::vector<ColorInformation>>> document_colors(const rope::Rope& text, ui::Window&,
                                                                  ui::App& app) override {
    asked.push_back(text.to_string());
    return answer(app, colors, milliseconds(0), fail);
  }
};

struct ScriptedSemanticTokens : SemanticTokensProvider {
  SemanticTokensLegend names;
  // Sent as it is, whatever range is asked for. Its type numbers index the type names in names, so
  // a test sets the two together.
  std::vector<std::uint32_t> data;
  std::vector<std::string> asked;
  SemanticTokensLegend legend() const override { return names; }
  ui::Task<Result<SemanticTokens>> semantic_tokens(const rope::Rope& text, base::input::ByteRange, ui::Window&,
                                                   ui::App& app) override {
    asked.push_back(text.to_string());
    return answer(app, SemanticTokens{std::nullopt, data}, milliseconds(0));
  }
};

}  // namespace lsp_test
