#include "src/spelling/spelling.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "bridge/spelling.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/models/apple.h"
#include "src/models/local_llm_prompt.h"

namespace spelling {
namespace {

// A letter or digit ends a word: ASCII letters and digits, Alphabetic characters from U+00AA and Numeric ones
// from U+00B2, which is exactly the alphanumeric property.
bool whole_word(std::string_view source, std::size_t start, std::size_t end) {
  if (start > 0 && unicode::is_alphanumeric(unicode::decode_before(source, start).code_point)) return false;
  if (end < source.size() && unicode::is_alphanumeric(unicode::decode(source, end).code_point)) return false;
  return true;
}

bool on_boundaries(std::string_view text, const Misspelling& m) {
  return m.end <= text.size() && unicode::starts_char(text, m.start) && unicode::starts_char(text, m.end);
}

bool white_space_only(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const unicode::Decoded d = unicode::decode(text, at);
    if (!unicode::is_white_space(d.code_point)) return false;
    at += d.length;
  }
  return true;
}

// Reads a JSON array of misspelling objects event by event, so that a repeated member is caught (a parsed
// document would keep one of the two silently) and unknown members of any shape are skipped.
class AnswerReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<Misspelling> misspellings;
  std::string error;

  bool null() override { return scalar(std::nullopt); }
  bool boolean(bool) override { return scalar(std::nullopt); }
  bool number_integer(number_integer_t) override { return scalar(std::nullopt); }
  bool number_unsigned(number_unsigned_t value) override { return scalar(value); }
  bool number_float(number_float_t, const string_t&) override { return scalar(std::nullopt); }
  bool string(string_t&) override { return scalar(std::nullopt); }
  bool binary(binary_t&) override { return scalar(std::nullopt); }

  bool start_object(std::size_t) override {
    if (skipping()) return ++skip_, true;
    if (place_ == Place::InArray) {
      place_ = Place::InObject;
      start_ = end_ = std::nullopt;
      keys_.clear();
      return true;
    }
    return open_value();
  }
  bool start_array(std::size_t) override {
    if (skipping()) return ++skip_, true;
    if (place_ == Place::Top) {
      place_ = Place::InArray;
      return true;
    }
    return open_value();
  }
  bool end_object() override {
    if (skipping()) return --skip_, true;
    for (auto [name, value] : {std::pair{"start", start_}, std::pair{"end", end_}}) {
      if (!value) return fail(std::string("a misspelling has no member \"") + name + "\"");
    }
    misspellings.push_back({*start_, *end_});
    place_ = Place::InArray;
    return true;
  }
  bool end_array() override {
    if (skipping()) --skip_;
    return true;  // the end of the answer's array: only white space may follow, which the parser checks
  }
  bool key(string_t& key) override {
    if (skipping()) return true;
    if (std::ranges::find(keys_, key) != keys_.end()) {
      return fail("a misspelling repeats the member \"" + key + "\"");
    }
    keys_.push_back(key);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (error.empty()) error = e.what();
    return false;
  }

 private:
  enum class Place { Top, InArray, InObject };

  bool skipping() const { return skip_ > 0; }
  bool fail(std::string why) {
    error = std::move(why);
    return false;
  }
  // The optional slot of the member whose value comes next, if it is one of the two offsets.
  std::optional<std::size_t>* offset_slot() {
    if (keys_.back() == "start") return &start_;
    if (keys_.back() == "end") return &end_;
    return nullptr;
  }
  // An object or array that is not where a misspelling may be: the value of an unknown member is skipped.
  bool open_value() {
    if (place_ == Place::InObject && offset_slot() == nullptr) return ++skip_, true;
    return misplaced();
  }
  bool scalar(std::optional<std::size_t> value) {
    if (skipping()) return true;
    if (place_ != Place::InObject) return misplaced();
    std::optional<std::size_t>* slot = offset_slot();
    if (slot == nullptr) return true;
    if (!value) return not_an_offset();
    *slot = value;
    return true;
  }
  bool not_an_offset() {
    return fail("the member \"" + keys_.back() + "\" of a misspelling is not an unsigned integer");
  }
  bool misplaced() {
    if (place_ == Place::InObject) return not_an_offset();
    return fail(place_ == Place::Top ? "the answer is not an array of misspellings"
                                     : "an entry of the answer is not a misspelling object");
  }

  Place place_ = Place::Top;
  int skip_ = 0;  // depth inside the value of an unknown member
  std::optional<std::size_t> start_, end_;
  std::vector<std::string> keys_;  // the members of the current object so far
};

// The one sending half of a check, in a heap cell that the bridge carries as the completion's context.
struct CheckCell {
  ui::Sender<CheckResult> sender;
};

void post_to_dispatcher(void* queue, keldo_main_task task, void* argument) {
  static_cast<ui::PlatformDispatcher*>(queue)->dispatch_on_main_thread([task, argument] { task(argument); });
}

}  // namespace

std::string exclude_terms(std::string_view source, std::string_view prose, std::span<const std::string> terms) {
  std::string checked(prose);
  for (const std::string& term : terms) {
    if (term.empty()) continue;
    for (std::size_t at = source.find(term); at != std::string_view::npos; at = source.find(term, at)) {
      const std::size_t end = at + term.size();
      if (whole_word(source, at, end) && end <= checked.size()) {
        checked.replace(at, term.size(), term.size(), ' ');
      }
      at = end;
    }
  }
  return checked;
}

bool misspelling_kept(std::string_view source, std::string_view checked, const Misspelling& m) {
  if (m.start >= m.end || !on_boundaries(source, m) || !on_boundaries(checked, m)) return false;
  const std::string_view word = source.substr(m.start, m.end - m.start);
  return word == checked.substr(m.start, m.end - m.start) && !white_space_only(word);
}

std::vector<Misspelling> ranges(std::string_view source, std::string_view checked,
                                std::vector<Misspelling> misspellings) {
  std::erase_if(misspellings, [&](const Misspelling& m) { return !misspelling_kept(source, checked, m); });
  std::ranges::stable_sort(misspellings, {}, [](const Misspelling& m) { return std::pair(m.start, m.end); });
  const auto [first, last] = std::ranges::unique(misspellings);
  misspellings.erase(first, last);
  return misspellings;
}

ui::Receiver<CheckResult> check(const ui::ForegroundExecutor& executor, std::string_view text) {
  auto [sender, receiver] = ui::unbounded_channel<CheckResult>(executor);
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    sender.send(std::unexpected(models::nul_byte_error(nul)));
    return std::move(receiver);
  }
  const std::string copy(text);
  keldo_spelling_check(copy.c_str(), new CheckCell{std::move(sender)}, imp::checked);
  return std::move(receiver);
}

std::vector<std::string> suggestions(std::string_view word) {
  if (word.find('\0') != std::string_view::npos) return {};
  const std::string copy(word);
  const std::string answer = models::take_bridge_text(keldo_spelling_suggestions(copy.c_str()));
  const nlohmann::json guesses = nlohmann::json::parse(answer, nullptr, false);
  if (!guesses.is_array()) return {};
  std::vector<std::string> texts;
  for (const nlohmann::json& guess : guesses) {
    if (!guess.is_string()) return {};
    texts.push_back(guess.get<std::string>());
  }
  return texts;
}

void learn(std::string_view word) {
  if (word.find('\0') != std::string_view::npos) return;
  keldo_spelling_learn(std::string(word).c_str());
}

void answer_on_main_thread(std::shared_ptr<ui::PlatformDispatcher> dispatcher) {
  // Never destroyed: the bridge's checking thread may post until the very end of the process.
  static auto* installed = new std::shared_ptr<ui::PlatformDispatcher>();
  keldo_spelling_set_main_queue(dispatcher ? post_to_dispatcher : nullptr, dispatcher.get());
  *installed = std::move(dispatcher);
}

namespace imp {

void checked(void* context, char* answer) {
  std::unique_ptr<CheckCell> cell(static_cast<CheckCell*>(context));
  cell->sender.send(read_answer(models::take_bridge_text(answer)));
}

CheckResult read_answer(std::string_view answer) {
  if (answer.starts_with('!')) return std::unexpected(std::string(answer.substr(1)));
  AnswerReader reader;
  if (!nlohmann::json::sax_parse(answer, &reader)) return std::unexpected(std::move(reader.error));
  return std::move(reader.misspellings);
}

}  // namespace imp
}  // namespace spelling
