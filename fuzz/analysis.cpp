// The document model and the writing analysis on any text, as a file or a keystroke gives them. The document's
// spans and prose lie inside the text, the prose view keeps every offset, and every finding and fix marks a range
// of the text on character boundaries; the finding counters equal the findings, the other counters stay within
// the text's size, and a second run gives the same result, as does an analyzer that reads the lines on several
// threads and then reads the same text again from what it kept, or an edit of it.
//
// A first line "terms: a, b, c" gives the writer's term list; the rest is the document.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/analysis_check.h"
#include "fuzz/check.h"
#include "src/analysis/analysis.h"
#include "src/analysis/line_pass.h"
#include "src/document/syntax.h"

namespace {

void check_document(const document::Document& document, std::string_view text, std::string_view prose) {
  for (const document::Span& span : document.spans) KELDO_FUZZ_CHECK(span.start < span.end && span.end <= text.size());
  std::size_t previous_end = 0;
  for (const document::Range& range : document.prose) {
    KELDO_FUZZ_CHECK(range.start >= previous_end && range.start <= range.end && range.end <= text.size());
    previous_end = range.end;
  }
  KELDO_FUZZ_CHECK(prose.size() == text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n' || text[at] == '\r') KELDO_FUZZ_CHECK(prose[at] == text[at]);
  }
}

void check_fix(const analysis::Fix& fix, std::string_view text) {
  KELDO_FUZZ_CHECK(fuzz::is_char_range(text, fix.range.start, fix.range.end));
}

void check_analysis(const analysis::Analysis& result, std::string_view text) {
  analysis::Analysis counted;
  for (const analysis::Finding& finding : result.findings) {
    KELDO_FUZZ_CHECK(fuzz::is_char_range(text, finding.range.start, finding.range.end));
    KELDO_FUZZ_CHECK(fuzz::is_char_range(text, finding.context.start, finding.context.end));
    if (finding.fix) check_fix(*finding.fix, text);
    for (const analysis::Fix& fix : finding.fixes) check_fix(fix, text);
    ++analysis::counter_for(counted, finding.kind);
  }
  KELDO_FUZZ_CHECK(result.finding_counters() == counted.finding_counters());
  KELDO_FUZZ_CHECK(result.letters <= result.characters && result.characters <= text.size());
  KELDO_FUZZ_CHECK(result.words <= text.size() && result.sentences <= text.size());
  const auto line_feeds = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  KELDO_FUZZ_CHECK(result.lines <= line_feeds + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz::text_of(data, size);
  const std::vector<std::string> terms = fuzz::take_terms(text);
  const document::Document document = document::parse(text);
  const std::string prose = document.prose_view(text);
  check_document(document, text, prose);
  const analysis::Analysis result = analysis::analyze(text, prose, terms);
  check_analysis(result, text);
  const analysis::Analysis again = analysis::analyze(text, prose, terms);
  KELDO_FUZZ_CHECK(fuzz::same_analysis(result, again));

  // Every read of more than one line is shared out among the helper threads.
  analysis::bytes_per_reading_thread = 1;
  analysis::Analyzer analyzer;
  analysis::Analysis kept;
  for (int read = 0; read < 2; ++read) {
    kept = analyzer.analyze(text, prose, terms);
    KELDO_FUZZ_CHECK(fuzz::same_analysis(result, kept));
  }

  // A keystroke's edit, read from what the analyzer kept and from the findings it gave last, as afresh. The last
  // byte of the input places it: a word typed or three bytes deleted.
  std::string edited(text);
  const std::size_t at = size == 0 ? 0 : data[size - 1] % (edited.size() + 1);
  if (at % 2 == 0) {
    edited.insert(at, "very x. ");
  } else {
    edited.erase(at, 3);
  }
  const std::string edited_prose = document::parse(edited).prose_view(edited);
  const analysis::Analysis fresh = analysis::analyze(edited, edited_prose, terms);
  const analysis::Analysis next = analyzer.analyze(edited, edited_prose, terms, std::move(kept.findings));
  KELDO_FUZZ_CHECK(fuzz::same_analysis(fresh, next));
  return 0;
}
