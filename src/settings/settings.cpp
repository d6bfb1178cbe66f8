/*
 * Reads, changes and stores the settings record as JSON. from_text and to_text convert between
 * record and text, and read_record adds the encoding and range checks that decide whether a file
 * counts as damaged. load_at falls back to the defaults, write_at replaces the file through a
 * temporary one, and change runs an Edit between the two. A record whose save failed is kept under
 * a lock, and the next change to the same file starts from it. The functions at the end only build
 * edits, which take effect when they are run.
 */
#include "src/settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "bridge/data_folder.h"
#include "lib/json/strict.h"
#include "lib/unicode/case_map.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/models/apple.h"
#include "src/program/version.h"

namespace settings {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view SYSTEM_MODEL_TEXT = "apple";
constexpr std::string_view NOTICE_PREFIX = "Couldn't save settings: ";
constexpr std::string_view KEPT_ASIDE_NOTICE =
    "Your settings file could not be read and was kept as settings.json.bad; the default settings are in use.";

// The file's keys, in field order; the array form of a record holds the values in this order.
constexpr std::array<std::string_view, 9> KEYS{
    "zoom", "font", "font_size", "ui_font", "model", "automatic_feedback", "onboarding_complete", "setup_model_chosen",
    "terms"};

// The lengths are passed along because a string_view need not end with a zero byte.
void report(std::string_view message) {
  std::fprintf(stderr, "%.*s: settings: %.*s\n", static_cast<int>(program::EXECUTABLE_NAME.size()),
               program::EXECUTABLE_NAME.data(), static_cast<int>(message.size()), message.data());
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::error_code last_os_error() { return {errno, std::system_category()}; }

// The error of the call that just failed on `fd`, after closing it.
std::unexpected<std::error_code> closing(int fd) {
  // Taken before the close, which can set errno itself and hide the real cause.
  const std::error_code error = last_os_error();
  ::close(fd);
  return std::unexpected(error);
}

// ---- writing

// The shortest text that reads back as the same 32-bit value, with ".0" after whole numbers. JSON has no
// infinities; they are written as null, which reads back as "not set".
std::string number_text(float value) {
  if (!std::isfinite(value)) return "null";
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), end);
  // to_chars gives "1" for 1.0f, which becomes "1.0". "0.5" has a point and "1e+20" an exponent,
  // so the search finds a character outside the set and both stay as they are.
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  return text;
}

std::string string_text(std::string_view value) {
  // With the replace handler, bytes that are not UTF-8 become U+FFFD, where the default handler
  // would throw. The file written this way therefore passes valid_utf8 when it is read back.
  // Characters outside ASCII are written as themselves, not as escapes.
  return json(std::string(value)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string terms_text(const std::vector<std::string>& terms) {
  std::string text = "[";
  // One term a line, two spaces deeper than the keys of the surrounding object. to_text calls this
  // only when there is at least one term.
  for (size_t i = 0; i < terms.size(); ++i) text += (i == 0 ? "\n    " : ",\n    ") + string_text(terms[i]);
  return text + "\n  ]";
}

// ---- reading

float to_f32(double value) {
  constexpr double LARGEST = std::numeric_limits<float>::max();
  // Casting a double beyond the range of float is undefined, so such values are caught first. A
  // zoom of 1e39 becomes infinity, which from_text lets through and the range check in read_record
  // refuses.
  if (value > LARGEST) return std::numeric_limits<float>::infinity();
  if (value < -LARGEST) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

bool valid_utf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const unicode::Decoded d = unicode::decode(text, at);
    // A genuine U+FFFD in the text takes three bytes, so a replacement character of length 1
    // stands for a byte that could not be decoded.
    if (d.code_point == unicode::REPLACEMENT_CHARACTER && d.length == 1) return false;
    at += d.length;
  }
  return true;
}

// Builds the reason that ends up in the report on standard error; field 0 with "a number" gives:
// "zoom" must be a number.
std::unexpected<std::string> wrong_type(size_t field, std::string_view expected) {
  std::string message = "\"";
  message += KEYS[field];
  message += "\" must be ";
  message += expected;
  return std::unexpected(std::move(message));
}

std::expected<std::optional<std::string>, std::string> optional_string(size_t field, const json& value) {
  // A null is a valid value here and means that no font is chosen; the error is kept for other
  // types.
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) return wrong_type(field, "a string or null");
  return value.get<std::string>();
}

std::expected<bool, std::string> boolean(size_t field, const json& value) {
  if (!value.is_boolean()) return wrong_type(field, "true or false");
  return value.get<bool>();
}

// Stores one value of the file under the field with index `field`.
std::expected<void, std::string> assign(Person& person, size_t field, const json& value, const Machine& machine) {
  // The case numbers are positions in KEYS and have to change together with that array. The last
  // key, the list of terms, is handled by the default case.
  switch (field) {
    case 0:
      if (!value.is_number()) return wrong_type(field, "a number");
      person.zoom = to_f32(value.get<double>());
      return {};
    case 2:
      if (value.is_null()) {
        person.font_size.reset();
      } else if (value.is_number()) {
        person.font_size = to_f32(value.get<double>());
      } else {
        return wrong_type(field, "a number or null");
      }
      return {};
    case 1:
    case 3: {
      auto family = optional_string(field, value);
      if (!family) return std::unexpected(family.error());
      (field == 1 ? person.font : person.ui_font) = std::move(*family);
      return {};
    }
    case 4:
      if (!value.is_string()) return wrong_type(field, "a string");
      // A name that is not in the catalogue does not make the file damaged; the default model
      // takes its place. As to_text leaves out the default, the unknown name is gone after the
      // next write.
      person.model = Model::from_text(value.get<std::string>()).value_or(machine.default_model());
      return {};
    case 5:
    case 6:
    case 7: {
      auto flag = boolean(field, value);
      if (!flag) return std::unexpected(flag.error());
      (field == 5   ? person.automatic_feedback
       : field == 6 ? person.onboarding_complete
                    : person.setup_model_chosen) = *flag;
      return {};
    }
    default: {
      if (!value.is_array()) return wrong_type(field, "an array of strings");
      // Collected separately, so the record's terms are replaced only after every element has
      // proved to be a string.
      std::vector<std::string> terms;
      for (const json& term : value) {
        if (!term.is_string()) return wrong_type(field, "an array of strings");
        terms.push_back(term.get<std::string>());
      }
      person.terms = std::move(terms);
      return {};
    }
  }
}

std::expected<std::string, std::error_code> read_file(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_os_error());
  std::string text;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // A signal that arrives before any data interrupts the call; this is not a failure, so the
    // read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return closing(fd);
    if (n == 0) break;
    text.append(buffer.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Replaces `file` with `text`, flushed to the disk before the caller renames it into place.
std::expected<void, std::error_code> write_file(const fs::path& file, std::string_view text) {
  // Truncating drops what an interrupted save may have left in the file. The process's umask
  // narrows the mode.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(last_os_error());
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return closing(fd);
    // A write may take fewer bytes than it was given; the next round offers the rest.
    text.remove_prefix(static_cast<size_t>(n));
  }
  // Without this flush, a crash soon after the rename could leave the settings file's name on
  // content that never reached the disk.
  if (::fsync(fd) != 0) return closing(fd);
  // Closing can report a late write error, so its result counts as well.
  if (::close(fd) != 0) return std::unexpected(last_os_error());
  return {};
}

// The record a settings file holds, with its zoom in range; otherwise why the file cannot be used.
std::expected<Person, std::string> read_record(const fs::path& file, const Machine& machine) {
  auto text = read_file(file);
  if (!text) return std::unexpected(text.error().message());
  if (!valid_utf8(*text)) return std::unexpected("the file is not UTF-8 text");
  auto person = from_text(*text, machine);
  if (!person) return person;
  // Written as a negated "inside the range" so that a value that is not a number, for which every
  // comparison is false, would be refused too. Both limits themselves are allowed.
  if (!(person->zoom >= MIN_ZOOM && person->zoom <= MAX_ZOOM)) {
    return std::unexpected("the zoom " + number_text(person->zoom) + " is outside 0.5 … 3.0");
  }
  if (person->font_size && !(*person->font_size >= MIN_FONT_SIZE && *person->font_size <= MAX_FONT_SIZE)) {
    return std::unexpected("the text size " + number_text(*person->font_size) + " is outside 8 … 32");
  }
  return person;
}

// A file that does not load is kept under "settings.json.bad" before anything is written over it; true when it
// was moved there now.
std::expected<bool, std::error_code> set_aside_if_damaged(const fs::path& file, const Machine& machine) {
  struct stat info {};
  // Fails when nothing has this name, in which case there is nothing to keep.
  if (::lstat(file.c_str(), &info) != 0) return false;
  // The same test as in load_at, so both agree on what damaged means: unreadable, not UTF-8, not a
  // record, or out of range.
  if (read_record(file, machine)) return false;
  fs::path bad = file;
  bad += ".bad";
  std::error_code error;
  // Renaming replaces an earlier ".bad" file, so only the latest damaged one is kept.
  fs::rename(file, bad, error);
  if (error) return std::unexpected(error);
  report("kept the settings file that could not be read as " + bad.string());
  return true;
}

// Sets the flag and never clears it; an edit made outside the setup leaves it as it was.
void onboarding_rule(Person& person, bool onboarding) {
  if (onboarding) person.setup_model_chosen = true;
}

// True when a damaged file was moved aside to make room for the record.
std::expected<bool, std::error_code> write_at(const fs::path& file, const Person& person, const Machine& machine) {
  std::error_code error;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), error);
    if (error) return std::unexpected(error);
  }
  // Placed in the same folder because a rename cannot cross file systems.
  fs::path temporary = file;
  temporary += ".tmp";
  // The new text is complete on disk before the existing file is touched. If the disk is full, the
  // function returns here and the old file, damaged or not, is still in its place.
  if (auto written = write_file(temporary, to_text(person, machine)); !written) {
    return std::unexpected(written.error());
  }
  const auto kept = set_aside_if_damaged(file, machine);
  if (!kept) return kept;
  // The rename takes effect in one step, so a reader never finds a half-written record under the
  // final name.
  fs::rename(temporary, file, error);
  if (error) return std::unexpected(error);
  return *kept;
}

// The last record `change` could not store, with the file it belongs to. Changes run on the UI thread; the lock
// only keeps a stray caller from another thread safe.
struct Unsaved {
  std::mutex lock;
  std::optional<std::pair<fs::path, Person>> record;
};

Unsaved& unsaved() {
  static Unsaved instance;
  return instance;
}

Person load_at(const fs::path& file, const Machine& machine) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    const std::error_code error = last_os_error();
    // On a first start this record is written out with two entries, "zoom": 1.0 and
    // "onboarding_complete": false; to_text leaves out the rest.
    Person person = Person::defaults(machine);
    // Only a missing file is created. After another error, such as a folder that may not be
    // searched, the file may well exist, so nothing is written.
    if (error != std::errc::no_such_file_or_directory) {
      report(file.string() + ": " + error.message() + "; using the default settings");
    } else if (auto written = write_at(file, person, machine); !written) {
      report("couldn't create " + file.string() + ": " + written.error().message());
    }
    return person;
  }
  auto person = read_record(file, machine);
  if (!person) {
    report(file.string() + ": " + person.error() + "; using the default settings");
    return Person::defaults(machine);
  }
  return *person;
}

}  // namespace

// ---- models

Machine Machine::current() { return {!models::system_model_unavailable().has_value(), models::memory_gb()}; }

Model Machine::default_model() const {
  return system_model_usable ? Model::system() : Model::local(models::recommended_for(memory_gb));
}

std::string_view Model::text() const { return row_ == nullptr ? SYSTEM_MODEL_TEXT : row_->id; }

std::optional<Model> Model::from_text(std::string_view text) {
  if (text == SYSTEM_MODEL_TEXT) return system();
  // Has to be a reference: the Model keeps the address of the row, and a copy would be gone after
  // the loop.
  for (const auto& row : models::MODELS) {
    if (row.id == text) return local(row);
  }
  return std::nullopt;
}

bool Model::is_default(const Machine& machine) const { return *this == machine.default_model(); }

bool Model::operator==(const Model& other) const {
  // A null row stands for the system model, which equals only itself; this test also keeps the
  // comparison below from following a null pointer.
  if (row_ == nullptr || other.row_ == nullptr) return row_ == other.row_;
  return *row_ == *other.row_;
}

Person Person::defaults(const Machine& machine) {
  Person person;
  // Default construction has already filled in the model for the current machine; the one for the
  // machine passed in replaces it.
  person.model = machine.default_model();
  return person;
}

// ---- the file

fs::path path() {
  if (std::optional<fs::path> home = keldo_bridge::writer_home()) return *home / "settings.json";
  fs::path config;
  if (std::string xdg = env("XDG_CONFIG_HOME"); !xdg.empty()) {
    config = xdg;
  } else {
    const std::string home = env("HOME");
    if (home.empty()) report("HOME is not set; the settings file is looked for under the working directory");
    config = fs::path(home) / ".config";
  }
  return config / "keldo-writer" / "settings.json";
}

std::string to_text(const Person& person, const Machine& machine) {
  // The second half of each pair is finished JSON text, so the loop at the end only has to join
  // the entries.
  std::vector<std::pair<std::string_view, std::string>> entries;
  entries.emplace_back(KEYS[0], number_text(person.zoom));
  if (person.font) entries.emplace_back(KEYS[1], string_text(*person.font));
  if (person.font_size) entries.emplace_back(KEYS[2], number_text(*person.font_size));
  if (person.ui_font) entries.emplace_back(KEYS[3], string_text(*person.ui_font));
  // Compared with the default of the given machine. A file without this key therefore follows the
  // default of whichever machine reads it.
  if (!person.model.is_default(machine)) entries.emplace_back(KEYS[4], string_text(person.model.text()));
  if (!person.automatic_feedback) entries.emplace_back(KEYS[5], "false");
  // Written while false, unlike setup_model_chosen, because from_text takes a missing key to mean
  // true. Both functions have to change together.
  if (!person.onboarding_complete) entries.emplace_back(KEYS[6], "false");
  if (person.setup_model_chosen) entries.emplace_back(KEYS[7], "true");
  if (!person.terms.empty()) entries.emplace_back(KEYS[8], terms_text(person.terms));

  std::string text = "{";
  for (size_t i = 0; i < entries.size(); ++i) {
    text += i == 0 ? "\n  \"" : ",\n  \"";
    text += entries[i].first;
    text += "\": ";
    text += entries[i].second;
  }
  return text + "\n}\n";
}

std::expected<Person, std::string> from_text(std::string_view text, const Machine& machine) {
  if (text.starts_with("\xEF\xBB\xBF")) return std::unexpected("the text begins with a byte-order mark");
  auto document = json_strict::parse_document(text);
  if (!document) return std::unexpected(document.error());

  // A key missing from the file takes these values; they differ from the default record in one field.
  Person person = Person::defaults(machine);
  person.onboarding_complete = true;

  if (document->is_object()) {
    // Goes through the known keys and not through those of the file. Any others are ignored here,
    // and the next write leaves them out.
    for (size_t field = 0; field < KEYS.size(); ++field) {
      auto found = document->find(std::string(KEYS[field]));
      if (found == document->end()) continue;
      if (auto stored = assign(person, field, *found, machine); !stored) return std::unexpected(stored.error());
    }
  } else if (document->is_array()) {
    // A shorter array is accepted: [1.5, null] sets the zoom and the font, and the other seven
    // fields keep the values from above.
    if (document->size() > KEYS.size()) return std::unexpected("the record has more than nine values");
    for (size_t field = 0; field < document->size(); ++field) {
      auto stored = assign(person, field, (*document)[field], machine);
      if (!stored) return std::unexpected(stored.error());
    }
  } else {
    return std::unexpected("the text is not a JSON object");
  }
  return person;
}

Person load(const Machine& machine) { return load_at(path(), machine); }

Loaded load_at_start(const Machine& machine) {
  const fs::path file = path();
  // The record has to be loaded before a damaged file is moved. After the move, load_at would find
  // no file and create one with the defaults.
  Loaded loaded{load_at(file, machine), std::nullopt};
  const auto kept = set_aside_if_damaged(file, machine);
  if (kept && *kept) loaded.notice = std::string(KEPT_ASIDE_NOTICE);
  if (!kept) report("couldn't keep " + file.string() + " aside: " + kept.error().message());
  return loaded;
}

std::expected<void, std::error_code> write(const Person& person, const Machine& machine) {
  const fs::path file = path();
  auto written = write_at(file, person, machine);
  std::lock_guard guard(unsaved().lock);
  // The record just stored is newer than one whose save failed. If that one stayed, the next
  // change would start from it and undo this write. After a failed write it is left alone.
  if (written && unsaved().record && unsaved().record->first == file) unsaved().record.reset();
  if (!written) return std::unexpected(written.error());
  return {};
}

std::string write_failure_notice(const std::error_code& error) {
  const std::string cause = error.message();
  report(cause);
  return std::string(NOTICE_PREFIX) + cause;
}

Changed change(const Edit& edit, const Machine& machine) {
  const fs::path file = path();
  // Copied out under the lock, which is released before the edit and the file work. A std::mutex
  // must not be locked twice by one thread, and this function takes it again below.
  std::optional<Person> kept;
  {
    std::lock_guard guard(unsaved().lock);
    if (unsaved().record && unsaved().record->first == file) kept = unsaved().record->second;
  }
  Changed changed{kept ? std::move(*kept) : load_at(file, machine), std::nullopt};
  edit(changed.person);
  auto written = write_at(file, changed.person, machine);
  if (!written) changed.notice = write_failure_notice(written.error());
  if (written && *written) changed.notice = std::string(KEPT_ASIDE_NOTICE);
  std::lock_guard guard(unsaved().lock);
  if (written) {
    unsaved().record.reset();
  } else {
    // Holds the complete edited record, so changes add up: if saving a new zoom fails and the font
    // is changed next, the second write contains both.
    unsaved().record.emplace(file, changed.person);
  }
  return changed;
}

// ---- edits

std::string term_key(std::string_view term) {
  std::string key;
  for (size_t at = 0; at < term.size();) {
    const unicode::Decoded d = unicode::decode(term, at);
    // Other characters are skipped and not replaced by a space, so "e-mail" and "E mail" both give
    // "email".
    if (unicode::is_alphanumeric(d.code_point)) unicode::append_lowercase(key, d.code_point);
    at += d.length;
  }
  return key;
}

Edit zoom_step(int step, bool onboarding) {
  return [step, onboarding](Person& person) {
    if (step == 0) {
      person.zoom = 1.0f;
    } else {
      // Counts in whole tenths so that repeated steps don't gather rounding errors: 1.1 times 10
      // rounds to 11, one step makes 12, and the zoom is 1.2. The limits 5 and 30 are MIN_ZOOM and
      // MAX_ZOOM in tenths. ZOOM is read when the edit runs, not when it is built.
      const long tenths = std::clamp(std::lround(ZOOM * 10.0f) + step, 5L, 30L);
      person.zoom = static_cast<float>(tenths) / 10.0f;
    }
    onboarding_rule(person, onboarding);
  };
}

Edit font_choice(std::optional<std::string> family, FontTarget target, bool onboarding) {
  // The family is copied into the record and not moved, so the edit can be run more than once.
  return [family = std::move(family), target, onboarding](Person& person) {
    (target == FontTarget::Text ? person.font : person.ui_font) = family;
    onboarding_rule(person, onboarding);
  };
}

Edit text_size_step(float base, float step, bool onboarding) {
  return [base, step, onboarding](Person& person) {
    // With no size set and a base of 16, a step of 1 gives 17; from 31.5 the same step stops at
    // 32.
    person.font_size = std::clamp(person.font_size.value_or(base) + step, MIN_FONT_SIZE, MAX_FONT_SIZE);
    onboarding_rule(person, onboarding);
  };
}

Edit add_term(std::string term, bool onboarding) {
  return [term = std::move(term), onboarding](Person& person) {
    const std::string key = term_key(term);
    // Adding "github" to "Zed" and "Git-Hub" removes "Git-Hub", whose key is the same, and the
    // list ends up as "github", "Zed". The newest spelling wins.
    std::erase_if(person.terms, [&](const std::string& entry) { return term_key(entry) == key; });
    person.terms.push_back(term);

    std::vector<std::pair<std::string, std::string>> sorted;
    // std::move is only a cast here, so the lower-case form is still made from the intact entry;
    // the string itself moves when the pair is built. Each form is computed once, not at every
    // comparison.
    for (std::string& entry : person.terms) sorted.emplace_back(unicode::lowercase(entry), std::move(entry));
    // Orders by the bytes of the lower-case forms. Entries with equal forms, which a file edited
    // by hand can contain, keep their order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    person.terms.clear();
    for (auto& [lower, entry] : sorted) person.terms.push_back(std::move(entry));
    onboarding_rule(person, onboarding);
  };
}

Edit remove_term(std::string term, bool onboarding) {
  return [term = std::move(term), onboarding](Person& person) {
    // Does not go through term_key as add_term does: removing "github" leaves "GitHub" in the
    // list, so the caller has to pass the stored spelling. A term that is not there changes
    // nothing.
    std::erase(person.terms, term);
    onboarding_rule(person, onboarding);
  };
}

Edit automatic_checks(bool on, bool onboarding) {
  return [on, onboarding](Person& person) {
    person.automatic_feedback = on;
    onboarding_rule(person, onboarding);
  };
}

}  // namespace settings
