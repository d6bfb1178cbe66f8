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

// A check of parts, which the bridge's reader and completion of each part share: the parts' texts (the bridge reads
// each checked text in place until its reader has run), and what their answers found so far. The checking thread reads
// the parts' answers in turn, and the last part's completion follows the last reading.
struct CheckCell {
  ui::Sender<CheckResult> sender;
  std::vector<Part> parts;
  Checked found;
  std::optional<std::string> error;
};

// One part's context in the bridge.
struct PartCell {
  std::shared_ptr<CheckCell> check;
  std::size_t index = 0;
};

void post_to_dispatcher(void* queue, keldo_main_task task, void* argument) {
  static_cast<ui::PlatformDispatcher*>(queue)->dispatch_on_main_thread([task, argument] { task(argument); });
}

// The bridge's guesses: a JSON array of strings; none for anything else.
Guesses read_guesses(std::string_view answer) {
  const nlohmann::json guesses = nlohmann::json::parse(answer, nullptr, false);
  if (!guesses.is_array()) return {};
  Guesses texts;
  for (const nlohmann::json& guess : guesses) {
    if (!guess.is_string()) return {};
    texts.push_back(guess.get<std::string>());
  }
  return texts;
}

// The completion of a guess handed to the bridge: `context` is the heap cell of the guess's sending half.
void send_guesses(void* context, char* answer) {
  const std::unique_ptr<ui::Sender<Guesses>> sender(static_cast<ui::Sender<Guesses>*>(context));
  sender->send(read_guesses(models::take_bridge_text(answer)));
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

bool terms_blank_by_line(std::span<const std::string> terms) {
  return std::ranges::none_of(terms, [](const std::string& term) { return term.contains('\n'); });
}

Part part(std::string_view source, std::string_view prose, std::span<const std::string> terms,
          keldo_text::ByteRange lines) {
  const std::size_t length = lines.end - lines.start;
  const std::string_view own = source.substr(lines.start, length);
  return {lines.start, std::string(own), exclude_terms(own, prose.substr(lines.start, length), terms)};
}

ui::Receiver<CheckResult> check(const ui::ForegroundExecutor& executor, std::vector<Part> parts) {
  auto [sender, receiver] = ui::unbounded_channel<CheckResult>(executor);
  for (const Part& part : parts) {
    if (const std::size_t nul = part.checked.find('\0'); nul != std::string::npos) {
      sender.send(std::unexpected(models::nul_byte_error(part.at + nul)));
      return std::move(receiver);
    }
  }
  if (parts.empty()) {
    sender.send(Checked{});
    return std::move(receiver);
  }
  auto cell = std::make_shared<CheckCell>(CheckCell{std::move(sender), std::move(parts), {}, {}});
  for (std::size_t i = 0; i < cell->parts.size(); ++i) {
    const Part& part = cell->parts[i];
    keldo_spelling_check_part(part.checked.c_str(), part.at, new PartCell{cell, i}, imp::read_part, imp::part_checked);
  }
  return std::move(receiver);
}

ui::Receiver<Guesses> suggestions(const ui::ForegroundExecutor& executor, std::string_view word) {
  auto [sender, receiver] = ui::unbounded_channel<Guesses>(executor);
  if (word.find('\0') != std::string_view::npos) {
    sender.send({});
  } else {
    keldo_spelling_suggest(std::string(word).c_str(), new ui::Sender<Guesses>(std::move(sender)), send_guesses);
  }
  return std::move(receiver);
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

void read_part(void* context, std::uint64_t dictionary, char* answer) {
  const auto& [check, index] = *static_cast<PartCell*>(context);
  Part& part = check->parts[index];
  Checked& found = check->found;
  found.dictionary = index == 0 || found.dictionary == dictionary ? std::optional(dictionary) : std::nullopt;
  Answer read = read_answer(models::take_bridge_text(answer));
  if (!read) {
    if (!check->error) check->error = std::move(read.error());
  } else {
    // The answer's offsets are the document's: the part's own are checked against its texts.
    std::vector<Misspelling>& own = *read;
    std::erase_if(own, [&](const Misspelling& m) { return m.start < part.at || m.end < part.at; });
    for (Misspelling& m : own) m = {m.start - part.at, m.end - part.at};
    for (const Misspelling& m : ranges(part.source, part.checked, std::move(own))) {
      found.misspellings.push_back({m.start + part.at, m.end + part.at});
    }
  }
  part = {};  // its texts are no longer needed
}

void part_checked(void* context) {
  const std::unique_ptr<PartCell> part(static_cast<PartCell*>(context));
  CheckCell& check = *part->check;
  if (part->index + 1 < check.parts.size()) return;
  if (check.error) {
    check.sender.send(std::unexpected(std::move(*check.error)));
  } else {
    check.sender.send(std::move(check.found));
  }
}

Answer read_answer(std::string_view answer) {
  if (answer.starts_with('!')) return std::unexpected(std::string(answer.substr(1)));
  AnswerReader reader;
  if (!nlohmann::json::sax_parse(answer, &reader)) return std::unexpected(std::move(reader.error));
  return std::move(reader.misspellings);
}

}  // namespace imp
}  // namespace spelling
