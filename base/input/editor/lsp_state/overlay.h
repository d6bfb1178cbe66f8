#pragma once

// What the document editor keeps of its language features' answers between frames: the completion and code-action
// menus, the inline completion shown as ghost text, the hover popover and the definition link under the pointer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/input/editor/lsp_state/protocol.h"
#include "base/input/model/range.h"
#include "base/shared_string.h"
#include "ui/task.h"

namespace base::input::lsp {

// A code action with the id of the provider that returned it.
struct CodeActionItem {
  SharedString provider_id;
  CodeAction action;
  bool operator==(const CodeActionItem&) const = default;
};

using CodeActionMenuState = std::vector<CodeActionItem>;

struct ContextMenuContent {
  // Where the text the last completion request completes starts; set by every request.
  std::optional<std::size_t> completion_start;
  // The text from `completion_start` to the caret at the last request.
  std::string query;
  std::vector<CompletionItem> completion_items;
  std::uint64_t completion_revision = 0;
  bool completion_menu_open = false;
  CodeActionMenuState code_action_items;
  std::uint64_t code_action_revision = 0;
  bool code_action_menu_open = false;

  bool any_open() const { return completion_menu_open || code_action_menu_open; }
};

// The suggestion drawn as ghost text after the caret, and the request that may bring one.
struct InlineCompletion {
  ui::Task<void> task;
  std::optional<InlineCompletionItem> item;
};

struct HoverPopoverState {
  Hover hover;
  // The bytes the information applies to.
  ByteRange symbol_range;
};

// The definition links of the word under the pointer while the platform modifier is held. A link is shown while
// `links` is not empty.
struct HoverDefinition {
  std::shared_ptr<const std::vector<LocationLink>> links = std::make_shared<const std::vector<LocationLink>>();
  ByteRange range;

  bool shown() const { return !links->empty(); }
  void clear() {
    range = {};
    links = std::make_shared<const std::vector<LocationLink>>();
  }
  void update(ByteRange new_range, std::vector<LocationLink> new_links) {
    clear();
    range = new_range;
    links = std::make_shared<const std::vector<LocationLink>>(std::move(new_links));
  }
};

}  // namespace base::input::lsp
