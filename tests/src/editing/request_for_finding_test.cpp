/*
 * Checks how a finding or a reported writing issue in a document becomes an editing request, and
 * how a request turns into one that explains its suggestion. Byte ranges found in a sample text go
 * through the request constructors, and each result holds either a request paired with the source
 * it would replace, or an error sentence. Prompts are mostly compared as whole JSON strings, so
 * key order, escaping and absent keys count as much as the values. A result must be seen to hold a
 * value before it is dereferenced, which is why those checks are fatal ones.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lib/digest/sha256.h"
#include "src/analysis/result.h"
#include "src/editing/request.h"
#include "src/models/local_models.h"

namespace editing {
namespace {

using analysis::Kind;
using keldo_text::ByteRange;

// Sets just the three fields the cases vary. The explanation is left as a new finding has it, so a
// test that needs one assigns it afterwards.
analysis::Finding finding(Kind kind, ByteRange range, ByteRange context) {
  analysis::Finding made;
  made.kind = kind;
  made.range = range;
  made.context = context;
  return made;
}

// The range of the first occurrence of `part` in `text`.
ByteRange find(std::string_view text, std::string_view part) {
  // A missing part makes the test fail without stopping it. The range returned then starts at npos
  // and its end wraps round: for a part of 6 bytes the end is 5. Later failures in the same test
  // may just follow from that.
  const std::size_t at = text.find(part);
  EXPECT_NE(at, std::string_view::npos) << part;
  return {at, at + part.size()};
}

TEST(ForFinding, RewritesTheWholeSentenceOfASentenceFinding) {
  const std::string text = "Hello. I was really happy.";
  // "Hello. " takes 7 bytes, so the sentence is 7..26 and the word is 13..19. The text before the
  // sentence makes offsets into the document differ from offsets into the sentence.
  const ByteRange sentence = find(text, "I was really happy.");
  const ByteRange word = find(text, "really");
  struct Case {
    Kind kind;
    EditKind request;
    // The prompt expected without preferred terms. The loop adds those, so that each case shows
    // only the keys its kind brings.
    std::string json;
  };
  const Case cases[] = {
      {Kind::HardToRead, EditKind::SimplifySentence, R"({"sentence":"I was really happy.","prompt":""})"},
      {Kind::VeryHardToRead, EditKind::SimplifySentence, R"({"sentence":"I was really happy.","prompt":""})"},
      {Kind::PassiveVoice, EditKind::ActiveVoice, R"({"sentence":"I was really happy.","prompt":""})"},
      {Kind::Adverb, EditKind::ReplaceAdverb, R"({"sentence":"I was really happy.","prompt":"","target":"really"})"},
      {Kind::Intensifier, EditKind::ReplaceIntensifier,
       R"({"sentence":"I was really happy.","prompt":"","intensifier":"really",)"
       R"("targetStartOffset":6,"targetEndOffset":12})"},
  };
  const std::vector<std::string> terms = {"glad"};
  for (const auto& [kind, request_kind, json] : cases) {
    const Built built = Request::for_finding(text, finding(kind, word, sentence), &models::MODELS[2], terms);
    // The error is read only when the check fails, because the streamed message is not evaluated
    // otherwise.
    ASSERT_TRUE(built.has_value()) << json << ": " << built.error();
    const auto& [request, source] = *built;
    EXPECT_EQ(request.kind, request_kind);
    EXPECT_EQ(request.text, "I was really happy.");
    EXPECT_EQ(request.model, &models::MODELS[2]);
    // Drops the closing brace and puts the terms in as the last key, which requires them to follow
    // the keys of every kind, the intensifier's offsets included.
    EXPECT_EQ(request.prompt(), json.substr(0, json.size() - 1) + R"(,"preferredTerms":["glad"]})");
    EXPECT_EQ(source.range, sentence);  // the suggestion replaces the sentence, not only the word
    // The digest is taken over the whole document, not the sentence, so an edit anywhere else in
    // the text can be noticed too.
    EXPECT_EQ(source.digest, digest::sha256(text));
  }
}

TEST(ForFinding, IntensifierOffsetsCountUtf16CodeUnits) {
  struct Case {
    std::string sentence;
    std::size_t start;
    std::size_t end;
  };
  // The emoji is 4 bytes, 2 UTF-16 units and 1 code point. With " was " behind it, "really" starts
  // at byte 9, unit 7 and code point 6, so 7 can come only from counting units. In the "é" case
  // bytes would give 8.
  const Case cases[] = {
      {"I was really happy.", 6, 12},
      {"\U0001F600 was really happy.", 7, 13},  // the emoji takes two units
      {"N\u00E9 was really happy.", 7, 13},     // "é" one, though two bytes
  };
  for (const auto& [sentence, start, end] : cases) {
    // The 7 bytes in front would show up in the offsets if they were counted from the start of the
    // document instead of the sentence.
    const std::string text = "First. " + sentence;
    const Built built =
        Request::for_finding(text, finding(Kind::Intensifier, find(text, "really"), find(text, sentence)), nullptr, {});
    ASSERT_TRUE(built.has_value()) << sentence;
    // The five keys are sentence, prompt, intensifier and the two offsets. With no terms given,
    // the offsets also end the prompt, which the next check relies on.
    EXPECT_EQ(built->first.input.value().size(), 5u);
    EXPECT_TRUE(built->first.prompt().ends_with(",\"targetStartOffset\":" + std::to_string(start) +
                                                ",\"targetEndOffset\":" + std::to_string(end) + "}"))
        << built->first.prompt();
  }
}

TEST(ForFinding, OtherKindsBecomeAWritingIssueNamedByTheirTitle) {
  const std::string text = "At the end of the day, it works.";
  const ByteRange phrase = find(text, "At the end of the day");
  const ByteRange sentence{0, text.size()};
  // This finding carries no explanation of its own, so the reasoning in the prompt is the text
  // belonging to its kind. The sentence is the whole document, which leaves both context lists
  // empty but still present.
  const Built cliche = Request::for_finding(text, finding(Kind::Cliche, phrase, sentence), nullptr, {});
  ASSERT_TRUE(cliche.has_value());
  EXPECT_EQ(cliche->first.kind, EditKind::FixWritingIssue);
  EXPECT_EQ(cliche->first.prompt(),
            "{\"editTarget\":\"At the end of the day, it works.\",\"paragraphWithTargetIssueXml\":\"<issue "
            "id=\\\"target\\\">At the end of the day</issue>, it works.\",\"contextBefore\":[],\"contextAfter\":[],"
            "\"reasoning\":\"A familiar phrase can hide your point. Say what you mean directly.\","
            "\"writingIssueSubType\":\"Clich\u00e9\"}");

  // A finding's own explanation replaces its kind's, and a qualifier (kind 4) takes this way too.
  analysis::Finding qualifier = finding(Kind::Qualifier, find(text, "works"), sentence);
  // Has to be set before the request is built, since the reasoning is taken from the finding at
  // that point.
  qualifier.explanation = "Say it plainly.";
  const Built own = Request::for_finding(text, qualifier, nullptr, {});
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->first.input.value()["reasoning"], "Say it plainly.");
  EXPECT_EQ(own->first.input.value()["writingIssueSubType"], "Qualifier");
}

// The error depends on what is wrong. A bad context of a sentence finding means the source
// changed, a bad range within a good context means the issue is outside it, and the kinds sent as
// writing issues give the message of a writing check.
TEST(ForFinding, RefusesRangesThatNoLongerFitTheText) {
  const std::string text = "Caf\u00E9 is nice.";  // "é" at bytes 3 and 4
  const std::string changed = "The source text changed. Select it again.";
  const std::string outside = "The issue is outside its paragraph.";
  struct Case {
    Kind kind;
    ByteRange range;
    ByteRange context;
    std::string error;
  };
  // The text is 14 bytes long and byte 4 is the second byte of "é". The context 0..13 is therefore
  // valid and merely leaves out the full stop, while the range 6..14 ends one byte beyond it. The
  // context 5..5 is empty but well formed, so the fault there is the range 0..3 lying before it.
  const Case cases[] = {
      {Kind::HardToRead, {0, 4}, {0, 40}, changed},  // the sentence lies past the end of the current text
      {Kind::HardToRead, {0, 4}, {9, 2}, changed},   // reversed
      {Kind::Adverb, {0, 3}, {0, 4}, changed},       // inside "é"
      {Kind::Adverb, {0, 3}, {5, 5}, outside},
      {Kind::Adverb, {6, 14}, {0, 13}, outside},  // sticks out of its sentence
      {Kind::Intensifier, {8, 6}, {0, 13}, outside},
      {Kind::Intensifier, {0, 4}, {0, 13}, outside},  // ends inside "é"
      {Kind::Cliche, {3, 4}, {0, 13}, "The issue changed. Wait for a new writing check."},
      {Kind::Term, {20, 24}, {0, 13}, "The issue changed. Wait for a new writing check."},
  };
  for (const auto& [kind, range, context, error] : cases) {
    const Built built = Request::for_finding(text, finding(kind, range, context), nullptr, {});
    ASSERT_FALSE(built.has_value()) << range.start << ".." << range.end;
    EXPECT_EQ(built.error(), error) << range.start << ".." << range.end;
  }
}

TEST(ForWritingIssue, EditsTheTouchedSentencesAndSendsTheParagraphAroundThemAsContext) {
  // The issue "isue" is at 36..40 and its sentence starts at 25, after "First one. ". The rest of
  // its paragraph goes into the context with the spaces kept, so that "First one. ", the edit
  // target and " Third one." join up to the paragraph again. When the target starts the paragraph,
  // no empty entry is sent for the part before it.
  const std::string text = "Before para.\n\nFirst one. Second has isue here. Third one.\n\nAfter para.";
  struct Case {
    ByteRange issue;
    std::string json;
    std::string edited;
  };
  const std::vector<Case> cases = {
      {find(text, "isue"),
       R"({"editTarget":"Second has isue here.","paragraphWithTargetIssueXml":)"
       R"("First one. Second has <issue id=\"target\">isue</issue> here. Third one.",)"
       R"("contextBefore":["Before para.","First one. "],"contextAfter":[" Third one.","After para."],)"
       R"("reasoning":"A typo.","writingIssueSubType":"Mechanics"})",
       "Second has isue here."},
      // White space around the issue is not part of it.
      {find(text, " isue "),
       R"({"editTarget":"Second has isue here.","paragraphWithTargetIssueXml":)"
       R"("First one. Second has <issue id=\"target\">isue</issue> here. Third one.",)"
       R"("contextBefore":["Before para.","First one. "],"contextAfter":[" Third one.","After para."],)"
       R"("reasoning":"A typo.","writingIssueSubType":"Mechanics"})",
       "Second has isue here."},
      // An issue across a sentence end takes both sentences.
      {find(text, "one. Second"),
       R"({"editTarget":"First one. Second has isue here.","paragraphWithTargetIssueXml":)"
       R"("First <issue id=\"target\">one. Second</issue> has isue here. Third one.",)"
       R"("contextBefore":["Before para."],"contextAfter":[" Third one.","After para."],)"
       R"("reasoning":"A typo.","writingIssueSubType":"Mechanics"})",
       "First one. Second has isue here."},
      // An issue across two paragraphs is its own paragraph; only whole paragraphs outside it are context.
      {find(text, "para.\n\nFirst"),
       R"({"editTarget":"para.\n\nFirst","paragraphWithTargetIssueXml":)"
       R"("<issue id=\"target\">para.\n\nFirst</issue>","contextBefore":[],"contextAfter":["After para."],)"
       R"("reasoning":"A typo.","writingIssueSubType":"Mechanics"})",
       "para.\n\nFirst"},
  };
  for (const auto& [issue, json, edited] : cases) {
    const Built built = Request::for_writing_issue(text, issue.start, issue.end, "Mechanics", "A typo.", nullptr, {});
    ASSERT_TRUE(built.has_value()) << json << ": " << built.error();
    const auto& [request, source] = *built;
    EXPECT_EQ(request.kind, EditKind::FixWritingIssue);
    EXPECT_EQ(request.prompt(), json);
    EXPECT_EQ(request.text, edited);
    // The source covers the sentences to be edited, not just the issue. Looking the edited text up
    // again works because each of these texts occurs once in the document.
    EXPECT_EQ(source.range, find(text, edited));
    EXPECT_EQ(source.digest, digest::sha256(text));
  }
}

TEST(ForWritingIssue, TakesTheThreeNearestParagraphsOnEachSide) {
  // Three paragraphs come before P4 and four after it, so P8 is left out. P4 is a single sentence
  // and is the edit target as a whole, so it adds nothing to either list.
  const std::string text = "P1.\n\nP2.\n\nP3.\n\nP4 has a flaw.\n\nP5.\n\nP6.\n\nP7.\n\nP8.";
  const ByteRange flaw = find(text, "flaw");
  const Built built = Request::for_writing_issue(text, flaw.start, flaw.end, "Clarity", "Vague.", nullptr, {});
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->first.prompt(), R"({"editTarget":"P4 has a flaw.",)"
                                   R"("paragraphWithTargetIssueXml":"P4 has a <issue id=\"target\">flaw</issue>.",)"
                                   R"("contextBefore":["P1.","P2.","P3."],"contextAfter":["P5.","P6.","P7."],)"
                                   R"("reasoning":"Vague.","writingIssueSubType":"Clarity"})");

  // One paragraph on the far side is all there is. The free places are not filled from the other
  // side, and the list is just shorter.
  const std::string five = "P1.\n\nP2.\n\nP3.\n\nP4 has a flaw.\n\nP5.";
  const ByteRange in_five = find(five, "flaw");
  const Built fourth = Request::for_writing_issue(five, in_five.start, in_five.end, "Clarity", "Vague.", nullptr, {});
  ASSERT_TRUE(fourth.has_value());
  EXPECT_EQ(fourth->first.input.value()["contextBefore"], (std::vector<std::string>{"P1.", "P2.", "P3."}));
  EXPECT_EQ(fourth->first.input.value()["contextAfter"], (std::vector<std::string>{"P5."}));

  // Four paragraphs precede the flaw here, so the farthest, P1, is dropped. The remaining ones
  // stay in document order, and the list after the issue is an empty array.
  const std::string late = "P1.\n\nP2.\n\nP3.\n\nP4.\n\nP5 has a flaw.";
  const ByteRange in_late = find(late, "flaw");
  const Built last = Request::for_writing_issue(late, in_late.start, in_late.end, "Clarity", "Vague.", nullptr, {});
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->first.input.value()["contextBefore"], (std::vector<std::string>{"P2.", "P3.", "P4."}));
  EXPECT_TRUE(last->first.input.value()["contextAfter"].empty());
}

TEST(ForWritingIssue, EscapesTheParagraphForItsXmlElement) {
  // The text already holds "&amp;", which must become "&amp;amp;" so that reading the XML gives
  // back what the writer typed. The issue includes its quotation marks, so these are escaped
  // inside the tag, while the quotation marks of the tag itself stay plain.
  const std::string text = "Tom & Jerry's <b>show</b> is \"fun\" & a &amp; b.";
  const ByteRange issue = find(text, "\"fun\"");
  const Built built = Request::for_writing_issue(text, issue.start, issue.end, "Grammar", "Quoted.", nullptr, {});
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->first.input.value()["paragraphWithTargetIssueXml"],
            "Tom &amp; Jerry&apos;s &lt;b&gt;show&lt;/b&gt; is <issue id=\"target\">&quot;fun&quot;</issue> &amp; a "
            "&amp;amp; b.");
  // The JSON writer then escapes only the quotation marks of the tag.
  EXPECT_NE(built->first.prompt().find(R"("Tom &amp; Jerry&apos;s &lt;b&gt;show&lt;/b&gt; is <issue id=\"target\">)"
                                       R"(&quot;fun&quot;</issue> &amp; a &amp;amp; b.")"),
            std::string::npos);
}

TEST(ForWritingIssue, RefusesAnIssueThatNoLongerFits) {
  const std::string text = "Caf\u00E9 has   a flaw.";
  const std::string changed = "The issue changed. Wait for a new writing check.";
  // The text is 19 bytes long, with "é" at 3..5 and three spaces at 9..12. In order: only white
  // space, a start inside "é", a reversed range, an end inside "é", an end past the text, a range
  // wholly past it, and an empty range.
  const ByteRange cases[] = {{9, 11}, {4, 12}, {12, 9}, {2, 4}, {10, 30}, {30, 31}, {0, 0}};
  for (const ByteRange issue : cases) {
    const Built built = Request::for_writing_issue(text, issue.start, issue.end, "Grammar", "x", nullptr, {});
    ASSERT_FALSE(built.has_value()) << issue.start << ".." << issue.end;
    EXPECT_EQ(built.error(), changed);
  }
}

TEST(Explanation, AsksAboutTheRequestAndItsSuggestion) {
  const std::vector<std::string> terms = {"e-mail"};
  // The selection 0..0 is empty, and for this kind the request then takes the whole document as
  // its text.
  const Built custom =
      Request::for_action("It was good.", 0, 0, EditKind::Custom, "Make it warmer", &models::MODELS[3], terms);
  ASSERT_TRUE(custom.has_value());
  // The explanation is a separate request. Its text stays the original wording, the rewrite
  // travels only in the prompt, and the model and preferred terms are carried over.
  const Request explained = custom->first.explanation("It was \u201Clovely\u201D.");
  EXPECT_EQ(explained.kind, EditKind::ExplainChanges);
  EXPECT_EQ(explained.text, "It was good.");
  EXPECT_EQ(explained.model, &models::MODELS[3]);
  EXPECT_EQ(explained.reprompt, Reprompt::Initial);
  EXPECT_EQ(explained.prompt(),
            "{\"original\":\"It was good.\",\"rewrite\":\"It was \u201Clovely\u201D.\",\"editingGoal\":\"Custom "
            "instruction\",\"followUpGoal\":\"\",\"writerRequest\":\"Make it warmer\",\"reportedIssue\":null,"
            "\"preferredTerms\":[\"e-mail\"]}");

  const std::string text = "It were good.";
  // The range 3..7 is "were". The category and reason given here come back in the explanation as
  // the reported issue, which is null for requests that did not start from one.
  Built fix = Request::for_writing_issue(text, 3, 7, "Grammar", "Agreement.", nullptr, {});
  ASSERT_TRUE(fix.has_value());
  // The goal of the latest retry supplies the follow-up goal. The output handed over here, "It is
  // good.", does not appear in the explanation, whose rewrite is the argument given to it.
  fix->first.retry("It is good.", Reprompt::RestoreOriginalWording);
  EXPECT_EQ(fix->first.explanation("It was good.").prompt(),
            R"({"original":"It were good.","rewrite":"It was good.","editingGoal":"Fix writing issue",)"
            R"("followUpGoal":"Keep more of the original wording while resolving the writing issue.",)"
            R"("writerRequest":null,"reportedIssue":{"category":"Grammar","reason":"Agreement."}})");

  // Without an instruction from the writer the request is sent as null, not as an empty string,
  // and with no terms the key for them is missing.
  const Built feedback = Request::for_action("One.\n\nTwo.", 0, 0, EditKind::WritingFeedback, "", nullptr, {});
  ASSERT_TRUE(feedback.has_value());
  EXPECT_EQ(feedback->first.explanation("Fine.").prompt(),
            R"({"original":"One.\n\nTwo.","rewrite":"Fine.","editingGoal":"Writing feedback","followUpGoal":"",)"
            R"("writerRequest":null,"reportedIssue":null})");
}

}  // namespace
}  // namespace editing
