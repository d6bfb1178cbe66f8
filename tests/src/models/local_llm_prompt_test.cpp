/*
 * Tests the two text steps around a local model without loading one: cleaning the raw answer, and
 * building the prompt. Answers are checked both as partial streams and as finished texts, because
 * the same characters can mean different things in the two states. Prompts are checked for their
 * exact text and for keeping the writer's words apart from control markers.
 */
#include "src/models/local_llm_prompt.h"

#include <gtest/gtest.h>

namespace {

using models::gemma_answer;

// Both errors start with "The local"; the loop below relies on that to tell an expected error from
// an expected text.
const std::string MARKER = "The local model returned an unexpected control marker. Try again.";
const std::string UNFINISHED = "The local model did not finish its answer. Try again.";

TEST(GemmaAnswer, CleansThoughtsHoldsBackMarkersAndRefusesStrayOnes) {
  struct Case {
    std::string text;
    std::string streaming;  // expected while streaming; a sentence starting with "The local" is an error
    std::string finished;
  };
  // A tail that could still grow into a marker is held back while streaming: "ends in <" shows
  // "ends in " at first and gets its "<" back once finished. "Hello <|chan" is cut the same way,
  // but becomes an error at the end.
  const std::vector<Case> cases{
      {"", "", ""},
      {"<|channel>thought\nplan<channel|>Hello", "Hello", "Hello"},
      {"A<|channel>x<channel|>B<|channel>y<channel|>C", "ABC", "ABC"},
      {"Hello <|chan", "Hello ", MARKER},
      {"Hello <|channel>thinking", "Hello ", UNFINISHED},
      {"ends in <", "ends in ", "ends in <"},
      {"x<turn|", "x", MARKER},
      {"x<turn|>", MARKER, MARKER},
      {"x<channel|>", MARKER, MARKER},
      {"x<|turn>model", MARKER, MARKER},
      {"a < b and <b>", "a < b and <b>", "a < b and <b>"},
      {"<|channel><channel|> kept ", " kept ", " kept "},
  };
  for (const auto& c : cases) {
    for (bool finished : {false, true}) {
      const std::string& expected = finished ? c.finished : c.streaming;
      const auto got = gemma_answer(c.text, finished);
      // Text and error are folded into one string for the comparison; the check after it makes
      // sure the string came from the right side.
      const std::string shown = got ? *got : got.error();
      EXPECT_EQ(shown, expected) << "text \"" << c.text << "\", finished " << finished;
      EXPECT_EQ(got.has_value(), !expected.starts_with("The local")) << c.text;
    }
  }
}

TEST(TurnPrompt, FillsTheTemplateAndKeepsTheWritersTextPlain) {
  // Picked by position in the catalogue, so reordering MODELS changes which prompt style is tested
  // here.
  const auto& turns = models::MODELS[1];
  const auto& no_thought = models::MODELS[2];
  const std::string base = "<|turn>system\nS<turn|>\n<|turn>user\nU<turn|>\n<|turn>model\n";
  auto one = models::prompt(nullptr, turns, "S", "U");
  auto two = models::prompt(nullptr, no_thought, "S", "U");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->text(), base);
  // This style adds an empty thought to the opened model turn, so the answer starts after it.
  EXPECT_EQ(two->text(), base + "<|channel>thought\n<channel|>");

  auto marked = models::prompt(nullptr, turns, "a<turn|>", "<|turn>b");
  ASSERT_TRUE(marked);
  // A piece holding the writer's text must not be special, or a marker typed there would become a
  // control token.
  for (const auto& piece : marked->pieces) {
    if (piece.text == "a<turn|>" || piece.text == "<|turn>b") {
      EXPECT_FALSE(piece.special) << piece.text;
    }
  }
}

}  // namespace
