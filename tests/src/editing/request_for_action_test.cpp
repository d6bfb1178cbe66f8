/*
 * Exercises Request::for_action, which turns a document, a byte range, an edit kind and a prompt
 * into either a sentence of refusal or a request paired with its source. Refusals come first,
 * including which check wins when several would fail. The successful cases then compare the JSON
 * input, the request's text, and the range and digest of the source. The last tests measure the
 * two limits at their edges: a thousand characters of context for a continuation, and 200,000
 * bytes of JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lib/digest/sha256.h"
#include "src/editing/request.h"
#include "src/models/local_models.h"

namespace editing {
namespace {

using keldo_text::ByteRange;

// Fixes the model to null and the terms to none, which the checks on text, range and prompt do not
// need. The test of the model and terms calls for_action itself.
Built action(std::string_view text, std::size_t start, std::size_t end, EditKind kind, std::string_view prompt = "") {
  return Request::for_action(text, start, end, kind, prompt, nullptr, {});
}

TEST(ForAction, RefusesWithTheFirstFailingChecksSentence) {
  const std::string nine_words = "one two three four five six seven eight nine.";
  // The document alone is 200,000 bytes, so the JSON around it puts the input over the limit.
  const std::string huge(200'000, 'a');
  struct Case {
    std::string_view text;
    // Offsets count bytes and the end is exclusive. In "héllo" the "é" takes bytes 1 and 2, so
    // offset 2 falls inside it and is refused as a start or as an end.
    std::size_t start;
    std::size_t end;
    EditKind kind;
    std::string_view prompt;
    std::string_view error;
  };
  // Several rows would fail more than one check and so fix the order. A blank document gives a
  // continuation its own sentence about the cursor instead of "Write some text first." In "One
  // two. Three four." the range 4 to 13 covers "two. Thre", which passes the limit of eight words
  // and is refused for crossing a sentence end.
  const Case cases[] = {
      {"Hello", 3, 2, EditKind::Polish, "", "Select the text again."},       // reversed
      {"h\u00E9llo", 2, 2, EditKind::Polish, "", "Select the text again."},  // inside "é"
      {"h\u00E9llo", 0, 2, EditKind::Polish, "", "Select the text again."},
      {"Hello", 0, 6, EditKind::Polish, "", "Select the text again."},  // past the end
      {"  \n ", 0, 0, EditKind::Polish, "", "Write some text first."},
      {"", 0, 0, EditKind::Proofread, "", "Write some text first."},
      {"Hello", 0, 0, EditKind::Custom, " \n", "Enter what you want to change."},
      // The size and empty-document checks come before the instruction check.
      {"  ", 0, 0, EditKind::Custom, "", "Write some text first."},
      {huge, 0, 0, EditKind::Custom, "", "Select a shorter passage for this request."},
      {"  \nHello", 2, 2, EditKind::ContinueWriting, "", "Place the cursor after the passage you want to continue."},
      {"   ", 3, 3, EditKind::ContinueWriting, "", "Place the cursor after the passage you want to continue."},
      {"Hello world", 3, 3, EditKind::ContinueWriting, "", "Place the cursor between words to continue writing."},
      {"Room 42b", 6, 6, EditKind::ContinueWriting, "", "Place the cursor between words to continue writing."},
      {"ab\u00E9", 2, 2, EditKind::ContinueWriting, "", "Place the cursor between words to continue writing."},
      {"Hello world", 0, 0, EditKind::FindSynonyms, "", "Select a word or phrase to find synonyms."},
      {nine_words, 0, nine_words.size() - 1, EditKind::FindSynonyms, "", "Select at most eight words for synonyms."},
      {"One two. Three four.", 4, 13, EditKind::FindSynonyms, "", "Select a word or phrase within one sentence."},
  };
  for (const auto& [text, start, end, kind, prompt, error] : cases) {
    const Built built = action(text, start, end, kind, prompt);
    // The error is read only after this has shown that there is no value. ASSERT leaves the whole
    // test, so later rows do not run after a failure; the text is cut to 40 bytes to keep the huge
    // document out of the message.
    ASSERT_FALSE(built.has_value()) << text.substr(0, 40) << " " << start << ".." << end;
    EXPECT_EQ(built.error(), error) << text.substr(0, 40) << " " << start << ".." << end;
  }
}

TEST(ForAction, BuildsTheInputTextAndSourceOfEachKind) {
  // The paragraphs are separated in three ways: an empty line, a line of spaces and an empty CRLF
  // line. Selecting from "First" up to "Outro" must give two blocks, numbered from 0 within the
  // selection and without their separators, while the request's text keeps the selection byte for
  // byte.
  const std::string feedback = "Intro.\n\nFirst para,\ntwo lines.\n   \nSecond para.\r\n\r\nOutro.";
  const std::size_t first = feedback.find("First");
  const std::size_t outro = feedback.find("Outro");
  struct Case {
    std::string text;
    std::size_t start;
    std::size_t end;
    EditKind kind;
    std::string prompt;
    // Compared with prompt() as a string, so the order of the keys and the escaping count, not
    // just the values.
    std::string json;
    std::string request_text;
    ByteRange range;
  };
  // Rows given the prompt "ignored" show that feedback, continuation and synonyms drop it. A
  // continuation has an empty text and an empty range at the insertion point. For synonyms the
  // sentence is a slice of the document: "It runs far." begins at byte 20, right after the first
  // full stop, and so keeps its leading space.
  const std::vector<Case> cases = {
      // An empty selection targets the whole document.
      {"Fix this text.",
       3,
       3,
       EditKind::Polish,
       "",
       R"({"document":"Fix this text.","prompt":""})",
       "Fix this text.",
       {0, 14}},
      {"One. Two. Three.", 5, 9, EditKind::Rephrase, "", R"({"document":"Two.","prompt":""})", "Two.", {5, 9}},
      {"Hi   there", 2, 5, EditKind::Shorten, "", R"({"document":"   ","prompt":""})", "   ", {2, 5}},
      {"Dear Sam,\nthanks.",
       0,
       0,
       EditKind::Custom,
       "Make it \"warmer\"",
       R"({"document":"Dear Sam,\nthanks.","prompt":"Make it \"warmer\""})",
       "Dear Sam,\nthanks.",
       {0, 17}},
      {feedback,
       first,
       outro,
       EditKind::WritingFeedback,
       "ignored",
       R"({"contextBlocks":[{"id":"0","position":0,"text":"First para,\ntwo lines."},)"
       R"({"id":"1","position":1,"text":"Second para."}],"documentType":"markdown"})",
       feedback.substr(first, outro - first),
       {first, outro}},
      {"Hello world!",
       11,
       11,
       EditKind::ContinueWriting,
       "ignored",
       R"({"document":"Hello world","prompt":""})",
       "",
       {11, 11}},
      // Only an ASCII letter or digit on the left keeps the caret from continuing before a letter.
      {"Caf\u00E9bar", 5, 5, EditKind::ContinueWriting, "", "{\"document\":\"Caf\u00E9\",\"prompt\":\"\"}", "", {5, 5}},
      {"Hello world", 11, 11, EditKind::ContinueWriting, "", R"({"document":"Hello world","prompt":""})", "", {11, 11}},
      // With a selection the passage runs to its end and the suggestion goes there.
      {"One. Two. Three.", 5, 9, EditKind::ContinueWriting, "", R"({"document":"One. Two.","prompt":""})", "", {9, 9}},
      {"The quick fox jumps. It runs far.",
       4,
       13,
       EditKind::FindSynonyms,
       "ignored",
       R"({"sentence":"The quick fox jumps.","target":"quick fox","prompt":""})",
       "quick fox",
       {4, 13}},
      {"The quick fox jumps. It runs far.",
       24,
       28,
       EditKind::FindSynonyms,
       "",
       R"({"sentence":" It runs far.","target":"runs","prompt":""})",
       "runs",
       {24, 28}},
      {"one two three four five six seven eight.",
       0,
       39,
       EditKind::FindSynonyms,
       "",
       R"({"sentence":"one two three four five six seven eight.",)"
       R"("target":"one two three four five six seven eight","prompt":""})",
       "one two three four five six seven eight",
       {0, 39}},
      {"Wait \u2014 now.",
       5,
       8,
       EditKind::FindSynonyms,
       "",
       "{\"sentence\":\"Wait \u2014 now.\",\"target\":\"\u2014\",\"prompt\":\"\"}",
       "\u2014",
       {5, 8}},
  };
  for (const auto& c : cases) {
    const Built built = action(c.text, c.start, c.end, c.kind, c.prompt);
    ASSERT_TRUE(built.has_value()) << c.json << ": " << built.error();
    const auto& [request, source] = *built;
    EXPECT_EQ(request.prompt(), c.json);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.text, c.request_text) << c.json;
    EXPECT_EQ(source.range, c.range) << c.json;
    // The digest covers the whole document even when the range is a part of it: for "Two." at 5 to
    // 9 it is still taken over "One. Two. Three."
    EXPECT_EQ(source.digest, digest::sha256(c.text)) << c.json;
  }
}

TEST(ForAction, CarriesTheModelAndTerms) {
  const std::vector<std::string> terms = {"email"};
  const Built built = Request::for_action("Text.", 0, 0, EditKind::Polish, "", &models::MODELS[0], terms);
  ASSERT_TRUE(built.has_value());
  // Compares addresses, so the request must point at the entry in MODELS and not at a copy.
  EXPECT_EQ(built->first.model, &models::MODELS[0]);
  EXPECT_EQ(built->first.terms, terms);
  EXPECT_EQ(built->first.reprompt, Reprompt::Initial);
}

TEST(ForAction, AContinuationReadsTheThousandCharactersBeforeTheSelection) {
  // 1,200 characters of one to three bytes each: 200 of "é", then "b" and "€" in turns.
  std::string head;
  for (int i = 0; i < 200; ++i) head += "\u00E9";
  std::string tail;
  // Adds 500 "b" of one byte and 500 "€" of three, so the tail is 1,000 characters in 2,000 bytes.
  // A limit counted in bytes would cut it in half and could split a character.
  for (int i = 0; i < 1'000; ++i) tail += i % 2 ? "\u20AC" : "b";
  const std::string text = head + tail;

  const Built caret = action(text, text.size(), text.size(), EditKind::ContinueWriting);
  ASSERT_TRUE(caret.has_value());
  EXPECT_EQ(caret->first.input.value()["document"], tail);

  // With a selection the thousand characters are counted back from its start.
  const std::size_t selected = text.size() - 16;  // the last eight characters, "b€" four times
  const Built selection = action(text, selected, text.size(), EditKind::ContinueWriting);
  ASSERT_TRUE(selection.has_value());
  // The selection comes on top of the thousand: 8 "é", the 992 tail characters before the
  // selection and the 8 selected ones make 1,008 characters, or 2,016 of the 2,400 bytes.
  EXPECT_EQ(selection->first.input.value()["document"], text.substr(2 * 192));  // 1,192 − 1,000 "é" skipped
}

TEST(ForAction, TheInputMayTakeTwoHundredThousandBytesOfJson) {
  // {"document":"…","prompt":""} is 27 bytes around the document.
  const std::string fits(200'000 - 27, 'a');
  EXPECT_TRUE(action(fits, 0, 0, EditKind::Polish).has_value());
  const Built over = action(fits + "a", 0, 0, EditKind::Polish);
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error(), "Select a shorter passage for this request.");
  // Escapes count: a line feed is written as two bytes.
  const Built escaped = action(std::string(200'000 - 28, 'a') + "\n", 0, 0, EditKind::Polish);
  ASSERT_FALSE(escaped.has_value());
}

}  // namespace
}  // namespace editing
