// Download throughput from a loopback server: our resumable, verified model download (the transfer with its digest
// taken alongside, then the sync to disk before the file is moved into place) against the curl program fetching
// the same file to disk, which leaves it unsynced. Both send the same request: a fresh download of ours asks for the
// range from byte 0, and the server answers a range more slowly than a whole file.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "src/models/local_models_download.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t SIZE = 256u << 20;

struct Fixture {
  Fixture() : content(SIZE, '\0') {
    std::mt19937_64 rng(3);
    for (size_t i = 0; i + 8 <= content.size(); i += 8) {
      const uint64_t r = rng();
      std::memcpy(content.data() + i, &r, 8);
    }
    digest = models::sha256_hex(content);
    home = fs::temp_directory_path() / ("keldo-bench-download-" + std::to_string(::getpid()));
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    server.Get(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(content, "application/octet-stream");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~Fixture() {
    server.stop();
    thread.join();
    fs::remove_all(home);
  }
  std::string hub() const { return "http://127.0.0.1:" + std::to_string(port); }

  std::string content;
  std::string digest;
  fs::path home;
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

const models::LocalModel& bench_model() {
  static const models::LocalModel model{"bench",
                                        "Bench",
                                        "",
                                        "",
                                        "owner/repo",
                                        "0123456789abcdef0123456789abcdef01234567",
                                        "bench.gguf",
                                        fixture().digest,
                                        0,
                                        SIZE,
                                        models::PromptStyle::GemmaTurns};
  return model;
}

// One download of the file by our engine, from nothing; the error, if it failed.
std::optional<std::string> download_once() {
  const models::LocalModel& model = bench_model();
  fs::remove(model.path());
  models::Download download;
  models::fetch(model, download, fixture().hub());
  return download.error();
}

// One fetch of the file by the curl program, asking for the range our download asks for; whether it succeeded.
bool curl_once() {
  const std::string url = fixture().hub() + "/file";
  const std::string out = (fixture().home / "curl.out").string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/usr/bin/curl", "curl", "-sS", "-H", "Range: bytes=0-", "-o", out.c_str(), url.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ModelDownload(benchmark::State& state) {
  bench_model();  // the file and its server are made before the timing starts
  for (auto _ : state) {
    if (auto error = download_once()) state.SkipWithError(error->c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

void BM_CurlProgram(benchmark::State& state) {
  bench_model();  // the file and its server are made before the timing starts
  for (auto _ : state) {
    if (!curl_once()) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

// Both in turn, so that the load of the machine weighs on each alike: our throughput as a share of curl's
// (the sum of curl's times over the sum of ours).
void BM_ModelDownloadToCurl(benchmark::State& state) {
  bench_model();  // the file and its server are made before the timing starts
  using clock = std::chrono::steady_clock;
  clock::duration ours{}, curl{};
  for (auto _ : state) {
    const auto start = clock::now();
    if (auto error = download_once()) state.SkipWithError(error->c_str());
    const auto middle = clock::now();
    if (!curl_once()) state.SkipWithError("curl failed");
    ours += middle - start;
    curl += clock::now() - middle;
  }
  state.counters["throughput_vs_curl"] = std::chrono::duration<double>(curl) / std::chrono::duration<double>(ours);
}

BENCHMARK(BM_ModelDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelDownloadToCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
