#pragma once
// The writer's settings record and "settings.json", the one file that keeps it. The record is read and written
// only through `load`, `write` and `change`; every change starts from the file's current content.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "src/models/local_models.h"

namespace settings {

// The zoom in effect on this thread; only the UI thread's cell is meaningful.
inline thread_local float ZOOM = 1.0f;

inline constexpr float MIN_ZOOM = 0.5f;
inline constexpr float MAX_ZOOM = 3.0f;
// The document text sizes the settings panel can set, in points.
inline constexpr float MIN_FONT_SIZE = 8.0f;
inline constexpr float MAX_FONT_SIZE = 32.0f;

class Model;

// What the machine's default model depends on. Asked afresh at every use, because the system model can come
// and go between two uses.
struct Machine {
  bool system_model_usable = false;
  uint64_t memory_gb = 0;

  // This machine now: the bridge's answer and the installed memory.
  static Machine current();
  // The system model where it can be used, otherwise the catalogue row recommended for the memory.
  Model default_model() const;
};

// The chosen editing model: the system's on-device model, or one row of the model catalogue.
class Model {
 public:
  static Model system() { return Model(nullptr); }
  static Model local(const models::LocalModel& row) { return Model(&row); }

  // The catalogue row; none for the system model.
  const models::LocalModel* local_model() const { return row_; }
  // The form kept in the file: "apple" or the row's id.
  std::string_view text() const;
  // The model a file names: "apple" or a catalogue id; none for any other text.
  static std::optional<Model> from_text(std::string_view text);

  bool is_default(const Machine& machine = Machine::current()) const;
  // Two catalogue rows are the same model when all their fields are equal.
  bool operator==(const Model& other) const;

 private:
  explicit Model(const models::LocalModel* row) : row_(row) {}
  const models::LocalModel* row_;
};

// The writer's settings, fields in the order of the file's keys.
struct Person {
  float zoom = 1.0f;
  std::optional<std::string> font;
  std::optional<float> font_size;
  std::optional<std::string> ui_font;
  Model model = Machine::current().default_model();
  bool automatic_feedback = true;
  bool onboarding_complete = false;
  bool setup_model_chosen = false;
  std::vector<std::string> terms;

  // The default record of `machine`; default construction gives the one of the current machine.
  static Person defaults(const Machine& machine);

  bool operator==(const Person&) const = default;
};

// "settings.json" in KELDO_WRITER_HOME when set and not empty, else in "keldo-writer" under XDG_CONFIG_HOME
// (when set and not empty) or under "$HOME/.config". Relative to the working directory when HOME is unset,
// which is reported on standard error.
std::filesystem::path path();

// The file's exact text for a record: pretty-printed, keys in field order, each only when it carries
// information, one newline at the end.
std::string to_text(const Person& person, const Machine& machine = Machine::current());

// Reads the text of a settings file; the error says why it is not a settings record. No range checks.
std::expected<Person, std::string> from_text(std::string_view text, const Machine& machine = Machine::current());

// The record in the file. Never fails: a missing file is created with the default record; an unreadable or
// damaged file, a zoom outside 0.5 … 3.0 or a text size outside 8 … 32 (numbers the settings panel cannot set)
// gives the default record and leaves the file as it is.
Person load(const Machine& machine = Machine::current());

// The record for the program's start, as `load` gives it, and what the writer is told about it: a file that does
// not load is moved aside to "settings.json.bad" at once (nothing takes its place until the next change), and the
// notice says so.
struct Loaded {
  Person person;
  std::optional<std::string> notice;
};
Loaded load_at_start(const Machine& machine = Machine::current());

// Writes the record whole to "settings.json.tmp" beside the file and renames it over the file. A file there
// that does not load is first moved aside to "settings.json.bad". The error is the failed step's.
std::expected<void, std::error_code> write(const Person& person, const Machine& machine = Machine::current());

using Edit = std::function<void(Person&)>;

// The outcome of a change: the changed record, which the caller adopts even when it was not stored, and the
// transient notice for the writer when it was not.
struct Changed {
  Person person;
  std::optional<std::string> notice;
};

// Loads the record, applies `edit` and writes the result. A damaged file moved aside for it is told in the
// notice, as at the start. A failed write is reported as `write_failure_notice` does, and the record that was not
// stored stays in force: the next change to the same file starts from it instead of the file, so one failed save does
// not undo the change before it. A write that succeeds ends this.
Changed change(const Edit& edit, const Machine& machine = Machine::current());

// Reports a failed write on standard error and returns the notice "Couldn't save settings: <cause>".
std::string write_failure_notice(const std::error_code& error);

// ---- The edits that `change` applies for the zoom actions and the settings panel. `onboarding` is set while
// the panel runs the first-run setup; such an edit also records that a setting was chosen during the setup.

enum class FontTarget : uint8_t { Text = 0, Interface = 1 };

// Step 0 resets to 1.0; otherwise the zoom in effect (`ZOOM`) moves by `step` tenths, within 0.5 … 3.0.
Edit zoom_step(int step, bool onboarding = false);
// A font family, or none for the default font.
Edit font_choice(std::optional<std::string> family, FontTarget target, bool onboarding);
// The text size (or `base` when none is set) plus `step`, within 8 … 32 points.
Edit text_size_step(float base, float step, bool onboarding);
// Adds a term, replacing every entry spelt the same up to case and punctuation, and keeps the list sorted.
Edit add_term(std::string term, bool onboarding);
// Removes every entry equal to `term`, byte for byte.
Edit remove_term(std::string term, bool onboarding);
// Switches the automatic writing checks on or off.
Edit automatic_checks(bool on, bool onboarding);

// What two spellings of a term share when they name the same term: its letters and digits in full lower case
// ("Git-Hub" and "github" both give "github"). Empty when the term has neither.
std::string term_key(std::string_view term);

}  // namespace settings
