// Parsing a 1 MB Markdown document: our parser beside libcmark-gfm and md4c (each with its GFM extensions) on the
// same input. libcmark-gfm builds a tree as ours does; md4c builds none and hands each event to callbacks, which
// here only count them, so it is the floor a parser can reach on this input.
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

void cmark_gfm_parse(benchmark::State& state) {
  const std::string& text = input();
  cmark_gfm_core_extensions_ensure_registered();
  for (auto _ : state) {
    cmark_parser* parser = cmark_parser_new(CMARK_OPT_FOOTNOTES);
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist"})
      cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
    cmark_parser_feed(parser, text.data(), text.size());
    cmark_node* root = cmark_parser_finish(parser);
    benchmark::DoNotOptimize(root);
    cmark_node_free(root);
    cmark_parser_free(parser);
  }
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

// Ours and md4c in turn, so that the load of the machine weighs on each alike: our time as a multiple of md4c's.
void keldo_parse_to_md4c(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const std::string& text = input();
  clock::duration ours{}, md4c{};
  for (auto _ : state) {
    const auto start = clock::now();
    {
      markdown::Node root = markdown::parse(text);
      benchmark::DoNotOptimize(root.children.data());
    }
    const auto middle = clock::now();
    if (!md4c_once(text)) state.SkipWithError("md4c failed");
    ours += middle - start;
    md4c += clock::now() - middle;
  }
  state.counters["time_vs_md4c"] = std::chrono::duration<double>(ours) / std::chrono::duration<double>(md4c);
}
BENCHMARK(keldo_parse_to_md4c)->Unit(benchmark::kMillisecond);

}  // namespace
