/*
 * Builds the edits and fixes that replace or remove stretches of UTF-8 text, all in byte offsets.
 * dictionary_fix hands "omit" to removal, which takes a neighbouring separator along and may
 * rewrite the next word's first letter. Other replacements are given the capitals of the phrase
 * they replace and labelled through use_label. Labels pass through reused_text, whose per-thread
 * set returns the stored text for equal characters.
 */
#include "src/analysis/fixes.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "lib/unicode/case_map.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/analysis/sentences.h"

namespace analysis {
namespace {

constexpr std::string_view ELLIPSIS = "\u2026";
constexpr std::string_view LEFT_DOUBLE_QUOTE = "\u201C";

bool is_letter(char32_t c) { return unicode::is_alphabetic(c); }

// Whether a clause begins right before `offset`: the text's start or a line feed, a sentence mark, an opening
// bracket or quote, or a Markdown marker, with only spaces and tabs between.
bool starts_clause(std::string_view text, std::size_t offset) {
  while (offset > 0 && (text[offset - 1] == ' ' || text[offset - 1] == '\t')) --offset;
  if (offset == 0) return true;
  const auto before = text.substr(0, offset);
  // These marks are one byte each; the ellipsis and left quote take three, so they are compared as
  // whole strings below.
  if (std::string_view("\n!\"#(*+-.>?").find(before.back()) != std::string_view::npos) return true;
  return before.ends_with(ELLIPSIS) || before.ends_with(LEFT_DOUBLE_QUOTE);
}

bool ends_sentence_at(std::string_view text, std::size_t offset) {
  const auto rest = text.substr(offset);
  return rest.starts_with('.') || rest.starts_with('!') || rest.starts_with('?') || rest.starts_with(ELLIPSIS);
}

}  // namespace

SharedText reused_text(std::string_view text) {
  // Looked up by their characters; a few hundred are kept, and all are let go once that many are.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view of) const { return std::hash<std::string_view>{}(of); }
  };
  // Hash and Same are both transparent, so a lookup by string_view makes no SharedText first.
  struct Same {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };
  constexpr std::size_t KEPT = 256;
  thread_local std::unordered_set<SharedText, Hash, Same> made;
  if (const auto found = made.find(text); found != made.end()) return *found;
  if (made.size() >= KEPT) made.clear();
  return *made.emplace(text).first;
}

SharedText use_label(std::string_view replacement) {
  return reused_text(std::string("Use \u201C").append(replacement).append("\u201D"));
}

Edit removal(std::string_view text, std::size_t start, std::size_t end) {
  // Clamping end before start turns a reversed or overlong range into an empty one inside the
  // text, which keeps substr in bounds.
  end = std::min(end, text.size());
  start = std::min(start, end);
  const auto after = text.substr(end);
  const std::size_t swallowed = after.starts_with(", ") ? 2 : after.starts_with(' ') ? 1 : 0;
  if (swallowed > 0) {
    Edit edit{{start, end + swallowed}, {}};
    if (!starts_clause(text, start)) return edit;
    const auto first = unicode::decode(text, start);
    const auto next = unicode::decode(text, end + swallowed);
    if (first.length > 0 && next.length > 0 && is_letter(first.code_point) && unicode::is_uppercase(first.code_point) &&
        is_letter(next.code_point) && unicode::is_lowercase(next.code_point)) {
      // For "Basically, we won." the range grows from [0, 11) to [0, 12) and "W" takes its place.
      edit.range.end += next.length;
      unicode::append_uppercase(edit.replacement, next.code_point);
    }
    return edit;
  }
  // With no space after the stretch, the separator before it goes: removing [10, 16) from "It
  // works, really." gives [8, 16) and leaves "It works."
  if (start >= 2 && text.substr(start - 2, 2) == ", " && end < text.size() && ends_sentence_at(text, end)) {
    return {{start - 2, end}, {}};
  }
  if (start >= 1 && text[start - 1] == ' ') return {{start - 1, end}, {}};
  return {{start, end}, {}};
}

Fix dictionary_fix(std::string_view text, std::size_t start, std::size_t end, std::size_t context_start,
                   std::size_t context_end, std::string_view replacement) {
  if (replacement == "omit") {
    auto content_end = context_end;
    // Steps back over every closing mark, so that "Really?!" has its content end at 6 and its
    // context end at 8; a phrase covering [0, 6) is then removed with both marks.
    while (content_end > context_start) {
      const auto before = text.substr(context_start, content_end - context_start);
      if (before.ends_with('.') || before.ends_with('!') || before.ends_with('?')) {
        --content_end;
      } else if (before.ends_with(ELLIPSIS)) {
        content_end -= ELLIPSIS.size();
      } else {
        break;
      }
    }
    const bool whole_sentence = start == context_start && end == content_end;
    auto edit = removal(text, start, whole_sentence ? context_end : end);
    return {"Remove", std::move(edit.replacement), edit.range};
  }
  std::string shaped(replacement);
  const auto matched = text.substr(start, end - start);
  if (!matched.empty()) {
    std::size_t letters = 0;
    bool leading_capitals = true;
    // Two letters decide: "IN order" makes the whole replacement uppercase, while "In order" only
    // capitalizes it. A phrase with a single letter, such as "I", is never taken as all capitals.
    for (std::size_t at = 0; at < matched.size() && letters < 2;) {
      const auto decoded = unicode::decode(matched, at);
      if (is_letter(decoded.code_point)) {
        ++letters;
        leading_capitals = leading_capitals && unicode::is_uppercase(decoded.code_point);
      }
      at += decoded.length;
    }
    // Looks at the very first character, so a phrase that opens with a digit or quote does not get
    // a capitalized replacement.
    const auto first = unicode::decode(matched, 0).code_point;
    if (letters >= 2 && leading_capitals) {
      shaped = unicode::uppercase(replacement);
    } else if (is_letter(first) && unicode::is_uppercase(first)) {
      shaped = capitalized(replacement);
    }
  }
  return {use_label(shaped), shaped, {start, end}};
}

}  // namespace analysis
