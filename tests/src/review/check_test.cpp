/*
 * Runs review::check against a scripted model and compares the issues, the errors and the requests
 * it produces. A test hands over a text and canned JSON replies; the check cuts the text into
 * prose blocks, sends them in batches through the Ask callback, and turns each reported quote back
 * into a byte range of the document. Script sits at that callback, so it sees what was sent as
 * well as choosing what comes back. Block ids are byte offsets of the blocks in the document,
 * which is why the replies name blocks as "0", "24" or "35".
 */
#include "src/review/check.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/editing/request.h"
#include "src/models/cancellation.h"
#include "src/models/local_models.h"

namespace {

using review::Category;
using review::Issue;
using review::Snapshot;
using Result = std::expected<std::vector<Issue>, std::string>;

// A model that answers from a script, one reply per request, and keeps every request's context blocks.
struct Script {
  // Indexed by request number. A request past the end gets an empty issue list, so a test scripts
  // just the replies that matter to it.
  std::vector<std::expected<std::string, std::string>> replies;
  std::vector<nlohmann::ordered_json> blocks{};   // "contextBlocks" of each request
  std::function<void(std::size_t)> on_request{};  // called with the request's index before it is answered

  // The returned callback captures this, so the Script must stay alive and in place until the
  // check has returned.
  review::Ask ask() {
    return [this](const editing::Request& request, const models::Cancellation&) {
      EXPECT_EQ(request.kind, editing::EditKind::CheckWriting);
      EXPECT_TRUE(request.text.empty());
      // Recorded before on_request runs and before the reply is chosen, so blocks.size() also
      // counts a request that is cancelled or answered with an error.
      blocks.push_back(request.input.value().at("contextBlocks"));
      if (on_request) on_request(blocks.size() - 1);
      const std::size_t index = blocks.size() - 1;
      return index < replies.size() ? replies[index] : std::expected<std::string, std::string>(R"({"issues":[]})");
    };
  }
};

// Checks with no model, no terms and a cancellation that is not triggered. Tests that need one of
// these call review::check themselves.
Result run(std::string_view text, Script& script) {
  models::Cancellation cancellation;
  return review::check(Snapshot{std::string(text), {}, nullptr}, cancellation, script.ask());
}

// The occurrence is a signed int and the category plain text, so a test can also send values that
// the check has to turn down, such as occurrence 0 or the category "style".
std::string issue_json(std::string_view block, std::string_view quote, int occurrence,
                       std::string_view category = "grammar", std::string_view reason = "A reason.") {
  return nlohmann::json{
      {"blockId", block}, {"quote", quote}, {"occurrence", occurrence}, {"category", category}, {"reason", reason}}
      .dump();
}

// With no issues this gives {"issues":[]}, a valid reply that reports nothing.
std::string reply(const std::vector<std::string>& issues) {
  std::string out = R"({"issues":[)";
  for (std::size_t i = 0; i < issues.size(); ++i) out += (i ? "," : "") + issues[i];
  return out + "]}";
}

std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
// Reduces issues to their start and end, so a test can compare positions without spelling out
// reasons and fingerprints.
Ranges ranges(const std::vector<Issue>& issues) {
  Ranges out;
  for (const Issue& issue : issues) out.emplace_back(issue.range.start, issue.range.end);
  return out;
}

// The model finds nothing here; what counts is how the text was divided. Ids and sizes are in
// bytes, while the limit on a piece counts characters: 3,500 two-byte characters give a first
// piece of 3,000 characters, which is 6,000 bytes, and the next id is "6000".
TEST(WritingCheck, CutsParagraphsIntoPiecesAndBatches) {
  // Each request as its pieces: the id and the byte length of the prose text.
  using Requests = std::vector<std::vector<std::pair<std::string, std::size_t>>>;
  const std::string a900 = repeat("a", 900);
  const std::string a1800 = repeat("a", 1800);
  struct Case {
    std::string name;
    std::string text;
    Requests requests;
  };
  // A long paragraph is cut after the last space in the second half of its 3,000-character window:
  // with 2,899 letters and a space the first piece is 2,900 long and keeps the space. A space at
  // 999 lies in the first half, so the cut falls at 3,000 instead. Paragraphs share a request
  // while they fit: three of 900 go together, two of 1,800 do not. A text without prose sends no
  // request at all.
  const std::vector<Case> cases{
      {"empty", "", {}},
      {"only markup, code and punctuation", "```\ncode here\n```\n\n---\n\n!!! ...\n\n<div>html</div>\n", {}},
      {"7,000 characters without white space", repeat("x", 7000), {{{"0", 3000}}, {{"3000", 3000}}, {{"6000", 1000}}}},
      {"the last space in the window's second half",
       repeat("a", 2899) + " " + repeat("a", 1100),
       {{{"0", 2900}}, {{"2900", 1100}}}},
      {"the only space in the window's first half",
       repeat("a", 999) + " " + repeat("a", 3000),
       {{{"0", 3000}}, {{"3000", 1000}}}},
      {"characters, not bytes", repeat("\u00e9", 3500), {{{"0", 6000}}, {{"6000", 1000}}}},
      {"two paragraphs of 1,800", a1800 + "\n\n" + a1800, {{{"0", 1800}}, {{"1802", 1800}}}},
      {"three paragraphs of 900", a900 + "\n\n" + a900 + "\n\n" + a900, {{{"0", 900}, {"902", 900}, {"1804", 900}}}},
      {"a heading and a code block", "# Title\n\n```\nx = 1\n```\n\nSome text.\n", {{{"0", 7}, {"24", 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script;
    const Result result = run(c.text, script);
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->empty());
    Requests requests;
    for (const auto& blocks : script.blocks) {
      auto& pieces = requests.emplace_back();
      for (const auto& block : blocks) {
        // A block has exactly these two keys; ordered_json keeps insertion order, so begin()
        // really is the first key sent.
        ASSERT_EQ(block.size(), 2u);
        EXPECT_EQ(block.begin().key(), "id");  // keys in this order: "id", "text"
        pieces.emplace_back(block.at("id").get<std::string>(), block.at("text").get<std::string>().size());
      }
    }
    EXPECT_EQ(requests, c.requests);
  }
}

// The markup is replaced by spaces of the same byte length: each ** becomes two spaces and `code`
// becomes six. Offsets in the prose view are therefore offsets in the document too, with no
// mapping between them.
TEST(WritingCheck, SendsTheProseViewAndTheSnapshotsModelAndTerms) {
  const std::string text = "Its **late** and `code` here.";
  std::vector<std::string> seen;
  const review::Ask ask = [&](const editing::Request& request, const models::Cancellation&) {
    // Compares addresses: the request has to carry the snapshot's own pointer to the model row.
    EXPECT_EQ(request.model, &models::MODELS[1]);
    EXPECT_EQ(request.terms, std::vector<std::string>{"GitHub"});
    seen.push_back(request.input.value().at("contextBlocks").at(0).at("text").get<std::string>());
    return std::expected<std::string, std::string>(R"({"issues":[]})");
  };
  models::Cancellation cancellation;
  const Result result = review::check(Snapshot{text, {"GitHub"}, &models::MODELS[1]}, cancellation, ask);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(seen, std::vector<std::string>{"Its   late   and        here."});
}

// One code fence around the reply, with or without the json tag, is accepted, and so is white
// space around it. An opening fence that is not closed makes the reply unreadable, and an unknown
// category fails the reply instead of being skipped as one bad issue.
TEST(WritingCheck, ReadsFencedAndUnfencedReplies) {
  const std::string text = "Its late. Its cold.";
  const std::string body = reply({issue_json("0", "Its", 1)});
  struct Case {
    std::string name;
    std::string output;
    bool readable;
  };
  const std::vector<Case> cases{
      {"unfenced", body, true},
      {"surrounded by white space", "\n  " + body + "\n\n", true},
      {"fenced as json", "```json\n" + body + "\n```", true},
      {"fenced", "```\n" + body + "\n```  \n", true},
      {"fence without its end", "```json\n" + body, false},
      {"not JSON", "There are no issues.", false},
      {"an unknown category", reply({issue_json("0", "Its", 1, "style")}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script{{c.output}};
    const Result result = run(text, script);
    if (c.readable) {
      ASSERT_TRUE(result) << result.error();
      EXPECT_EQ(ranges(*result), (Ranges{{0, 3}}));
    } else {
      EXPECT_EQ(result, std::unexpected(review::UNREADABLE));
    }
  }
}

// The text has two paragraphs, at bytes 0 and 35, both sent in one request. An issue that cannot
// be placed is dropped, and the check fails with UNMATCHED when issues were reported but none
// survive. An empty list is a success, and one good issue is enough to outweigh a bad one beside
// it.
TEST(WritingCheck, LocatesQuotesByOccurrenceAndDropsWhatItCannotPlace) {
  const std::string text = "Its late. Its cold. `x` and *it*.\n\n`\u00e9`word here aaa.";
  const std::string long_reason(2001, 'r');
  struct Case {
    std::string name;
    std::vector<std::string> issues;
    Result expected;
  };
  // Only the ranges matter in these expected issues; the comparison below ignores their empty
  // reasons and fingerprints.
  const auto found = [](Ranges expected) {
    std::vector<Issue> issues;
    for (auto [start, end] : expected) issues.push_back({"", {start, end}, {}, Category::Grammar});
    return Result(issues);
  };
  const Result unmatched = std::unexpected(review::UNMATCHED);
  // Quotes are looked up in the prose view of their own block. "*it*" is not found because its
  // asterisks are blanked there. Counting goes on after the end of a match, so "aaa" holds "aa"
  // once. In the second paragraph é takes bytes 36 and 37: "  word" would begin at 37, inside the
  // character, while " word" begins at 38, where the closing backtick stood.
  const std::vector<Case> cases{
      {"the first occurrence", {issue_json("0", "Its", 1)}, found({{0, 3}})},
      {"the second occurrence", {issue_json("0", "Its", 2)}, found({{10, 13}})},
      {"no third occurrence", {issue_json("0", "Its", 3)}, unmatched},
      {"occurrences do not overlap", {issue_json("35", "aa", 2)}, unmatched},
      {"occurrence 0", {issue_json("0", "Its", 0)}, unmatched},
      {"two unknown block ids", {issue_json("1", "Its", 1), issue_json("00", "Its", 1)}, unmatched},
      {"one unknown block id beside a known one",
       {issue_json("7", "Its", 1), issue_json("0", "cold", 1)},
       found({{14, 18}})},
      {"an empty list", {}, found({})},
      {"a quote of white space", {issue_json("0", "  ", 1)}, unmatched},
      {"a reason of white space", {issue_json("0", "Its", 1, "grammar", " \n")}, unmatched},
      {"a reason over 2,000 bytes", {issue_json("0", "Its", 1, "grammar", long_reason)}, unmatched},
      {"a match without a letter or digit", {issue_json("0", ". ", 1)}, unmatched},
      {"a quote with markup", {issue_json("0", "*it*", 1)}, unmatched},
      {"a quote is matched exactly, untrimmed", {issue_json("0", " late", 1)}, found({{3, 8}})},
      {"the same issue twice", {issue_json("0", "Its", 1), issue_json("0", "Its", 1)}, found({{0, 3}})},
      {"the same quote in two categories",
       {issue_json("0", "Its", 1), issue_json("0", "Its", 1, "clarity")},
       found({{0, 3}, {0, 3}})},
      {"sorted by range",
       {issue_json("0", "cold", 1), issue_json("0", "Its", 2), issue_json("0", "Its late", 1)},
       found({{0, 8}, {10, 13}, {14, 18}})},
      // The blanked code span's "é" is two spaces in the prose view: a quote beginning inside it is no prose.
      {"a match that would split a character", {issue_json("35", "  word", 1)}, unmatched},
      {"a match after the blanked character", {issue_json("35", " word", 1)}, found({{38, 43}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script{{reply(c.issues)}};
    const Result result = run(text, script);
    // Both paragraphs travel together, so the single scripted reply can name block "0" as well as
    // "35".
    ASSERT_EQ(script.blocks.size(), 1u);
    ASSERT_EQ(result.has_value(), c.expected.has_value()) << (result ? "" : result.error());
    if (result) {
      EXPECT_EQ(ranges(*result), ranges(*c.expected));
    } else {
      EXPECT_EQ(result.error(), c.expected.error());
    }
  }
}

// White space around the reason is removed before it is stored. The two issues share a quote but
// not a category, so neither is treated as a duplicate of the other.
TEST(WritingCheck, KeepsTheTrimmedReasonAndTheCategory) {
  Script script{{reply({issue_json("0", "Its", 1, "word-choice", "  Use \u201cIt's\u201d.\n"),
                        issue_json("0", "Its", 1, "mechanics", "Apostrophe.")})}};
  const Result result = run("Its late.", script);
  ASSERT_TRUE(result) << result.error();
  ASSERT_EQ(result->size(), 2u);
  EXPECT_EQ((*result)[0].reason, "Use \u201cIt's\u201d.");
  EXPECT_EQ((*result)[0].category, Category::WordChoice);
  EXPECT_EQ((*result)[1].category, Category::Mechanics);  // equal ranges keep the reply's order
}

// The fingerprint has to stay the same when text is added elsewhere, since an ignored issue is
// recognised by it. It therefore hashes the offset within the paragraph, not the one in the
// document.
TEST(WritingCheck, TheFingerprintFollowsTheParagraphNotItsPlace) {
  const std::string paragraph = "Its late. Its cold.";
  // Asks for the second "Its", at offset 10, so that the offset hashed is not zero.
  const auto fingerprint = [](std::string_view text, std::string_view id, std::string_view category = "grammar") {
    Script script{{reply({issue_json(id, "Its", 2, category)})}};
    const Result result = run(text, script);
    EXPECT_TRUE(result && result->size() == 1u) << (result ? "" : result.error());
    return result && !result->empty() ? result->front().fingerprint : digest::Sha256{};
  };
  // The paragraph, the issue's offset in it (10) as eight little-endian bytes, the quote and the label.
  const std::string expected_bytes = paragraph + std::string("\x0a\0\0\0\0\0\0\0", 8) + "Its" + "Grammar";
  const digest::Sha256 alone = fingerprint(paragraph, "0");
  EXPECT_EQ(alone, digest::sha256(expected_bytes));
  // The new paragraph and its blank line take 24 bytes, so the issue moves from 10 to 34 in the
  // document, yet its offset in the paragraph is still 10.
  EXPECT_EQ(fingerprint("A new paragraph above.\n\n" + paragraph, "24"), alone);
  // The edit lies outside the quote, but the whole paragraph is hashed, so the issue counts as a
  // new one.
  EXPECT_NE(fingerprint("Its late. Its cold!", "0"), alone);
  EXPECT_NE(fingerprint(paragraph, "0", "clarity"), alone);
}

// A check returns all its issues or one error, with no partial result: issues from earlier batches
// are thrown away when a later batch fails or the check is cancelled.
TEST(WritingCheck, AFailureEndsTheWholeCheck) {
  const std::string a1800 = repeat("a", 1800);
  // The paragraphs are 1,804, 1,800 and 1,800 characters long. Any two together exceed what one
  // request takes, so each is sent alone.
  const std::string text = "Its " + a1800 + "\n\n" + a1800 + "\n\n" + a1800;  // three batches
  const std::string first = reply({issue_json("0", "Its", 1)});
  {
    SCOPED_TRACE("the model's own sentence, unchanged; later batches are not sent");
    Script script{{first, std::unexpected("Download Model in Settings \u2192 Editing model first.")}};
    EXPECT_EQ(run(text, script), Result(std::unexpected("Download Model in Settings \u2192 Editing model first.")));
    EXPECT_EQ(script.blocks.size(), 2u);
  }
  {
    SCOPED_TRACE("a later batch that matches nothing discards the earlier issues");
    // Block "0" does hold "Its", but it went out with the first batch. Naming it in the second
    // reply matches nothing, because a reply can refer only to blocks of its own request.
    Script script{{first, reply({issue_json("0", "Its", 1)})}};
    EXPECT_EQ(run(text, script), Result(std::unexpected(review::UNMATCHED)));
    EXPECT_EQ(script.blocks.size(), 2u);
  }
  {
    SCOPED_TRACE("all three batches with an issue in the first");
    // The second and third requests fall back on the empty list, which adds nothing and is not a
    // failure.
    Script script{{first}};
    const Result result = run(text, script);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(ranges(*result), (Ranges{{0, 3}}));
    EXPECT_EQ(script.blocks.size(), 3u);
  }
  {
    SCOPED_TRACE("cancelled while the second batch runs");
    models::Cancellation cancellation;
    Script script{{first}};
    // The second request is still answered, with an empty list. The check must notice the
    // cancellation after that answer, drop the first batch's issue and leave the third batch
    // unsent.
    script.on_request = [&](std::size_t index) {
      if (index == 1) cancellation.cancel();
    };
    EXPECT_EQ(review::check(Snapshot{text, {}, nullptr}, cancellation, script.ask()),
              Result(std::unexpected(models::STOPPED)));
    EXPECT_EQ(script.blocks.size(), 2u);
  }
  {
    SCOPED_TRACE("cancelled before the first batch");
    models::Cancellation cancellation;
    // Cancelled before the call, so the check has to look at the flag before sending its first
    // request.
    cancellation.cancel();
    Script script;
    EXPECT_EQ(review::check(Snapshot{text, {}, nullptr}, cancellation, script.ask()),
              Result(std::unexpected(models::STOPPED)));
    EXPECT_TRUE(script.blocks.empty());
  }
}

}  // namespace
