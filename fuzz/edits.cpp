// The document model, its prose view and the writing analysis kept as a keystroke keeps them: for any text and
// any sequence of edits, each reported as the editor reports it (a range replaced on character boundaries, whose
// bytes need not all change), the model read again in part, the prose view updated where it was read again, and
// the analyzer told the edit equal after every edit what reading the edited text whole gives (what the model keeps
// only for the next reading shows in the readings after it). Outside the edit that the prose view's update tells,
// the view stays as it was.
//
// The input is the text, then a NUL byte, then the edits: for each, two bytes for where it starts, one for how
// many bytes it removes, one for how many of the following bytes it inserts, and those bytes. Without a NUL the
// input's last 16 bytes serve as the edits too. Text and inserted bytes are taken as valid UTF-8, as the editor
// holds them; a first line "terms: a, b, c" gives the writer's term list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/analysis_check.h"
#include "fuzz/check.h"
#include "fuzz/reading_check.h"
#include "lib/text/shared_ends.h"
#include "lib/text/text_buffer.h"
#include "lib/unicode/utf8.h"
#include "src/analysis/analysis.h"
#include "src/document/syntax.h"

namespace {

constexpr std::size_t MOST_EDITS = 12;
constexpr std::size_t EDITS_WITHOUT_NUL = 16;

// Applies the edit that `script` starts with to `text` and drops it from `script`: the editor's report of it.
keldo_text::TextEdit apply_edit(std::string& text, std::string_view& script) {
  const std::size_t at_seed =
      static_cast<std::size_t>(static_cast<unsigned char>(script[0])) << 8 | static_cast<unsigned char>(script[1]);
  const auto removed = static_cast<unsigned char>(script[2]);
  const std::size_t inserted = std::min<std::size_t>(static_cast<unsigned char>(script[3]), script.size() - 4);
  const std::string insert = unicode::valid_utf8(script.substr(4, inserted));
  script.remove_prefix(4 + inserted);

  std::size_t start = at_seed % (text.size() + 1);
  while (!unicode::starts_char(text, start)) --start;
  std::size_t old_end = std::min(start + removed, text.size());
  while (!unicode::starts_char(text, old_end)) ++old_end;
  text.replace(start, old_end - start, insert);
  return {start, old_end, start + insert.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::text_of(data, size);
  const std::size_t nul = input.find('\0');
  std::string_view script = nul == std::string_view::npos
                                ? input.substr(input.size() - std::min(input.size(), EDITS_WITHOUT_NUL))
                                : input.substr(nul + 1);
  std::string_view given = input.substr(0, nul);
  const std::vector<std::string> terms = fuzz::take_terms(given);
  std::string text = unicode::valid_utf8(given);

  document::Document parsed = document::parse(text);
  keldo_text::TextBuffer prose(parsed.prose_view(text));
  analysis::Analyzer analyzer;
  analysis::Findings findings = analyzer.analyze(text, prose.view(), terms).findings;
  analysis::FindingsMoved moved;
  for (std::size_t edits = 0; script.size() >= 4 && edits < MOST_EDITS; ++edits) {
    const std::size_t old_size = text.size();
    const std::string old_text = text;
    const keldo_text::TextEdit edit = apply_edit(text, script);

    document::Reread reread;
    // Told the bytes it took away, as the root view tells them, every other edit: both ways are read alike.
    const bool told = edits % 2 == 0;
    parsed = document::reparse(
        std::move(parsed), edit, text, &reread,
        told ? std::optional<std::string_view>(std::string_view(old_text).substr(edit.start, edit.old_end - edit.start))
             : std::nullopt);
    const document::Document whole = document::parse(text);
    fuzz::check_read_as_whole(parsed, whole, reread, old_size, text.size());

    const std::string old_prose(prose.view());
    const keldo_text::TextEdit prose_edit = parsed.update_prose_view(prose, text, reread);
    KELDO_FUZZ_CHECK(prose.view() == whole.prose_view(text));
    // The view outside the prose edit is as it was; inside, several edits may describe the same change.
    KELDO_FUZZ_CHECK(prose_edit.start <= prose_edit.old_end && prose_edit.old_end <= old_size &&
                     prose_edit.start <= prose_edit.end && prose_edit.new_size(old_size) == text.size());
    KELDO_FUZZ_CHECK(old_prose.compare(0, prose_edit.start, prose.view(), 0, prose_edit.start) == 0);
    KELDO_FUZZ_CHECK(old_prose.compare(prose_edit.old_end, std::string::npos, prose.view(), prose_edit.end) == 0);

    // Every third edit the findings after it are held apart, as the root view has them, and given back so until
    // an edit that wants them in their places.
    const keldo_text::TextEdit analysed = keldo_text::covering(edit, prose_edit);
    analysis::Analysis kept;
    if (edits % 3 == 0) {
      kept = analyzer.analyze_held(text, prose.view(), terms, std::move(findings), moved, analysed);
      moved = kept.moved;
      KELDO_FUZZ_CHECK(moved.to <= kept.findings.size());
      for (std::size_t s = 0; s < moved.steps.size(); ++s) {
        KELDO_FUZZ_CHECK(moved.steps[s].from < moved.to && (s == 0 || moved.steps[s - 1].from < moved.steps[s].from));
      }
      analysis::Analysis placed = kept;
      placed.moved.settle(placed.findings);
      KELDO_FUZZ_CHECK(fuzz::same_analysis(placed, analysis::analyze(text, prose.view(), terms)));
    } else {
      moved.settle(findings);
      kept = analyzer.analyze(text, prose.view(), terms, std::move(findings), analysed);
      KELDO_FUZZ_CHECK(fuzz::same_analysis(kept, analysis::analyze(text, prose.view(), terms)));
    }
    findings = std::move(kept.findings);
  }
  return 0;
}
