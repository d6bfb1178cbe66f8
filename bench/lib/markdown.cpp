// Parsing a 1 MB Markdown document: our parser beside libcmark-gfm and md4c (each with its GFM extensions) on the
// same input. libcmark-gfm builds a tree as ours does; md4c builds none and hands each event to callbacks, which
// here only count them, so it is the floor a parser can reach on this input. Then lists nested thousands of levels
// deep, beside libcmark-gfm, whose work on a line grows with the containers open there and the line's length.
#include <benchmark/benchmark.h>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <md4c.h>

#include <chrono>
#include <string>

#include "lib/markdown/parser.h"

namespace {

// A writer's document: headings, prose with emphasis, links and code, lists, task lists, quotes, code blocks,
// tables and footnotes, repeated with small variations up to about 1 MB.
std::string document() {
  std::string text = "---\ntitle: Benchmark\n---\n\n";
  for (int i = 0; text.size() < 1'000'000; ++i) {
    std::string n = std::to_string(i);
    text += "## Section " + n + "\n\n";
    text += "This is *emphasised* and **strong** prose with a [link](https://example.com/" + n +
            " \"title\") and `inline code`, plus ~~struck~~ words, an entity &amp; and an escape \\*.\n"
            "It wraps onto a second line with www.example.org/" +
            n + " and a note[^" + n + "].\n\n";
    text += "> A quoted paragraph that runs\n> over two lines with _underscores_.\n\n";
    text += "- first item\n- second item with **bold**\n  - nested item\n- [x] done task\n- [ ] open task\n\n";
    text += "1. one\n2. two\n3. three\n\n";
    text += "```cpp\nint main() {\n  return " + n + ";\n}\n```\n\n";
    text += "| name | value |\n|:-----|------:|\n| a | " + n + " |\n| b | `c` |\n\n";
    text += "[^" + n + "]: The footnote of section " + n + ".\n\n";
    text += "[ref" + n + "]: https://example.com/ref\n\nSee [the reference][ref" + n + "] and ![an image](a.png).\n\n";
  }
  return text;
}

const std::string& input() {
  static const std::string text = document();
  return text;
}

void keldo_parse(benchmark::State& state) {
  const std::string& text = input();
  for (auto _ : state) {
    markdown::Node root = markdown::parse(text);
    benchmark::DoNotOptimize(root.children.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(keldo_parse)->Unit(benchmark::kMillisecond);

// One libcmark-gfm parse of the text into a tree, with the GFM extensions ours reads.
void cmark_once(const std::string& text) {
  cmark_gfm_core_extensions_ensure_registered();
  cmark_parser* parser = cmark_parser_new(CMARK_OPT_FOOTNOTES);
  for (const char* name : {"table", "strikethrough", "autolink", "tasklist"})
    cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
  cmark_parser_feed(parser, text.data(), text.size());
  cmark_node* root = cmark_parser_finish(parser);
  benchmark::DoNotOptimize(root);
  cmark_node_free(root);
  cmark_parser_free(parser);
}

void cmark_gfm_parse(benchmark::State& state) {
  const std::string& text = input();
  for (auto _ : state) cmark_once(text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(cmark_gfm_parse)->Unit(benchmark::kMillisecond);

int count_block(MD_BLOCKTYPE, void*, void* events) {
  ++*static_cast<std::size_t*>(events);
  return 0;
}
int count_span(MD_SPANTYPE, void*, void* events) {
  ++*static_cast<std::size_t*>(events);
  return 0;
}
int count_text(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void* events) {
  ++*static_cast<std::size_t*>(events);
  return 0;
}

// md4c's GFM dialect: tables, strikethrough, task lists and autolink literals (it has no footnotes).
constexpr MD_PARSER MD4C_PARSER{.abi_version = 0,
                                .flags = MD_DIALECT_GITHUB,
                                .enter_block = count_block,
                                .leave_block = count_block,
                                .enter_span = count_span,
                                .leave_span = count_span,
                                .text = count_text,
                                .debug_log = nullptr,
                                .syntax = nullptr};

// One md4c parse of the text; whether it succeeded.
bool md4c_once(const std::string& text) {
  std::size_t events = 0;
  const bool parsed = md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &MD4C_PARSER, &events) == 0;
  benchmark::DoNotOptimize(events);
  return parsed;
}

void md4c_parse(benchmark::State& state) {
  const std::string& text = input();
  for (auto _ : state) {
    if (!md4c_once(text)) state.SkipWithError("md4c failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(md4c_parse)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

// Our parse and `anchor`'s of the same text in turn, so that the load of the machine weighs on each alike: the
// time of each, added up over the runs.
struct InTurn {
  Clock::duration ours{}, anchor{};
};
template <class Anchor>
InTurn parse_in_turn(benchmark::State& state, const std::string& text, Anchor anchor) {
  InTurn times;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      markdown::Node root = markdown::parse(text);
      benchmark::DoNotOptimize(root.children.data());
    }
    const auto middle = Clock::now();
    anchor();
    times.ours += middle - start;
    times.anchor += Clock::now() - middle;
  }
  return times;
}

double ratio(Clock::duration ours, Clock::duration anchor) {
  return std::chrono::duration<double>(ours) / std::chrono::duration<double>(anchor);
}

// Ours and md4c in turn: our time as a multiple of md4c's.
void keldo_parse_to_md4c(benchmark::State& state) {
  const std::string& text = input();
  const InTurn times = parse_in_turn(state, text, [&] {
    if (!md4c_once(text)) state.SkipWithError("md4c failed");
  });
  state.counters["time_vs_md4c"] = ratio(times.ours, times.anchor);
}
BENCHMARK(keldo_parse_to_md4c)->Unit(benchmark::kMillisecond);

// A list nested `depth` levels, one item a line, each item inside the one on the line before: the text grows with
// the square of the depth, and the parse must grow no faster. The shapes: 0 bullets, 1 ordered items, 2 bullets
// inside a block quote, 3 bullets indented by tabs (4 columns each, of which an item takes 2: tabs taken in part).
std::string nested_list(int shape, int depth) {
  std::string text;
  for (int level = 0; level < depth; ++level) {
    const auto n = static_cast<std::size_t>(level);
    switch (shape) {
      case 0:
        text.append(2 * n, ' ') += "- item\n";
        break;
      case 1:
        text.append(3 * n, ' ') += "1. item\n";
        break;
      case 2:
        text.append("> ").append(2 * n, ' ') += "- item\n";
        break;
      default:
        text.append(n, '\t') += "- item\n";
        break;
    }
  }
  return text;
}

// Ours and libcmark-gfm in turn on the same nested list: our time as a multiple of libcmark-gfm's, and each
// one's time a parse.
void keldo_nested_list_to_cmark(benchmark::State& state) {
  const std::string text = nested_list(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const InTurn times = parse_in_turn(state, text, [&] { cmark_once(text); });
  const auto per_parse_ms = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["ours_ms"] = per_parse_ms(times.ours);
  state.counters["cmark_ms"] = per_parse_ms(times.anchor);
  state.counters["time_vs_cmark"] = ratio(times.ours, times.anchor);
  state.counters["mb"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(keldo_nested_list_to_cmark)
    ->ArgNames({"shape", "depth"})
    ->Args({0, 2000})
    ->Args({1, 2000})
    ->Args({2, 2000})
    ->Args({3, 2000})
    ->Args({1, 4000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
