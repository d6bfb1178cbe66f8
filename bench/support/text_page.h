#pragma once
// What the window-sized UI benchmarks share: the Qt application they need for fonts and painting, and a page of
// about 2,000 words in wrapping rows.

#include <QGuiApplication>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_support {

inline constexpr int ROWS = 100;
inline constexpr int RUNS_PER_ROW = 20;

// The Qt application the text system needs, made once; on the offscreen platform unless another is asked for.
inline void ensure_qt_app() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "keldo_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication instance(argc, argv);
}

// ROWS × RUNS_PER_ROW distinct words, some of them with non-ASCII letters.
inline std::vector<std::string> sample_words() {
  const char* vocabulary[] = {"writer",   "paragraph", "draft",      "revision", "sentence", "clarity", "the", "of",
                              "Markdown", "editor",    "suggestion", "spelling", "résumé",   "naïve",   "café"};
  std::vector<std::string> words;
  for (int i = 0; i < ROWS * RUNS_PER_ROW; ++i) words.push_back(std::string(vocabulary[i % 15]) + std::to_string(i));
  return words;
}

}  // namespace bench_support
