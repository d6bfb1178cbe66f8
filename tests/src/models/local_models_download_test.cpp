#include "src/models/local_models_download.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "tests/support/loopback_server.h"
#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;
using models::Download;
using models::LocalModel;

enum class Serve : uint8_t {
  Ranges,       // honours Range with 206
  Whole,        // ignores Range: 200 and the whole file
  BreaksOff,    // 200 or 206 with the full length announced, then closes halfway
  Stalls,       // sends a little, then nothing until the test ends
  Silent,       // accepts the request and never answers until the test ends
  NotFound,     // 404
  ServerError,  // 500
  Damaged,      // honours Range, one byte of the file changed
  Overlong206,  // answers 206 but sends the whole file from its first byte
  Short206,     // answers 206 from the Range's start with no length announced, and ends cleanly halfway
  Short200,     // answers 200 from the first byte with no length announced, and ends cleanly halfway
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A model hub on 127.0.0.1 that serves one file in the way the test chooses.
class Hub {
 public:
  explicit Hub(std::string content) : content_(std::move(content)) {
    server_.Get(R"(/owner/repo/resolve/([0-9a-f]+)/(.+))",
                [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The socket listens from the bind on, so requests queue until the loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~Hub() {
    release_stall();
    test_support::stop_loopback_server(server_, thread_);
  }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void set(Serve mode) { mode_ = mode; }
  int requests() const { return requests_; }
  std::string last_range() {
    std::lock_guard lock(mutex_);
    return last_range_;
  }
  void release_stall() {
    std::lock_guard lock(mutex_);
    released_ = true;
    released_changed_.notify_all();
  }

 private:
  void serve(const httplib::Request& req, httplib::Response& res) {
    ++requests_;
    {
      std::lock_guard lock(mutex_);
      last_range_ = req.get_header_value("Range");
    }
    const size_t offset = req.ranges.empty() ? 0 : static_cast<size_t>(req.ranges.front().first);
    switch (mode_.load()) {
      case Serve::NotFound:
        res.status = 404;
        return res.set_content("no such file", "text/plain");
      case Serve::ServerError:
        res.status = 500;
        return res.set_content("broken", "text/plain");
      // The server library answers a Range itself (206 and the tail) for content of a known length...
      case Serve::Ranges:
        return res.set_content(content_, "application/octet-stream");
      case Serve::Damaged: {
        std::string damaged = content_;
        damaged.back() ^= 1;
        return res.set_content(damaged, "application/octet-stream");
      }
      // ...but not for chunked content, which serves to ignore it.
      case Serve::Whole:
        res.status = 200;
        return send_chunked(res, 0, content_.size());
      case Serve::Overlong206:
        res.status = 206;
        return send_chunked(res, 0, content_.size());
      case Serve::Short206:
        res.status = 206;
        return send_chunked(res, offset, middle(offset));
      case Serve::Short200:
        res.status = 200;
        return send_chunked(res, 0, middle(offset));
      case Serve::BreaksOff:
        return send_half(res, offset, false);
      case Serve::Stalls:
        return send_half(res, offset, true);
      case Serve::Silent: {
        std::unique_lock lock(mutex_);
        released_changed_.wait(lock, [this] { return released_; });
        return;
      }
    }
  }

  // Bytes `from` to `end` of the file, chunked: no length announced, the body ending cleanly at `end`.
  void send_chunked(httplib::Response& res, size_t from, size_t end) {
    res.set_chunked_content_provider(
        "application/octet-stream", [this, from, end](size_t sent, httplib::DataSink& sink) {
          if (from + sent >= end) {
            sink.done();
            return true;
          }
          return sink.write(content_.data() + from + sent, std::min<size_t>(1 << 16, end - from - sent));
        });
  }

  // Halfway through the tail from `offset`.
  size_t middle(size_t offset) const { return offset + (content_.size() - offset) / 2; }

  // Announces the whole tail from `offset`, sends half of it, then closes or waits until released.
  void send_half(httplib::Response& res, size_t offset, bool stall) {
    const size_t middle = this->middle(offset);
    res.set_content_provider(content_.size(), "application/octet-stream",
                             [this, middle, stall](size_t from, size_t, httplib::DataSink& sink) {
                               if (from < middle) return sink.write(content_.data() + from, middle - from);
                               if (!stall) return false;
                               std::unique_lock lock(mutex_);
                               released_changed_.wait(lock, [this] { return released_; });
                               return false;
                             });
  }

  std::string content_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<Serve> mode_{Serve::Ranges};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
  std::string last_range_;
};

std::string random_bytes(size_t size) {
  std::mt19937 rng(7);
  std::string data(size, '\0');
  for (auto& c : data) c = static_cast<char>(rng());
  return data;
}

const std::string CONTENT = random_bytes(3 * (1 << 20) + 12345);
const std::string DIGEST = models::sha256_hex(CONTENT);
const LocalModel MODEL{"test-model",
                       "Test Model",
                       "",
                       "",
                       "owner/repo",
                       "0123456789abcdef0123456789abcdef01234567",
                       "test-model.gguf",
                       DIGEST,
                       0,
                       CONTENT.size(),
                       models::PromptStyle::GemmaTurns};

class ModelDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    home_ = fs::temp_directory_path() / ("keldo-download-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_home_) ::setenv("HOME", saved_home_->c_str(), 1);
    fs::remove_all(home_);
  }
  void write_partial(const std::string& data) {
    fs::create_directories(models::models_dir());
    std::ofstream(MODEL.partial(), std::ios::binary) << data;
  }
  std::optional<std::string> fetch(Download& download) {
    models::fetch(MODEL, download, hub_.address());
    EXPECT_TRUE(download.finished);
    return download.error();
  }

  Hub hub_{CONTENT};
  fs::path home_;
  std::optional<std::string> saved_home_;
};

TEST_F(ModelDownload, EveryServerEndsInAVerifiedFileOrTheRightSentence) {
  // A server that sends nothing for this long ends the download (30 s for the writer).
  EXPECT_EQ(models::STALL_SECONDS, 30);
  models::STALL_SECONDS = 1;
  const std::string broke_off = "The download of Test Model broke off: ";
  const std::string short_body = broke_off + "the body is shorter than the model.";
  const std::string stalled = "The download of Test Model stalled: no data for 1 second; try again.";
  struct Case {
    Serve serve;
    std::optional<size_t> partial;  // bytes of the right content already there
    std::string error;              // empty: installed; otherwise the sentence's beginning
    std::string range;              // the Range header the server saw
    std::optional<size_t> left;     // size of the partial file afterwards, when it fails
  };
  const size_t part = 1000;
  const std::vector<Case> cases{
      {Serve::Ranges, std::nullopt, "", "bytes=0-", {}},
      {Serve::Ranges, 0, "", "bytes=0-", {}},
      {Serve::Ranges, part, "", "bytes=1000-", {}},
      {Serve::Whole, std::nullopt, "", "bytes=0-", {}},
      {Serve::Whole, 0, "", "bytes=0-", {}},
      {Serve::Whole, part, "", "bytes=1000-", {}},
      {Serve::BreaksOff, part, broke_off, "bytes=1000-", part + (CONTENT.size() - part) / 2},
      {Serve::NotFound, part, "Could not download Test Model: ", "bytes=1000-", part},
      {Serve::ServerError, part, "Could not download Test Model: ", "bytes=1000-", part},
      {Serve::Damaged, part, "Test Model arrived damaged; download it again.", "bytes=1000-", std::nullopt},
      {Serve::Overlong206, part, broke_off, "bytes=1000-", std::nullopt},
      // An answer that ends cleanly but short broke off too: its bytes stay, not hashed and removed as damaged.
      {Serve::Short206, part, short_body, "bytes=1000-", part + (CONTENT.size() - part) / 2},
      {Serve::Short200, part, short_body, "bytes=1000-", part + (CONTENT.size() - part) / 2},
      {Serve::Silent, part, stalled, "bytes=1000-", part},
      {Serve::Stalls, part, stalled, "bytes=1000-", part + (CONTENT.size() - part) / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.serve) << ", partial " << c.partial.value_or(-1));
    std::error_code ignored;
    fs::remove(MODEL.path(), ignored);
    fs::remove(MODEL.partial(), ignored);
    if (c.partial) write_partial(CONTENT.substr(0, *c.partial));
    hub_.set(c.serve);

    Download download;
    const auto error = fetch(download);
    EXPECT_EQ(hub_.last_range(), c.range);
    if (c.error.empty()) {
      EXPECT_EQ(error, std::nullopt);
      EXPECT_TRUE(MODEL.installed());
      EXPECT_TRUE(read_file(MODEL.path()) == CONTENT);
      EXPECT_FALSE(MODEL.partly_downloaded());
      EXPECT_EQ(download.downloaded, CONTENT.size());
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with(c.error)) << *error;
    EXPECT_FALSE(fs::exists(MODEL.path())) << "nothing unverified is moved into place";
    EXPECT_LE(fs::exists(MODEL.partial()) ? fs::file_size(MODEL.partial()) : 0, CONTENT.size());
    if (c.left) {
      EXPECT_EQ(fs::file_size(MODEL.partial()), *c.left);
      EXPECT_TRUE(read_file(MODEL.partial()) == CONTENT.substr(0, *c.left));
    }
    if (c.error == stalled) {
      EXPECT_EQ(*error, stalled);
    }
  }
  models::STALL_SECONDS = 30;
}

// A server that accepts the connection and never answers the TLS handshake: the stall limit counts from the
// request's start, not from the first answer.
TEST_F(ModelDownload, AnUnansweredTlsHandshakeStallsLikeASilentServer) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 4), 0);  // the kernel completes the connection; nobody ever reads or answers
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string hub = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  write_partial(CONTENT.substr(0, 1000));
  models::STALL_SECONDS = 1;

  Download download;
  // Without the limit the download would wait for curl's own connect limit; the test gives up long before.
  std::thread guard([&] {
    test_support::wait_until([&] { return download.finished.load(); });
    download.cancel();
  });
  models::fetch(MODEL, download, hub);
  guard.join();
  EXPECT_EQ(download.error(), "The download of Test Model stalled: no data for 1 second; try again.");
  EXPECT_EQ(read_file(MODEL.partial()), CONTENT.substr(0, 1000));
  models::STALL_SECONDS = 30;
  ::close(listener);
}

// Local files that cannot be made, opened, written or moved, each in its sentence. The tests may run as root, which
// ignores permissions, so each obstacle is something in the way rather than a read-only folder.
TEST_F(ModelDownload, LocalFileFailuresEndInTheirSentences) {
  const fs::path models = models::models_dir();
  const fs::path data = models.parent_path();
  struct Case {
    const char* name;
    std::function<void()> obstacle;
    std::string error;
  };
  const std::vector<Case> cases{
      {"a file where a folder of the models folder belongs",
       [&] {
         fs::create_directories(data.parent_path());
         std::ofstream(data) << "not a folder";
       },
       "Could not make the models folder: Not a directory"},
      {"a folder where the partial file belongs", [&] { fs::create_directories(MODEL.partial()); },
       "Could not write " + MODEL.partial().string() + ": Is a directory"},
      {"a partial file that takes no bytes",
       [&] {
         fs::create_directories(models);
         fs::create_symlink("/dev/full", MODEL.partial());
       },
       "Could not write " + MODEL.partial().string() + ": No space left on device"},
      // Reading the finished file back and flushing it say only what the system said.
      {"a partial file that reads back nothing",
       [&] {
         fs::create_directories(models);
         fs::create_symlink("/dev/null", MODEL.partial());
       },
       "Input/output error"},
      {"a partial file that cannot be flushed",
       [&] {
         fs::create_directories(models);
         fs::create_symlink("/dev/zero", MODEL.partial());
       },
       "Invalid argument"},
      {"a folder with something in it where the model belongs",
       [&] { fs::create_directories(MODEL.path() / "inside"); },
       "Could not move Test Model into place: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    c.obstacle();
    Download download;
    EXPECT_EQ(fetch(download), c.error);
    EXPECT_FALSE(MODEL.installed());
  }
  fs::remove_all(data);
}

TEST_F(ModelDownload, APartialFileOfFullLengthIsVerifiedWithoutTheNetwork) {
  struct Case {
    std::string partial;
    std::optional<std::string> error;
  };
  const std::vector<Case> cases{{CONTENT, std::nullopt},
                                {CONTENT + "x", "Test Model arrived damaged; download it again."}};
  for (const auto& c : cases) {
    std::error_code ignored;
    fs::remove(MODEL.path(), ignored);
    write_partial(c.partial);
    Download download;
    EXPECT_EQ(fetch(download), c.error);
    EXPECT_EQ(MODEL.installed(), !c.error);
    EXPECT_FALSE(MODEL.partly_downloaded());
  }
  EXPECT_EQ(hub_.requests(), 0);
}

TEST_F(ModelDownload, ABrokenOffDownloadResumesToAVerifiedFile) {
  hub_.set(Serve::BreaksOff);
  Download first;
  ASSERT_TRUE(fetch(first));
  const uint64_t kept = fs::file_size(MODEL.partial());
  EXPECT_EQ(first.downloaded, kept);

  hub_.set(Serve::Ranges);
  Download second;
  EXPECT_EQ(fetch(second), std::nullopt);
  EXPECT_EQ(hub_.last_range(), "bytes=" + std::to_string(kept) + "-");
  EXPECT_TRUE(read_file(MODEL.path()) == CONTENT);
}

TEST_F(ModelDownload, RegistryRunsOneDownloadARowAndForgetsItOnceInstalled) {
  hub_.set(Serve::Stalls);
  models::download(MODEL, hub_.address());
  const auto running = models::download_of(MODEL);
  ASSERT_TRUE(running);
  models::download(MODEL, hub_.address());  // already running: nothing happens
  EXPECT_EQ(models::download_of(MODEL), running);

  ASSERT_TRUE(test_support::wait_until([&] { return running->downloaded >= CONTENT.size() / 2; }));
  running->cancelled = true;  // cancels a download that receives nothing
  ASSERT_TRUE(test_support::wait_until([&] { return running->finished.load(); }));
  EXPECT_EQ(running->error(), "Download cancelled.");
  EXPECT_EQ(models::download_of(MODEL), running);
  EXPECT_TRUE(MODEL.partly_downloaded());

  hub_.set(Serve::Ranges);
  models::download(MODEL, hub_.address());
  const auto resumed = models::download_of(MODEL);
  ASSERT_TRUE(resumed);
  EXPECT_NE(resumed, running);
  // The record is finished before the registry forgets it.
  ASSERT_TRUE(test_support::wait_until([&] { return resumed->finished && !models::download_of(MODEL); }));
  EXPECT_EQ(resumed->error(), std::nullopt);
  EXPECT_EQ(hub_.last_range(), "bytes=" + std::to_string(CONTENT.size() / 2) + "-");
  EXPECT_TRUE(MODEL.installed());
  EXPECT_EQ(models::download_of(MODEL), nullptr);

  const int requests = hub_.requests();
  models::download(MODEL, hub_.address());  // installed: nothing happens
  EXPECT_EQ(models::download_of(MODEL), nullptr);
  EXPECT_EQ(hub_.requests(), requests);
}

TEST_F(ModelDownload, QuittingCancelsADownloadAndKeepsItsPartialFile) {
  hub_.set(Serve::Stalls);
  models::download(MODEL, hub_.address());
  const auto running = models::download_of(MODEL);
  ASSERT_TRUE(running);
  ASSERT_TRUE(test_support::wait_until([&] { return running->downloaded >= CONTENT.size() / 2; }));

  EXPECT_TRUE(models::stop_downloads());  // its thread has ended
  EXPECT_TRUE(running->finished);
  EXPECT_EQ(running->error(), "Download cancelled.");
  EXPECT_TRUE(read_file(MODEL.partial()) == CONTENT.substr(0, CONTENT.size() / 2));
  models::download(MODEL, hub_.address());  // quitting: nothing starts
  EXPECT_EQ(models::download_of(MODEL), running);
  models::imp::allow_downloads();
}

TEST(ModelHub, TheUrlIsFilledExactlyAsStored) {
  EXPECT_EQ(models::download_url(models::MODELS[0]),
            "https://huggingface.co/mistralai/Ministral-3-3B-Instruct-2512-GGUF/resolve/"
            "eb599d408350ea2bb60452cb86be7c7b2fc28227/Ministral-3-3B-Instruct-2512-Q4_K_M.gguf");
}

}  // namespace
