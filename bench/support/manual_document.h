#pragma once
// A document like a program's manual, of a given size, for the benchmarks of documents of megabytes: sections of
// prose from the corpus with key names in angle brackets and inline tags, HTML blocks (a note's div, a comment, a
// pre), a table, indented and fenced examples and a list, and one long quoted paragraph of one word repeated.

#include <algorithm>
#include <cstddef>
#include <string>

#include "bench/support/prose_corpus.h"

namespace bench_support {

// The quoted paragraph's share of the document, and the length of each of its lines.
inline constexpr std::size_t QUOTED_SHARE = 10;
inline constexpr std::size_t QUOTED_LINE_BYTES = 1'500;

// One section of a manual, its prose taken from `prose` at `at` (which moves on, wrapping round).
inline std::string manual_section(int number, const std::string& prose, std::size_t& at) {
  const auto take = [&](std::size_t bytes) {
    if (at + bytes > prose.size()) at = 0;
    std::string part = prose.substr(at, bytes);
    at += bytes;
    // Whole words only, so that no word is cut in two at either end.
    const std::size_t first = part.find(' ');
    const std::size_t last = part.rfind(' ');
    return first < last ? part.substr(first + 1, last - first - 1) : part;
  };
  const std::string n = std::to_string(number);
  std::string s = "## " + n + ". Working with the editor\n\n";
  s += take(700) + " Press <Enter> to go on, or <kbd>Ctrl</kbd>+<kbd>S</kbd> to keep the draft.\n\n";
  s += "<div class=\"note\">\nNote " + n + ": " + take(200) + "\n</div>\n\n";
  s += take(500) + " See <a href=\"#s" + n + "\">the index</a> and the <em>glossary</em>.\n\n";
  s += "<!-- section " + n + " was revised\n" + take(120) + "\n-->\n\n";
  s += "| Key | What it does |\n| --- | --- |\n";
  for (int row = 0; row < 4; ++row) s += "| <Alt>+" + std::to_string(row) + " | " + take(60) + " |\n";
  s += "\n" + take(400) + "\n\n";
  s += "    $ keldo --section " + n + "\n    reading the draft\n\n";
  s += "```\nsettings.width = " + n + "\n```\n\n";
  s += "<pre>\n" + take(100) + "\n</pre>\n\n";
  for (int item = 0; item < 3; ++item) s += "- " + take(90) + "\n";
  s += "\n" + take(600) + "\n\n";
  return s;
}

// A manual of about `bytes` bytes: sections until nine tenths of it, then the quoted paragraph of one word, then
// one last section, so that the document ends in prose.
inline std::string manual_document(std::size_t bytes) {
  std::string prose = corpus(60'000);
  std::ranges::replace(prose, '\n', ' ');
  std::string text;
  std::size_t at = 0;
  int section = 1;
  while (text.size() < bytes - bytes / QUOTED_SHARE) text += manual_section(section++, prose, at);
  const std::size_t quoted = std::max<std::size_t>(bytes / QUOTED_SHARE, QUOTED_LINE_BYTES);
  std::string line = "> ";
  while (line.size() + 5 < QUOTED_LINE_BYTES) line += "word ";
  line += "word\n";
  for (std::size_t written = 0; written < quoted; written += line.size()) text += line;
  text += "\n" + manual_section(section, prose, at);
  return text;
}

}  // namespace bench_support
