/*
 * Checks how the settings record is read, written, loaded and changed, using real files in a
 * temporary folder. from_text and to_text convert between a Person and its JSON text, load and
 * write connect that text to the file, and change applies an edit and stores the result. The
 * Machine passed along decides the default model, which is left out of the file. Two pieces of
 * state outlive a single call: the global ZOOM, where zoom steps start, and a changed record that
 * could not be stored, which the next change builds on. Edits are plain functions on a Person, so
 * the last tests apply them without a file.
 */
#include "src/settings/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace settings {
// Failures show a record as its file text.
void PrintTo(const Person& person, std::ostream* out) { *out << "\n" << to_text(person, Machine{}); }
}  // namespace settings

namespace {

namespace fs = std::filesystem;
using models::MODELS;
using settings::Machine;
using settings::Model;
using settings::Person;

// A machine whose system model is usable, and one without it that has 24 GiB of memory.
const Machine SYSTEM{true, 8};
// Its default model is MODELS[2], which the expected records below contain wherever a text names
// no model or an unknown one.
const Machine NO_SYSTEM_24{false, 24};

constexpr const char* KEPT_ASIDE =
    "Your settings file could not be read and was kept as settings.json.bad; the default settings are in use.";

// In order of precedence. PathFollowsTheEnvironment pairs its values with these names by index, so
// both orders have to stay the same.
constexpr const char* ENVIRONMENT[] = {"KELDO_WRITER_HOME", "XDG_CONFIG_HOME", "HOME"};

// Each test gets an empty folder and KELDO_WRITER_HOME pointing below it; the environment and the zoom in
// effect are restored afterwards.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : ENVIRONMENT) {
      const char* value = std::getenv(name);
      // An unset variable is saved as nullopt and an empty one as "", so that TearDown can restore
      // the difference. The value is copied because a later setenv may invalidate the pointer from
      // getenv.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("keldo-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an earlier run that was cut short may have left a folder of this
    // name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("KELDO_WRITER_HOME", (dir_ / "home").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    // ZOOM is shared by the whole process, so a value left by one test would shift the zoom steps
    // of the next.
    settings::ZOOM = 1.0f;
    fs::remove_all(dir_);
  }

  // Matches the KELDO_WRITER_HOME that SetUp sets. Tests that point the variable elsewhere have to
  // spell out their own path. The "home" folder does not exist at first, so the code under test
  // has to create it.
  fs::path file() const { return dir_ / "home" / "settings.json"; }
  // A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
  // comparison and not as an exception.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces any earlier content. The stream is a temporary that closes at the end of the
  // statement, so the text is on file before the next call reads it.
  static void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Builds a record from the machine's defaults plus the given changes. The defaults have
// onboarding_complete false, whereas a file without that key reads as true, so records expected
// from such a file have to set it.
Person with(const Machine& machine, const std::function<void(Person&)>& edit) {
  Person person = Person::defaults(machine);
  edit(person);
  return person;
}

TEST_F(Settings, PathFollowsTheEnvironment) {
  struct Case {
    const char* keldo;
    const char* xdg;
    const char* home;
    fs::path expected;
    bool warns;
  };
  // An empty variable counts as unset and the next one is tried. A relative HOME is used as it
  // stands without a warning; only when HOME is needed and is empty or unset does the path become
  // relative to the working directory, with a warning.
  const std::vector<Case> cases{
      {"/k", "/x", "/h", "/k/settings.json", false},
      {"", "/x", "/h", "/x/keldo-writer/settings.json", false},
      {nullptr, "", "/h", "/h/.config/keldo-writer/settings.json", false},
      {nullptr, nullptr, "rel", "rel/.config/keldo-writer/settings.json", false},
      {"", nullptr, "", ".config/keldo-writer/settings.json", true},
      {nullptr, nullptr, nullptr, ".config/keldo-writer/settings.json", true},
  };
  for (const Case& c : cases) {
    // Same order as ENVIRONMENT. All three variables are set or unset for each case, so nothing
    // carries over from the case before.
    const char* values[] = {c.keldo, c.xdg, c.home};
    for (size_t i = 0; i < 3; ++i) {
      if (values[i]) {
        ::setenv(ENVIRONMENT[i], values[i], 1);
      } else {
        ::unsetenv(ENVIRONMENT[i]);
      }
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(settings::path(), c.expected);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.starts_with("keldo-writer: settings: HOME is not set"), c.warns) << c.expected << err;
  }
}

TEST_F(Settings, FirstLoadCreatesTheFileWithTheDefaultRecord) {
  ::setenv("KELDO_WRITER_HOME", (dir_ / "home" / "deeper").c_str(), 1);
  // Removing the folder makes each round a first load. Both machines give the same file text
  // although their default models differ, because a default model is not written.
  for (const Machine& machine : {SYSTEM, NO_SYSTEM_24}) {
    fs::remove_all(dir_ / "home");
    const Person person = settings::load(machine);
    EXPECT_EQ(person, Person::defaults(machine));
    EXPECT_FALSE(person.onboarding_complete);
    // onboarding_complete has to be written when it is false, because a missing key would be read
    // back as true and the next start would take onboarding as done.
    EXPECT_EQ(read(dir_ / "home" / "deeper" / "settings.json"),
              "{\n  \"zoom\": 1.0,\n  \"onboarding_complete\": false\n}\n");
    EXPECT_FALSE(fs::exists(dir_ / "home" / "deeper" / "settings.json.tmp"));
  }
  EXPECT_EQ(Person::defaults(SYSTEM).model, Model::system());
  EXPECT_EQ(Person::defaults(NO_SYSTEM_24).model, Model::local(MODELS[2]));
}

TEST_F(Settings, ReaderTakesMissingKeysAndSkipsUnknownOnes) {
  // Expected record for a text that leaves keys out: the machine's defaults, but with
  // onboarding_complete true. The edit runs last, so a case can still set it to false.
  auto missing = [](const std::function<void(Person&)>& edit) {
    return with(NO_SYSTEM_24, [&](Person& p) {
      p.onboarding_complete = true;
      edit(p);
    });
  };
  // Key names are case-sensitive, so "Zoom" is an unknown key and its string value does no harm. A
  // null font or size means the default, and an unknown model id falls back to the machine's
  // default. The array form fills the fields by position and may stop early. Ranges are not
  // checked at this stage: a font size of 1e2 reads as 100, although load accepts no more than 32.
  const std::vector<std::pair<std::string, Person>> cases{
      {"{}", missing([](Person&) {})},
      {" \n{ \"zoom\": 2 }\n\t", missing([](Person& p) { p.zoom = 2; })},
      {R"({"zoom": 1.5, "extra": {"a": [1, {"b": null}], "a": 2}, "Zoom": "x"})",
       missing([](Person& p) { p.zoom = 1.5f; })},
      {R"({"font": null, "font_size": null, "ui_font": "Inter", "terms": []})",
       missing([](Person& p) { p.ui_font = "Inter"; })},
      {R"({"model": "apple", "automatic_feedback": false, "onboarding_complete": false, "setup_model_chosen": true})",
       missing([](Person& p) {
         p.model = Model::system();
         p.automatic_feedback = false;
         p.onboarding_complete = false;
         p.setup_model_chosen = true;
       })},
      {R"({"model": "gemma-4-e4b", "terms": ["Zo\u00eb", "a\"b"]})", missing([](Person& p) {
         p.model = Model::local(MODELS[1]);
         p.terms = {"Zo\u00eb", "a\"b"};
       })},
      {R"({"model": "gpt-5", "font_size": 1e2})", missing([](Person& p) { p.font_size = 100.0f; })},
      {R"([1.5, "Serif", 14.5, null, "ministral-3-3b", false])", missing([](Person& p) {
         p.zoom = 1.5f;
         p.font = "Serif";
         p.font_size = 14.5f;
         p.model = Model::local(MODELS[0]);
         p.automatic_feedback = false;
       })},
  };
  for (const auto& [text, expected] : cases) {
    auto person = settings::from_text(text, NO_SYSTEM_24);
    ASSERT_TRUE(person.has_value()) << text << ": " << person.error();
    EXPECT_EQ(*person, expected) << text;
  }
}

TEST_F(Settings, ReaderRefusesWhatIsNotASettingsRecord) {
  // A duplicate of a known key is refused even when both values agree. The array form allows nine
  // values, so the case with ten is refused, and its type errors still name the field, as [true]
  // shows for "zoom".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "not valid JSON"},
      {"{} x", "not valid JSON"},
      {"{\"zoom\": 1,}", "not valid JSON"},
      {"\xEF\xBB\xBF{}", "byte-order mark"},
      {"3", "not a JSON object"},
      {R"("zoom")", "not a JSON object"},
      {R"({"zoom": 1, "font": "A", "zoom": 1})", "\"zoom\" is given twice"},
      {R"({"zoom": "1"})", "\"zoom\" must be a number"},
      {R"({"zoom": null})", "\"zoom\" must be a number"},
      {R"({"font": 3})", "\"font\" must be a string or null"},
      {R"({"font_size": "12"})", "\"font_size\" must be a number or null"},
      {R"({"ui_font": false})", "\"ui_font\" must be a string or null"},
      {R"({"model": null})", "\"model\" must be a string"},
      {R"({"automatic_feedback": 1})", "\"automatic_feedback\" must be true or false"},
      {R"({"setup_model_chosen": "true"})", "\"setup_model_chosen\" must be true or false"},
      {R"({"terms": "a"})", "\"terms\" must be an array of strings"},
      {R"({"terms": ["a", 1]})", "\"terms\" must be an array of strings"},
      {R"([1, null, null, null, "apple", true, true, false, [], 0])", "more than nine values"},
      {R"([true])", "\"zoom\" must be a number"},
  };
  for (const auto& [text, error] : cases) {
    auto person = settings::from_text(text, SYSTEM);
    ASSERT_FALSE(person.has_value()) << text;
    // Only a part of the message is compared, so the wording around it can change without breaking
    // these cases.
    EXPECT_NE(person.error().find(error), std::string::npos) << text << ": " << person.error();
  }
}

TEST_F(Settings, ModelsReadAndCompareByTheirRows) {
  // A stored "apple" is kept even on a machine without the system model; only an unknown id is
  // replaced by the machine's default.
  EXPECT_EQ(settings::from_text(R"({"model": "apple"})", NO_SYSTEM_24)->model, Model::system());
  EXPECT_EQ(settings::from_text(R"({"model": "nothing"})", NO_SYSTEM_24)->model, Model::local(MODELS[2]));
  EXPECT_EQ(settings::from_text(R"({"model": "nothing"})", SYSTEM)->model, Model::system());
  // With no system model and a memory of 0 the default is still a row of the table, the first one.
  EXPECT_EQ(settings::from_text("{}", Machine{false, 0})->model, Model::local(MODELS[0]));
  for (const auto& row : MODELS) {
    EXPECT_EQ(Model::from_text(row.id), Model::local(row));
    EXPECT_EQ(Model::local(row).text(), row.id);
  }
  EXPECT_EQ(Model::from_text("Apple"), std::nullopt);
  // The copy has another address than the table row, so a comparison by pointer would fail here.
  const models::LocalModel copy = MODELS[2];
  EXPECT_EQ(Model::local(copy), Model::local(MODELS[2]));
  EXPECT_TRUE(Model::local(copy).is_default(NO_SYSTEM_24));
  EXPECT_FALSE(Model::system().is_default(NO_SYSTEM_24));
  EXPECT_TRUE(Model::system().is_default(SYSTEM));
  EXPECT_NE(Model::system(), Model::local(MODELS[0]));
}

TEST_F(Settings, WriterProducesTheExactFileText) {
  // Fills every field so that the full key order and the escaping of quotes, backslash, line break
  // and non-ASCII letters are fixed. Zoom 1.1f has to come out as 1.1, not as the longer
  // 1.10000002 that the float becomes when widened to a double.
  const Person full = with(SYSTEM, [](Person& p) {
    p.zoom = 1.1f;
    p.font = "Iosevka \"Term\"\\";
    p.font_size = 17.5f;
    p.ui_font = "Inter\n";
    p.model = Model::local(MODELS[3]);
    p.automatic_feedback = false;
    p.onboarding_complete = false;
    p.setup_model_chosen = true;
    p.terms = {"GitHub", "Zo\u00eb"};
  });
  EXPECT_EQ(settings::to_text(full, SYSTEM),
            "{\n"
            "  \"zoom\": 1.1,\n"
            "  \"font\": \"Iosevka \\\"Term\\\"\\\\\",\n"
            "  \"font_size\": 17.5,\n"
            "  \"ui_font\": \"Inter\\n\",\n"
            "  \"model\": \"gemma-4-26b-a4b\",\n"
            "  \"automatic_feedback\": false,\n"
            "  \"onboarding_complete\": false,\n"
            "  \"setup_model_chosen\": true,\n"
            "  \"terms\": [\n"
            "    \"GitHub\",\n"
            "    \"Zo\u00eb\"\n"
            "  ]\n"
            "}\n");

  const std::vector<std::pair<Person, std::string>> cases{
      // The model is left out whenever it is the machine's default.
      {with(NO_SYSTEM_24,
            [](Person& p) {
              p.onboarding_complete = true;
              p.model = Model::local(MODELS[2]);
              p.font_size = 12;
            }),
       "{\n  \"zoom\": 3.0,\n  \"font_size\": 12.0\n}\n"},
      {with(NO_SYSTEM_24,
            [](Person& p) {
              p.onboarding_complete = true;
              p.model = Model::system();
              p.font_size = 1e10f;
            }),
       "{\n  \"zoom\": 3.0,\n  \"font_size\": 1e+10,\n  \"model\": \"apple\"\n}\n"},
  };
  // Taken by value because the loop changes the record. The zoom set here matches the "zoom": 3.0
  // in each expected text, and it shows that a whole number keeps its decimal.
  for (auto [person, text] : cases) {
    person.zoom = 3.0f;
    EXPECT_EQ(settings::to_text(person, NO_SYSTEM_24), text);
    // Reading the text back gives an equal record, so leaving out the default model loses nothing
    // as long as the machine is the same.
    EXPECT_EQ(settings::from_text(text, NO_SYSTEM_24), person);
  }
  EXPECT_EQ(settings::from_text(settings::to_text(full, SYSTEM), SYSTEM), full);
}

TEST_F(Settings, LoadFallsBackToTheDefaultRecordAndLeavesTheFile) {
  // The zoom limits 0.5 and 3.0 are themselves allowed. The term "a" serves as a marker: the
  // default record has no terms, so finding it proves that the file was used. One value out of
  // range drops the whole record, terms included.
  std::vector<std::pair<std::string, bool>> cases{
      {R"({"zoom": 3.0, "terms": ["a"]})", true},
      {R"({"zoom": 0.5, "terms": ["a"]})", true},
      {R"({"zoom": 3.01, "terms": ["a"]})", false},
      {R"({"zoom": 0.4, "terms": ["a"]})", false},
      {R"({"zoom": 1e400, "terms": ["a"]})", false},
      {R"({"zoom": 1, "terms": ["a"], "terms": ["b"]})", false},
      {"{\"zoom\": 1, \"terms\": [\"\xff\"]}", false},
      {R"({"zoom": 1, "terms": ["a"]} {})", false},
      // The text size, as the settings panel can set it: 8 to 32 points.
      {R"({"font_size": 8, "terms": ["a"]})", true},
      {R"({"font_size": 32.0, "terms": ["a"]})", true},
      {R"({"font_size": null, "terms": ["a"]})", true},
  };
  // Kept as strings so that the file holds each number exactly as spelled. 3.4e38 still fits a
  // float, 1e39 fits only a double and 1e400 fits neither, yet all three have to end in the
  // default record.
  for (const char* size : {"100000", "1e39", "3.4e38", "0", "-5", "1e-30", "7.99", "32.5", "1e400"}) {
    cases.emplace_back(std::string(R"({"font_size": )") + size + R"(, "terms": ["a"]})", false);
  }
  for (const auto& [text, usable] : cases) {
    put(file(), text);
    ::testing::internal::CaptureStderr();
    const Person person = settings::load(SYSTEM);
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (usable) {
      EXPECT_EQ(person.terms, std::vector<std::string>{"a"}) << text;
      EXPECT_TRUE(person.onboarding_complete) << text;
      EXPECT_EQ(err, "") << text;
    } else {
      EXPECT_EQ(person, Person::defaults(SYSTEM)) << text;
      EXPECT_TRUE(err.starts_with("keldo-writer: settings: " + file().string() + ": ")) << err;
    }
    // load by itself never rewrites or moves a file it refuses; keeping it aside is left to change
    // and load_at_start.
    EXPECT_EQ(read(file()), text);
    EXPECT_FALSE(fs::exists(file().string() + ".bad"));
  }
}

TEST_F(Settings, LoadCreatesTheFileOnlyWhenItIsNotFound) {
  // A link that points at itself cannot be followed; it is not a missing file, so nothing replaces it.
  fs::create_directories(file().parent_path());
  // The target is relative to the link's own folder, so the link leads back to itself.
  fs::create_symlink("settings.json", file());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(settings::load(SYSTEM), Person::defaults(SYSTEM));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("using the default settings"), std::string::npos);
  // is_symlink looks at the link itself without following it, which would fail here.
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
}

TEST_F(Settings, WriteReplacesTheFileThroughATemporaryOne) {
  // put also creates the "home" folder. The write has to overwrite this remainder and then move it
  // into place, so no temporary file is left.
  put(file().string() + ".tmp", "left over from a crash");
  const Person person = with(SYSTEM, [](Person& p) { p.terms = {"x"}; });
  ASSERT_TRUE(settings::write(person, SYSTEM).has_value());
  EXPECT_EQ(read(file()), settings::to_text(person, SYSTEM));
  EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
  EXPECT_EQ(settings::load(SYSTEM), person);

  // A temporary name that cannot be written: the error comes back and the file stays as it was.
  fs::create_directories(file().string() + ".tmp/blocked");
  // The temporary name is now a folder with something in it, so it cannot be opened as a file.
  // Since the write fails before the real file is touched, the record stored earlier still loads.
  auto failed = settings::write(Person::defaults(SYSTEM), SYSTEM);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), std::errc::is_a_directory);
  EXPECT_EQ(settings::load(SYSTEM), person);

  // A folder that cannot be created.
  put(dir_ / "plain", "");
  ::setenv("KELDO_WRITER_HOME", (dir_ / "plain" / "home").c_str(), 1);
  // "plain" is a regular file, so no folder can be made below it. The variable is read again on
  // each call, which is why setting it in the middle of a test takes effect.
  EXPECT_FALSE(settings::write(person, SYSTEM).has_value());
}

TEST_F(Settings, ChangeStartsFromTheFileAndStoresTheResult) {
  // Creates the file with the default record, so that the first change finds one to start from.
  settings::load(SYSTEM);
  auto first = settings::change(settings::add_term("Keldo", false), SYSTEM);
  EXPECT_EQ(first.notice, std::nullopt);
  // An edit by hand between two changes survives the next change.
  put(file(), R"({"font": "Serif", "terms": ["Keldo"]})");
  auto second = settings::change(settings::add_term("iOS", false), SYSTEM);
  // onboarding_complete is true because the edited text has no such key. Terms are sorted by their
  // lowercase form, so "iOS" comes before "Keldo"; plain byte order would put the capital K first.
  EXPECT_EQ(second.person, with(SYSTEM, [](Person& p) {
              p.onboarding_complete = true;
              p.font = "Serif";
              p.terms = {"iOS", "Keldo"};
            }));
  EXPECT_EQ(settings::load(SYSTEM), second.person);
}

TEST_F(Settings, AFailedChangeIsReportedAndKeepsTheChangedRecord) {
  settings::load(SYSTEM);
  // A folder in place of the temporary file makes every write fail, while reading settings.json
  // still works.
  fs::create_directories(file().string() + ".tmp");
  ::testing::internal::CaptureStderr();
  auto changed = settings::change(settings::zoom_step(+1), SYSTEM);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string cause = std::make_error_code(std::errc::is_a_directory).message();
  // The caller still gets the changed record, so the new zoom can take effect although the file
  // keeps 1.0. The same cause goes into the notice and the line on stderr.
  EXPECT_EQ(changed.person.zoom, 1.1f);
  EXPECT_EQ(changed.notice, "Couldn't save settings: " + cause);
  EXPECT_EQ(err, "keldo-writer: settings: " + cause + "\n");
  EXPECT_EQ(settings::load(SYSTEM).zoom, 1.0f);
}

TEST_F(Settings, AChangeThatWasNotStoredIsNotLostByTheNextOne) {
  settings::load(SYSTEM);
  const fs::path blocker = file().string() + ".tmp";
  fs::create_directories(blocker);
  ::testing::internal::CaptureStderr();
  auto first = settings::change(settings::add_term("Keldo", false), SYSTEM);
  auto second = settings::change(settings::automatic_checks(false, false), SYSTEM);
  (void)::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(first.notice && second.notice);
  // The second change starts from the first one's record, not from the file that lacks it.
  EXPECT_EQ(second.person.terms, std::vector<std::string>{"Keldo"});
  EXPECT_FALSE(second.person.automatic_feedback);
  // Reading the file does not drop the record that is waiting to be stored: the third change below
  // still contains "Keldo".
  EXPECT_TRUE(settings::load(SYSTEM).terms.empty());

  // Once the file can be written again, the next change stores everything in force.
  fs::remove(blocker);
  auto third = settings::change(settings::add_term("iOS", false), SYSTEM);
  EXPECT_EQ(third.notice, std::nullopt);
  EXPECT_EQ(settings::load(SYSTEM), third.person);
  EXPECT_EQ(third.person.terms, (std::vector<std::string>{"iOS", "Keldo"}));
  EXPECT_FALSE(third.person.automatic_feedback);
  // From then on changes start from the file again.
  put(file(), R"({"terms": ["GitHub"]})");
  // "Keldo" and "iOS" are gone because the successful third change ended the carry-over, and the
  // file now lists only "GitHub".
  EXPECT_EQ(settings::change(settings::add_term("Linux", false), SYSTEM).person.terms,
            (std::vector<std::string>{"GitHub", "Linux"}));
}

TEST_F(Settings, TermKeysKeepLettersAndDigitsInLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"GitHub", "github"},
      {"Git-Hub", "github"},
      {" git hub ", "github"},
      {"Wi-Fi 6", "wifi6"},
      {"---", ""},
      {"", ""},
      {"\u00c9COLE", "\u00e9cole"},
      {"Stra\u00dfe", "stra\u00dfe"},
  };
  for (const auto& [term, key] : cases) EXPECT_EQ(settings::term_key(term), key) << term;
}

TEST_F(Settings, ADamagedFileIsKeptAsideBeforeItIsOverwritten) {
  // The JSON is well formed, but zoom 9 is above the limit of 3.0, so load refuses the whole
  // record.
  const std::string damaged = R"({"zoom": 9, "terms": ["Keldo", "GitHub"]})";
  put(file(), damaged);
  ::testing::internal::CaptureStderr();
  auto changed = settings::change(settings::add_term("iOS", false), SYSTEM);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(changed.notice, KEPT_ASIDE);
  // The change starts from the default record, so the terms of the damaged file are not carried
  // over; they remain only in the .bad copy.
  EXPECT_EQ(changed.person.terms, std::vector<std::string>{"iOS"});
  EXPECT_EQ(read(file().string() + ".bad"), damaged);
  EXPECT_NE(err.find("as " + file().string() + ".bad"), std::string::npos) << err;

  // Once the file loads again, later writes leave the kept copy alone.
  EXPECT_EQ(settings::change(settings::add_term("Keldo", false), SYSTEM).notice, std::nullopt);
  EXPECT_EQ(read(file().string() + ".bad"), damaged);
  EXPECT_EQ(settings::load(SYSTEM).terms, (std::vector<std::string>{"iOS", "Keldo"}));
}

TEST_F(Settings, AtTheStartADamagedFileIsKeptAsideAndTheWriterIsTold) {
  const std::string damaged = R"({"font_size": 100000, "terms": ["Keldo"]})";
  put(file(), damaged);
  ::testing::internal::CaptureStderr();
  const settings::Loaded loaded = settings::load_at_start(SYSTEM);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(loaded.person, Person::defaults(SYSTEM));
  EXPECT_EQ(loaded.notice, KEPT_ASIDE);
  EXPECT_EQ(read(file().string() + ".bad"), damaged);
  // The damaged file is moved, not copied, and no new one is written yet. That is why the next
  // start takes the path of a first load.
  EXPECT_FALSE(fs::exists(file()));

  // Told once: the next start finds no file, creates it and says nothing; a sound file says nothing either.
  for (int start = 0; start < 2; ++start) {
    // The first round creates the file and the second reads it back. Both equal the defaults
    // because onboarding_complete is stored as false.
    const settings::Loaded again = settings::load_at_start(SYSTEM);
    EXPECT_EQ(again.notice, std::nullopt);
    EXPECT_EQ(again.person, Person::defaults(SYSTEM));
  }
  EXPECT_EQ(read(file().string() + ".bad"), damaged);
}

TEST_F(Settings, ZoomStepsStartFromTheZoomInEffect) {
  struct Case {
    float in_effect;
    int step;
    float expected;
  };
  // A step of 0 resets to 1.0, and the ends 0.5 and 3.0 hold. A step from 1.25 gives 1.4 and not
  // 1.35, so results land on whole tenths. The comparison is exact, so the result has to be the
  // same float as the literal, without the drift of repeated addition.
  const std::vector<Case> cases{{1.0f, +1, 1.1f},  {3.0f, +1, 3.0f}, {0.5f, -1, 0.5f}, {2.3f, 0, 1.0f},
                                {1.25f, +1, 1.4f}, {1.1f, -1, 1.0f}, {2.9f, +1, 3.0f}};
  for (const Case& c : cases) {
    // Set before the edit is built and applied, because the step starts from this value.
    settings::ZOOM = c.in_effect;
    Person person = Person::defaults(SYSTEM);
    person.zoom = 2.0f;  // the record's zoom is not where a step starts
    settings::zoom_step(c.step)(person);
    EXPECT_EQ(person.zoom, c.expected) << c.in_effect << " " << c.step;
  }
}

TEST_F(Settings, PanelEditsFollowTheirRules) {
  // before and after both describe changes to the default record. The whole records are compared,
  // so an edit that touches any other field fails too.
  struct Case {
    const char* name;
    settings::Edit edit;
    std::function<void(Person&)> before;
    std::function<void(Person&)> after;
  };
  auto nothing = [](Person&) {};
  // The list is captured by value because the returned function is called long after this call has
  // ended.
  auto terms = [](std::vector<std::string> list) { return [list](Person& p) { p.terms = list; }; };
  // Size steps start from the base of 17 when no size is set, and the result is held within 8 to
  // 32: 17 - 20 gives 8, and 30 + 5 gives 32. Adding a term drops each entry with the same
  // term_key, so "Git-Hub!" replaces both "github" and "GIT HUB", while removing needs the exact
  // spelling. The last argument marks an edit made during onboarding and also sets
  // setup_model_chosen.
  const std::vector<Case> cases{
      {"size from base", settings::text_size_step(17, 1, false), nothing, [](Person& p) { p.font_size = 18; }},
      {"size from set", settings::text_size_step(17, 1, false), [](Person& p) { p.font_size = 12; },
       [](Person& p) { p.font_size = 13; }},
      {"size floor", settings::text_size_step(17, -20, false), nothing, [](Person& p) { p.font_size = 8; }},
      {"size ceiling", settings::text_size_step(17, 5, false), [](Person& p) { p.font_size = 30; },
       [](Person& p) { p.font_size = 32; }},
      {"text font", settings::font_choice("Serif", settings::FontTarget::Text, false), nothing,
       [](Person& p) { p.font = "Serif"; }},
      {"interface font back to default", settings::font_choice(std::nullopt, settings::FontTarget::Interface, false),
       [](Person& p) { p.ui_font = "Inter"; }, nothing},
      {"term replaces its other spelling", settings::add_term("github", false), terms({"GitHub", "iOS"}),
       terms({"github", "iOS"})},
      {"term sorted in", settings::add_term("GitHub", false), terms({"iOS"}), terms({"GitHub", "iOS"})},
      {"punctuation and case make no other term", settings::add_term("Git-Hub!", false),
       terms({"github", "GIT HUB", "Gitlab"}), terms({"Git-Hub!", "Gitlab"})},
      {"equal lowercase forms keep their order", settings::add_term("a", false), terms({"b", "B", "c"}),
       terms({"a", "b", "B", "c"})},
      {"equal lowercase forms keep their order, reversed", settings::add_term("a", false), terms({"B", "b"}),
       terms({"a", "B", "b"})},
      {"non-ASCII spellings", settings::add_term("\u00c9COLE", false), terms({"\u00e9cole", "zebra"}),
       terms({"zebra", "\u00c9COLE"})},
      {"remove only the exact spelling", settings::remove_term("GitHub", false), terms({"github", "GitHub", "iOS"}),
       terms({"github", "iOS"})},
      {"remove what is not there", settings::remove_term("Linux", false), terms({"iOS"}), terms({"iOS"})},
      {"checks off", settings::automatic_checks(false, false), nothing,
       [](Person& p) { p.automatic_feedback = false; }},
      {"onboarding zoom", settings::zoom_step(0, true), nothing, [](Person& p) { p.setup_model_chosen = true; }},
      {"onboarding term", settings::add_term("x", true), nothing,
       [](Person& p) {
         p.terms = {"x"};
         p.setup_model_chosen = true;
       }},
      {"onboarding size", settings::text_size_step(17, 0, true), nothing,
       [](Person& p) {
         // Even a step of 0 stores the base size as an explicit choice.
         p.font_size = 17;
         p.setup_model_chosen = true;
       }},
  };
  for (const Case& c : cases) {
    Person person = with(SYSTEM, c.before);
    c.edit(person);
    EXPECT_EQ(person, with(SYSTEM, c.after)) << c.name;
  }
}

}  // namespace
