/*
 * Builds the model request for one finding of the text analysis. Hard sentences, adverbs, passive
 * voice and intensifiers get an edit kind of their own and send the finding's context as the
 * sentence; the other kinds leave early for for_writing_issue, which checks the range itself.
 * Request and Source are given the same context, so the text sent for rewriting is the text that
 * gets replaced.
 */
#include <nlohmann/json.hpp>

#include "lib/unicode/utf8.h"
#include "src/analysis/result.h"
#include "src/editing/request.h"
#include "src/editing/text_range.h"

namespace editing {

Built Request::for_finding(std::string_view text, const analysis::Finding& finding, const models::LocalModel* model,
                           std::span<const std::string> terms) {
  // Has no value yet: each case below sets it or returns, and a new case must do the same.
  EditKind kind;
  switch (finding.kind) {
    case analysis::Kind::HardToRead:
    case analysis::Kind::VeryHardToRead:
      kind = EditKind::SimplifySentence;
      break;
    case analysis::Kind::Adverb:
      kind = EditKind::ReplaceAdverb;
      break;
    case analysis::Kind::PassiveVoice:
      kind = EditKind::ActiveVoice;
      break;
    case analysis::Kind::Intensifier:
      kind = EditKind::ReplaceIntensifier;
      break;
    default:  // no rewrite of its own: fixed as a writing issue named by the finding's title
      return for_writing_issue(text, finding.range.start, finding.range.end, analysis::title(finding.kind),
                               finding.shown_explanation(), model, terms);
  }

  const ByteRange context = finding.context;
  const ByteRange range = finding.range;
  if (!on_boundaries(text, context.start, context.end)) {
    return std::unexpected("The source text changed. Select it again.");
  }
  // The offsets below subtract context.start from unsigned numbers, so a range that began earlier
  // would wrap around.
  if (range.start < context.start || range.end > context.end || !on_boundaries(text, range.start, range.end)) {
    return std::unexpected("The issue is outside its paragraph.");
  }

  const std::string_view sentence = slice(text, context);
  nlohmann::ordered_json input = {{"sentence", sentence}, {"prompt", ""}};
  if (kind == EditKind::ReplaceAdverb) input["target"] = slice(text, range);
  // For a context at byte 100 and a word at 110..114 the offsets are 10 and 14; an "é" before the
  // word takes two bytes but one code unit, which makes them 9 and 13.
  if (kind == EditKind::ReplaceIntensifier) {
    input["intensifier"] = slice(text, range);
    // Offsets within "sentence", counted in UTF-16 code units.
    input["targetStartOffset"] = unicode::utf16_length(sentence.substr(0, range.start - context.start));
    input["targetEndOffset"] = unicode::utf16_length(sentence.substr(0, range.end - context.start));
  }
  // The suggestion replaces the whole sentence, not only the flagged words.
  return std::pair{Request(kind, sentence, std::move(input), model, terms), Source::of(text, context)};
}

}  // namespace editing
