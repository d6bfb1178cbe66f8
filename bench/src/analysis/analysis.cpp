// One run of the rule engine on prose documents of 1,000, 10,000 and 100,000 words, and how its cost grows
// between them: the first analysis of a document (the one-pass reference on one core, and an analyzer's first
// read, as when a document opens), and the analysis after a keystroke, where the analyzer reads again only the
// line the keystroke changed (target: 2 ms at 10,000 words), compared with the last text or told the edit; and an
// analyzer's first run over one paragraph that holds a finding every word.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/manual_document.h"
#include "bench/support/prose_corpus.h"
#include "lib/text/shared_ends.h"
#include "src/analysis/analysis.h"
#include "src/document/syntax.h"

namespace {

using bench_support::corpus;

// A document of `words` words of prose, its prose view and the writer's terms.
struct Input {
  explicit Input(int words) : text(corpus(words)), prose(document::parse(text).prose_view(text)) {}
  std::string text;
  std::string prose;
  std::vector<std::string> terms = {"GitHub", "Wi-Fi", "Keldo Writer"};
};

// The counters every run reports, read from its last analysis.
void report(benchmark::State& state, const analysis::Analysis& last) {
  state.counters["words"] = static_cast<double>(last.words);
  state.counters["findings"] = static_cast<double>(last.findings.size());
  state.SetComplexityN(state.range(0));
}

void analyze(benchmark::State& state) {
  const Input input(static_cast<int>(state.range(0)));
  analysis::analyze(input.text, input.prose, input.terms);  // builds the word tables once
  analysis::Analysis last;
  for (auto _ : state) {
    auto result = analysis::analyze(input.text, input.prose, input.terms);
    benchmark::DoNotOptimize(result.findings.data());
    last = std::move(result);
  }
  report(state, last);
  state.counters["bytes"] = static_cast<double>(input.text.size());
}
BENCHMARK(analyze)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// What the editor does when a document opens: a new analyzer's first run, which reads every line. Timed on the
// wall clock, since the lines may be read on several cores.
void analyzer_first_read(benchmark::State& state) {
  const Input input(static_cast<int>(state.range(0)));
  analysis::analyze(input.text, input.prose, input.terms);  // builds the word tables once
  analysis::Analysis last;
  for (auto _ : state) {
    analysis::Analyzer analyzer;
    auto result = analyzer.analyze(input.text, input.prose, input.terms);
    benchmark::DoNotOptimize(result.findings.data());
    last = std::move(result);
  }
  report(state, last);
}
BENCHMARK(analyzer_first_read)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// A new analyzer's first run over one paragraph of 200,000 repetitions of "word ", as when that text is pasted
// into an empty document: every word but the first is a doubled word, so the run makes a finding a word. Timed on
// the process's processor time, helper threads included.
void analyzer_repeated_word(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 200'000; ++i) text += "word ";
  const std::vector<std::string> terms;
  analysis::analyze("word", "word", terms);  // builds the word tables once
  std::size_t findings = 0;
  for (auto _ : state) {
    analysis::Analyzer analyzer;
    const auto result = analyzer.analyze(text, text, terms);
    findings = result.findings.size();
  }
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(analyzer_repeated_word)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A letter typed in the middle of a paragraph halfway down and deleted again, in turn; each version's prose view
// is made beforehand, as the document model makes it before the analysis. `told`: the analyzer is told the edit
// and given back the findings of its last run, as the root view hands them on, instead of comparing the texts.
void type_keystrokes(benchmark::State& state, bool told) {
  const Input input(static_cast<int>(state.range(0)));
  const std::string& text = input.text;
  const std::size_t caret = text.find(' ', text.find("\n\n", text.size() / 2) + 22);
  const std::string typed = text.substr(0, caret) + "x" + text.substr(caret);
  const std::string typed_prose = document::parse(typed).prose_view(typed);
  analysis::Analyzer analyzer;
  analysis::Analysis last = analyzer.analyze(text, input.prose, input.terms);
  bool type = true;
  for (auto _ : state) {
    const std::string& now = type ? typed : text;
    const std::string& prose = type ? typed_prose : input.prose;
    const keldo_text::TextEdit edit =
        type ? keldo_text::TextEdit{caret, caret, caret + 1} : keldo_text::TextEdit{caret, caret + 1, caret};
    last = told ? analyzer.analyze(now, prose, input.terms, std::move(last.findings), edit)
                : analyzer.analyze(now, prose, input.terms);
    benchmark::DoNotOptimize(last.findings.data());
    type = !type;
  }
  report(state, last);
}

void analyze_after_keystroke(benchmark::State& state) { type_keystrokes(state, false); }
BENCHMARK(analyze_after_keystroke)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void analyze_told_keystroke(benchmark::State& state) { type_keystrokes(state, true); }
BENCHMARK(analyze_told_keystroke)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Letters typed into a manual of range(0) KB (bench_large_documents' document) at its end, in its long quoted
// paragraph and at its start, the analyzer told each edit and given back its last findings, held apart after the
// edit, as the root view does: a key is to cost what it costs in a page, whatever the document's size. The prose view
// follows the text (a letter typed into a word is a letter of the prose too). With range(1), a paragraph in the
// middle holds AI-sounding words that are adverbs too, enough to be reported in place of those findings. With
// range(2), words are typed instead ("very ", an adverb, each space adding a finding), at the end, in a paragraph
// in the middle and in the first paragraph: a key that changes the number of findings is to move only a few of them.
void analyzer_manual_keys(benchmark::State& state) {
  std::string text = bench_support::manual_document(static_cast<std::size_t>(state.range(0)) * 1'000);
  if (state.range(1) != 0) {
    const std::size_t middle = text.find("\n\n", text.size() / 2) + 2;
    text.insert(middle, "It meticulously works and seamlessly fits. Additionally, it notably helps.\n\n");
  }
  std::string prose = document::parse(text).prose_view(text);
  const std::vector<std::string> terms = {"GitHub", "Wi-Fi", "Keldo Writer"};
  analysis::Analyzer analyzer;
  analysis::Analysis last = analyzer.analyze(text, prose, terms);
  const bool words = state.range(2) != 0;
  const std::size_t quoted = text.find("\n> word") + 3;
  const std::size_t first = text.find("\n\n") + 2;
  const std::size_t middle = text.find("\n\n", text.size() / 2) + 2;
  const std::size_t letters[] = {text.size(), quoted, 0};
  const std::size_t word_places[] = {text.size(), middle, first};
  constexpr std::string_view WORD = "very ";
  std::size_t key = 0;
  for (auto _ : state) {
    const std::size_t at = (words ? word_places : letters)[key / 10 % 3] + key % 10;
    const char typed = words ? WORD[key % WORD.size()] : 'x';
    ++key;
    state.PauseTiming();
    text.insert(at, 1, typed);
    prose.insert(at, 1, typed);
    state.ResumeTiming();
    last = analyzer.analyze_held(text, prose, terms, std::move(last.findings), last.moved,
                                 keldo_text::TextEdit{at, at, at + 1});
    benchmark::DoNotOptimize(last.findings.data());
  }
  state.counters["findings"] = static_cast<double>(last.findings.size());
}
BENCHMARK(analyzer_manual_keys)
    ->ArgNames({"kb", "ai_words", "words"})
    ->Args({100, 0, 0})
    ->Args({10'000, 0, 0})
    ->Args({10'000, 1, 0})
    ->Args({100, 0, 1})
    ->Args({10'000, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
