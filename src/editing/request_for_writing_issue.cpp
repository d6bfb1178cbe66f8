/*
 * Builds the request that repairs one writing issue. The issue is trimmed, the paragraph that
 * holds it is looked up, and the edit target grows from the issue to the sentences it touches.
 * Only that target is replaced later; the marked paragraph and the passages around it go along for
 * reading. All ranges are byte offsets into the whole text, except where a step cuts them out of
 * the paragraph.
 */
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "src/analysis/sentences.h"
#include "src/editing/blocks.h"
#include "src/editing/request.h"
#include "src/editing/text_range.h"

namespace editing {
namespace {

// How many neighbouring paragraphs go along on each side as read-only context.
constexpr std::size_t CONTEXT_BLOCKS = 3;

constexpr std::string_view ISSUE_CHANGED = "The issue changed. Wait for a new writing check.";

// Text for inside an XML element: the ampersand first, so nothing is escaped twice.
void append_escaped(std::string& out, std::string_view text) {
  // Each source character is read once and the output is never scanned again, so the ampersand an
  // entity brings in stays as it is. Bytes of multi-byte characters match no case and pass through
  // unchanged.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
}

// The paragraph with the issue inside one <issue id="target"> element.
std::string marked_paragraph(std::string_view prefix, std::string_view issue, std::string_view suffix) {
  // The three parts are escaped one by one and the tags added raw, so the only real element is the
  // issue's.
  std::string out;
  append_escaped(out, prefix);
  out += "<issue id=\"target\">";
  append_escaped(out, issue);
  out += "</issue>";
  append_escaped(out, suffix);
  return out;
}

// The smallest range that holds the issue and every sentence of the paragraph that overlaps it, without the
// white space at its ends.
ByteRange edit_target(std::string_view text, ByteRange paragraph, ByteRange issue) {
  ByteRange target = issue;
  for (const ByteRange sentence : analysis::sentence_ranges(slice(text, paragraph))) {
    const std::size_t start = paragraph.start + sentence.start;
    const std::size_t end = paragraph.start + sentence.end;
    // Ranges are half-open, so a sentence that merely touches the issue does not count. For an
    // issue at 30..45 and sentences at 10..35, 35..60 and 60..80, the first two overlap and the
    // target becomes 10..60.
    if (start < issue.end && end > issue.start) {
      target.start = std::min(target.start, start);
      target.end = std::max(target.end, end);
    }
  }
  return analysis::trimmed(text, target);
}

}  // namespace

Built Request::for_writing_issue(std::string_view text, std::size_t start, std::size_t end, std::string_view sub_type,
                                 std::string_view reasoning, const models::LocalModel* model,
                                 std::span<const std::string> terms) {
  // The boundary check has to come first: with end before start the length would wrap, and substr
  // throws past the end.
  if (!on_boundaries(text, start, end) || is_blank(text.substr(start, end - start))) {
    return std::unexpected(std::string(ISSUE_CHANGED));
  }
  const ByteRange issue = analysis::trimmed(text, {start, end});

  const std::vector<ByteRange> paragraphs = blocks(text);
  const auto holder = std::ranges::find_if(
      paragraphs, [&](ByteRange block) { return block.start <= issue.start && issue.end <= block.end; });
  // An issue that no single block holds, such as one across two paragraphs, serves as its own
  // paragraph; lead and tail are then empty.
  const ByteRange paragraph = holder != paragraphs.end() ? *holder : issue;
  const ByteRange target = edit_target(text, paragraph, issue);

  auto before = nlohmann::ordered_json::array();
  std::vector<ByteRange> earlier;
  for (const ByteRange block : paragraphs) {
    if (block.end <= paragraph.start) earlier.push_back(block);
  }
  // Takes the last blocks, in document order: with five earlier ones i runs from 2 to 4. With
  // three or fewer it starts at 0, as the unsigned subtraction would wrap.
  for (std::size_t i = earlier.size() > CONTEXT_BLOCKS ? earlier.size() - CONTEXT_BLOCKS : 0; i < earlier.size(); ++i) {
    before.push_back(slice(text, earlier[i]));
  }
  // The paragraph's own text before the target stands nearest to it, so it goes last here, and the
  // text after it goes first below. Neither counts towards CONTEXT_BLOCKS.
  if (const auto lead = slice(text, {paragraph.start, target.start}); !is_blank(lead)) before.push_back(lead);

  auto after = nlohmann::ordered_json::array();
  if (const auto tail = slice(text, {target.end, paragraph.end}); !is_blank(tail)) after.push_back(tail);
  std::size_t later = 0;
  for (const ByteRange block : paragraphs) {
    if (block.start >= paragraph.end && later < CONTEXT_BLOCKS) {
      after.push_back(slice(text, block));
      ++later;
    }
  }

  const std::string_view paragraph_text = slice(text, paragraph);
  // Made relative to the paragraph for the cuts below: a paragraph at 100 and an issue at 120..126
  // give 20..26.
  const ByteRange in_paragraph{issue.start - paragraph.start, issue.end - paragraph.start};
  if (in_paragraph.is_empty() || !on_boundaries(paragraph_text, in_paragraph.start, in_paragraph.end)) {
    return std::unexpected("The issue no longer matches the text.");
  }
  std::string marked = marked_paragraph(paragraph_text.substr(0, in_paragraph.start),
                                        slice(paragraph_text, in_paragraph), paragraph_text.substr(in_paragraph.end));

  const std::string_view edited = slice(text, target);
  nlohmann::ordered_json input = {{"editTarget", edited},
                                  {"paragraphWithTargetIssueXml", std::move(marked)},
                                  {"contextBefore", std::move(before)},
                                  {"contextAfter", std::move(after)},
                                  {"reasoning", reasoning},
                                  {"writingIssueSubType", sub_type}};
  return std::pair{Request(EditKind::FixWritingIssue, edited, std::move(input), model, terms),
                   Source::of(text, target)};
}

}  // namespace editing
