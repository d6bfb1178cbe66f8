#pragma once
// A release server on 127.0.0.1 for the updater's tests, and releases made the way scripts/package makes them:
// a key pair from "scripts/package --new-key", and an install directory packed and signed by
// "scripts/package --from".

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "test_paths.h"
#include "tests/src/update/update_harness.h"
#include "tests/support/loopback_server.h"
#include "tests/support/process.h"
#include "tests/support/wait.h"

namespace update_test {

// Serves whatever the test puts at a path, and counts the requests for each path. A held path sends half its
// content and then nothing until the test releases it.
class ReleaseServer {
 public:
  ReleaseServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++requests_[req.path];
      const auto found = files_.find(req.path);
      if (found == files_.end()) {
        res.status = 404;
        return res.set_content("not found", "text/plain");
      }
      if (held_ != req.path) return res.set_content(found->second, "application/octet-stream");
      auto content = std::make_shared<const std::string>(found->second);
      res.set_content_provider(content->size(), "application/octet-stream",
                               [this, content](std::size_t from, std::size_t, httplib::DataSink& sink) {
                                 const std::size_t half = content->size() / 2;
                                 if (from < half) return sink.write(content->data() + from, half - from);
                                 std::unique_lock lock(mutex_);
                                 released_changed_.wait(lock, [this] { return held_.empty(); });
                                 return false;
                               });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ReleaseServer(const ReleaseServer&) = delete;
  ReleaseServer& operator=(const ReleaseServer&) = delete;
  ~ReleaseServer() {
    release();
    test_support::stop_loopback_server(server_, thread_);
  }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void put(const std::string& path, std::string content) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(content);
  }
  void remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
  }
  void hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_ = path;
  }
  void release() {
    std::lock_guard lock(mutex_);
    held_.clear();
    released_changed_.notify_all();
  }
  int requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    return requests_[path];
  }
  int all_requests() {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, count] : requests_) total += count;
    return total;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> requests_;
  std::string held_;
  std::condition_variable released_changed_;
};

inline const std::string PACKAGE = std::string(KELDO_SOURCE_DIR) + "/scripts/package";

// A private key file and its public key in hexadecimal, made by scripts/package.
struct Key {
  fs::path file;
  std::string public_key;
};

inline Key new_key(const fs::path& file) {
  const auto made = test_support::run_process(PACKAGE, {"--new-key", file.string()});
  std::string public_key = made.out;
  while (!public_key.empty() && public_key.back() == '\n') public_key.pop_back();
  return {file, public_key};
}

// An install directory whose program answers "keldo-writer <version>" to --version and otherwise appends the
// expected version it was started with to "started" in its own folder.
inline void make_install(const fs::path& root, const std::string& version) {
  write_program(root / "bin/keldo-writer",
                "if [ \"$1\" = --version ]; then echo 'keldo-writer " + version +
                    "'; exit 0; fi\n"
                    "echo \"" +
                    version +
                    " expecting ${KELDO_APP_UPDATE_EXPECTED:-nothing}\" >> \"$(dirname \"$0\")/../started\"\n");
  write_file(root / "share/applications/keldo-writer.desktop", "[Desktop Entry]\nName=Keldo Writer\n");
}

// The line a program of `make_install` in `root` wrote when it started, once it has (a relaunch starts it on its
// own, in its own time).
inline std::string started_line(const fs::path& root) {
  std::string line;
  test_support::wait_until([&] {
    line = read_file(root / "started");
    return line.ends_with("\n");
  });
  return line;
}

// A release archive as scripts/package makes it, with its digest and signature.
struct Package {
  std::string archive;
  std::string sha256;
  std::string signature;
};

inline Package package(const fs::path& work, const std::string& version, const Key& key) {
  const fs::path install = work / ("install-" + version);
  const fs::path out = work / ("out-" + version);
  make_install(install, version);
  const auto packed =
      test_support::run_process(PACKAGE, {"--from", install.string(), "--out", out.string(), key.file.string()});
  fs::path archive = packed.out.substr(0, packed.out.find('\n'));
  Package result;
  result.archive = read_file(archive);
  result.sha256 = read_file(archive.string() + ".sha256");
  while (!result.sha256.empty() && result.sha256.back() == '\n') result.sha256.pop_back();
  result.signature = read_file(archive.string() + ".sig");
  return result;
}

}  // namespace update_test
