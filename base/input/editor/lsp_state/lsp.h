#pragma once

// The document editor's language-feature hub: the provider slots an owner fills, the two results kept in the
// editor and refreshed after every change (document colours and semantic tokens), and the task slots of the
// pending requests. The editor knows no language; a feature whose provider is not installed does nothing.
//
// An owner installs a provider by assigning its slot (or appending to `code_action_providers`); the next change
// of the text, or the next render that finds a refresh pending, asks it. A task slot holds at most one pending
// request: storing a new task drops, and so cancels, the older one.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "base/input/editor/lsp_state/document_colors.h"
#include "base/input/editor/lsp_state/semantic_tokens.h"
#include "base/input/model/range.h"
#include "lib/rope/rope.h"
#include "ui/task.h"
#include "ui/text/highlight.h"

namespace base::input::highlighting {
class HighlightStyleResolver;
}

namespace base::input::lsp {

class CompletionProvider;
class CodeActionProvider;
class HoverProvider;
class DefinitionProvider;
class DocumentColorProvider;
class SemanticTokensProvider;
class LocationHandler;

struct Lsp {
  std::shared_ptr<CompletionProvider> completion_provider;
  // Asked in list order.
  std::vector<std::shared_ptr<CodeActionProvider>> code_action_providers;
  std::shared_ptr<HoverProvider> hover_provider;
  std::shared_ptr<DefinitionProvider> definition_provider;
  std::shared_ptr<DocumentColorProvider> document_color_provider;
  std::shared_ptr<SemanticTokensProvider> semantic_tokens_provider;
  // May take over opening a definition link.
  std::shared_ptr<LocationHandler> location_handler;

  DocumentColorList document_colors;
  SemanticTokenList semantic_tokens;

  // The pending hover or hover-definition request.
  ui::Task<void> hover_task;
  // The pending go-to-definition request.
  ui::Task<void> definition_task;
  ui::Task<void> document_colors_task;
  ui::Task<void> semantic_tokens_task;

  // Nothing cached and nothing pending; the providers stay.
  void reset();

  // The semantic-token highlights over the byte range [range.start, range.end) of `text`, for the tokens the
  // resolver gives a style; found by binary search, positions converted only for those tokens.
  std::vector<std::pair<ByteRange, ui::HighlightStyle>> semantic_tokens_for_range(
      const rope::Rope& text, ByteRange range, const highlighting::HighlightStyleResolver& resolver) const;
};

}  // namespace base::input::lsp
