#include <nlohmann/json.hpp>
#include <string>

#include "lib/json/compact.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/analysis/sentences.h"
#include "src/editing/blocks.h"
#include "src/editing/request.h"
#include "src/editing/text_range.h"

namespace editing {
namespace {

using json = nlohmann::ordered_json;

// The largest input, as compact JSON, that a menu action sends to the model.
constexpr std::size_t MAX_INPUT_BYTES = 200'000;
// How far back, in characters, a continuation reads.
constexpr std::size_t CONTINUATION_CHARACTERS = 1'000;
// The most words that synonyms are asked for.
constexpr std::size_t MAX_SYNONYM_WORDS = 8;

// What the model works on and what the suggestion replaces.
struct Target {
  json input;
  ByteRange range;
};

// Writing feedback reads the target as numbered paragraphs.
json context_blocks(std::string_view text, ByteRange target) {
  auto items = json::array();
  std::size_t index = 0;
  for (const ByteRange block : blocks(slice(text, target))) {
    const ByteRange in_document{target.start + block.start, target.start + block.end};
    items.push_back({{"id", std::to_string(index)}, {"position", index}, {"text", slice(text, in_document)}});
    ++index;
  }
  return {{"contextBlocks", std::move(items)}, {"documentType", "markdown"}};
}

// A continuation reads the passage before the caret and inserts at the caret.
std::expected<Target, std::string> continuation(std::string_view text, std::size_t selection_start, std::size_t caret) {
  if (is_blank(text.substr(0, caret))) {
    return std::unexpected("Place the cursor after the passage you want to continue.");
  }
  // Only an ASCII letter or digit on the left counts, so a caret after "é" may continue before a letter.
  const auto before = static_cast<unsigned char>(text[caret - 1]);
  const unicode::Decoded after = unicode::decode(text, caret);
  if (before < 0x80 && unicode::is_alphanumeric(before) && after.length > 0 &&
      unicode::is_alphanumeric(after.code_point)) {
    return std::unexpected("Place the cursor between words to continue writing.");
  }
  std::size_t start = selection_start;
  for (std::size_t taken = 0; taken < CONTINUATION_CHARACTERS && start > 0; ++taken) {
    start -= unicode::decode_before(text, start).length;
  }
  return Target{{{"document", text.substr(start, caret - start)}, {"prompt", ""}}, {caret, caret}};
}

// Synonyms are asked for a few words, with the one sentence that holds them.
std::expected<Target, std::string> synonyms(std::string_view text, ByteRange selection) {
  if (selection.is_empty()) return std::unexpected("Select a word or phrase to find synonyms.");
  const std::string_view selected = slice(text, selection);
  if (analysis::words_of(selected).size() > MAX_SYNONYM_WORDS) {
    return std::unexpected("Select at most eight words for synonyms.");
  }
  for (const ByteRange sentence : analysis::sentence_ranges(text)) {
    if (sentence.start <= selection.start && sentence.end >= selection.end) {
      return Target{{{"sentence", slice(text, sentence)}, {"target", selected}, {"prompt", ""}}, selection};
    }
  }
  return std::unexpected("Select a word or phrase within one sentence.");
}

}  // namespace

Built Request::for_action(std::string_view text, std::size_t selection_start, std::size_t selection_end, EditKind kind,
                          std::string_view prompt, const models::LocalModel* model,
                          std::span<const std::string> terms) {
  if (!on_boundaries(text, selection_start, selection_end)) return std::unexpected("Select the text again.");
  const ByteRange selection{selection_start, selection_end};
  const ByteRange whole{0, text.size()};
  const ByteRange target = selection.is_empty() ? whole : selection;

  const Traits& traits = editing::traits(kind);
  std::expected<Target, std::string> built;
  switch (traits.input) {
    case ActionInput::Document:
      built = Target{{{"document", slice(text, target)}, {"prompt", prompt}}, target};
      break;
    case ActionInput::ContextBlocks:
      built = Target{context_blocks(text, target), target};
      break;
    case ActionInput::TextBefore:
      built = continuation(text, selection_start, selection_end);
      break;
    case ActionInput::Selection:
      built = synonyms(text, selection);
      break;
  }
  if (!built) return std::unexpected(std::move(built.error()));

  if (json_text::compact_size(built->input) > MAX_INPUT_BYTES) {
    return std::unexpected("Select a shorter passage for this request.");
  }
  if (is_blank(text)) return std::unexpected("Write some text first.");
  if (traits.needs_prompt && is_blank(prompt)) return std::unexpected("Enter what you want to change.");

  const ByteRange range = built->range;
  return std::pair{Request(kind, slice(text, range), std::move(built->input), model, terms), Source::of(text, range)};
}

}  // namespace editing
