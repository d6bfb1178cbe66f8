#pragma once
// What the updater's tests share: a fresh folder that HOME points at for the test's life, and small file helpers.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace update_test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A shell script that the tests run as a program.
inline void write_program(const fs::path& path, const std::string& body) {
  write_file(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// A temporary folder, and HOME pointing into it, for the object's life; the previous HOME comes back after.
class TemporaryHome {
 public:
  TemporaryHome() {
    std::string pattern = (fs::temp_directory_path() / "keldo-update-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    if (const char* old = std::getenv("HOME")) previous_ = old;
    home = dir / "home";
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
  }
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;
  ~TemporaryHome() {
    if (previous_) {
      setenv("HOME", previous_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // The data folder under this HOME.
  fs::path support() const { return home / ".local/share/keldo-writer"; }

  fs::path dir;
  fs::path home;

 private:
  std::optional<std::string> previous_;
};

}  // namespace update_test
