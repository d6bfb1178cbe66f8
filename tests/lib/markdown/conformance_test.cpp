// The parser against the CommonMark examples, rendered to HTML by the test renderer.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lib/markdown/parser.h"
#include "test_paths.h"
#include "tests/lib/markdown/html_renderer.h"

namespace {

struct Example {
  int number;
  std::string section;
  std::string markdown;
  std::string html;
};

// Examples show a tab as U+2192, three bytes in UTF-8. Each becomes one byte, so the search
// resumes just past the new tab.
std::string with_tabs(std::string s) {
  const std::string arrow = "\xE2\x86\x92";
  for (std::size_t at = s.find(arrow); at != std::string::npos; at = s.find(arrow, at + 1))
    s.replace(at, arrow.size(), "\t");
  return s;
}

std::vector<Example> load_examples() {
  std::ifstream in(KELDO_COMMONMARK_SPEC);
  std::vector<Example> examples;
  std::string line, section;
  const std::string fence(32, '`');
  while (std::getline(in, line)) {
    // Headings are seen only between examples, as the inner loop consumes the lines within one; a
    // "#" in sample Markdown can't change the section.
    if (line.starts_with("#")) section = line.substr(line.find(' ') + 1);
    if (line != fence + " example") continue;
    // Numbers follow position in the file, starting at 1, and the expected sets below rely on
    // that.
    Example e{static_cast<int>(examples.size()) + 1, section, "", ""};
    std::string* target = &e.markdown;
    while (std::getline(in, line) && line != fence) {
      // Only the first lone "." separates Markdown from HTML; a later one is content.
      if (line == "." && target == &e.markdown) {
        target = &e.html;
        continue;
      }
      *target += line + "\n";
    }
    e.markdown = with_tabs(e.markdown);
    e.html = with_tabs(e.html);
    examples.push_back(std::move(e));
  }
  return examples;
}

// Runs every example and answers the numbers of those that render differently, describing each in `report`.
std::set<int> failing_examples(const markdown::Options& options, std::string& report) {
  std::vector<Example> examples = load_examples();
  // A missing file yields no examples and so no failures, which would pass unnoticed without this
  // count. EXPECT is used because ASSERT can't return from a function with a result.
  EXPECT_EQ(examples.size(), 652u) << "the CommonMark examples were not found at " << KELDO_COMMONMARK_SPEC;
  std::set<int> failing;
  std::ostringstream out;
  for (const Example& e : examples) {
    std::string html = markdown::testing::to_html(markdown::parse(e.markdown, options));
    if (html == e.html) continue;
    failing.insert(e.number);
    out << "example " << e.number << " (" << e.section << ")\n--- markdown\n"
        << e.markdown << "--- expected\n"
        << e.html << "--- got\n"
        << html << "\n";
  }
  std::cout << "CommonMark examples passed: " << examples.size() - failing.size() << " of " << examples.size() << "\n";
  report = out.str();
  return failing;
}

TEST(CommonMarkConformance, EveryExampleRendersAsSpecified) {
  std::string report;
  // Both extensions are off, leaving plain CommonMark.
  EXPECT_EQ(failing_examples({.gfm = false, .front_matter = false}, report), std::set<int>{}) << report;
}

TEST(CommonMarkConformance, ExtensionsChangeOnlyWhatTheyAdd) {
  // Front matter reads a leading "---" block as YAML (96, 98); bare addresses become links (602, 608, 611, 612).
  std::string report;
  // Default options turn the extensions on. The sets must be equal, so an example that stops
  // differing fails the test as well.
  EXPECT_EQ(failing_examples({}, report), (std::set<int>{96, 98, 602, 608, 611, 612})) << report;
}

}  // namespace
