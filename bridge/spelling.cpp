// The C entry points of the spell checker: the process-wide dictionary, the checking thread and the delivery of
// answers on the application's main queue.

#include "bridge/spelling.h"

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "bridge/check_memo.h"
#include "bridge/dictionaries.h"
#include "bridge/learned_words.h"
#include "bridge/spell_checker.h"
#include "lib/unicode/utf8.h"

namespace keldo_bridge {
namespace {

constexpr std::size_t MOST_GUESSES = 5;

// The bridge's process-wide state is never destroyed: the checking thread may still be at work when the
// program's static objects are torn down.
template <class T>
T& forever() {
  static T* value = new T;
  return *value;
}

// Counts the changes of the dictionaries' answers (another dictionary, a learned word), so that a check never
// reuses an answer given before one.
std::atomic<std::uint64_t> dictionary_changes{0};

// The chosen dictionary, loaded on first use; without one, those of the writer's languages.
struct Dictionary {
  std::mutex mutex;
  std::optional<std::string> path;
  bool loaded = false;
  std::shared_ptr<SpellChecker> checker;
  std::string failure;  // why it could not be loaded
};

std::expected<std::shared_ptr<SpellChecker>, std::string> loaded_checker() {
  Dictionary& dictionary = forever<Dictionary>();
  std::lock_guard lock(dictionary.mutex);
  if (!dictionary.loaded) {
    const std::vector<std::string> paths =
        dictionary.path ? std::vector<std::string>{*dictionary.path}
                        : writer_dictionaries([](const char* name) { return std::getenv(name); });
    auto opened = SpellChecker::open(paths, read_learned_words(learned_words_path()));
    if (opened) {
      dictionary.checker = std::move(*opened);
    } else {
      dictionary.failure = opened.error();
    }
    dictionary.loaded = true;
  }
  if (!dictionary.checker) return std::unexpected(dictionary.failure);
  return dictionary.checker;
}

// One thread that runs its jobs, oldest first: the checks on one, the guesses on another, so that the guesses
// for the word at the caret never wait for the check of a whole document.
class WorkThread {
 public:
  void run(std::move_only_function<void()> job) {
    std::lock_guard lock(mutex_);
    if (!started_) {
      std::thread([this] { work(); }).detach();
      started_ = true;
    }
    jobs_.push_back(std::move(job));
    wake_.notify_one();
  }

 private:
  void work() {
    for (;;) {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !jobs_.empty(); });
      std::move_only_function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::move_only_function<void()>> jobs_;
  bool started_ = false;
};
struct CheckingThread : WorkThread {};
struct GuessingThread : WorkThread {};

// One completion on its way to the caller, with the answer it hands over.
struct Delivery {
  std::move_only_function<void()> complete;
};

struct MainQueue {
  std::mutex mutex;
  keldo_main_queue_post post = nullptr;
  void* queue = nullptr;
  // Completions posted and not yet run stay owned here: a queue that ends with the program drops its tasks unrun,
  // and their answers are then released with the bridge's state rather than lost.
  std::unordered_map<Delivery*, std::unique_ptr<Delivery>> posted;
};

void deliver_posted(void* argument) {
  MainQueue& main = forever<MainQueue>();
  std::unique_ptr<Delivery> delivery;
  {
    std::lock_guard lock(main.mutex);
    auto found = main.posted.find(static_cast<Delivery*>(argument));
    if (found == main.posted.end()) return;
    delivery = std::move(found->second);
    main.posted.erase(found);
  }
  delivery->complete();
}

void deliver(std::unique_ptr<Delivery> delivery) {
  MainQueue& main = forever<MainQueue>();
  {
    std::lock_guard lock(main.mutex);
    if (main.post != nullptr) {
      Delivery* key = delivery.get();
      main.posted.emplace(key, std::move(delivery));
      main.post(main.queue, deliver_posted, key);
      return;
    }
  }
  delivery->complete();
}

// Hands `answer` to `completion` as a new string of its own, where `deliver` runs it.
void deliver_answer(void (*completion)(void*, char*), void* context, std::string answer) {
  deliver(std::make_unique<Delivery>(
      Delivery{[completion, context, answer = std::move(answer)] { completion(context, strdup(answer.c_str())); }}));
}

// Compact JSON; a string that is not UTF-8 has its invalid bytes replaced rather than failing the answer.
std::string dump(const nlohmann::json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The answer's JSON array, written directly: a document's answer may hold thousands of ranges, and building a
// JSON value for each costs more than checking the few lines a pause follows. Each range is moved by `offset`.
std::string ranges_answer(const std::vector<ByteRange>& ranges, std::size_t offset) {
  std::string answer;
  answer.reserve(2 + ranges.size() * 40);
  answer += '[';
  char number[24];
  const auto append = [&](std::string_view name, std::size_t value) {
    answer += name;
    answer.append(number, std::to_chars(number, number + sizeof number, value + offset).ptr);
  };
  for (const ByteRange& range : ranges) {
    append(answer.size() > 1 ? R"(,{"end":)" : R"({"end":)", range.end);
    append(R"(,"start":)", range.start);
    answer += '}';
  }
  answer += ']';
  return answer;
}

// The answer of a check on the checking thread, which alone runs them: `misspelt(checker, dictionary)` finds the
// ranges under the dictionaries' state `dictionary`, which `changes` receives.
template <class Misspelt>
std::string check_answer(std::uint64_t& changes, std::size_t offset, Misspelt&& misspelt) {
  try {
    // Read before the dictionary: a change made while this check runs makes the next one check everything.
    changes = dictionary_changes.load();
    auto checker = loaded_checker();
    if (!checker) return "!" + checker.error();
    return ranges_answer(misspelt(**checker, changes), offset);
  } catch (const std::exception& error) {
    // The completion is owed an answer whatever happens.
    return std::string("!The text could not be checked: ") + error.what();
  }
}

// The guesses for `word` as the JSON array of keldo_spelling_suggestions.
std::string guesses_answer(const std::string& word) {
  nlohmann::json guesses = nlohmann::json::array();
  if (auto checker = loaded_checker()) {
    for (std::string& guess : (*checker)->guesses(word, MOST_GUESSES)) guesses.push_back(std::move(guess));
  }
  return dump(guesses);
}

// A borrowed input string, with every invalid UTF-8 sequence replaced by U+FFFD.
std::string copy_input(const char* text) {
  return unicode::valid_utf8(text == nullptr ? std::string_view() : std::string_view(text));
}

}  // namespace
}  // namespace keldo_bridge

using namespace keldo_bridge;

extern "C" void keldo_spelling_check(const char* text, void* context, void (*completion)(void*, char*)) {
  if (completion == nullptr) return;
  // Not cleaned of invalid bytes: the offsets of the answer are offsets into the caller's own text.
  std::string copy = text == nullptr ? std::string() : std::string(text);
  forever<CheckingThread>().run([copy = std::move(copy), context, completion]() mutable {
    std::uint64_t changes = 0;
    std::string answer = check_answer(
        changes, 0, [&](SpellChecker & checker, std::uint64_t dictionary) -> auto& {
          // The memo is the checking thread's alone.
          return forever<CheckMemo>().misspelt(std::move(copy), dictionary,
                                               [&](std::string_view part) { return checker.misspelt(part); });
        });
    deliver_answer(completion, context, std::move(answer));
  });
}

extern "C" void keldo_spelling_check_part(const char* text, size_t offset, void* context,
                                          keldo_spelling_part_reader read, void (*completion)(void*)) {
  if (read == nullptr || completion == nullptr) return;
  // Borrowed until `read` has run: a part may be the whole of a document of megabytes, which the caller holds.
  const std::string_view borrowed = text == nullptr ? std::string_view() : std::string_view(text);
  forever<CheckingThread>().run([borrowed, offset, context, read, completion] {
    std::uint64_t changes = 0;
    const std::string answer =
        check_answer(changes, offset, [&](SpellChecker& checker, std::uint64_t) { return checker.misspelt(borrowed); });
    read(context, changes, strdup(answer.c_str()));
    deliver(std::make_unique<Delivery>(Delivery{[completion, context] { completion(context); }}));
  });
}

extern "C" char* keldo_spelling_suggestions(const char* word) {
  return strdup(guesses_answer(copy_input(word)).c_str());
}

extern "C" void keldo_spelling_suggest(const char* word, void* context, void (*completion)(void*, char*)) {
  if (completion == nullptr) return;
  forever<GuessingThread>().run([word = copy_input(word), context, completion] {
    std::string answer = guesses_answer(word);
    deliver_answer(completion, context, std::move(answer));
  });
}

extern "C" void keldo_spelling_learn(const char* word) {
  static std::mutex list_mutex;
  const std::string copy = copy_input(word);
  if (!learnable(copy)) return;
  if (auto checker = loaded_checker()) (*checker)->add(copy);
  ++dictionary_changes;  // after the word is in: a check that reads the new count also sees the word
  const std::filesystem::path path = learned_words_path();
  std::lock_guard lock(list_mutex);
  if (auto added = add_learned_word(path, copy); !added) {
    std::fprintf(stderr, "keldo-writer: spelling: %s\n", added.error().c_str());
  }
}

extern "C" void keldo_spelling_set_main_queue(keldo_main_queue_post post, void* queue) {
  MainQueue& main = forever<MainQueue>();
  std::lock_guard lock(main.mutex);
  main.post = post;
  main.queue = queue;
}

extern "C" void keldo_spelling_use_dictionary(const char* path) {
  Dictionary& dictionary = forever<Dictionary>();
  std::lock_guard lock(dictionary.mutex);
  dictionary.path = path == nullptr ? std::nullopt : std::optional<std::string>(path);
  dictionary.loaded = false;
  dictionary.checker.reset();
  dictionary.failure.clear();
  ++dictionary_changes;
}
