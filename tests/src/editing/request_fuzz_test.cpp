// Random documents, selections and ranges, broken UTF-8 and offsets inside characters among them, fed to the three
// request constructors: each call builds a request or answers with one of its sentences, and a built request
// is consistent with the document it came from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lib/unicode/utf8.h"
#include "src/analysis/result.h"
#include "src/editing/request.h"

namespace editing {
namespace {

constexpr int ROUNDS = 5'000;

// Words and sentence ends, some Markdown among them.
const std::vector<std::string> WORDS = {"The ", "quick ", "fox",    " jumps",    ". ", "! ", "? ",
                                        "Mr. ", "3.14 ",  "`code`", "[link](x)", "(",  ")",  "<b>"};
// White space of several kinds, multi-byte characters, quotation marks and control characters.
const std::vector<std::string> MARKS = {"  ",     "\t",     "\u00A0",        "\u3000",     "\u00E9", "caf\u00E9 ",
                                        "\u2014", "\u2018", "\u201Cq\u201D", "\U0001F600", "&",      "'",
                                        "\"",     "\\",     "\x01",          "\x7F"};
// Line ends, which make lines, paragraphs and Markdown blocks.
const std::vector<std::string> LINE_ENDS = {"\n", "\n\n", "\r\n", " \n", "\n# Head\n", "\n- item\n"};
// Bytes that are not UTF-8: stray continuation bytes, truncated sequences and an encoded surrogate.
const std::vector<std::string> BROKEN = {"\xFF", "\xC3", "\x80", "\xE2\x82", "\xF0\x9F\x98", "\xED\xA0\x80"};

const EditKind KINDS[] = {
    EditKind::Polish,          EditKind::Shorten,      EditKind::Formal,           EditKind::Casual,
    EditKind::Friendly,        EditKind::Confident,    EditKind::Persuasive,       EditKind::AddDetail,
    EditKind::Rephrase,        EditKind::Format,       EditKind::Custom,           EditKind::Simplify,
    EditKind::ContinueWriting, EditKind::FindSynonyms, EditKind::DocumentFeedback, EditKind::Proofread,
    EditKind::WritingFeedback,
};

const std::set<std::string> SENTENCES = {
    "Select the text again.",
    "Place the cursor after the passage you want to continue.",
    "Place the cursor between words to continue writing.",
    "Select a word or phrase to find synonyms.",
    "Select at most eight words for synonyms.",
    "Select a word or phrase within one sentence.",
    "Select a shorter passage for this request.",
    "Write some text first.",
    "Enter what you want to change.",
    "The source text changed. Select it again.",
    "The issue is outside its paragraph.",
    "The issue changed. Wait for a new writing check.",
    "The issue no longer matches the text.",
};

class Fuzz {
 public:
  explicit Fuzz(unsigned seed) : random_(seed) {}

  std::string document() {
    std::string text;
    for (std::size_t n = below(40); n > 0; --n) {
      static const std::vector<std::string>* const POOLS[] = {&WORDS, &WORDS,     &WORDS,     &WORDS, &MARKS,
                                                              &MARKS, &LINE_ENDS, &LINE_ENDS, &BROKEN};
      const std::vector<std::string>& fragments = *POOLS[below(std::size(POOLS))];
      text += fragments[below(fragments.size())];
    }
    return text;
  }
  // Mostly inside the text, sometimes at or past its end.
  std::size_t offset(const std::string& text) { return below(text.size() + 4); }
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

 private:
  std::mt19937 random_;
};

// How the calls of one test ended: how many built a request, and which sentences the others gave.
struct Outcomes {
  int built = 0;
  std::set<std::string> refusals;
};

// What every built request must satisfy.
void expect_consistent(const std::string& text, const Built& built, Outcomes& outcomes) {
  if (!built) {
    EXPECT_TRUE(SENTENCES.contains(built.error())) << built.error();
    outcomes.refusals.insert(built.error());
    return;
  }
  ++outcomes.built;
  const auto& [request, source] = *built;
  const keldo_text::ByteRange range = source.range;
  ASSERT_LE(range.start, range.end);
  ASSERT_LE(range.end, text.size());
  EXPECT_TRUE(unicode::starts_char(text, range.start) && unicode::starts_char(text, range.end));
  if (request.kind != EditKind::ContinueWriting) {
    EXPECT_EQ(request.text, text.substr(range.start, range.end - range.start));
  }

  // The model's texts are always valid JSON and valid UTF-8, whatever bytes the document held.
  Request retried = request;
  retried.retry("An earlier \xFF output.", Reprompt::TryAgain);
  for (const Request& asked : {request, retried, request.explanation("A \xC3 rewrite.")}) {
    const std::string prompt = asked.prompt();
    EXPECT_TRUE(nlohmann::ordered_json::accept(prompt)) << prompt;
    EXPECT_FALSE(asked.instructions().empty());
  }

  EXPECT_TRUE(source.replacement(text, "new words").has_value());
  EXPECT_FALSE(source.replacement(text + "x", "new words").has_value());
}

TEST(RequestFuzz, ActionsBuildARequestOrSayWhyNot) {
  Fuzz fuzz(19);
  Outcomes outcomes;
  for (int round = 0; round < ROUNDS; ++round) {
    const std::string text = fuzz.document();
    const std::size_t start = fuzz.offset(text);
    const std::size_t end = fuzz.below(4) == 0 ? start : fuzz.offset(text);
    const EditKind kind = KINDS[fuzz.below(std::size(KINDS))];
    const std::string prompt = fuzz.below(2) ? fuzz.document() : "";
    SCOPED_TRACE(::testing::Message() << "round " << round);
    expect_consistent(text, Request::for_action(text, start, end, kind, prompt, nullptr, {}), outcomes);
  }
  EXPECT_GT(outcomes.built, ROUNDS / 5);
  EXPECT_GE(outcomes.refusals.size(), 8u);
}

TEST(RequestFuzz, FindingsBuildARequestOrSayWhyNot) {
  Fuzz fuzz(20);
  Outcomes outcomes;
  for (int round = 0; round < ROUNDS; ++round) {
    const std::string text = fuzz.document();
    analysis::Finding finding;
    finding.kind = static_cast<analysis::Kind>(fuzz.below(29));
    finding.context = {fuzz.offset(text), fuzz.offset(text)};
    if (fuzz.below(2)) finding.context = {0, text.size()};
    finding.range = {fuzz.offset(text), fuzz.offset(text)};
    SCOPED_TRACE(::testing::Message() << "round " << round);
    expect_consistent(text, Request::for_finding(text, finding, nullptr, {}), outcomes);
  }
  EXPECT_GT(outcomes.built, ROUNDS / 10);
  EXPECT_GE(outcomes.refusals.size(), 3u);
}

TEST(RequestFuzz, WritingIssuesBuildARequestOrSayWhyNot) {
  Fuzz fuzz(21);
  const std::vector<std::string> terms = {"caf\u00E9", "\xFF"};
  Outcomes outcomes;
  for (int round = 0; round < ROUNDS; ++round) {
    const std::string text = fuzz.document();
    const std::size_t start = fuzz.offset(text);
    const std::size_t end = fuzz.below(3) == 0 ? fuzz.offset(text) : start + fuzz.below(12);
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const Built built = Request::for_writing_issue(text, start, end, "Grammar", "A \"reason\" \xE2.", nullptr, terms);
    expect_consistent(text, built, outcomes);
  }
  EXPECT_GT(outcomes.built, ROUNDS / 5);
  EXPECT_EQ(outcomes.refusals, std::set<std::string>{"The issue changed. Wait for a new writing check."});
}

}  // namespace
}  // namespace editing
