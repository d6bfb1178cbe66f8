/*
 * Turns a model's raw answer into a Suggested, or into the sentence that refuses it. validate
 * cleans the answer, tests its size and then branches on the kind of reply: continuations,
 * synonyms and feedback return from inside the switch, while a replacement goes on to be compared
 * with the text it replaces. The first check that fails decides the message, so the order of the
 * checks is part of the behaviour. The helpers keep no state between calls.
 */
#include "src/rewrite/validation.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "lib/markdown/node.h"
#include "lib/unicode/trim.h"
#include "src/analysis/sentences.h"
#include "src/document/syntax.h"
#include "src/editing/request.h"
#include "src/rewrite/display_text.h"
#include "src/rewrite/markdown_protection.h"

namespace rewrite {
namespace {

using editing::Reply;
using Refusal = std::unexpected<std::string>;

constexpr std::size_t MAX_SYNONYMS = 6;
constexpr std::size_t MAX_SYNONYM_WORDS = 8;

// `text` without any of `marks` (whole UTF-8 characters) at its start, or at its end.
std::string_view trim_leading(std::string_view text, std::initializer_list<std::string_view> marks) {
  // Goes round again until a pass removes nothing, because the marks can come in another order
  // than the list. With the marks " and “, the text “"word loses “ in the first pass and " in the
  // second. No mark may be empty: every text starts with an empty one, so the loop would not end.
  for (bool found = true; found;) {
    found = false;
    for (std::string_view mark : marks) {
      if (text.starts_with(mark)) text.remove_prefix(mark.size()), found = true;
    }
  }
  return text;
}

// The counterpart of trim_leading for the end of the text, with the same rule that no mark is
// empty.
std::string_view trim_trailing(std::string_view text, std::initializer_list<std::string_view> marks) {
  for (bool found = true; found;) {
    found = false;
    for (std::string_view mark : marks) {
      if (text.ends_with(mark)) text.remove_suffix(mark.size()), found = true;
    }
  }
  return text;
}

// The passage a continuation must not repeat.
std::optional<std::string> repeats_passage(const editing::Request& request, std::string_view text) {
  const auto& input = request.input.value();
  const auto document = input.find("document");
  // Stays empty when the request has no document or one that is not a string; the test below then
  // finds no repeat.
  std::string_view passage;
  if (document != input.end() && document->is_string()) passage = document->get_ref<const std::string&>();
  const std::string_view trimmed_passage = unicode::trim_white_space(passage);
  const std::string_view start = trim_leading(unicode::trim_leading_white_space(text), {"\"", "\u201C"});
  // Only the start counts: an answer that quotes the passage further on is accepted. The test for
  // an empty passage is needed because every text starts with an empty string.
  if (!trimmed_passage.empty() && start.starts_with(trimmed_passage)) {
    return "The model repeated the existing passage instead of continuing it. Try again.";
  }
  return std::nullopt;
}

// Up to six distinct candidates of at most eight words, one a line, without list marks or quotation marks.
std::vector<std::string> synonyms(std::string_view text) {
  std::vector<std::string> kept;
  while (!text.empty() && kept.size() < MAX_SYNONYMS) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line has no line break after it; the empty rest then ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = unicode::trim_white_space(line);
    // The list mark goes before the quotation marks because it stands outside them: - "brisk"
    // becomes "brisk" here and brisk in the next step.
    line = unicode::trim_white_space(trim_leading(line, {"*", "\u2022", "-"}));
    const std::initializer_list<std::string_view> quotes{"\"", "\u201C", "\u201D"};
    line = trim_trailing(trim_leading(line, quotes), quotes);
    if (line.empty() || analysis::words_of(line).size() > MAX_SYNONYM_WORDS) continue;
    // Compares bytes, so "Fast" and "fast" are two candidates.
    if (std::find(kept.begin(), kept.end(), line) != kept.end()) continue;
    kept.emplace_back(line);
  }
  return kept;
}

// A text of two or more sentences answered with a contiguous run of fewer of its own words.
bool is_excerpt(std::string_view original, std::string_view text) {
  // For "It rained. We stayed in." the answer "We stayed in" is an excerpt: three of the five
  // words, in a row. A single sentence cut down to a part of itself is not treated as one.
  if (analysis::sentence_ranges(original).size() < 2) return false;
  const auto original_words = analysis::words_of(original), text_words = analysis::words_of(text);
  // std::search finds an empty sequence at the very start, so without the first test an answer
  // without words would count as an excerpt.
  if (text_words.empty() || text_words.size() >= original_words.size()) return false;
  const auto same_word = [](const analysis::surface::Word& a, const analysis::surface::Word& b) {
    return a.text == b.text;
  };
  return std::search(original_words.begin(), original_words.end(), text_words.begin(), text_words.end(), same_word) !=
         original_words.end();
}

// The types of the top-level blocks; none when the text cannot be parsed.
std::optional<std::vector<markdown::NodeType>> block_types(std::string_view text) {
  // Only the kind and order of the outermost blocks are kept, so edits inside a paragraph don't
  // show, while two paragraphs merged into one do.
  const std::optional<markdown::Node> root = document::ast(text);
  if (!root) return std::nullopt;
  std::vector<markdown::NodeType> types;
  for (const markdown::Node& child : root->children) types.push_back(child.type);
  return types;
}

// Whether the text copies read-only context of a writing-issue fix that the edit target does not hold itself.
bool includes_context(const editing::Request& request, std::string_view text) {
  const auto& input = request.input.value();
  for (const char* key : {"contextBefore", "contextAfter"}) {
    const auto list = input.find(key);
    if (list == input.end() || !list->is_array()) continue;
    for (const auto& item : *list) {
      if (!item.is_string()) continue;
      const std::string_view context = unicode::trim_white_space(item.get_ref<const std::string&>());
      // Looks for the whole trimmed context, not for parts of it. A blank one is skipped, as an
      // empty string is found in any text.
      if (!context.empty() && text.find(context) != std::string_view::npos &&
          request.text.find(context) == std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::expected<Suggested, std::string> validate(const editing::Request& request, std::string_view output) {
  const editing::Traits& kind = editing::traits(request.kind);
  std::string_view text = display_text(request, output, true);
  // A continuation keeps the white space at its start, since that separates it from the passage it
  // is joined to.
  text = kind.reply == Reply::Continuation ? unicode::trim_trailing_white_space(text) : unicode::trim_white_space(text);
  if (unicode::trim_white_space(text).empty()) return Refusal("The suggestion is empty.");
  if (text.size() > MAX_SUGGESTION_BYTES) return Refusal("The suggestion is too large.");

  // Only a replacement is checked against the text it replaces.
  switch (kind.reply) {
    case Reply::Replacement:
      break;
    case Reply::Continuation:
      if (auto refusal = repeats_passage(request, text)) return Refusal(std::move(*refusal));
      return Suggested{std::string(text), {}};
    case Reply::Synonyms: {
      std::vector<std::string> list = synonyms(text);
      if (list.empty()) return Refusal("The model returned no usable synonyms.");
      return Suggested{std::string(text), std::move(list)};
    }
    case Reply::Feedback:
      return Suggested{std::string(text), {}};
  }

  if (!kind.excerpt_allowed && is_excerpt(request.text, text)) {
    return Refusal(
        "The model returned only an excerpt, not a complete replacement. Your text has not been changed. Try again "
        "or select a smaller passage.");
  }
  if (auto refusal = preserve_markdown(request.text, text)) return Refusal(std::move(*refusal));
  // When neither text can be parsed the two results are equal and the check passes; when only one
  // can, the suggestion is refused.
  if (kind.keeps_blocks && block_types(request.text) != block_types(text)) {
    return Refusal("The suggestion changed the paragraph structure. Try again.");
  }
  if (kind.target_only) {
    // The tag is left open in the search so that it also matches when attributes follow the name.
    if (text.find("<issue") != std::string_view::npos)
      return Refusal("The suggestion contains issue markup. Try again.");
    if (includes_context(request, text)) return Refusal("The suggestion included a neighboring paragraph. Try again.");
  }

  // Puts the original's outer white space back around the trimmed answer. For "  Hi.\n" and the
  // answer "Hello.", leading is the first 6 - 4 = 2 bytes, trailing is what follows byte 5, and
  // the result is "  Hello.\n".
  const std::string_view original = request.text;
  const std::string_view leading =
      original.substr(0, original.size() - unicode::trim_leading_white_space(original).size());
  const std::string_view trailing = original.substr(unicode::trim_trailing_white_space(original).size());
  std::string suggestion;
  suggestion.reserve(leading.size() + text.size() + trailing.size());
  suggestion.append(leading).append(text).append(trailing);
  return Suggested{std::move(suggestion), {}};
}

}  // namespace rewrite
