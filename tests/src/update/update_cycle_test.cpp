// The whole road of one update: a release packed and signed by scripts/package, found and staged by the
// checker's turn against a release server, swapped in at quit, relaunched, and cleaned up at the next start.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "src/update/checker.h"
#include "src/update/manifest.h"
#include "src/update/notes_source.h"
#include "src/update/paths.h"
#include "src/update/process.h"
#include "src/update/release_check.h"
#include "src/update/swap.h"
#include "tests/src/update/release_harness.h"

namespace {

namespace fs = std::filesystem;

// Uses the real check, archive and signature where the swap tests use a stub and hand-made files.
// Each step needs the result of the one before, so the order is fixed.
TEST(UpdateCycle, FromTheReleaseServerToTheRelaunchedNewCopy) {
  update_test::TemporaryHome home;
  update_test::ReleaseServer server;
  update::forget_state();
  // The server's port is picked when it is constructed, so the address can only be set after that,
  // and it must be set before the check runs.
  setenv("KELDO_RELEASES_URL", server.address().c_str(), 1);
  const fs::path root = home.dir / "keldo-writer";
  update_test::make_install(root, "0.1.5");
  const auto key = update_test::new_key(home.dir / "release.pem");
  // The release is built from its own folder, install-0.1.6, so the installed 0.1.5 under `root`
  // is not touched by the packing.
  const auto release = update_test::package(home.dir, "0.1.6", key);
  // The entry is keyed by the platform this test was built for, and the digest is the one the
  // packing script wrote beside the archive.
  const nlohmann::json manifest = {
      {"version", "0.1.6"},
      {"targets",
       {{update::PLATFORM, {{"url", server.address() + "/v0.1.6/keldo-writer.tar.gz"}, {"sha256", release.sha256}}}}}};
  server.put("/app/latest.json", manifest.dump());
  server.put("/v0.1.6/keldo-writer.tar.gz", release.archive);
  server.put("/v0.1.6/keldo-writer.tar.gz.sig", release.signature);

  testing::internal::CaptureStderr();
  // The check gets the public half of the key that signed the archive just above.
  const auto wait = update::check_once(root, [&](const fs::path& at) { return update::check(at, key.public_key); });
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(wait, update::WAIT_AFTER_SUCCESS);
  EXPECT_EQ(update::ready(), "0.1.6");
  EXPECT_EQ(update::failure(), std::nullopt);

  ASSERT_TRUE(update::apply(root));
  EXPECT_EQ(update::version_of(root), "0.1.6");
  // Plays the old process that is quitting; the new copy may start only once it has ended.
  const pid_t quitting = update::start_detached(update::Command("/bin/sleep", {"0.3"})).value();
  ASSERT_TRUE(update::relaunch_expected(root, std::nullopt, quitting));
  ::waitpid(quitting, nullptr, 0);
  EXPECT_EQ(update_test::started_line(root), "0.1.6 expecting nothing\n");

  update::after_update(root);
  EXPECT_FALSE(fs::exists(update::beside(root, ".old")));
  EXPECT_FALSE(fs::exists(update::marker()));
  // Neither the download nor the staged copy and its manifest may be left beside the install.
  for (const char* suffix : {".download", ".new", ".new.json"}) EXPECT_FALSE(fs::exists(update::beside(root, suffix)));

  unsetenv("KELDO_RELEASES_URL");
  update::forget_state();
  // Fetched notes are kept apart from the checker's state, so they need a reset of their own.
  update::notes::imp::forget_fetched();
}

}  // namespace
