/*
 * Takes update checks through their whole path against a local release server: the manifest is
 * read, the archive fetched and verified, the release staged beside the install, and in the last
 * steps put in its place. Tests spoil one step at a time, then look at the error and at what is
 * left on disk. Two of them start the background checker and quit in the middle of its work. The
 * server's address travels in an environment variable and the updater's state belongs to the
 * process, so neither may leak from one test into the next.
 */
#include "src/update/release_check.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "src/update/checker.h"
#include "src/update/fetch.h"
#include "src/update/manifest.h"
#include "src/update/notes_source.h"
#include "src/update/paths.h"
#include "src/update/swap.h"
#include "tests/src/update/release_harness.h"

namespace {

namespace fs = std::filesystem;
using update::beside;
using update_test::read_file;
using update_test::write_file;

constexpr const char* ARCHIVE_PATH = "/files/keldo-writer.tar.gz";

// A check's outcome as one text: the version, "nothing", or "error: <message>".
std::string outcome(const update::CheckResult& result) {
  // Three outcomes are folded into one text: an error, a version that is staged, or an empty
  // optional when there is nothing to install.
  if (!result) return "error: " + result.error();
  return result->value_or("nothing");
}

// The target is passed as JSON, not as separate fields, so that a test can leave one out or give
// it the wrong type.
std::string manifest(const std::string& version, const nlohmann::json& target) {
  nlohmann::json document = {{"version", version}, {"targets", {{update::PLATFORM, target}}}};
  return document.dump();
}

// An install directory of the running version, a release server that KELDO_RELEASES_URL points at, and a key
// pair; each test packs the releases it serves.
class ReleaseCheck : public ::testing::Test {
 protected:
  ReleaseCheck() {
    setenv("KELDO_RELEASES_URL", server.address().c_str(), 1);
    update_test::make_install(root, "0.1.5");
  }
  ~ReleaseCheck() override {
    unsetenv("KELDO_RELEASES_URL");
    // Fetched notes are kept for the whole process. Left there, they would spare a later test the
    // request that it counts.
    update::notes::imp::forget_fetched();
  }

  // Serves `package` as the release `version` of the manifest, with its signature beside it.
  void serve(const std::string& version, const update_test::Package& package, std::string digest = "") {
    const std::string url = server.address() + ARCHIVE_PATH;
    // An empty digest stands for the package's own; a test passes another to make manifest and
    // archive disagree.
    server.put("/app/latest.json",
               manifest(version, {{"url", url}, {"sha256", digest.empty() ? package.sha256 : digest}}));
    server.put(ARCHIVE_PATH, package.archive);
    server.put(std::string(ARCHIVE_PATH) + ".sig", package.signature);
  }

  // Checks with the key made for this test, which is the one that signs the packages it serves.
  update::CheckResult check() { return update::check(root, key.public_key); }

  // What has to hold after a check that staged nothing: no download, staged copy or staged
  // manifest beside the install, and the install itself still at its old version.
  void expect_nothing_left() {
    EXPECT_FALSE(fs::exists(beside(root, ".download")));
    EXPECT_FALSE(fs::exists(beside(root, ".new")));
    EXPECT_FALSE(fs::exists(beside(root, ".new.json")));
    EXPECT_EQ(update::version_of(root), "0.1.5");
  }

  // Members are made in the order they are declared: root and the key file lie inside home, so
  // home has to come first.
  update_test::TemporaryHome home;
  update_test::ReleaseServer server;
  fs::path root = home.dir / "keldo-writer";
  update_test::Key key = update_test::new_key(home.dir / "release.pem");
};

TEST_F(ReleaseCheck, StagesANewerReleaseOnce) {
  ASSERT_EQ(key.public_key.size(), 64u);
  const auto release = update_test::package(home.dir, "0.1.6", key);
  std::string upper = release.sha256;
  // The digest in capitals must still match, so its case carries no meaning. The cast is there
  // because toupper is undefined for negative values, which a plain char can hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  serve("0.1.6", release, upper);
  server.put("/app/0.1.6/changelog.md", "## [0.1.6] - 2025-07-01\n- **Sooner** updates\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(outcome(check()), "0.1.6");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "keldo-writer: downloading Keldo Writer 0.1.6\n");
  EXPECT_EQ(update::version_of(beside(root, ".new")), "0.1.6");
  EXPECT_EQ(read_file(beside(root, ".new.json")), R"({"version":"0.1.6"})");
  EXPECT_EQ(update::staged_version(root), "0.1.6");
  EXPECT_FALSE(fs::exists(beside(root, ".download")));
  EXPECT_EQ(update::version_of(root), "0.1.5");
  EXPECT_TRUE(update::notes::has("0.1.6"));

  // Staged already: nothing is downloaded again, and the notes are known.
  EXPECT_EQ(outcome(check()), "0.1.6");
  EXPECT_EQ(server.requests(ARCHIVE_PATH), 1);
  EXPECT_EQ(server.requests("/app/0.1.6/changelog.md"), 1);
}

TEST_F(ReleaseCheck, DownloadsNothingThatIsNotNewerOrNotForThisPlatform) {
  const auto release = update_test::package(home.dir, "0.1.6", key);
  const std::string url = server.address() + ARCHIVE_PATH;
  // The first three don't count as newer than the installed 0.1.5. The others name 0.1.6 but give
  // this platform no target with both an address and a digest as text. Neither is an error, so the
  // check ends quietly with "nothing".
  const std::vector<std::string> manifests = {
      manifest("0.1.5", {{"url", url}, {"sha256", release.sha256}}),
      manifest("0.1.4", {{"url", url}, {"sha256", release.sha256}}),
      manifest("v0.1.5", {{"url", url}, {"sha256", release.sha256}}),
      manifest("0.1.6", {{"url", url}}),
      manifest("0.1.6", {{"url", url}, {"sha256", 7}}),
      R"({"version": "0.1.6", "targets": {"linux-riscv64": {"url": "x", "sha256": "y"}}})",
      R"({"version": "0.1.6"})",
  };
  for (const std::string& text : manifests) {
    SCOPED_TRACE(text);
    server.put("/app/latest.json", text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(outcome(check()), "nothing");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    expect_nothing_left();
  }
  EXPECT_EQ(server.requests(ARCHIVE_PATH), 0);
}

TEST_F(ReleaseCheck, RefusesWhatItCannotTrust) {
  const auto release = update_test::package(home.dir, "0.1.6", key);
  const auto stranger = update_test::new_key(home.dir / "stranger.pem");
  // The same version, properly signed, but with a key other than the one the checks are given.
  const auto forged = update_test::package(home.dir / "forged", "0.1.6", stranger);
  struct Case {
    const char* name;
    // Run just before the check. The server keeps what the case before put there, so each one
    // serves a full release first and then spoils a single part; the cases don't depend on their
    // order.
    std::function<void()> serve;
    std::string error;  // whole, or its beginning when it ends with "…"
    std::string public_key;
  };
  const std::string archive_url = server.address() + ARCHIVE_PATH;
  // The address is captured by copy because the function returned here runs long after the
  // parameter is gone.
  auto with_url = [&](const std::string& url) {
    return [&, url] {
      serve("0.1.6", release);
      server.put("/app/latest.json", manifest("0.1.6", {{"url", url}, {"sha256", release.sha256}}));
    };
  };
  const std::string DAMAGED = "the download is damaged (checksum mismatch)";
  // Another digest by one hex digit: the forged package's may equal the release's, since both pack the same files
  // and a tar made in the same second comes out byte for byte the same.
  std::string other_digest = release.sha256;
  other_digest[0] = other_digest[0] == '0' ? '1' : '0';
  const std::string NOT_SIGNED = std::string(update::NOT_SIGNED);
  // The changed archive fits neither its digest nor its signature, and the checksum's message is
  // the one reported. A digest with a blank at its end is not trimmed to fit. The forged archive
  // agrees with its own manifest, so only the key tells it apart. For 0.1.7 the digest and
  // signature both hold, yet the program inside is 0.1.6, which comes out only when it is run.
  const Case cases[] = {
      {"damaged digest", [&] { serve("0.1.6", release, other_digest); }, DAMAGED, key.public_key},
      {"digest with a blank", [&] { serve("0.1.6", release, release.sha256 + " "); }, DAMAGED, key.public_key},
      {"damaged archive",
       [&] {
         serve("0.1.6", release);
         server.put(ARCHIVE_PATH, release.archive + "x");
       },
       DAMAGED, key.public_key},
      {"signed by another key",
       [&] {
         serve("0.1.6", release);
         server.put(std::string(ARCHIVE_PATH) + ".sig", forged.signature);
       },
       NOT_SIGNED, key.public_key},
      {"another archive with its own digest and signature", [&] { serve("0.1.6", forged); }, NOT_SIGNED,
       key.public_key},
      {"cut signature",
       [&] {
         serve("0.1.6", release);
         server.put(std::string(ARCHIVE_PATH) + ".sig", release.signature.substr(0, 32));
       },
       NOT_SIGNED, key.public_key},
      {"missing signature",
       [&] {
         serve("0.1.6", release);
         server.remove(std::string(ARCHIVE_PATH) + ".sig");
       },
       "the download's signature cannot be fetched: \"/usr/bin/curl\": curl: (22) …", key.public_key},
      {"build without a key", [&] { serve("0.1.6", release); }, std::string(update::NO_RELEASE_KEY), ""},
      {"runs as another version", [&] { serve("0.1.7", release); }, "the download doesn't run as 0.1.7",
       key.public_key},
      {"address read as an option", with_url("-o/tmp/keldo-owned"),
       "the address \"-o/tmp/keldo-owned\" does not begin with https:// or http://", key.public_key},
      {"local file", with_url("file:///etc/passwd"),
       "the address \"file:///etc/passwd\" does not begin with https:// or http://", key.public_key},
      {"missing archive", with_url(archive_url + ".gone"), "\"/usr/bin/curl\": curl: (22) …", key.public_key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.serve();
    testing::internal::CaptureStderr();
    const auto result = update::check(root, c.public_key);
    // The text is dropped, as only the error matters here, but the capture must end: the next
    // round begins another, and only one can be active at a time.
    testing::internal::GetCapturedStderr();
    // On failure the message unwraps twice, first the check's result and then the version that may
    // be inside it.
    ASSERT_FALSE(result.has_value()) << (*result ? **result : "nothing");
    if (c.error.ends_with("…")) {
      // The ellipsis is three bytes long in UTF-8, so three are cut before the comparison. curl
      // reports 22 for an HTTP error status, and its wording after that differs between releases.
      EXPECT_TRUE(result.error().starts_with(c.error.substr(0, c.error.size() - 3))) << result.error();
    } else {
      EXPECT_EQ(result.error(), c.error);
    }
    expect_nothing_left();
  }
}

TEST_F(ReleaseCheck, FailsOnAManifestItCannotRead) {
  const std::string manifest_url = server.address() + "/app/latest.json";
  struct Case {
    const char* name;
    std::string base;
    std::optional<std::string> manifest;
    std::string error;  // whole, or its beginning when it ends with "…"
  };
  // The index in the UTF-8 case counts bytes from 0: the twelve up to the space, the quote at 12
  // and 0.1.6 at 13 to 17 put the stray byte at 18. A case without a manifest has it taken off the
  // server.
  const Case cases[] = {
      {"not JSON", server.address(), "<html>moved</html>", "app/latest.json: [json.exception.parse_error.101] …"},
      {"no version", server.address(), R"({"version": 6})", "app/latest.json: no version"},
      {"not an object", server.address(), R"(["0.1.6"])", "app/latest.json: no version"},
      {"not UTF-8", server.address(), "{\"version\": \"0.1.6\xff\"}",
       "invalid utf-8 sequence of 1 bytes from index 18"},
      {"missing", server.address(), std::nullopt, manifest_url + ": curl: (22) …"},
      {"local base", "file:///tmp", R"({"version": "0.1.6"})",
       "the address \"file:///tmp/app/latest.json\" does not begin with https:// or http://"},
      {"base read as an option", "--config=/tmp/x", R"({"version": "0.1.6"})",
       "the address \"--config=/tmp/x/app/latest.json\" does not begin with https:// or http://"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the address set by the fixture. It takes effect because the variable is read anew
    // for each check.
    setenv("KELDO_RELEASES_URL", c.base.c_str(), 1);
    if (c.manifest) {
      server.put("/app/latest.json", *c.manifest);
    } else {
      server.remove("/app/latest.json");
    }
    const auto result = check();
    ASSERT_FALSE(result.has_value());
    if (c.error.ends_with("…")) {
      EXPECT_TRUE(result.error().starts_with(c.error.substr(0, c.error.size() - 3))) << result.error();
    } else {
      EXPECT_EQ(result.error(), c.error);
    }
    expect_nothing_left();
  }
}

TEST_F(ReleaseCheck, DiscardsAStagedCopyThatDisagreesWithItsManifest) {
  update_test::make_install(beside(root, ".new"), "0.1.7");
  // Blanks and line ends after the object are allowed, so this manifest is read. It says 0.1.6
  // while the program beside it answers 0.1.7, and that disagreement is what gets both discarded.
  write_file(beside(root, ".new.json"), "{\"version\": \"0.1.6\"} \r\n\t");
  testing::internal::CaptureStderr();
  EXPECT_EQ(update::staged_version(root), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "keldo-writer: update: staged executable does not match its verified manifest; discarding it\n");
  EXPECT_FALSE(fs::exists(beside(root, ".new")));
  EXPECT_FALSE(fs::exists(beside(root, ".new.json")));

  // A manifest that cannot be read counts as nothing staged, and nothing is removed.
  update_test::make_install(beside(root, ".new"), "0.1.6");
  // In turn: text after the object, a version that is a number, an object cut short and an empty
  // file.
  for (const char* text : {"{\"version\": \"0.1.6\"} x", "{\"version\": 6}", "{\"version\": \"0.1.6\"", ""}) {
    write_file(beside(root, ".new.json"), text);
    EXPECT_EQ(update::staged_version(root), std::nullopt) << text;
    EXPECT_TRUE(fs::exists(beside(root, ".new.json")));
  }
  fs::remove(beside(root, ".new.json"));
  EXPECT_EQ(update::staged_version(root), std::nullopt);
  // Without its manifest the copy does not count as staged, though it stays on disk.
  EXPECT_TRUE(fs::exists(beside(root, ".new")));
}

// The processes whose parent is this one.
int children() {
  int count = 0;
  for (const update_test::ProcessEntry& process : update_test::processes()) {
    // Counts direct children only; what a child starts in turn has another parent.
    count += process.parent == ::getpid() ? 1 : 0;
  }
  return count;
}

TEST_F(ReleaseCheck, QuittingEndsTheCheckerWhetherItWaitsOrDownloads) {
  const update::Check release_check = [this](const fs::path& at) { return update::check(at, key.public_key); };
  update::forget_state();
  // Waiting for its first turn.
  update::imp::start(root, release_check, std::chrono::hours(1));
  // The first check is an hour away, so stop has to break off the wait rather than sit it out.
  EXPECT_TRUE(update::stop());
  EXPECT_EQ(server.all_requests(), 0);

  // Halfway through the archive: curl is killed and the half-written download removed.
  update::forget_state();
  serve("0.1.6", update_test::package(home.dir, "0.1.6", key));
  // The server holds the archive back, so the download can't finish before stop is called.
  server.hold(ARCHIVE_PATH);
  testing::internal::CaptureStderr();
  update::imp::start(root, release_check, std::chrono::milliseconds(0));
  // The file shows that the archive's download has begun. Stopping any sooner could catch the
  // checker before it runs curl, which is not the case meant here.
  ASSERT_TRUE(test_support::wait_until([&] { return fs::exists(beside(root, ".download") / "app.tar.gz"); }));
  EXPECT_TRUE(update::stop());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "keldo-writer: downloading Keldo Writer 0.1.6\n");
  EXPECT_EQ(children(), 0);
  EXPECT_EQ(update::failure(), std::nullopt);  // quitting is no failure of the check
  EXPECT_EQ(update::ready(), std::nullopt);
  expect_nothing_left();
  // No child starts on the updater's threads any more; the quitting thread may still run one, to check a staged
  // copy before it is put in place.
  const std::string manifest_url = server.address() + "/app/latest.json";
  std::expected<std::string, std::string> elsewhere;
  // A fresh thread stands in for the updater's. Joining it at once makes it right to read the
  // result here without a lock.
  std::thread([&] { elsewhere = update::curl_text(manifest_url); }).join();
  ASSERT_FALSE(elsewhere.has_value());
  EXPECT_EQ(elsewhere.error(), "curl: " + std::string(update::STOPPED));
  // The same call on the thread that asked for the stop still goes through.
  EXPECT_TRUE(update::curl_text(manifest_url).has_value());
  // The fixture does not clear the checker's state, so a later test in this process would find it
  // stopped.
  update::forget_state();
}

// The checker runs the staged program to learn its version, and quitting ends that run without an
// answer. This must not be taken for a bad copy and cost the user a release already downloaded.
// Files carry the signals between test and program: "hold" keeps it from answering, and "probing"
// says that it has begun to wait.
TEST_F(ReleaseCheck, AStagedReleaseSurvivesAQuitWhileTheCheckerProbesIt) {
  serve("0.1.6", update_test::package(home.dir, "0.1.6", key));
  const fs::path hold = home.dir / "hold";
  const fs::path probing = home.dir / "probing";
  const fs::path groups = home.dir / "groups";
  const fs::path program = beside(root, ".new") / update::PROGRAM;
  const update::Check release_check = [this](const fs::path& at) { return update::check(at, key.public_key); };
  struct Case {
    const char* name;
    std::string start;  // what the staged program does first
  };
  // In the second case the sleeping child inherits the program's output. Whoever reads that output
  // to its end would wait a minute, so the probe must neither hang on the child nor leave it
  // running.
  const Case cases[] = {
      {"answers", ""},
      {"leaves a child that keeps its output open", "sleep 60 &\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 0.1.6 is staged and ready; its program answers "--version" only once "hold" is gone, and writes its
    // process id (its group's, too) into "groups" each time it runs.
    update_test::make_install(root, "0.1.5");
    update_test::make_install(beside(root, ".new"), "0.1.6");
    write_file(beside(root, ".new.json"), update::staged_manifest("0.1.6"));
    // Puts the waiting in front of the program's own body, whose "#!" line is cut off. The
    // arguments are worked out before the file is written, so read_file still gets the program
    // that make_install put there.
    update_test::write_program(program, "echo $$ >> '" + groups.string() + "'\n" + c.start + "if [ -e '" +
                                            hold.string() + "' ]; then touch '" + probing.string() + "'; while [ -e '" +
                                            hold.string() + "' ]; do sleep 0.02; done; fi\n" +
                                            read_file(program).substr(std::string("#!/bin/sh\n").size()));
    // A file left by the case before would end the wait for "probing" at once.
    fs::remove(probing);
    fs::remove(groups);
    update::forget_state();
    // "hold" does not exist yet, so this probe gets its answer and the version is recorded as
    // ready.
    EXPECT_EQ(update::check_once(root, release_check), update::WAIT_AFTER_SUCCESS);
    ASSERT_EQ(update::ready(), "0.1.6");

    // The hourly check is probing the staged program when the writer quits.
    write_file(hold, "");
    update::imp::start(root, release_check, std::chrono::milliseconds(0));
    ASSERT_TRUE(test_support::wait_until([&] { return fs::exists(probing); }));
    testing::internal::CaptureStderr();
    // "hold" is still there, so the program can't have answered: stop has to end the probe itself.
    EXPECT_TRUE(update::stop());
    // Has to go before apply, which may run the staged program again and would be kept waiting by
    // it.
    fs::remove(hold);
    EXPECT_TRUE(update::apply(root));
    // Empty output also shows that no message about discarding the staged copy was written.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(update::version_of(root), "0.1.6");
    EXPECT_EQ(server.requests(ARCHIVE_PATH), 0);
    // Nothing that any of the probes started is left.
    std::istringstream started(read_file(groups));
    // Reads one id after another until the text runs out. A child left asleep would keep its group
    // alive and show up here.
    for (pid_t group = 0; started >> group;) EXPECT_TRUE(update_test::group_ended(group)) << group;
    update::forget_state();
  }
}

TEST(ReleaseManifest, StagedManifestIsWrittenByTheJsonWriter) {
  // The second version would close the string and the object early if it were pasted in as it
  // stands; only proper escaping brings it back whole.
  for (const std::string version : {"0.1.6", "0.1.6\"}, {\"x", "back\\slash"}) {
    EXPECT_EQ(update::staged_manifest_version(update::staged_manifest(version)), version);
  }
  EXPECT_EQ(update::staged_manifest("0.1.6"), R"({"version":"0.1.6"})");
}

}  // namespace
