/*
 * Checks which release notes and spotlights a launch offers, what it saves in the state file, and
 * how fetched notes and their images are kept. The tests run in a temporary home with a fixed
 * changelog in use; a typical one plants files, calls launch(), then reads back notes and files.
 * The update code keeps its record and the fetched notes in memory between calls, so the fixture
 * clears them around each test.
 */
#include "src/update/whats_new.h"

#include <gtest/gtest.h>

#include <iterator>
#include <thread>

#include "src/update/notes_media.h"
#include "src/update/notes_source.h"
#include "src/update/version.h"
#include "tests/src/update/update_harness.h"

namespace {

using update::notes::Note;
using update_test::read_file;
using update_test::write_file;

std::vector<std::string> versions(const std::vector<Note>& notes) {
  std::vector<std::string> out;
  for (const Note& note : notes) out.push_back(note.version);
  return out;
}

// The threads of this process.
size_t threads() {
  // Linux lists one entry per thread of the process here, so counting the entries counts the
  // threads.
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// A history of six versions, the newest the running one; 0.1.5 and 0.1.3 carry a spotlight.
constexpr const char* HISTORY = R"changelog(# Keldo Writer changelog

## [0.1.5] - 2025-06-12
<!-- spotlight -->

### New
- **Fix it for me** Ask the model to rewrite the sentence a finding points at.
- **Writing review** A short review appears a few seconds after you stop typing.

### Fixed
- Pasted Windows line endings leave no stray characters.

## [0.1.4] - 2025-05-20

### Changed
- **Quicker marks** Findings are drawn as you type.

### Fixed
- Undo after a fix restores the selection you had before.

## [0.1.3] - 2025-04-28
<!-- spotlight -->

### New
- **Personal terms** The checks spell your names and words your way.

## [0.1.2] - 2025-04-02

### Changed
- Downloads of a model pick up where they stopped.

## [0.1.1] - 2025-03-14

### New
- **Markdown preview** See the document as it will read.

## [0.1.0] - 2025-02-20

### New
- The first release.
)changelog";

class WhatsNew : public ::testing::Test {
 protected:
  // The home already exists here. What an earlier test left in memory goes first, then the fixed
  // changelog is put in use.
  void SetUp() override {
    forget();
    update::notes::imp::use_changelog(HISTORY);
  }
  // Undoes the process-wide changes for the tests that follow, while the home still exists:
  // members are destroyed only after TearDown.
  void TearDown() override {
    forget();
    update::notes::imp::use_changelog(std::nullopt);
  }
  // Drops only what is held in memory. Files in the home stay, so a call in the middle of a test
  // acts like a restart of the program.
  static void forget() {
    update::notes::imp::forget_launch();
    update::notes::imp::forget_fetched();
  }

  std::filesystem::path state() const { return home.support() / "update-notes.json"; }
  // first_install() is answered before started() runs; once the launch is recorded, the answer is
  // false.
  void launch() { update::notes::started(update::notes::first_install()); }

  update_test::TemporaryHome home;
};

// With no earlier version to compare, the launch counts as no change and the spotlight of 0.1.5 is
// held back, though its note can still be asked for.
TEST_F(WhatsNew, FirstInstallRecordsTheRunAndShowsNoSpotlight) {
  EXPECT_TRUE(update::notes::first_install());
  launch();
  EXPECT_FALSE(update::notes::first_install());
  EXPECT_FALSE(update::notes::changed());
  EXPECT_TRUE(update::notes::spotlights().empty());
  EXPECT_EQ(versions(update::notes::notes(std::nullopt)), std::vector<std::string>{"0.1.5"});
  EXPECT_EQ(read_file(state()), "{\n  \"last_run\": \"0.1.5\",\n  \"presented\": []\n}");
  EXPECT_FALSE(std::filesystem::exists(home.support() / "update-notes.json.new"));
}

// A launch offers the notes newer than last_run up to the running 0.1.5, and of these the
// spotlights not yet presented. From 0.1.2 with 0.1.5 presented, that is 0.1.5, 0.1.4 and 0.1.3 as
// notes but only 0.1.3 as a spotlight. Without a usable last_run, just the running version is
// offered.
TEST_F(WhatsNew, LaunchFollowsTheStateFile) {
  struct Case {
    const char* file;
    bool changed;
    std::vector<std::string> notes;
    std::vector<std::string> spotlights;
    // The exact file after the launch, or nullptr where only last_run is checked.
    const char* saved;
  };
  const Case cases[] = {
      {R"({"last_run": "0.1.4"})", true, {"0.1.5"}, {"0.1.5"}, "{\n  \"last_run\": \"0.1.5\",\n  \"presented\": []\n}"},
      {R"({"last_run": "0.1.2", "presented": ["0.1.5"], "other": 1})",
       true,
       {"0.1.5", "0.1.4", "0.1.3"},
       {"0.1.3"},
       "{\n  \"last_run\": \"0.1.5\",\n  \"presented\": [\n    \"0.1.5\"\n  ]\n}"},
      {"{}", true, {"0.1.5"}, {"0.1.5"}, nullptr},
      {R"({"last_run": null})", true, {"0.1.5"}, {"0.1.5"}, nullptr},
      {R"({"last_run": "0.1.6"})", false, {}, {}, nullptr},  // a downgrade
      {R"({"last_run": "0.1.5"})", false, {"0.1.5"}, {}, nullptr},
      {R"({"last_run": "v0.1.5"})", false, {"0.1.5"}, {}, nullptr},
      // Whatever cannot be read is the empty record, and is written over.
      {"not json", true, {"0.1.5"}, {"0.1.5"}, "{\n  \"last_run\": \"0.1.5\",\n  \"presented\": []\n}"},
      {R"({"last_run": "0.1.4", "last_run": "0.1.4"})", true, {"0.1.5"}, {"0.1.5"}, nullptr},
      {R"({"last_run": 4})", true, {"0.1.5"}, {"0.1.5"}, nullptr},
      {R"({"presented": [1]})", true, {"0.1.5"}, {"0.1.5"}, nullptr},
      {R"(["0.1.4"])", true, {"0.1.5"}, {"0.1.5"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case stands for a new process, so the record of the previous launch must be gone from
    // memory.
    forget();
    write_file(state(), c.file);
    launch();
    EXPECT_EQ(update::notes::changed(), c.changed);
    EXPECT_EQ(versions(update::notes::notes(std::nullopt)), c.notes);
    EXPECT_EQ(versions(update::notes::spotlights()), c.spotlights);
    if (c.saved != nullptr) {
      EXPECT_EQ(read_file(state()), c.saved);
    }
    // Holds after a downgrade too: 0.1.6 in the file becomes 0.1.5.
    EXPECT_EQ(update::notes::parse_record(read_file(state())).last_run, "0.1.5");
  }
}

TEST_F(WhatsNew, PresentedRecordsOnlySpotlightVersionsAndAlwaysSaves) {
  write_file(state(), R"({"last_run": "0.1.2"})");
  launch();
  EXPECT_EQ(versions(update::notes::spotlights()), (std::vector<std::string>{"0.1.5", "0.1.3"}));
  // Only one entry reaches the record: 0.1.4 has no spotlight, 0.1.5 comes twice and 9.9 is not in
  // the history.
  update::notes::presented({"0.1.5", "0.1.4", "0.1.5", "9.9"});
  EXPECT_EQ(versions(update::notes::spotlights()), std::vector<std::string>{"0.1.3"});
  EXPECT_EQ(update::notes::parse_record(read_file(state())).presented, std::vector<std::string>{"0.1.5"});

  // With the file gone, a call that adds nothing must still write it, and the 0.1.5 found there
  // comes from the record in memory.
  std::filesystem::remove(state());
  update::notes::presented({"0.1.4"});
  EXPECT_EQ(update::notes::parse_record(read_file(state())).presented, std::vector<std::string>{"0.1.5"});
  // Notes asked for by the writer are not limited to spotlights.
  EXPECT_EQ(versions(update::notes::notes(std::nullopt)), (std::vector<std::string>{"0.1.5", "0.1.4", "0.1.3"}));
}

// Until a launch is made, queries come back empty and presented() writes no file.
TEST_F(WhatsNew, NothingBeforeTheLaunchIsRecorded) {
  EXPECT_FALSE(update::notes::changed());
  EXPECT_TRUE(update::notes::notes(std::nullopt).empty());
  EXPECT_TRUE(update::notes::notes("0.1.6").empty());
  EXPECT_TRUE(update::notes::spotlights().empty());
  update::notes::presented({"0.1.5"});
  EXPECT_FALSE(std::filesystem::exists(state()));
}

TEST_F(WhatsNew, FetchedNotesJoinTheCompiledInOnes) {
  // Together with the history this makes eight notes: its six plus 0.1.7 and 0.1.6. The first
  // 0.1.6 wins over the second, and the history's own 0.1.5 over the fetched one.
  const std::string fetched =
      "## [0.1.6] - 2025-07-01\n- six\n"
      "## [0.1.5] - 2025-06-12\n- a different 0.1.5\n"
      "## [0.1.7] - 2025-08-01\n- seven\n"
      "## [0.1.6] - 2025-07-02\n- a second 0.1.6\n";
  EXPECT_FALSE(update::notes::has("0.1.6"));
  update::notes::cache("no notes in here");
  EXPECT_FALSE(std::filesystem::exists(home.support() / "update-notes-cache.md"));

  update::notes::cache(fetched);
  EXPECT_EQ(read_file(home.support() / "update-notes-cache.md"), fetched);
  for (bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "from the cache file" : "in this process");
    // The first round reads what cache() kept in memory; dropping it makes the second round load
    // the file.
    if (from_file) update::notes::imp::forget_fetched();
    const auto all = update::notes::all();
    ASSERT_EQ(versions(all).size(), 8u);
    EXPECT_EQ(all[0].version, "0.1.7");
    EXPECT_EQ(all[1].items.front().text, "six");
    EXPECT_EQ(all[2].version, "0.1.5");
    EXPECT_NE(all[2].items.front().text, "a different 0.1.5");
    EXPECT_TRUE(update::notes::has("0.1.6"));
    // has() wants the exact text, unlike the version order, which ignores a leading "v".
    EXPECT_FALSE(update::notes::has("v0.1.6"));
  }

  launch();
  // The range starts just above the running 0.1.5 and ends at the version asked for, so 0.1.7
  // brings 0.1.6 along and 0.1.5 brings nothing.
  EXPECT_EQ(versions(update::notes::notes("0.1.6")), std::vector<std::string>{"0.1.6"});
  EXPECT_EQ(versions(update::notes::notes("0.1.7")), (std::vector<std::string>{"0.1.7", "0.1.6"}));
  EXPECT_TRUE(update::notes::notes("0.1.5").empty());
}

TEST_F(WhatsNew, ItemsKeepOnlyImagesWhoseCachedFileReadsAsAnImage) {
  // The length is given because the zero bytes inside would otherwise cut the data short.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x03\0\0\0\x02\x08\x06\0\0\0\0\0\0\0", 33);
  // Nothing listens on port 1, so the background fetch of the missing image fails at once.
  const std::string good = "https://127.0.0.1:1/good.png";
  const std::string text = "https://127.0.0.1:1/text.png";
  write_file(update::notes::media_path(good), png);
  write_file(update::notes::media_path(text), "<html>not found</html>");
  update::notes::cache("## [0.1.6] - 2025-07-01\n- **Images**\n![a](" + good + ")\n![b](" + text +
                       ")\n![c](https://127.0.0.1:1/missing.png)\n");
  EXPECT_EQ(update::notes::media_path(good).filename(), update::sha256(good));
  launch();
  const auto notes = update::notes::notes("0.1.6");
  ASSERT_EQ(notes.size(), 1u);
  // One of three images remains, with the path of its cached file in place of the URL and the
  // size, 3 by 2, read from that file.
  const std::vector<update::notes::Media> media = {{update::notes::media_path(good).string(), 3, 2}};
  EXPECT_EQ(notes[0].items[0].media, media);
}

TEST_F(WhatsNew, AFailedImageFetchLeavesNoFile) {
  // The fetch is over when fetch_media() returns, so the folder can be checked at once: it is made
  // even though the download fails.
  const std::vector<Note> notes = {{"0.1.6", "", {{"", "", {{"https://127.0.0.1:1/a.png", 0, 0}}, false}}, false}};
  update::notes::fetch_media(notes);
  const auto folder = home.support() / "update-notes-media";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Named so that it runs first, before other tests leave threads behind for the fork.
using WhatsNewDeathTest = WhatsNew;

TEST_F(WhatsNewDeathTest, QuittingWhileImagesAreFetchedEndsCleanly) {
  // One image listed many times over, already cached: the fetch thread keeps going over the list, starting no
  // download, while the process exits under it. Each exit catches the thread at another point; a few make it
  // likely that one of them is where the thread would still use what exiting took down.
  const std::string url = "https://127.0.0.1:1/a.png";
  write_file(update::notes::media_path(url), "cached");
  Note note{"0.1.6", "", {{"", "", {}, false}}, false};
  note.items[0].media.assign(20000, {url, 0, 0});
  for (int exit = 0; exit < 8; ++exit) {
    // The block runs in a child process, so std::exit does not end the test run. A crash on the
    // way out gives a status other than 0; the empty pattern accepts whatever is written to
    // stderr.
    EXPECT_EXIT(
        {
          update::notes::fetch_media_in_background({note});
          // Exits once the fetch thread is there.
          while (threads() < 2) std::this_thread::yield();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
