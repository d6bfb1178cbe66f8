/*
 * Compares two texts as sequences of word numbers and maps the differing stretches back to bytes.
 * word_changes cuts both texts into tokens, numbers them through one shared Symbols, diffs the
 * numbers under a deadline and turns each grouped operation into byte ranges. for_request chooses
 * between this diff and a fixed answer by the request's reply kind.
 */
#include "src/rewrite/changes.h"

#include <cstdint>
#include <unordered_map>

#include "lib/diff/group.h"
#include "lib/diff/myers.h"
#include "lib/unicode/word.h"
#include "src/editing/request.h"

namespace rewrite {
namespace {

using editing::Reply;
using keldo_text::ByteRange;

std::vector<ByteRange> tokens(std::string_view text) {
  std::vector<ByteRange> found;
  for (const unicode::WordSegment& s : unicode::WordSegments(text)) {
    if (s.kind != unicode::WordKind::Space) found.push_back({s.start, s.end});
  }
  return found;
}

// Numbers the tokens so that equal words get equal numbers, for the diff to compare.
class Symbols {
 public:
  std::vector<uint32_t> of(std::string_view text, const std::vector<ByteRange>& tokens) {
    std::vector<uint32_t> out;
    out.reserve(tokens.size());
    for (const ByteRange& t : tokens) {
      // An existing entry keeps its number, so "the cat the" gives 0, 1, 0. The map's size is read
      // before the insertion, which numbers new words without gaps.
      const auto [at, added] = numbers_.try_emplace(text.substr(t.start, t.end - t.start), numbers_.size());
      out.push_back(at->second);
    }
    return out;
  }

 private:
  // The keys are views into the texts passed to `of`, so those texts must outlive the map.
  std::unordered_map<std::string_view, uint32_t> numbers_;
};

// Needs first < end, hence the caller's tests: a pure insertion has an empty old side, with no
// token to take a start or an end from.
ByteRange span(const std::vector<ByteRange>& tokens, std::size_t first, std::size_t end) {
  return {tokens[first].start, tokens[end - 1].end};
}

}  // namespace

Changes word_changes(std::string_view before, std::string_view after, std::chrono::steady_clock::duration budget) {
  const auto old_tokens = tokens(before), new_tokens = tokens(after);
  const auto deadline = std::chrono::steady_clock::now() + budget;
  Symbols symbols;
  const auto old_symbols = symbols.of(before, old_tokens), new_symbols = symbols.of(after, new_tokens);
  const diff::Script script = diff::myers(old_symbols, new_symbols, deadline);
  Changes changes;
  for (const diff::Op& op : diff::group(old_symbols, new_symbols, script.ops)) {
    if (op.tag == diff::Tag::Equal) continue;
    if (op.old_end > op.old_start) changes.old.push_back(span(old_tokens, op.old_start, op.old_end));
    if (op.new_end > op.new_start) changes.new_.push_back(span(new_tokens, op.new_start, op.new_end));
  }
  return changes;
}

Changes Changes::for_request(const editing::Request& request, std::string_view text) {
  if (text.empty()) return {};
  switch (editing::traits(request.kind).reply) {
    case Reply::Replacement:
      return word_changes(request.text, text, DIFF_DEADLINE);
    case Reply::Continuation:
      return {{}, {{0, text.size()}}};
    case Reply::Synonyms:
    case Reply::Feedback:
      return {};
  }
  return {};
}

}  // namespace rewrite
