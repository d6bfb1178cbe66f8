#pragma once

// The interfaces of the objects an editor's owner installs to give it language features. Each is shared and used
// from the UI thread only. An operation that answers later returns a task; the editor awaits it and takes either
// the result or an error sentence, and drops the task (which cancels it) when a newer request replaces it.

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/editor/lsp_state/protocol.h"
#include "base/input/model/range.h"
#include "base/input/state/state_mode.h"
#include "base/shared_string.h"
#include "lib/rope/rope.h"
#include "ui/task.h"

namespace ui {
class App;
class Window;
template <class T>
class Entity;
}  // namespace ui

namespace base::input::state {
template <kind::InputModeKind M>
class InputBaseState;
}

namespace base::input::lsp {

// The text a provider is asked about is the editor's rope; a provider that keeps it takes a copy, which shares
// the rope's storage.

class CompletionProvider {
 public:
  virtual ~CompletionProvider() = default;
  virtual ui::Task<Result<CompletionResponse>> completions(const rope::Rope& text, std::size_t offset,
                                                           const CompletionContext& context, ui::Window& window,
                                                           ui::App& app) = 0;
  virtual ui::Task<Result<InlineCompletionResponse>> inline_completion(const rope::Rope& text, std::size_t offset,
                                                                       const InlineCompletionContext& context,
                                                                       ui::Window& window, ui::App& app) = 0;
  // How long typing must rest before an inline completion is asked for.
  virtual std::chrono::milliseconds inline_completion_debounce() const = 0;
  // Fills in the details of an item before it is shown in full; the editor itself never asks.
  virtual ui::Task<Result<CompletionItem>> resolve_completion_item(CompletionItem item, ui::Window&, ui::App&) {
    return ui::Task<Result<CompletionItem>>::ready(std::move(item));
  }
  // Whether the text just typed at `offset` asks for completions.
  virtual bool is_completion_trigger(std::size_t offset, std::string_view typed, ui::App& app) const = 0;
};

class CodeActionProvider {
 public:
  virtual ~CodeActionProvider() = default;
  // Names the provider; every action it returns carries the name.
  virtual SharedString id() const = 0;
  virtual ui::Task<Result<std::vector<CodeAction>>> code_actions(
      const ui::Entity<state::InputBaseState<kind::EditorMode>>& editor, ByteRange range, ui::Window& window,
      ui::App& app) = 0;
};

class HoverProvider {
 public:
  virtual ~HoverProvider() = default;
  virtual ui::Task<Result<std::optional<Hover>>> hover(const rope::Rope& text, std::size_t offset, ui::Window& window,
                                                       ui::App& app) = 0;
};

class DefinitionProvider {
 public:
  virtual ~DefinitionProvider() = default;
  virtual ui::Task<Result<std::vector<LocationLink>>> definitions(const rope::Rope& text, std::size_t offset,
                                                                  ui::Window& window, ui::App& app) = 0;
};

class DocumentColorProvider {
 public:
  virtual ~DocumentColorProvider() = default;
  virtual ui::Task<Result<std::vector<ColorInformation>>> document_colors(const rope::Rope& text, ui::Window& window,
                                                                          ui::App& app) = 0;
};

class SemanticTokensProvider {
 public:
  virtual ~SemanticTokensProvider() = default;
  virtual SemanticTokensLegend legend() const = 0;
  virtual ui::Task<Result<SemanticTokens>> semantic_tokens(const rope::Rope& text, ByteRange range, ui::Window& window,
                                                           ui::App& app) = 0;
};

// May take over opening a definition link; true when it did.
class LocationHandler {
 public:
  virtual ~LocationHandler() = default;
  virtual bool open_location(const LocationLink& link, ui::Window& window, ui::App& app) = 0;
};

}  // namespace base::input::lsp
