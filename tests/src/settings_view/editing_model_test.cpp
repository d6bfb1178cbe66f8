// The Editing model section and the first-run onboarding inside the main window, with a catalogue whose first row
// points at a small file on a model hub on 127.0.0.1: the list, picking, downloading with progress, cancelling,
// resuming from the partial file, the digest check, deleting, and the onboarding from a first run to the editor.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "src/models/local_models.h"
#include "src/models/local_models_download.h"
#include "src/settings_view/model_source.h"
#include "tests/src/settings_view/settings_harness.h"
#include "tests/support/model_hub.h"
#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;
using models::LocalModel;
using settings_test::Panel;
using settings_view::Section;
using namespace std::chrono_literals;
using window::KeldoWriter;

std::string random_bytes(std::size_t size) {
  std::mt19937 rng(11);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(rng());
  return data;
}

const std::string CONTENT = random_bytes(256 * 1024);

// A catalogue of static lifetime, as the real one is: a small row named after the test first, then the real
// rows after the first. Download records are kept per row id for the whole process, so every test has its own.
std::span<const LocalModel> catalogue(const std::string& test) {
  static std::deque<std::string> texts;
  static std::deque<std::array<LocalModel, 4>> catalogues;
  auto keep = [&](std::string text) -> std::string_view { return texts.emplace_back(std::move(text)); };
  const std::string_view id = keep("tiny-" + test);
  LocalModel row{id,
                 keep("Tiny " + test),
                 "A small model for tests.",
                 "256 KB \u00b7 for any memory",
                 "owner/repo",
                 "0123456789abcdef0123456789abcdef01234567",
                 keep(std::string(id) + ".gguf"),
                 keep(models::sha256_hex(CONTENT)),
                 0,
                 CONTENT.size(),
                 models::PromptStyle::GemmaTurns};
  return catalogues.emplace_back(std::array{row, models::MODELS[1], models::MODELS[2], models::MODELS[3]});
}

// The panel in the main window, its models folder in the harness's home, its catalogue and hub the test's.
struct Models {
  explicit Models(std::optional<std::string> settings_file = shell_test::SET_UP, bool tiny_recommended = false)
      : rows(catalogue(::testing::UnitTest::GetInstance()->current_test_info()->name())),
        p(settings_file, {"Georgia", "Mono"}, [&](ui::App& app) {
          settings_view::ModelSource source;
          source.rows = rows;
          if (tiny_recommended) source.recommended = &rows[0];
          source.hub = hub.address();
          app.set_global(std::move(source));
        }) {
    if (const char* home = std::getenv("HOME")) saved_home = home;
    ::setenv("HOME", p.home.path.c_str(), 1);
    // An application that quit earlier in this process stopped its downloads for good; this panel downloads again.
    models::imp::allow_downloads();
  }
  ~Models() {
    // No download outlives the test.
    if (auto record = models::download_of(tiny())) {
      record->cancelled = true;
      hub.release();
      while (!record->finished) std::this_thread::sleep_for(5ms);
    }
    if (saved_home) ::setenv("HOME", saved_home->c_str(), 1);
  }

  const LocalModel& tiny() const { return rows[0]; }
  // The model the settings file names.
  std::string stored_model() {
    std::ifstream in(p.home.path / "settings.json");
    return nlohmann::json::parse(in).value("model", "");
  }
  void open(Section section) {
    p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.open_settings(section, p.window, cx); });
    p.draw();
  }
  std::string id(std::string_view prefix) const { return std::string(prefix) + std::string(tiny().id); }

  // One turn of the refresh loops, and the frame after it.
  void turn() {
    p.cx.advance_clock(300ms);
    p.cx.run_until_parked();
    p.draw();
  }
  // Turns until the last frame shows what `done` looks for, while the download thread runs in real time.
  template <class F>
  bool turn_until(F done) {
    return test_support::wait_until(done, [&] {
      std::this_thread::sleep_for(10ms);
      turn();
    });
  }
  // The colour of the first drawn run that holds `part`.
  std::optional<ui::Hsla> colour_of(std::string_view part) {
    for (const auto& entry : p.renderer->scene().entries()) {
      const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
      if (!run) continue;
      std::string s;
      for (std::uint32_t g : run->glyphs) unicode::append_utf8(s, static_cast<char32_t>(g));
      if (s.find(part) != std::string::npos) return run->color;
    }
    return std::nullopt;
  }
  bool finished() {
    auto record = models::download_of(tiny());
    return !record || record->finished;
  }
  std::uint64_t downloaded() {
    auto record = models::download_of(tiny());
    return record ? record->downloaded.load() : 0;
  }

  test_support::ModelHub hub{CONTENT};
  std::span<const LocalModel> rows;
  Panel p;
  std::optional<std::string> saved_home;
};

// A test that makes no request can end before its hub's thread has begun to listen; the hub still stops.
TEST(EditingModel, AHubEndsThoughNoRequestCameBeforeItsLoopBegan) {
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread hubs([ended] {
    for (int i = 0; i < 200; ++i) test_support::ModelHub hub("model");
    *ended = true;
  });
  const bool in_time = test_support::wait_until([&] { return ended->load(); });
  // A hub stuck in its end would keep the thread: leave it to the process's exit rather than wait for it.
  if (in_time) {
    hubs.join();
  } else {
    hubs.detach();
  }
  EXPECT_TRUE(in_time);
}

TEST(EditingModel, TheSectionNamesTheChosenModelAndItsListOffersEveryModel) {
  Models m;
  m.open(Section::EditingModel);
  const std::string chosen(models::recommended().name);
  EXPECT_TRUE(m.p.shows("WRITING MODEL") && m.p.shows("Editing model") && m.p.shows(chosen));
  EXPECT_TRUE(m.p.reads(chosen + " checks and edits your writing once it's downloaded."));
  EXPECT_TRUE(m.p.shows("\u25bc"));
  EXPECT_FALSE(m.p.has("model-apple"));

  m.p.click("model");
  EXPECT_TRUE(m.p.panel().editing_model.list_open);
  EXPECT_TRUE(m.p.shows("\u25b2"));
  EXPECT_TRUE(m.p.shows("ON DEVICE \u00b7 NOTHING LEAVES THIS MACHINE"));
  // The system model's row gives the reason it cannot run here.
  ASSERT_TRUE(m.p.panel().editing_model.apple_unavailable);
  EXPECT_TRUE(m.p.shows("On-device system model") && m.p.reads(*m.p.panel().editing_model.apple_unavailable));
  // Catalogue rows in catalogue order, each with its size and its control; the recommended one is marked.
  float above = m.p.find("model-apple")->origin.y;
  for (const LocalModel& row : m.rows) {
    const auto at = m.p.find(std::string(row.id));
    ASSERT_TRUE(at) << row.id;
    EXPECT_GT(at->origin.y, above) << row.id;
    above = at->origin.y;
    EXPECT_TRUE(m.p.reads(std::string(row.description)) && m.p.reads("(" + std::string(row.size_label) + ")"));
    EXPECT_TRUE(m.p.has("download-" + std::string(row.id)));
  }
  EXPECT_TRUE(m.p.shows("Recommended for this computer"));
  EXPECT_TRUE(m.p.shows("\u2713"));  // beside the chosen row

  // The system model cannot be chosen here: a click only closes the list.
  const settings::Person before = settings::load();
  m.p.click("model-apple");
  EXPECT_FALSE(m.p.panel().editing_model.list_open);
  EXPECT_FALSE(m.p.has("model-apple"));
  EXPECT_EQ(settings::load(), before);
  EXPECT_EQ(m.p.panel().person.model, before.model);
}

TEST(EditingModel, PickDownloadCancelResumeVerifyAndDelete) {
  Models m;
  m.open(Section::EditingModel);
  m.hub.hold_at(CONTENT.size() / 2);
  m.p.click("model");
  // Picking a model that is not on disk selects it, saves it and starts its download at once.
  m.p.click(std::string(m.tiny().id));
  EXPECT_FALSE(m.p.panel().editing_model.list_open);
  EXPECT_EQ(m.p.panel().person.model, settings::Model::local(m.tiny()));
  EXPECT_EQ(m.stored_model(), m.tiny().id);
  EXPECT_EQ(m.p.view().person.model, settings::Model::local(m.tiny()));
  EXPECT_TRUE(m.p.reads("Tiny " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        " checks and edits your writing once it's downloaded."));
  m.p.click("model");
  ASSERT_TRUE(m.turn_until([&] { return m.p.shows("50%"); })) << m.downloaded();
  EXPECT_TRUE(m.p.has(m.id("cancel-")));
  EXPECT_EQ(m.hub.last_range(), "bytes=0-");  // a fresh download asks for the file from its first byte

  // Cancel: the sentence in the row, the partial file kept, and both "Resume" and "Delete" for it. The sentence
  // is the record's before the record is finished, so a frame may show it beside the progress: the buttons come
  // with the frame after.
  m.p.click(m.id("cancel-"));
  ASSERT_TRUE(m.turn_until(
      [&] { return m.p.reads("Download cancelled.") && m.p.shows("Resume") && m.p.has(m.id("discard-")); }));
  EXPECT_TRUE(m.finished());
  EXPECT_TRUE(m.p.panel().editing_model.list_open);  // the button did not also pick the row
  ASSERT_TRUE(m.tiny().partly_downloaded());
  const std::uintmax_t kept = fs::file_size(m.tiny().partial());
  EXPECT_EQ(kept, CONTENT.size() / 2);

  // Resume asks for the rest only, checks the digest and moves the file into place.
  m.hub.release();
  m.p.click(m.id("download-"));
  // The file may be moved into place while a frame is drawn, after the line above the list read it and before
  // the row did: the line names the model on this machine in a frame of its own.
  const std::string on_this_machine = std::string(m.tiny().name) + " checks and edits your writing on this machine.";
  ASSERT_TRUE(m.turn_until([&] { return m.p.has(m.id("delete-")) && m.p.reads(on_this_machine); }));
  EXPECT_TRUE(m.tiny().installed());
  EXPECT_EQ(m.hub.last_range(), "bytes=" + std::to_string(kept) + "-");
  EXPECT_FALSE(m.tiny().partly_downloaded());
  std::ifstream in(m.tiny().path(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), CONTENT);
  EXPECT_FALSE(m.p.reads("Download cancelled."));
  EXPECT_TRUE(m.p.reads(std::string(m.tiny().description)));
  // The loop stops once nothing downloads.
  m.turn();
  EXPECT_FALSE(m.p.panel().editing_model.downloads);

  m.p.click(m.id("delete-"));
  EXPECT_FALSE(fs::exists(m.tiny().path()));
  EXPECT_TRUE(m.p.has(m.id("download-")) && m.p.shows("Download"));
  EXPECT_TRUE(m.p.panel().editing_model.list_open);
}

TEST(EditingModel, ADamagedFileEndsInItsSentenceAndCanBeFetchedAgain) {
  Models m;
  m.hub.damage(true);
  m.open(Section::EditingModel);
  m.p.click("model");
  // "Download" inside a row starts the download without choosing the row.
  const settings::Model chosen = m.p.panel().person.model;
  m.p.click(m.id("download-"));
  EXPECT_EQ(m.p.panel().person.model, chosen);
  EXPECT_TRUE(m.p.panel().editing_model.list_open);
  const std::string sentence = std::string(m.tiny().name) + " arrived damaged; download it again.";
  // The sentence may show beside the progress for a frame, before the record is finished and the button returns.
  ASSERT_TRUE(m.turn_until([&] { return m.p.reads(sentence) && m.p.has(m.id("download-")); }));
  // Nothing of the damaged file is kept, so the row offers to download it again from the start; the sentence is
  // drawn as an error.
  EXPECT_FALSE(m.tiny().installed() || m.tiny().partly_downloaded());
  EXPECT_TRUE(m.p.shows("Download"));
  EXPECT_FALSE(m.p.shows("Resume"));
  EXPECT_FALSE(m.p.has(m.id("discard-")));
  EXPECT_EQ(m.colour_of("arrived"), m.p.view().theme.danger);

  m.hub.damage(false);
  m.p.click(m.id("download-"));
  ASSERT_TRUE(m.turn_until([&] { return m.tiny().installed() && m.p.has(m.id("delete-")); }));
  EXPECT_FALSE(m.p.reads(sentence));
}

// A server that closes its answer early without an error, whether a 206 from the kept bytes or a 200 from the
// first: the bytes that came are kept, the row says the download broke off and offers to resume, and the next try
// asks for the rest only.
TEST(EditingModel, AnAnswerThatEndsEarlyWithoutAnErrorBrokeOffAndResumesFromItsBytes) {
  for (const bool ignore_range : {false, true}) {
    SCOPED_TRACE(ignore_range ? "200" : "206");
    Models m;
    m.open(Section::EditingModel);
    m.p.click("model");
    const std::string sentence =
        "The download of " + std::string(m.tiny().name) + " broke off: the body is shorter than the model.";
    // Two tries that end short: the second asks for the rest of the first's bytes.
    std::optional<std::uintmax_t> kept;
    for (const std::size_t end : {CONTENT.size() / 4, CONTENT.size() / 2}) {
      m.hub.end_at(end, ignore_range);
      m.p.click(m.id("download-"));
      ASSERT_TRUE(m.turn_until([&] { return m.finished() && m.p.reads(sentence) && m.p.has(m.id("discard-")); }));
      EXPECT_EQ(m.hub.last_range(), "bytes=" + std::to_string(kept.value_or(0)) + "-");
      ASSERT_TRUE(m.tiny().partly_downloaded());
      kept = fs::file_size(m.tiny().partial());
      EXPECT_EQ(*kept, end);
      std::ifstream in(m.tiny().partial(), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), CONTENT.substr(0, end));
      EXPECT_TRUE(m.p.shows("Resume"));
      EXPECT_EQ(m.colour_of("The download of"), m.p.view().theme.danger);
    }

    m.hub.end_normally();
    m.p.click(m.id("download-"));
    ASSERT_TRUE(m.turn_until([&] { return m.tiny().installed() && m.p.has(m.id("delete-")); }));
    EXPECT_EQ(m.hub.last_range(), "bytes=" + std::to_string(*kept) + "-");
    std::ifstream in(m.tiny().path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), CONTENT);
    EXPECT_FALSE(m.p.reads(sentence));
  }
}

TEST(EditingModel, ProgressReadsWholePercentsThenChecking) {
  struct Case {
    std::uint64_t downloaded, bytes;
    const char* text;
  } cases[] = {
      {0, 1000, "0%"},
      {421, 1000, "42%"},
      {996, 1000, "99%"},
      {999, 1000, "99%"},
      {1000, 1000, "Checking \u2026"},
      {1200, 1000, "Checking \u2026"},
      {0, 0, "Checking \u2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settings_view::download_progress(c.downloaded, c.bytes), c.text) << c.downloaded << "/" << c.bytes;
  }
}

TEST(EditingModel, ADownloadGoesOnWithThePanelClosedAndShowsWhenItOpensAgain) {
  Models m;
  m.hub.hold_at(CONTENT.size() / 2);
  m.open(Section::EditingModel);
  m.p.click("model");
  m.p.click(m.id("download-"));
  m.p.keys("escape");
  ASSERT_FALSE(m.p.open());
  ASSERT_TRUE(test_support::wait_until([&] { return m.downloaded() == CONTENT.size() / 2; })) << m.downloaded();
  EXPECT_FALSE(m.finished());

  m.open(Section::EditingModel);
  m.p.click("model");
  EXPECT_TRUE(m.p.shows("50%"));
  m.hub.release();
  ASSERT_TRUE(m.turn_until([&] { return m.p.has(m.id("delete-")); }));
  EXPECT_TRUE(m.tiny().installed());
}

TEST(EditingModel, AProcessThatEndsDuringADownloadLeavesThePartialFileForAResume) {
  Models m;
  m.hub.hold_at(CONTENT.size() / 2);
  // A process of its own starts the download and ends halfway, as when the writer quits during a download.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    models::download(m.tiny(), m.hub.address());
    ::_exit(test_support::wait_until([&] { return m.downloaded() == CONTENT.size() / 2; }) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(m.tiny().partly_downloaded());
  EXPECT_EQ(fs::file_size(m.tiny().partial()), CONTENT.size() / 2);

  // This process knows nothing of that download: the partial file alone offers the resume.
  m.hub.release();
  m.open(Section::EditingModel);
  m.p.click("model");
  EXPECT_TRUE(m.p.shows("Resume") && m.p.has(m.id("discard-")));
  m.p.click(m.id("download-"));
  ASSERT_TRUE(m.turn_until([&] { return m.tiny().installed(); }));
  EXPECT_EQ(m.hub.last_range(), "bytes=" + std::to_string(CONTENT.size() / 2) + "-");
}

TEST(EditingModel, AViewOpenedWithNoDownloadStopsItsLoopAfterOneTurn) {
  Models m;
  m.open(Section::Look);
  EXPECT_TRUE(m.p.panel().editing_model.downloads);
  m.turn();
  EXPECT_FALSE(m.p.panel().editing_model.downloads);
}

TEST(Onboarding, DownloadsTheRecommendedModelAndFinishesIntoTheEditor) {
  Models m(std::nullopt, true);  // a first run: no settings file
  ASSERT_TRUE(m.p.open() && m.p.panel().setup.onboarding);
  const std::string name(m.tiny().name);
  EXPECT_TRUE(m.p.shows("Choose your writing model"));
  EXPECT_TRUE(m.p.reads("Selected: " + name + ". You can change it later in Settings."));
  // The recommended row comes first, marked, and the list is always open.
  const auto first = m.p.find(std::string(m.tiny().id));
  ASSERT_TRUE(first);
  EXPECT_LT(first->origin.y, m.p.find(std::string(m.rows[1].id))->origin.y);
  EXPECT_TRUE(m.p.shows("Recommended for this computer") && m.p.has("model-apple"));
  EXPECT_TRUE(m.p.shows("Download model"));
  EXPECT_FALSE(settings::load().setup_model_chosen);  // nothing is stored until the writer chooses

  m.hub.hold_at(CONTENT.size() / 2);
  m.p.click("setup-start");
  EXPECT_TRUE(m.p.shows("Downloading\u2026"));
  EXPECT_TRUE(m.p.has(m.id("cancel-")));
  // The choice is stored at once, so an onboarding opened after a restart keeps it.
  const settings::Person chosen = settings::load();
  EXPECT_TRUE(chosen.setup_model_chosen);
  EXPECT_FALSE(chosen.onboarding_complete);
  EXPECT_EQ(m.stored_model(), m.tiny().id);
  ASSERT_TRUE(m.turn_until([&] { return m.p.shows("50%"); }));
  // The main button does nothing while the model downloads.
  m.p.click("setup-start");
  EXPECT_TRUE(m.p.open() && m.p.shows("Downloading\u2026"));

  m.hub.release();
  // The row's status and the main button follow the download on turns of their own; both arrive.
  ASSERT_TRUE(m.turn_until([&] { return m.p.shows("Ready") && m.p.shows("Start writing"); }));
  EXPECT_FALSE(m.p.has(m.id("delete-")));
  m.p.click("setup-start");
  EXPECT_FALSE(m.p.open());
  EXPECT_FALSE(m.p.view().settings.onboarding);
  const settings::Person stored = settings::load();
  EXPECT_TRUE(stored.onboarding_complete && stored.automatic_feedback);
  EXPECT_FALSE(stored.setup_model_chosen);
  EXPECT_EQ(m.stored_model(), m.tiny().id);
  EXPECT_EQ(m.p.view().person.model, settings::Model::local(m.tiny()));
  EXPECT_EQ(m.p.window.focused_id(), m.p.editor().focus_handle.id());
}

TEST(Onboarding, ARowsDownloadChoosesItAndSetUpLaterKeepsAModelNotOnDisk) {
  Models m(std::nullopt);
  const LocalModel& other = m.rows[1];
  EXPECT_EQ(m.p.panel().person.model, settings::Model::local(models::recommended()));
  // Picking a row only selects it; its "Download" selects it and starts.
  m.p.click(std::string(other.id));
  EXPECT_EQ(m.p.panel().person.model, settings::Model::local(other));
  EXPECT_FALSE(models::download_of(m.tiny()));
  m.hub.hold_at(CONTENT.size() / 2);
  m.p.click(m.id("download-"));
  EXPECT_EQ(m.p.panel().person.model, settings::Model::local(m.tiny()));
  EXPECT_TRUE(settings::load().setup_model_chosen);

  m.p.click("setup-later");
  EXPECT_FALSE(m.p.view().settings.onboarding);
  EXPECT_EQ(m.stored_model(), m.tiny().id);
  m.open(Section::EditingModel);
  EXPECT_TRUE(m.p.reads(std::string(m.tiny().name) + " checks and edits your writing once it's downloaded."));
}

TEST(Onboarding, TheSystemModelCannotBeChosenWhereItIsMissing) {
  Models m(std::nullopt);
  m.p.click("model-apple");
  EXPECT_NE(m.p.panel().person.model, settings::Model::system());
  // Chosen anyway (as a settings file from another machine may say), the main button cannot act.
  m.p.update_panel([](settings_view::SettingsView& v, auto&) { v.person.model = settings::Model::system(); });
  EXPECT_TRUE(m.p.shows("Not available on this computer"));
  m.p.click("setup-start");
  EXPECT_TRUE(m.p.open() && m.p.view().settings.onboarding);
}

}  // namespace
