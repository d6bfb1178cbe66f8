#pragma once

// The Language Server Protocol's records that the editor exchanges with its language-feature providers, as plain
// data. A position's character counts UTF-16 code units from the start of its line, as the protocol defines;
// positions.h converts them to and from byte offsets of the editor's text.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace base::input::lsp {

// A provider's answer: the result, or the sentence saying why there is none.
template <class T>
using Result = std::expected<T, std::string>;

struct Position {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
  bool operator==(const Position&) const = default;
  auto operator<=>(const Position&) const = default;
};

struct Range {
  Position start;
  Position end;
  bool operator==(const Range&) const = default;
};

struct TextEdit {
  Range range;
  std::string new_text;
  bool operator==(const TextEdit&) const = default;
};

struct Command {
  std::string title;
  std::string command;
  bool operator==(const Command&) const = default;
};

// ---- completions

enum class CompletionTriggerKind : std::uint8_t { Invoked = 1, TriggerCharacter = 2 };

struct CompletionContext {
  CompletionTriggerKind trigger_kind = CompletionTriggerKind::Invoked;
  std::optional<std::string> trigger_character;
  bool operator==(const CompletionContext&) const = default;
};

struct CompletionItem {
  std::string label;
  std::optional<std::string> detail;
  std::optional<std::string> documentation;
  // What accepting the item inserts: the edit when there is one, else the insert text, else the label.
  std::optional<std::string> insert_text;
  std::optional<TextEdit> text_edit;
  std::optional<std::string> filter_text;
  bool operator==(const CompletionItem&) const = default;
};

struct CompletionList {
  bool is_incomplete = false;
  std::vector<CompletionItem> items;
};

// Either form the protocol allows: a plain array of items or a list object.
using CompletionResponse = std::variant<std::vector<CompletionItem>, CompletionList>;

enum class InlineCompletionTriggerKind : std::uint8_t { Invoked = 1, Automatic = 2 };

struct SelectedCompletionInfo {
  Range range;
  std::string text;
  bool operator==(const SelectedCompletionInfo&) const = default;
};

struct InlineCompletionContext {
  InlineCompletionTriggerKind trigger_kind = InlineCompletionTriggerKind::Automatic;
  std::optional<SelectedCompletionInfo> selected_completion_info;
  bool operator==(const InlineCompletionContext&) const = default;
};

struct InlineCompletionItem {
  std::string insert_text;
  std::optional<std::string> filter_text;
  std::optional<Range> range;
  std::optional<Command> command;
  bool operator==(const InlineCompletionItem&) const = default;
};

struct InlineCompletionList {
  std::vector<InlineCompletionItem> items;
};

using InlineCompletionResponse = std::variant<std::vector<InlineCompletionItem>, InlineCompletionList>;

// ---- code actions

struct CodeAction {
  std::string title;
  std::optional<std::string> kind;
  // The edits of this document that applying the action makes.
  std::vector<TextEdit> edits;
  std::optional<Command> command;
  bool operator==(const CodeAction&) const = default;
};

// ---- hover and definitions

struct MarkupContent {
  std::string kind = "plaintext";  // "plaintext" or "markdown"
  std::string value;
  bool operator==(const MarkupContent&) const = default;
};

struct Hover {
  MarkupContent contents;
  std::optional<Range> range;
  bool operator==(const Hover&) const = default;
};

struct LocationLink {
  std::optional<Range> origin_selection_range;
  std::string target_uri;
  Range target_range;
  Range target_selection_range;
  bool operator==(const LocationLink&) const = default;
};

// ---- document colours and semantic tokens

struct Color {
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 0;
  bool operator==(const Color&) const = default;
};

struct ColorInformation {
  Range range;
  Color color;
};

struct SemanticTokens {
  std::optional<std::string> result_id;
  // Five numbers a token: delta line, delta start, length, token type, token modifier bits.
  std::vector<std::uint32_t> data;
};

struct SemanticTokensLegend {
  std::vector<std::string> token_types;
  std::vector<std::string> token_modifiers;
};

}  // namespace base::input::lsp
