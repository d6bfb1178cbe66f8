/*
 * Lays out several folder shapes in a temporary directory and checks which install root, if any,
 * the lookup reports for a program path in each. The expected answers sit in a table of path and
 * root, so covering another shape takes one more layout and one more row. A last check asks for
 * the root of the running test program itself, which has none.
 */
#include "src/update/root.h"

#include <gtest/gtest.h>

#include "tests/src/update/update_harness.h"

namespace {

namespace fs = std::filesystem;
using update::root::find;

TEST(InstallRoot, IsTheFolderAboveBinThatHoldsTheDesktopEntry) {
  update_test::TemporaryHome temporary;
  const fs::path& dir = temporary.dir;
  auto install = [&](const fs::path& root, bool desktop_entry) {
    update_test::write_program(root / "bin/keldo-writer", "exit 0\n");
    if (desktop_entry) update_test::write_file(root / "share/applications/keldo-writer.desktop", "[Desktop Entry]\n");
  };
  install(dir / "keldo-writer", true);
  install(dir / "keldo-writer-0.1.5", true);
  // It holds the same files as the two accepted installs above, so the folder's name alone has to
  // rule it out.
  install(dir / "build", true);               // a build tree, or a shared prefix such as /usr/local
  install(dir / "keldo-writer-bare", false);  // no desktop entry
  // Here the name and the desktop entry fit, but the program lies directly in the folder instead
  // of under bin.
  update_test::write_program(dir / "keldo-writer-flat/keldo-writer", "exit 0\n");
  update_test::write_file(dir / "keldo-writer-flat/share/applications/keldo-writer.desktop", "");
  fs::create_directories(dir / "elsewhere");
  fs::create_symlink(dir / "keldo-writer/bin/keldo-writer", dir / "elsewhere/keldo-writer");

  struct Case {
    fs::path program;
    std::optional<fs::path> root;
  };
  const Case cases[] = {
      {dir / "keldo-writer/bin/keldo-writer", dir / "keldo-writer"},
      {dir / "keldo-writer-0.1.5/bin/keldo-writer", dir / "keldo-writer-0.1.5"},
      {dir / "elsewhere/keldo-writer", dir / "keldo-writer"},  // a link to the program
      {dir / "keldo-writer/bin/../bin/keldo-writer", dir / "keldo-writer"},
      {dir / "build/bin/keldo-writer", std::nullopt},
      {dir / "keldo-writer-bare/bin/keldo-writer", std::nullopt},
      {dir / "keldo-writer-flat/keldo-writer", std::nullopt},
      {dir / "missing/bin/keldo-writer", std::nullopt},
  };
  for (const Case& c : cases) {
    auto expected = c.root;
    // The lookup answers with links resolved, and the temporary folder may itself be reached
    // through one, so the expected root is resolved too. `canonical` throws for a path that does
    // not exist, so a row may name only a root created above.
    if (expected) expected = fs::canonical(*expected);
    EXPECT_EQ(find(c.program), expected) << c.program;
  }
}

TEST(InstallRoot, TheTestProgramIsABuildFromSource) { EXPECT_EQ(update::root::ROOT(), std::nullopt); }

}  // namespace
