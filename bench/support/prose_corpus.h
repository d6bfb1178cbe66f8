#pragma once
// A Markdown document of a given number of words for the benchmarks that read whole documents: headings,
// paragraphs of several sentences with emphasis and links, and lists, in everyday words with some that the
// writing rules report.

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace bench_support {

// Everyday words, with some that the rules report (adverbs, hedges, phrases, AI-sounding words, passives).
inline const std::vector<std::string> VOCABULARY = {
    "the",
    "a",
    "we",
    "team",
    "project",
    "writer",
    "draft",
    "reader",
    "page",
    "story",
    "idea",
    "plan",
    "week",
    "work",
    "made",
    "wrote",
    "read",
    "found",
    "kept",
    "built",
    "is",
    "was",
    "were",
    "has",
    "have",
    "and",
    "but",
    "or",
    "with",
    "for",
    "to",
    "of",
    "in",
    "on",
    "after",
    "before",
    "every",
    "new",
    "old",
    "small",
    "clear",
    "quickly",
    "really",
    "very",
    "just",
    "actually",
    "maybe",
    "perhaps",
    "utilize",
    "in order to",
    "a lot",
    "crucial",
    "robust",
    "was written",
    "is able to",
    "made a decision",
    "free gift",
    "end result",
    "there is",
    "not sure",
    "at this point in time",
    "it is important",
    "kind of",
    "Monday",
    "London",
    "3.5",
    "don't",
    "it's",
};

// A document of about `words` words: headings, paragraphs of several sentences with emphasis and links, lists.
inline std::string corpus(int words) {
  std::mt19937 random(42);
  std::uniform_int_distribution<std::size_t> pick(0, VOCABULARY.size() - 1);
  std::string text;
  int written = 0;
  const auto sentence = [&](int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
      std::string word = VOCABULARY[pick(random)];
      written += static_cast<int>(std::ranges::count(word, ' ')) + 1;
      if (i == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      const auto style = random() % 20;
      if (style == 0) word = "*" + word + "*";
      if (style == 1) word = "**" + word + "**";
      if (style == 2) word = "[" + word + "](https://example.com/" + std::to_string(written) + ")";
      out += (i == 0 ? "" : (random() % 9 == 0 ? ", " : " ")) + word;
    }
    return out + (random() % 10 == 0 ? "?" : ".");
  };
  for (int section = 0; written < words; ++section) {
    text += "## Section " + std::to_string(section) + "\n\n";
    written += 2;
    for (int paragraph = 0; paragraph < 3 && written < words; ++paragraph) {
      const int sentences = 2 + static_cast<int>(random() % 5);
      for (int s = 0; s < sentences; ++s) {
        if (s > 0) text += ' ';
        text += sentence(6 + static_cast<int>(random() % 18));
      }
      text += "\n\n";
    }
    for (int item = 0; item < 3 && written < words; ++item) {
      text += "- " + sentence(4 + static_cast<int>(random() % 6)) + "\n";
    }
    text += "\n";
  }
  return text;
}

}  // namespace bench_support
