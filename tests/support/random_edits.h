#pragma once
// Random edit sequences over real Markdown documents, for the tests that check that what is kept from one edit to
// the next gives the same results as working everything out afresh. KELDO_EDITS sets how many edits a document
// gets (a longer run than the normal suite's); the seed is fixed, so a failure repeats.

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "test_paths.h"

namespace random_edits {

// Documents of the source tree with headings, tables, lists, code, links and long paragraphs, and the analysis
// seeds with emphasis, quotes, hashtags and terms.
inline std::vector<std::string> documents() {
  std::vector<std::string> out;
  for (const char* path : {"/README.md", "/ARCHITECTURE.md", "/fuzz/corpus/analysis/markup.md",
                           "/fuzz/corpus/analysis/prose.md", "/fuzz/corpus/analysis/terms.md"}) {
    std::ifstream file(std::string(KELDO_SOURCE_DIR) + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!text.str().empty()) out.push_back(text.str());
  }
  return out;
}

// The same documents with the lines of each paragraph run together, so that every paragraph is one long line of
// many sentences, as a writer's paragraph is.
inline std::vector<std::string> long_line_documents() {
  std::vector<std::string> out;
  for (std::string text : documents()) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      if (at > 0 && at + 1 < text.size() && text[at - 1] != '\n' && text[at + 1] != '\n') text[at] = ' ';
    }
    out.push_back(std::move(text));
  }
  return out;
}

// The edits each document gets: `normal`, or KELDO_EDITS when it is set.
inline std::size_t edit_count(std::size_t normal) {
  const char* edits = std::getenv("KELDO_EDITS");
  return edits ? static_cast<std::size_t>(std::strtoull(edits, nullptr, 10)) : normal;
}

// One edit: the byte range it replaces and what goes in its place.
struct Edit {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string text;
};

class Editor {
 public:
  explicit Editor(unsigned seed) : random_(seed) {}

  // An edit of `text` on character boundaries: mostly typing or deleting a few characters, sometimes a line
  // break, Markdown markers, words the rules report, a cut line or a line pasted from elsewhere.
  Edit next(std::string_view text) {
    static const std::vector<std::string> TYPED = {
        "x",   " ",     ".",           ". ",           "\n",          "\n\n",     "very ",   "was written ",
        "**",  "*",     "`",           "[click here]", "(https://x)", "#tag ",    "| ",      "- ",
        "1. ", "> ",    "\u2019",      "\u2014",       "\U0001F600",  "utilize ", "github ", "in order to ",
        "## ", "```\n", "Basically, ", "!!",           "delve ",      "crucial ", "Wi-Fi",   "e.g. "};
    const std::size_t at = boundary(text, pick(text.size() + 1));
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
        return {at, at, TYPED[pick(TYPED.size())]};
      case 3:
      case 4:
        return {at, at, std::string(1, static_cast<char>('a' + pick(26)))};
      case 5:
      case 6: {
        const std::size_t end = boundary(text, std::min(text.size(), at + 1 + pick(12)));
        return {at, end, ""};
      }
      case 7: {  // the line around `at` cut
        const std::size_t before = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
        const std::size_t feed = text.find('\n', at);
        return {before == std::string_view::npos ? 0 : before + 1,
                feed == std::string_view::npos ? text.size() : feed + 1, ""};
      }
      case 8: {  // a stretch of the document pasted at `at`
        const std::size_t from = boundary(text, pick(text.size() + 1));
        const std::size_t end = boundary(text, std::min(text.size(), from + pick(200)));
        return {at, at, std::string(text.substr(from, end - from))};
      }
      default: {  // a word replaced
        const std::size_t end = boundary(text, std::min(text.size(), at + pick(8)));
        return {at, end, TYPED[pick(TYPED.size())]};
      }
    }
  }

  // A run of keys at one place of `text`, as a writer types where the caret was put: 1 to 8 letters and spaces typed
  // one after another, or characters deleted one by one back from the place. Each edit is one of the text the edits
  // before it left.
  std::vector<Edit> keys(std::string_view text) {
    std::vector<Edit> run;
    std::size_t at = boundary(text, pick(text.size() + 1));
    const std::size_t count = 1 + pick(8);
    const bool deleting = pick(4) == 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (deleting) {
        if (at == 0) break;
        // The text before the place is as it was.
        const std::size_t from = boundary(text, at - 1);
        run.push_back({from, at, ""});
        at = from;
      } else {
        const std::string typed = pick(4) == 0 ? " " : std::string(1, static_cast<char>('a' + pick(26)));
        run.push_back({at, at, typed});
        at += typed.size();
      }
    }
    return run;
  }

  static void apply(std::string& text, const Edit& edit) { text.replace(edit.start, edit.end - edit.start, edit.text); }

 private:
  std::size_t pick(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_); }

  // The offset moved back to the start of the character holding it.
  static std::size_t boundary(std::string_view text, std::size_t offset) {
    while (offset > 0 && offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) --offset;
    return offset;
  }

  std::mt19937 random_;
};

}  // namespace random_edits
