/*
 * Tests the spelling check first in its separate steps and then as a whole. The plain tests cover
 * blanking excluded terms, reading the checker's JSON answer and filtering the ranges it names.
 * The fixture then sends document parts through the bridge with a three-word dictionary and awaits
 * the result on the test's UI thread. The dictionary and the dispatcher for answers are shared
 * state outside the fixture, so they are set before each test and reset after it.
 */
#include "src/spelling/spelling.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/spelling.h"
#include "tests/support/wait.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using spelling::Misspelling;
using Misspellings = std::vector<Misspelling>;

// Every blanked byte becomes one space, so offsets in the checked text still hold in the source:
// the six bytes of GitHub turn into six spaces. Letters such as é and signs such as ² next to a
// term make it part of a longer word, while quotation marks do not. An empty term matches nothing.
TEST(SpellingTerms, BlanksWholeWordOccurrencesOfEachTerm) {
  const struct {
    std::vector<std::string> terms;
    std::string source;
    std::string prose;  // empty: the same as the source
    std::string checked;
  } cases[] = {
      {{"GitHub"}, "I use GitHub daily", "", "I use        daily"},
      {{"GitHub"}, "GitHubs, myGitHub and github", "", "GitHubs, myGitHub and github"},
      {{"GitHub"}, "éGitHub GitHub² «GitHub»", "", "éGitHub GitHub² «      »"},
      {{"New York"}, "New York or New Yorker", "", "         or New Yorker"},
      {{}, "I use GitHub", "", "I use GitHub"},
      {{"", "teh"}, "teh end", "", "    end"},
      {{"aa"}, "aa aaa", "", "   aaa"},
      // The term is blanked where the source holds it, whatever the prose view has there.
      {{"GitHub"}, "**GitHub** rocks", "  GitHub   rocks", "           rocks"},
  };
  for (const auto& c : cases) {
    const std::string prose = c.prose.empty() ? c.source : c.prose;
    EXPECT_EQ(spelling::exclude_terms(c.source, prose, c.terms), c.checked) << c.source;
  }
}

// Members may come in either order, and unknown ones are skipped with all they contain, so a
// `start` or `end` nested inside another member is not taken for the range's own. Sorting is not
// done here: {5, 6} stays before {1, 2}.
TEST(SpellingAnswer, ReadsRangesInTheOrderFound) {
  const struct {
    std::string answer;
    Misspellings misspellings;
  } cases[] = {
      {"[]", {}},
      {" [ {\"start\": 1, \"end\": 4} ]\n", {{1, 4}}},
      {R"([{"start":5,"end":6},{"end":2,"start":1}])", {{5, 6}, {1, 2}}},
      {R"([{"word":"x","start":1,"other":{"start":[1,{"end":2}]},"end":4}])", {{1, 4}}},
  };
  for (const auto& c : cases) {
    const spelling::Answer result = spelling::imp::read_answer(c.answer);
    // The loop stops here on a failure, because the next line dereferences the result.
    ASSERT_TRUE(result.has_value()) << c.answer << ": " << result.error();
    EXPECT_EQ(*result, c.misspellings) << c.answer;
  }
}

// A leading `!` marks a message from the checker, and other refusals describe what is wrong with
// the JSON. Numbers must be written as unsigned integers, so 4.0 is refused although its value is
// whole. A repeated member is an error, not a silent choice of one value.
TEST(SpellingAnswer, RefusesAnythingElseWithADescription) {
  const struct {
    std::string answer;
    std::string error;  // a part of the description
  } cases[] = {
      {"!Spell checking failed", "Spell checking failed"},
      {R"([{"start":1}])", "no member \"end\""},
      {R"([{"end":1}])", "no member \"start\""},
      {R"([{"start":1,"end":4,"start":2}])", "repeats the member \"start\""},
      {R"([{"start":-1,"end":4}])", "\"start\" of a misspelling is not an unsigned integer"},
      {R"([{"start":1,"end":4.0}])", "\"end\" of a misspelling is not an unsigned integer"},
      {R"([{"start":[1],"end":4}])", "\"start\" of a misspelling is not an unsigned integer"},
      {R"({"start":1,"end":4})", "not an array"},
      {R"([[]])", "not a misspelling object"},
      {"[1]", "not a misspelling object"},
      {"[] []", "parse error"},
      {R"([{"start":1,"end":2})", "parse error"},
      {"", "parse error"},
  };
  for (const auto& c : cases) {
    const spelling::Answer result = spelling::imp::read_answer(c.answer);
    ASSERT_FALSE(result.has_value()) << c.answer;
    EXPECT_NE(result.error().find(c.error), std::string::npos) << c.answer << ": " << result.error();
  }
  // The table looks only for a part of each description. This compares the whole one, showing that
  // the `!` is removed and nothing is added.
  EXPECT_EQ(spelling::imp::read_answer("!Spell checking failed").error(), "Spell checking failed");
}

TEST(SpellingRanges, KeepsSortedUniqueRangesThatFitBothTexts) {
  // "`wrold`" is inline code, blanked in the checked text; "café" ends in a two-byte letter.
  const std::string source = "I saw `wrold` teh  café.";
  const std::string checked = "I saw         teh  café.";
  // Of these, {7, 12} goes because the checked text has blanks where the source has a word, {17,
  // 19} because it is all spaces, and {19, 23} because it cuts the é at bytes 22 and 23 in half.
  // Empty, reversed and out-of-range pairs go too, as does the second {14, 17}. Overlapping ranges
  // such as {14, 16} and {14, 17} both stay, ordered by start and then by end.
  const Misspellings answer = {
      {14, 17}, {7, 12}, {14, 17}, {17, 19}, {3, 3}, {19, 23}, {19, 24}, {5, 2}, {100, 104}, {2, 5}, {14, 16}, {22, 24},
  };
  EXPECT_EQ(spelling::ranges(source, checked, answer), (Misspellings{{2, 5}, {14, 16}, {14, 17}, {19, 24}, {22, 24}}));
  // U+3000 takes three bytes in UTF-8, so {1, 4} covers exactly that character.
  EXPECT_FALSE(spelling::misspelling_kept("a\u3000b", "a\u3000b", {1, 4})) << "an ideographic space is white space";
  EXPECT_FALSE(spelling::misspelling_kept("abc", "ab", {0, 3})) << "past the end of the checked text";
}

// The bridge with a dictionary of a few words, answering on the test's UI thread.
class SpellingCheck : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("keldo-spelling-src-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "small.aff") << "SET UTF-8\nTRY esiarntolcdugmpbyfvkwzqjxh\n";
    std::ofstream(folder_ / "small.dic") << "3\nhello\nworld\nthe\n";
    // The path has no extension: the .aff and .dic files share this stem.
    keldo_spelling_use_dictionary((folder_ / "small").c_str());
    // Answers go to the test context's dispatcher, so they are handled when `await` runs the
    // pending work.
    spelling::answer_on_main_thread(cx_.app().foreground_executor().dispatcher());
  }
  void TearDown() override {
    // The context is a member and outlives this call, so the dispatcher is detached while it still
    // exists. The dictionary is likewise let go before its files are deleted.
    spelling::answer_on_main_thread(nullptr);
    keldo_spelling_use_dictionary(nullptr);
    std::filesystem::remove_all(folder_);
  }

  template <class T>
  static ui::Task<void> receive(ui::Receiver<T> receiver, std::shared_ptr<std::optional<T>> result) {
    // A channel that closes without an item leaves the result empty. Both parameters live in the
    // coroutine's own frame, so the task refers to no local of its caller.
    if (auto item = co_await receiver.next()) *result = std::move(*item);
  }

  // Awaits the receiver on the UI thread until its one result arrives.
  template <class T>
  std::optional<T> await(ui::Receiver<T> receiver) {
    auto result = std::make_shared<std::optional<T>>();
    auto task = cx_.app().foreground_executor().spawn_task(receive(std::move(receiver), result));
    // Each round sleeps briefly to give an answer time to arrive, then runs whatever is ready on
    // the UI thread. Without that second step the task could not move on. An empty return means
    // that the channel closed, which is why callers test the optional before the result inside it.
    test_support::wait_until([&] { return task.is_finished(); },
                             [&] {
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               cx_.run_until_parked();
                             });
    return *result;
  }

  ui::TestAppContext cx_;
  std::filesystem::path folder_;
};

// A document of one part, as the first pass checks it.
std::vector<spelling::Part> whole(std::string text) { return {{0, text, text}}; }

TEST_F(SpellingCheck, DeliversTheCheckersRangesThroughTheChannel) {
  const auto result = await(spelling::check(cx_.app().foreground_executor(), whole("hello wrold the")));
  ASSERT_TRUE(result && result->has_value());
  EXPECT_EQ((*result)->misspellings, (Misspellings{{6, 11}}));
  EXPECT_TRUE((*result)->dictionary);
}

// Each part's ranges come back as offsets into the document, in the parts' order, and only those that the part's
// texts let be marked (not a word whose source holds other bytes than the check read).
TEST_F(SpellingCheck, APartsRangesAreDocumentOffsetsKeptAsTheWholeTextsWouldBe) {
  // A part is its offset in the document, its source and the text to check. In the second part
  // `xyz` lies at 4 to 7, which gives {44, 47}. In the third, `qq` is kept as {60, 62}, but
  // `wrold` is dropped because the source has `abcde` there. The gaps between the parts show that
  // each part's own offset is added, not the length of the parts before it.
  const std::vector<spelling::Part> parts = {
      {3, "wrold hello\n", "wrold hello\n"},
      {40, "the xyz\n", "the xyz\n"},
      {60, "qq abcde", "qq wrold"},
      {90, "zzz", "zzz"},
  };
  const auto result = await(spelling::check(cx_.app().foreground_executor(), parts));
  ASSERT_TRUE(result && result->has_value());
  EXPECT_EQ((*result)->misspellings, (Misspellings{{3, 8}, {44, 47}, {60, 62}, {90, 93}}));
  ASSERT_TRUE((*result)->dictionary);

  // Another dictionary is another state: answers given under the last one are stale.
  keldo_spelling_use_dictionary((folder_ / "small").c_str());
  // The same files are loaded again, yet the result must carry a different dictionary value.
  // Comparing that value is how an answer from before the change can be told apart.
  const auto later = await(spelling::check(cx_.app().foreground_executor(), whole("wrold")));
  ASSERT_TRUE(later && later->has_value());
  ASSERT_TRUE((*later)->dictionary);
  EXPECT_NE((*later)->dictionary, (*result)->dictionary);
}

TEST_F(SpellingCheck, ATextWithANulByteIsRefusedAtOnce) {
  // The explicit length keeps the bytes from the nul on, since a string built from the bare
  // literal would end at `hello`.
  const auto result = await(spelling::check(cx_.app().foreground_executor(), whole(std::string("hello\0x", 7))));
  ASSERT_TRUE(result && !result->has_value());
  EXPECT_EQ(result->error(), "nul byte found in provided data at position: 5");
  // The nul is at byte 2 of a part that starts at 10, so the error must name position 12.
  const std::vector<spelling::Part> parts = {{0, "hello", "hello"},
                                             {10, std::string("ab\0", 3), std::string("ab\0", 3)}};
  const auto at_a_part = await(spelling::check(cx_.app().foreground_executor(), parts));
  ASSERT_TRUE(at_a_part && !at_a_part->has_value());
  EXPECT_EQ(at_a_part->error(), "nul byte found in provided data at position: 12") << "the document's offset";
}

TEST_F(SpellingCheck, AnAnswerNobodyAwaitsAnyMoreIsDropped) {
  // The receiver is destroyed in the inner scope before the UI thread has run. The answer to the
  // first check then has no taker, and must neither fail nor reach the second check, whose range
  // starts at 0.
  auto abandoned = spelling::check(cx_.app().foreground_executor(), whole("wrold"));
  { auto drop = std::move(abandoned); }
  const auto result = await(spelling::check(cx_.app().foreground_executor(), whole("wrold hello")));
  ASSERT_TRUE(result && result->has_value());
  EXPECT_EQ((*result)->misspellings, (Misspellings{{0, 5}}));
}

TEST_F(SpellingCheck, AMissingDictionaryIsAnErrorResult) {
  keldo_spelling_use_dictionary((folder_ / "absent").c_str());
  const auto result = await(spelling::check(cx_.app().foreground_executor(), whole("hello")));
  ASSERT_TRUE(result && !result->has_value());
  // The stem was given without an extension, and the message names the .aff file.
  EXPECT_EQ(result->error(), "The spelling dictionary " + (folder_ / "absent.aff").string() + " could not be read.");
}

TEST_F(SpellingCheck, SuggestionsComeFromTheChecker) {
  const auto& executor = cx_.app().foreground_executor();
  const std::optional<spelling::Guesses> guesses = await(spelling::suggestions(executor, "teh"));
  ASSERT_TRUE(guesses);
  // The test asks only that `the` is among the guesses, not that it comes first.
  EXPECT_NE(std::ranges::find(*guesses, "the"), guesses->end());
  // A word with a nul byte gives an empty list, not an error and not a closed channel.
  EXPECT_EQ(await(spelling::suggestions(executor, std::string("teh\0x", 5))), spelling::Guesses{});
}

}  // namespace
