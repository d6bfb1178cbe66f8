#pragma once
// A model hub on 127.0.0.1 that serves one file at every address, from the first byte or from a Range, for the
// downloads of the settings panel and the first-run onboarding. It can hold every answer at a byte until the
// test releases it (so a download can be seen half done, cancelled or quit), serve the file with its last
// byte changed, and end its answers early without an error, as a server that closes them does.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/loopback_server.h"

namespace test_support {

class ModelHub {
 public:
  explicit ModelHub(std::string content) : content_(std::make_shared<const std::string>(std::move(content))) {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The socket listens from the bind on, so requests queue until the loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ModelHub() {
    release();
    stop_loopback_server(server_, thread_);
  }
  ModelHub(const ModelHub&) = delete;
  ModelHub& operator=(const ModelHub&) = delete;

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  const std::string& content() const { return *content_; }

  // Answers stop before byte `at` of the file until `release`.
  void hold_at(std::size_t at) {
    std::lock_guard lock(mutex_);
    hold_ = at;
  }
  void release() {
    std::lock_guard lock(mutex_);
    hold_.reset();
    released_.notify_all();
  }
  // Answers carry the file with its last byte changed.
  void damage(bool on) { damaged_ = on; }
  // Answers end cleanly at byte `at` of the file, their length not announced, so that nothing tells the client
  // that bytes are missing: a 206 from the Range's start or, with `ignore_range`, a 200 from the first byte.
  void end_at(std::size_t at, bool ignore_range) {
    std::lock_guard lock(mutex_);
    end_ = End{at, ignore_range};
  }
  void end_normally() {
    std::lock_guard lock(mutex_);
    end_.reset();
  }

  int requests() const { return requests_; }
  // The Range header of the last request ("" without one).
  std::string last_range() {
    std::lock_guard lock(mutex_);
    return last_range_;
  }

 private:
  struct End {
    std::size_t at;
    bool ignore_range;
  };

  void serve(const httplib::Request& req, httplib::Response& res) {
    ++requests_;
    std::optional<End> end;
    {
      std::lock_guard lock(mutex_);
      last_range_ = req.get_header_value("Range");
      end = end_;
    }
    if (end) return serve_until(req, res, *end);
    std::shared_ptr<const std::string> body = content_;
    if (damaged_) {
      auto changed = std::make_shared<std::string>(*content_);
      changed->back() ^= 1;
      body = std::move(changed);
    }
    // The server library answers a Range itself (206 and the tail) for content of a known length.
    res.set_content_provider(body->size(), "application/octet-stream",
                             [this, body](std::size_t from, std::size_t length, httplib::DataSink& sink) {
                               std::size_t end = std::min(from + length, from + (std::size_t{1} << 16));
                               {
                                 std::unique_lock lock(mutex_);
                                 released_.wait(lock, [&] { return !hold_ || from < *hold_; });
                                 if (hold_) end = std::min(end, *hold_);
                               }
                               return sink.write(body->data() + from, end - from);
                             });
  }

  // Chunked, which the server library leaves as it is: no length announced, and the Range answered here.
  void serve_until(const httplib::Request& req, httplib::Response& res, End end) {
    const std::size_t size = content_->size();
    const bool ranged = !end.ignore_range && !req.ranges.empty();
    const std::size_t from = ranged ? std::min(static_cast<std::size_t>(req.ranges.front().first), size) : 0;
    res.status = ranged ? 206 : 200;
    if (ranged) {
      res.set_header("Content-Range",
                     "bytes " + std::to_string(from) + "-" + std::to_string(size - 1) + "/" + std::to_string(size));
    }
    res.set_chunked_content_provider(
        "application/octet-stream", [body = content_, from, end](std::size_t sent, httplib::DataSink& sink) {
          const std::size_t at = from + sent;
          if (at >= end.at) {
            sink.done();
            return true;
          }
          return sink.write(body->data() + at, std::min(end.at - at, std::size_t{1} << 16));
        });
  }

  std::shared_ptr<const std::string> content_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> damaged_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  std::optional<std::size_t> hold_;
  std::optional<End> end_;
  std::string last_range_;
};

}  // namespace test_support
