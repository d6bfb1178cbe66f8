#pragma once
// What the updater's tests share: a fresh folder that HOME points at for the test's life, and small file helpers.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/wait.h"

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

// A process of the system, as /proc tells it.
struct ProcessEntry {
  pid_t pid = 0;
  char state = '?';  // 'Z' for one that has ended and is not reaped yet
  pid_t parent = 0;
  pid_t group = 0;
};

inline std::vector<ProcessEntry> processes() {
  std::vector<ProcessEntry> list;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end while the walk reads it: the read fails, and it counts as gone.
    std::ifstream file(entry.path() / "stat");
    std::string stat;
    std::getline(file, stat);
    // The state, the parent's id and the group's id follow the name, which ends with the last ')'.
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream fields(stat.substr(name_end + 1));
    ProcessEntry process;
    process.pid = std::stoi(name);
    fields >> process.state >> process.parent >> process.group;
    list.push_back(process);
  }
  return list;
}

// Whether no process of group `group` lives, waiting for those sent a signal to go.
inline bool group_ended(pid_t group) {
  return test_support::wait_until([group] {
    for (const ProcessEntry& process : processes()) {
      if (process.group == group && process.state != 'Z') return false;
    }
    return true;
  });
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
