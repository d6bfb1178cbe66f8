/*
 * Checks rewrite::validate, which takes the request and the model's raw output and returns either
 * a usable suggestion or a refusal sentence. The first test runs a table of requests through it,
 * covering each refusal next to similar output that has to pass. The helpers build requests with
 * just the input fields these checks need, so that a case shows only what matters to it. The
 * second test covers synonyms, where the result also carries a cleaned list beside the text.
 */
#include "src/rewrite/validation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/editing/request.h"

namespace {

using editing::EditKind;
using nlohmann::ordered_json;

const std::string EMPTY = "The suggestion is empty.";
const std::string TOO_LARGE = "The suggestion is too large.";
const std::string REPEATED = "The model repeated the existing passage instead of continuing it. Try again.";
const std::string NO_SYNONYMS = "The model returned no usable synonyms.";
const std::string EXCERPT =
    "The model returned only an excerpt, not a complete replacement. Your text has not been changed. Try again or "
    "select a smaller passage.";
const std::string MARKDOWN = "This suggestion changes code, links or HTML. Try again or edit that part yourself.";
const std::string STRUCTURE = "The suggestion changed the paragraph structure. Try again.";
const std::string ISSUE_MARKUP = "The suggestion contains issue markup. Try again.";
const std::string NEIGHBOUR = "The suggestion included a neighboring paragraph. Try again.";

// Without an explicit input the text itself becomes the document and the prompt is empty. The
// continuation cases pass their own input, because their text is empty and the passage to continue
// stands in "document"; one of them leaves that key out to cover a request with no passage.
editing::Request request(EditKind kind, std::string_view text, ordered_json input = nullptr) {
  if (input.is_null()) input = {{"document", text}, {"prompt", ""}};
  return {kind, text, std::move(input), nullptr, {}};
}

// Only the two context lists matter to the cases here; the other fields are filled in to complete
// the input. An output that takes in one of these neighboring paragraphs is refused, unless the
// request's own text contains that paragraph as well.
ordered_json writing_issue(std::vector<std::string> before, std::vector<std::string> after = {}) {
  return {{"editTarget", ""}, {"paragraphWithTargetIssueXml", ""}, {"contextBefore", before}, {"contextAfter", after},
          {"reasoning", "r"}, {"writingIssueSubType", "Grammar"}};
}

// More than one sentence is needed here, since output for a one-sentence request is never refused
// as an excerpt. "Second sentence there." occurs in this text word for word and is refused for a
// proofread, while "Second sentence here." differs in one word and passes.
constexpr std::string_view THREE_SENTENCES = "One sentence here. Second sentence there. Third one too.";

TEST(Validation, EachStepRefusesWithItsSentenceOrPasses) {
  struct Case {
    std::string name;
    editing::Request request;
    std::string output;
    std::string expected;  // the suggestion's text, or the refusal
    bool refused;
  };
  // Exactly at the limit, so this text passes and the same text with one more byte is refused.
  const std::string big(rewrite::MAX_SUGGESTION_BYTES, 'a');
  const std::vector<Case> cases{
      {"empty", request(EditKind::Polish, "Hello."), " \n\t", EMPTY, true},
      {"empty inside quotation marks", request(EditKind::Polish, "Hello."), "\" \"", EMPTY, true},
      {"largest allowed", request(EditKind::Polish, "Hello."), big, big, false},
      {"too large", request(EditKind::Polish, "Hello."), big + "a", TOO_LARGE, true},
      {"excerpt of a proofread", request(EditKind::Proofread, THREE_SENTENCES), "Second sentence there.", EXCERPT,
       true},
      {"excerpt with a word changed", request(EditKind::Proofread, THREE_SENTENCES), "Second sentence here.",
       "Second sentence here.", false},
      {"shorten may keep a run of words", request(EditKind::Shorten, THREE_SENTENCES), "Second sentence there.",
       "Second sentence there.", false},
      {"custom may keep a run of words", request(EditKind::Custom, THREE_SENTENCES), "sentence there", "sentence there",
       false},
      {"one sentence is never an excerpt", request(EditKind::Polish, "A long sentence with many words."),
       "long sentence", "long sentence", false},
      {"changed link", request(EditKind::Polish, "See [docs](https://a.example)."), "Read [docs](https://b.example).",
       MARKDOWN, true},
      {"split paragraph when simplifying", request(EditKind::SimplifySentence, "It rained, so we stayed in."),
       "It rained.\n\nSo we stayed in.", STRUCTURE, true},
      {"split paragraph when polishing", request(EditKind::Polish, "It rained, so we stayed in."),
       "It rained.\n\nSo we stayed in.", "It rained.\n\nSo we stayed in.", false},
      {"issue markup", request(EditKind::FixWritingIssue, "Its late.", writing_issue({})), "It's late <issue",
       ISSUE_MARKUP, true},
      {"neighbouring paragraph", request(EditKind::FixWritingIssue, "Its late.", writing_issue({"We left early."})),
       "We left early. It's late.", NEIGHBOUR, true},
      {"context that the target holds too",
       request(EditKind::FixWritingIssue, "We left early. Its late.", writing_issue({" We left early. "})),
       "We left early. It's late.", "We left early. It's late.", false},
      {"context after", request(EditKind::FixWritingIssue, "Its late.", writing_issue({}, {"", "Then we slept."})),
       "It's late. Then we slept.", NEIGHBOUR, true},
      {"whitespace of the request restored", request(EditKind::Polish, "  Hello there.\n"), "\n Hi there. \n",
       "  Hi there.\n", false},
      {"quoted rewrite unwrapped", request(EditKind::Rephrase, "Hello there."), "\u201CHi there.\u201D", "Hi there.",
       false},
      {"quotation kept for a quoted request", request(EditKind::Rephrase, "\"Hello,\" she said."), "\"Hi,\" she said.",
       "\"Hi,\" she said.", false},
      {"repeated passage", request(EditKind::ContinueWriting, "", {{"document", " It rained. "}, {"prompt", ""}}),
       " \u201C\"It rained. Then it stopped.", REPEATED, true},
      {"continuation keeps its leading line break",
       request(EditKind::ContinueWriting, "", {{"document", "It rained."}, {"prompt", ""}}), "\nThe sun came out.  \n",
       "\nThe sun came out.", false},
      {"continuation without a passage", request(EditKind::ContinueWriting, "", {{"prompt", ""}}), " Then.", " Then.",
       false},
      {"no usable synonyms", request(EditKind::FindSynonyms, "big"), "- \n\"\u201D\n*", NO_SYNONYMS, true},
      {"feedback is not checked as a rewrite", request(EditKind::DocumentFeedback, THREE_SENTENCES),
       "Second sentence there.", "Second sentence there.", false},
  };
  for (const Case& c : cases) {
    const auto result = rewrite::validate(c.request, c.output);
    // The assertions come before error() or text is read, because an expected holds only one of
    // the two. A wrong outcome therefore ends the whole test at that case, while a wrong sentence
    // is reported and the loop goes on.
    if (c.refused) {
      ASSERT_FALSE(result) << c.name << ": " << result->text;
      EXPECT_EQ(result.error(), c.expected) << c.name;
    } else {
      ASSERT_TRUE(result) << c.name << ": " << result.error();
      EXPECT_EQ(result->text, c.expected) << c.name;
      // The table has no accepted synonym request, so the list has to stay empty for each
      // suggestion that passes.
      EXPECT_TRUE(result->synonyms.empty()) << c.name;
    }
  }
}

TEST(Validation, SynonymsAreCleanedDeduplicatedAndCappedAtSix) {
  // Bullets, quotation marks, spaces and the carriage return are stripped from each line, but "1."
  // is not a bullet and stays. The second "fast" is a duplicate, the nine-word line is no usable
  // synonym and the blank line is skipped. That makes "brisk" the sixth entry, so "nimble" is cut
  // off.
  const auto result = rewrite::validate(request(EditKind::FindSynonyms, "quick"),
                                        "- rapid\r\n* fast\n\u2022 \"swift\"\n1. speedy\nfast\n"
                                        "one two three four five six seven eight nine\n"
                                        "  -*\u201Chasty\u201D  \n\nbrisk\nnimble\n");
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->synonyms, (std::vector<std::string>{"rapid", "fast", "swift", "1. speedy", "hasty", "brisk"}));
  // The text keeps the model's own list with its bullets; only the synonyms vector is cleaned.
  EXPECT_EQ(result->text.substr(0, 7), "- rapid");
}

}  // namespace
