#include "bridge/spelling.h"

#include <gtest/gtest.h>
#include <hunspell/hunspell.hxx>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;
using Ranges = std::vector<std::pair<long, long>>;

// A fresh folder that is removed again.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "keldo-spelling-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

void write_file(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// One check's answer, as its completion received it.
struct Answer {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> answers;
  std::thread::id thread;

  static void completion(void* context, char* answer) {
    auto* self = static_cast<Answer*>(context);
    std::lock_guard lock(self->mutex);
    self->answers.emplace_back(answer);
    self->thread = std::this_thread::get_id();
    free(answer);
    self->arrived.notify_all();
  }

  std::string wait() {
    std::unique_lock lock(mutex);
    EXPECT_TRUE(arrived.wait_for(lock, test_support::WAIT_LIMIT, [this] { return !answers.empty(); }));
    return answers.empty() ? std::string() : answers.front();
  }
};

std::string check(const std::string& text) {
  Answer answer;
  keldo_spelling_check(text.c_str(), &answer, Answer::completion);
  return answer.wait();
}

Ranges ranges_of(const std::string& answer) {
  Ranges ranges;
  for (const auto& range : nlohmann::json::parse(answer)) ranges.emplace_back(range.at("start"), range.at("end"));
  return ranges;
}

std::vector<std::string> suggestions(const char* word) {
  char* answer = keldo_spelling_suggestions(word);
  EXPECT_NE(answer, nullptr);
  auto guesses = nlohmann::json::parse(answer).get<std::vector<std::string>>();
  free(answer);
  return guesses;
}

// Every test starts with a HOME of its own and a dictionary it chose, and leaves the defaults behind.
class Spelling : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    setenv("HOME", home_.path.c_str(), 1);
  }
  void TearDown() override {
    keldo_spelling_set_main_queue(nullptr, nullptr);
    keldo_spelling_use_dictionary(nullptr);
    if (saved_home_) setenv("HOME", saved_home_->c_str(), 1);
  }

  // A dictionary of `words` in the character set `set`, written by the test.
  void use_small_dictionary(const std::string& set, const std::vector<std::string>& words) {
    write_file(files_.path / "small.aff", "SET " + set + "\nTRY esiarntolcdugmpbyfvkwzqjxh\n");
    std::string dic = std::to_string(words.size()) + "\n";
    for (const std::string& word : words) dic += word + "\n";
    write_file(files_.path / "small.dic", dic);
    keldo_spelling_use_dictionary((files_.path / "small").c_str());
  }

  TempDir home_;
  TempDir files_;

 private:
  std::optional<std::string> saved_home_;
};

TEST_F(Spelling, ReportsMisspeltWordsAsByteOffsetsIntoTheCallersText) {
  use_small_dictionary("UTF-8", {"hello", "world", "café"});
  const struct {
    std::string text;
    Ranges misspelt;
  } cases[] = {
      {"", {}},
      {"hello world", {}},
      {"hello wrold, wolrd", {{6, 11}, {13, 18}}},
      {"café xyz", {{6, 9}}},              // é is two bytes
      {"\xF0\x9F\x8E\x89 xyz", {{5, 8}}},  // an emoji outside the BMP is four bytes
      {"hello \xFF wrold", {{8, 13}}},     // a stray byte counts as one byte, and splits words
      {"wrold hello", {{0, 5}}},
  };
  for (const auto& c : cases) {
    const std::string answer = check(c.text);
    ASSERT_TRUE(answer.starts_with("[")) << answer;
    EXPECT_EQ(ranges_of(answer), c.misspelt) << c.text;
  }
  EXPECT_EQ(check(""), "[]");
}

TEST_F(Spelling, ConvertsWordsToAndFromALatin1Dictionary) {
  use_small_dictionary("ISO8859-1", {"caf\xE9", "naive"});
  EXPECT_EQ(ranges_of(check("café cafe")), (Ranges{{6, 10}}));
  EXPECT_EQ(ranges_of(check("Ŝ naive")), (Ranges{{0, 2}})) << "a letter outside the set is never spelt right";
  const std::vector<std::string> guesses = suggestions("cafe");
  ASSERT_FALSE(guesses.empty());
  EXPECT_EQ(guesses.front(), "café");
}

TEST_F(Spelling, GivesAtMostFiveGuessesAndAnEmptyListWhenThereAreNone) {
  use_small_dictionary("UTF-8", {"cast", "fast", "last", "mast", "past", "vast", "taste"});
  Hunspell hunspell((files_.path / "small.aff").c_str(), (files_.path / "small.dic").c_str());
  std::vector<std::string> all = hunspell.suggest("tast");
  ASSERT_GT(all.size(), 5u);
  all.resize(5);
  EXPECT_EQ(suggestions("tast"), all) << "the checker's first five, in its order";
  EXPECT_EQ(suggestions("qqqqqqqqqqqq"), std::vector<std::string>{});
  EXPECT_EQ(suggestions(nullptr), std::vector<std::string>{});
}

TEST_F(Spelling, AMissingDictionaryIsAnErrorAnswerNotACrash) {
  keldo_spelling_use_dictionary((files_.path / "absent").c_str());
  const std::string answer = check("some words");
  EXPECT_EQ(answer, "!The spelling dictionary " + (files_.path / "absent.aff").string() + " could not be read.");
  EXPECT_EQ(suggestions("wrold"), std::vector<std::string>{});
  keldo_spelling_learn("zorblat");  // still kept for when the dictionary is there
  use_small_dictionary("UTF-8", {"hello"});
  EXPECT_EQ(check("zorblat hello"), "[]");
}

TEST_F(Spelling, TheSystemDictionaryKnowsTeh) {
  keldo_spelling_use_dictionary(nullptr);
  EXPECT_EQ(ranges_of(check("I saw teh cat.")), (Ranges{{6, 9}}));
  const std::vector<std::string> guesses = suggestions("teh");
  EXPECT_LE(guesses.size(), 5u);
  EXPECT_NE(std::ranges::find(guesses, "the"), guesses.end());
  EXPECT_EQ(check("It’s a naive cafe, isn't it?"), "[]");
}

using Strings = std::vector<std::string>;

// A misspelling with a capital first letter is offered the guesses of its lower-case form, capitalised, first, and
// one in capitals those in capitals; a lower-case word keeps the checker's own guesses.
TEST_F(Spelling, ACapitalisedMisspellingIsOfferedItsLowerCaseFormsGuessesWrittenAsItIs) {
  keldo_spelling_use_dictionary(nullptr);
  const struct {
    const char* word;
    const char* first;
  } cases[] = {{"Teh", "The"}, {"Recieve", "Receive"}, {"TEH", "THE"}, {"teh", "the"}};
  for (const auto& c : cases) {
    const Strings guesses = suggestions(c.word);
    ASSERT_FALSE(guesses.empty()) << c.word;
    EXPECT_EQ(guesses.front(), c.first) << c.word << ": " << testing::PrintToString(guesses);
    EXPECT_EQ(std::set(guesses.begin(), guesses.end()).size(), guesses.size()) << c.word << " has a guess twice";
  }
  Hunspell hunspell("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
  Strings own = hunspell.suggest("teh");
  own.resize(std::min<std::size_t>(own.size(), 5));
  EXPECT_EQ(suggestions("teh"), own) << "a lower-case word's guesses are the checker's own";
}

// The guesses of the word as written follow those of its lower-case form, each once; a first letter beyond ASCII
// is capitalised by its own case mapping.
TEST_F(Spelling, AWordsOwnGuessesFollowThoseOfItsLowerCaseForm) {
  const struct {
    Strings dictionary;
    const char* word;
    Strings guesses;
  } cases[] = {
      {{"\u0434\u0435\u043B\u0430\u0442\u044C", "\u0414\u0435\u043B\u0430\u0442"},
       "\u0414\u0435\u043B\u0430\u044C\u0442",
       {"\u0414\u0435\u043B\u0430\u0442\u044C", "\u0414\u0435\u043B\u0430\u0442"}},
      {{"\u0434\u0435\u043B\u0430\u0442\u044C", "\u0414\u0435\u043B\u0430\u0442"},
       "\u0414\u0415\u041B\u0410\u042C\u0422",
       {"\u0414\u0415\u041B\u0410\u0422\u042C", "\u0414\u0415\u041B\u0410\u0422"}},
      {{"\u00FCber", "\u00DCbe"}, "\u00DCbre", {"\u00DCber", "\u00DCbe"}},
  };
  for (const auto& c : cases) {
    use_small_dictionary("UTF-8", c.dictionary);
    EXPECT_EQ(suggestions(c.word), c.guesses) << c.word;
  }
}

TEST_F(Spelling, ALearnedWordStaysLearnedAfterReloading) {
  keldo_spelling_use_dictionary(nullptr);
  EXPECT_EQ(check("zorblat"), R"([{"end":7,"start":0}])");
  keldo_spelling_learn("zorblat");
  keldo_spelling_learn("zorblat");
  keldo_spelling_learn("two\nlines");  // cannot be kept one a line: ignored
  EXPECT_EQ(check("zorblat"), "[]");

  const fs::path list = home_.path / ".local/share/keldo-writer/learned-words.txt";
  std::ifstream in(list);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "zorblat\n");

  keldo_spelling_use_dictionary(nullptr);  // as after a restart
  EXPECT_EQ(check("zorblat"), "[]");

  TempDir other_home;
  setenv("HOME", other_home.path.c_str(), 1);
  keldo_spelling_use_dictionary(nullptr);
  EXPECT_EQ(check("zorblat"), R"([{"end":7,"start":0}])") << "the word came from the list under HOME";
}

// A main queue that the test drains on its own thread.
struct TestQueue {
  std::mutex mutex;
  std::vector<std::pair<keldo_main_task, void*>> tasks;

  static void post(void* queue, keldo_main_task task, void* argument) {
    auto* self = static_cast<TestQueue*>(queue);
    std::lock_guard lock(self->mutex);
    self->tasks.emplace_back(task, argument);
  }
  // Runs the tasks posted so far.
  void drain() {
    std::vector<std::pair<keldo_main_task, void*>> due;
    {
      std::lock_guard lock(mutex);
      due.swap(tasks);
    }
    for (auto [task, argument] : due) task(argument);
  }
  void run_until(const std::function<bool()>& done) {
    test_support::wait_until(done, [&] {
      drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
};

TEST_F(Spelling, EachCheckIsAnsweredOnceOnTheMainQueueWithItsOwnContext) {
  use_small_dictionary("UTF-8", {"hello"});
  TestQueue queue;
  keldo_spelling_set_main_queue(TestQueue::post, &queue);
  Answer first, second;
  keldo_spelling_check("hello wrold", &first, Answer::completion);
  keldo_spelling_check("xyz hello", &second, Answer::completion);
  queue.run_until([&] {
    std::scoped_lock lock(first.mutex, second.mutex);
    return !first.answers.empty() && !second.answers.empty();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  queue.drain();  // an answer given twice would be here
  EXPECT_EQ(first.answers, std::vector<std::string>{R"([{"end":11,"start":6}])"});
  EXPECT_EQ(second.answers, std::vector<std::string>{R"([{"end":3,"start":0}])"});
  EXPECT_EQ(first.thread, std::this_thread::get_id());
  EXPECT_EQ(second.thread, std::this_thread::get_id());

  keldo_spelling_set_main_queue(nullptr, nullptr);
  Answer third;
  keldo_spelling_check("hello", &third, Answer::completion);
  EXPECT_EQ(third.wait(), "[]");
  EXPECT_NE(third.thread, std::this_thread::get_id()) << "without a main queue the checking thread answers";
}

// A word's guesses are those keldo_spelling_suggestions gives, worked out on the bridge's thread and answered once
// on the main queue, or on that thread while there is none.
TEST_F(Spelling, AWordsGuessesAreAnsweredOnceWhereTheChecksAre) {
  use_small_dictionary("UTF-8", {"cast", "fast", "last", "mast", "past", "vast", "taste"});
  TestQueue queue;
  keldo_spelling_set_main_queue(TestQueue::post, &queue);
  Answer queued, none;
  keldo_spelling_suggest("tast", &queued, Answer::completion);
  keldo_spelling_suggest(nullptr, &none, Answer::completion);
  queue.run_until([&] {
    std::scoped_lock lock(queued.mutex, none.mutex);
    return !queued.answers.empty() && !none.answers.empty();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  queue.drain();  // an answer given twice would be here
  EXPECT_EQ(queued.answers, std::vector<std::string>{nlohmann::json(suggestions("tast")).dump()});
  EXPECT_EQ(none.answers, std::vector<std::string>{"[]"});
  EXPECT_EQ(queued.thread, std::this_thread::get_id());

  keldo_spelling_set_main_queue(nullptr, nullptr);
  Answer direct;
  keldo_spelling_suggest("tast", &direct, Answer::completion);
  EXPECT_EQ(direct.wait(), queued.answers.front());
  EXPECT_NE(direct.thread, std::this_thread::get_id()) << "worked out and answered off the caller's thread";
}

// One part check's reading and completion, as the bridge called them.
struct PartAnswer {
  std::mutex mutex;
  std::string answer;
  std::uint64_t dictionary = 0;
  std::thread::id read_on;
  std::thread::id completed_on;
  bool read_before_completion = false;
  int completions = 0;

  static void read(void* context, std::uint64_t dictionary, char* answer) {
    auto* self = static_cast<PartAnswer*>(context);
    std::lock_guard lock(self->mutex);
    self->answer = answer;
    free(answer);
    self->dictionary = dictionary;
    self->read_on = std::this_thread::get_id();
  }
  static void completion(void* context) {
    auto* self = static_cast<PartAnswer*>(context);
    std::lock_guard lock(self->mutex);
    self->read_before_completion = !self->answer.empty();
    self->completed_on = std::this_thread::get_id();
    ++self->completions;
  }
  bool done() {
    std::lock_guard lock(mutex);
    return completions > 0;
  }
};

// A part's answer is read on the checking thread, with offsets into the caller's document and the dictionaries'
// state, before its completion runs on the main queue; the answer the whole check keeps for the next stays its own.
TEST_F(Spelling, APartIsCheckedAtItsOffsetAndReadOnTheCheckingThreadBeforeItsCompletion) {
  use_small_dictionary("UTF-8", {"hello"});
  EXPECT_EQ(check("wrold hello\nxyz"), R"([{"end":5,"start":0},{"end":15,"start":12}])");
  TestQueue queue;
  keldo_spelling_set_main_queue(TestQueue::post, &queue);
  PartAnswer first, second;
  keldo_spelling_check_part("hello wrold\n", 100, &first, PartAnswer::read, PartAnswer::completion);
  keldo_spelling_check_part("", 7, &second, PartAnswer::read, PartAnswer::completion);
  queue.run_until([&] { return first.done() && second.done(); });
  EXPECT_EQ(first.answer, R"([{"end":111,"start":106}])");
  EXPECT_EQ(second.answer, "[]");
  for (PartAnswer* part : {&first, &second}) {
    EXPECT_TRUE(part->read_before_completion);
    EXPECT_EQ(part->completions, 1);
    EXPECT_NE(part->read_on, std::this_thread::get_id()) << "read on the checking thread";
    EXPECT_EQ(part->completed_on, std::this_thread::get_id()) << "completed on the main queue";
  }
  EXPECT_EQ(first.dictionary, second.dictionary);
  keldo_spelling_set_main_queue(nullptr, nullptr);
  EXPECT_EQ(check("wrold hello\nxyz"), R"([{"end":5,"start":0},{"end":15,"start":12}])");

  // A learned word changes the state of the dictionaries, and another dictionary does too.
  const auto state_after = [](const char* text) {
    PartAnswer part;
    keldo_spelling_check_part(text, 0, &part, PartAnswer::read, PartAnswer::completion);
    EXPECT_TRUE(test_support::wait_until([&] { return part.done(); }));
    return std::pair(part.dictionary, part.answer);
  };
  const auto [before, found] = state_after("zorblat");
  EXPECT_EQ(found, R"([{"end":7,"start":0}])");
  keldo_spelling_learn("zorblat");
  const auto [learned, accepted] = state_after("zorblat");
  EXPECT_EQ(accepted, "[]");
  EXPECT_NE(learned, before);
  use_small_dictionary("UTF-8", {"hello"});
  EXPECT_NE(state_after("hello").first, learned);
}

}  // namespace
