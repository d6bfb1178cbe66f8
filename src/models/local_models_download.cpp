#include "src/models/local_models_download.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <expected>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "lib/digest/sha256.h"
#include "src/models/growing_file_hash.h"
#include "src/models/growing_file_sync.h"

#ifndef KELDO_MODEL_HUB_URL
#error "KELDO_MODEL_HUB_URL must name the model hub"
#endif

namespace models {

const std::string_view HUB = KELDO_MODEL_HUB_URL;

std::optional<std::string> Download::error() const {
  std::lock_guard lock(error_mutex_);
  return error_;
}

void Download::set_error(std::string sentence) {
  std::lock_guard lock(error_mutex_);
  error_ = std::move(sentence);
}

void Download::cancel() {
  cancelled.store(true, std::memory_order_relaxed);
  std::lock_guard lock(wake_mutex_);
  if (wake_) wake_();
}

void Download::on_cancel(std::function<void()> wake) {
  std::lock_guard lock(wake_mutex_);
  wake_ = std::move(wake);
}

namespace {

// The longest quitting waits for the download threads: a transfer ends at once, but a download may be verifying
// a large file's digest.
constexpr std::chrono::seconds STOP_WAIT{1};

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Download>, std::less<>> entries;
  int threads = 0;       // download threads not yet ended
  bool stopped = false;  // the program is quitting: no download starts
  std::condition_variable thread_ended;
};

// Never destroyed: a download thread that outlives quitting may still reach it while the process exits.
Registry& DOWNLOADS() {
  static auto* const registry = new Registry();
  return *registry;
}

}  // namespace

namespace {

namespace fs = std::filesystem;
using Outcome = std::expected<void, std::string>;

// The functions of libcurl that a download calls. The library, and the many it needs (TLS, HTTP/2, SSH, Kerberos,
// LDAP: a third of the program's libraries), is opened at the first download instead of being loaded and
// relocated before the window's first frame.
struct CurlLibrary {
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_global_init) global_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// libcurl, opened and started once; none when it cannot be opened.
const CurlLibrary* curl_library() {
  static const CurlLibrary* const LIBRARY = []() -> const CurlLibrary* {
    // Never closed: the library stays for the process's life.
    void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    auto library = std::make_unique<CurlLibrary>();
    bool found = true;
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
      found = found && function != nullptr;
    };
    find(library->easy_cleanup, "curl_easy_cleanup");
    find(library->easy_getinfo, "curl_easy_getinfo");
    find(library->easy_init, "curl_easy_init");
    find(library->easy_setopt, "curl_easy_setopt");
    find(library->easy_strerror, "curl_easy_strerror");
    find(library->global_init, "curl_global_init");
    find(library->multi_add_handle, "curl_multi_add_handle");
    find(library->multi_cleanup, "curl_multi_cleanup");
    find(library->multi_info_read, "curl_multi_info_read");
    find(library->multi_init, "curl_multi_init");
    find(library->multi_perform, "curl_multi_perform");
    find(library->multi_poll, "curl_multi_poll");
    find(library->multi_remove_handle, "curl_multi_remove_handle");
    find(library->multi_wakeup, "curl_multi_wakeup");
    find(library->slist_append, "curl_slist_append");
    find(library->slist_free_all, "curl_slist_free_all");
    if (!found || library->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return library.release();
  }();
  return LIBRARY;
}

// The library, once `curl_library` has opened it.
const CurlLibrary& libcurl() { return *curl_library(); }

constexpr size_t CHUNK = 1 << 20;
// Every this many bytes written, the disk is asked to start writing them, so that the sync before the file is
// moved into place finds little left to write. Measured on a loopback download: 1 MB keeps the disk busier than
// 8 MB, while asking after every piece curl hands over (tens of kilobytes) costs more than it saves.
constexpr uint64_t WRITE_BACK_STEP = 1 << 20;

std::string system_text(int error) { return std::strerror(error); }

// The sentence of a download that broke off, for `cause`.
std::string broke_off(const LocalModel& model, std::string_view cause) {
  return "The download of " + std::string(model.name) + " broke off: " + std::string(cause);
}

// A file descriptor that closes itself.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  ~File() { close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File& operator=(File&& other) noexcept {
    close();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }
  bool open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// What one transfer learns while curl runs it.
struct Transfer {
  const LocalModel& model;
  Download& download;
  fs::path partial;
  CURL* curl;
  uint64_t offset;
  File file;
  uint64_t received = 0;
  std::optional<std::string> failure;  // a sentence decided inside a callback
  // When the server last sent anything (a header line or body bytes), from the request's start on.
  std::chrono::steady_clock::time_point heard = std::chrono::steady_clock::now();
  bool stalled = false;       // ended after hearing nothing for the stall limit
  uint64_t file_size = 0;     // the partial file's length
  uint64_t written_back = 0;  // the length whose writing to disk has been started
  // Received bytes not yet appended to the file: curl hands the body over in pieces of 16 kB, and appending them
  // a megabyte at a time (or when the data pauses) takes a small share of the system calls and page cache work.
  std::string pending{};
  // The digest of the partial file as it grows, taken while the bytes arrive (the earlier bytes of a resumed
  // download are read once, alongside), so the file is not read again to verify it. Declared after `file` so
  // that it stops before the file closes.
  std::optional<GrowingFileHash> hash{};
  // The partial file's sync to disk, kept a step behind the writer so that the sync before the file is moved
  // into place has little left to wait for; also declared after `file`.
  std::optional<GrowingFileSync> sync{};

  std::string partial_failure(int error) const {
    return "Could not write " + partial.string() + ": " + system_text(error);
  }

  // Opens the partial file once the status is known: appended to for partial content, restarted otherwise.
  bool open_file() {
    long status = 0;
    libcurl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const bool resumed = status == 206;
    if (!resumed) download.downloaded.store(0, std::memory_order_relaxed);
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (resumed ? O_APPEND : O_TRUNC);
    file = File(::open(partial.c_str(), flags, 0666));
    if (!file.open()) {
      failure = partial_failure(errno);
      return false;
    }
    file_size = resumed ? offset : 0;
    pending.reserve(CHUNK);
    written_back = file_size;
    hash.emplace(file.fd(), file_size);
    sync.emplace(file.fd(), file_size);
    return true;
  }

  // The most the body may hold: what is missing, plus one byte so that an overlong body shows as too long.
  uint64_t limit() const {
    long status = 0;
    libcurl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const uint64_t start = status == 206 ? offset : 0;
    return model.bytes > start ? model.bytes - start + 1 : 1;
  }

  size_t take(const char* data, size_t size) {
    if (download.cancelled.load(std::memory_order_relaxed)) {
      failure = "Download cancelled.";
      return 0;
    }
    heard = std::chrono::steady_clock::now();
    if (!file.open() && !open_file()) return 0;
    if (received + size > limit()) {
      failure = broke_off(model, "the body is longer than the model.");
      return 0;
    }
    pending.append(data, size);
    received += size;
    if (pending.size() >= CHUNK && !write_pending()) return 0;
    return size;
  }

  // Appends the bytes held back to the partial file. After a failed write they are dropped, not tried again: part
  // of them may be in the file already, which must stay the model's first bytes and nothing else.
  bool write_pending() {
    if (pending.empty()) return true;
    if (!write_all(file.fd(), pending.data(), pending.size())) {
      failure = partial_failure(errno);
      pending.clear();
      return false;
    }
    file_size += pending.size();
    download.downloaded.fetch_add(pending.size(), std::memory_order_relaxed);
    pending.clear();
    hash->grown(file_size);
    sync->grown(file_size);
    if (file_size - written_back >= WRITE_BACK_STEP) {
      // Only starts the writing; fsync still waits for all of it before the file is moved.
      ::sync_file_range(file.fd(), static_cast<off_t>(written_back), static_cast<off_t>(file_size - written_back),
                        SYNC_FILE_RANGE_WRITE);
      written_back = file_size;
    }
    return true;
  }
};

size_t on_body(char* data, size_t size, size_t count, void* transfer) {
  return static_cast<Transfer*>(transfer)->take(data, size * count);
}

size_t on_header(char*, size_t size, size_t count, void* transfer) {
  static_cast<Transfer*>(transfer)->heard = std::chrono::steady_clock::now();
  return size * count;
}

// Also called while no data arrives, so that Cancel ends a stalled download, and what arrived before the data
// paused is appended then: whenever the bytes stop coming, the partial file holds all that was received.
int on_progress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(transfer);
  if (t->download.cancelled.load(std::memory_order_relaxed)) {
    t->failure = "Download cancelled.";
    return 1;
  }
  return t->write_pending() ? 0 : 1;
}

struct CurlDeleter {
  void operator()(CURL* c) const { libcurl().easy_cleanup(c); }
};

// Runs the transfer to its end, until the download is cancelled, or until the server has sent nothing for
// `stall`. A cancel wakes the wait for data, so the transfer stops at once rather than at curl's next progress
// call, up to a second later. The stall is counted here rather than by curl's low-speed limit, which starts only
// once the request is sent: a server that accepts the connection and never answers the TLS handshake would hold
// the download for curl's five-minute connect limit.
CURLcode perform(Transfer& transfer, std::chrono::milliseconds stall) {
  Download& download = transfer.download;
  CURLM* multi = libcurl().multi_init();
  if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
  libcurl().multi_add_handle(multi, transfer.curl);
  download.on_cancel([multi] { libcurl().multi_wakeup(multi); });
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (!download.cancelled.load(std::memory_order_relaxed)) {
    if (libcurl().multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_OUT_OF_MEMORY;
      break;
    }
    if (running == 0) {
      int left = 0;
      const CURLMsg* message = libcurl().multi_info_read(multi, &left);
      result = message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
      break;
    }
    const auto quiet = std::chrono::steady_clock::now() - transfer.heard;
    if (quiet >= stall) {
      transfer.stalled = true;
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(stall - quiet);
    const int wait = static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 1000));
    if (libcurl().multi_poll(multi, nullptr, 0, wait, nullptr) != CURLM_OK) {
      result = CURLE_OUT_OF_MEMORY;
      break;
    }
  }
  download.on_cancel(nullptr);
  libcurl().multi_remove_handle(multi, transfer.curl);
  libcurl().multi_cleanup(multi);
  return result;
}

// Fetches the rest of the partial file and syncs it to disk; the digest of the whole file.
std::expected<digest::Sha256, std::string> receive(const LocalModel& model, Download& download, const fs::path& partial,
                                                   uint64_t offset, std::string_view hub) {
  if (curl_library() == nullptr) {
    return std::unexpected("Could not download " + std::string(model.name) + ": curl did not start.");
  }
  std::unique_ptr<CURL, CurlDeleter> curl(libcurl().easy_init());
  if (!curl) return std::unexpected("Could not download " + std::string(model.name) + ": curl did not start.");

  const std::string url = download_url(model, hub);
  // Also a fresh download asks for a range, from byte 0; a server that answers with the whole file (200) rather
  // than the range (206) restarts the partial file.
  const std::string range = "Range: bytes=" + std::to_string(offset) + "-";
  curl_slist* headers = libcurl().slist_append(nullptr, range.c_str());
  char error_text[CURL_ERROR_SIZE] = {};
  Transfer transfer{model, download, partial, curl.get(), offset, File(), 0, std::nullopt};
  CURL* c = curl.get();
  libcurl().easy_setopt(c, CURLOPT_URL, url.c_str());
  libcurl().easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  libcurl().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  libcurl().easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  libcurl().easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  libcurl().easy_setopt(c, CURLOPT_BUFFERSIZE, static_cast<long>(CHUNK));
  libcurl().easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  libcurl().easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  libcurl().easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  libcurl().easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  libcurl().easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  libcurl().easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  libcurl().easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  // A server that accepts the connection and then sends nothing (no TLS handshake, no answer, or a body that
  // stops) ends the download instead of holding it open.
  const long stall = STALL_SECONDS.load(std::memory_order_relaxed);
  transfer.heard = std::chrono::steady_clock::now();
  const CURLcode result = perform(transfer, std::chrono::seconds(stall));
  libcurl().slist_free_all(headers);
  // Whatever ended the transfer, the bytes that arrived before it ended are kept for a later resume.
  if (transfer.file.open()) transfer.write_pending();
  if (!transfer.failure && download.cancelled.load(std::memory_order_relaxed)) transfer.failure = "Download cancelled.";

  if (transfer.failure) return std::unexpected(*transfer.failure);
  if (transfer.stalled) {
    return std::unexpected("The download of " + std::string(model.name) + " stalled: no data for " +
                           std::to_string(stall) + (stall == 1 ? " second" : " seconds") + "; try again.");
  }
  if (result != CURLE_OK) {
    const std::string text = error_text[0] != '\0' ? error_text : libcurl().easy_strerror(result);
    long status = 0;
    libcurl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    const bool body_started = result != CURLE_HTTP_RETURNED_ERROR && status >= 200 && status < 300;
    if (body_started) return std::unexpected(broke_off(model, text));
    return std::unexpected("Could not download " + std::string(model.name) + ": " + text);
  }
  if (!transfer.file.open() && !transfer.open_file()) return std::unexpected(*transfer.failure);
  // A body that ends without an error but short (a server that closes an answer of no announced length early) broke
  // off all the same: what arrived is kept for the next try to resume from, not hashed and thrown away as damaged.
  if (transfer.file_size < model.bytes) return std::unexpected(broke_off(model, "the body is shorter than the model."));
  // A failed read of the finished file or a failed flush says only what the system said.
  auto sum = transfer.hash->finish();
  if (!sum) return std::unexpected(system_text(sum.error()));
  if (const int error = transfer.sync->finish(); error != 0) return std::unexpected(system_text(error));
  transfer.file.close();
  return *sum;
}

std::expected<digest::Sha256, std::string> file_sha256(const fs::path& path) {
  File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.open()) return std::unexpected(system_text(errno));
  const off_t size = ::lseek(file.fd(), 0, SEEK_END);
  if (size < 0) return std::unexpected(system_text(errno));
  auto sum = GrowingFileHash(file.fd(), static_cast<uint64_t>(size)).finish();
  if (!sum) return std::unexpected(system_text(sum.error()));
  return *sum;
}

// Moves the partial file into place when its digest is the model's, and removes it when it is not.
Outcome verify(const LocalModel& model, const fs::path& partial, const digest::Sha256& sum) {
  if (digest::hex(sum) != model.sha256) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    return std::unexpected(std::string(model.name) + " arrived damaged; download it again.");
  }
  std::error_code moved;
  fs::rename(partial, model.path(), moved);
  if (moved) return std::unexpected("Could not move " + std::string(model.name) + " into place: " + moved.message());
  return {};
}

Outcome run(const LocalModel& model, Download& download, std::string_view hub) {
  std::error_code made;
  fs::create_directories(models_dir(), made);
  if (made) return std::unexpected("Could not make the models folder: " + made.message());

  const fs::path partial = model.partial();
  std::error_code unreadable;
  const uint64_t size = fs::file_size(partial, unreadable);
  const uint64_t offset = unreadable ? 0 : size;
  download.downloaded.store(offset, std::memory_order_relaxed);
  // A partial file of full length was fetched before: it is only read and verified.
  auto sum = offset < model.bytes ? receive(model, download, partial, offset, hub) : file_sha256(partial);
  if (!sum) return std::unexpected(sum.error());
  return verify(model, partial, *sum);
}

}  // namespace

std::string sha256_hex(std::string_view data) { return digest::hex(digest::sha256(data)); }

std::string download_url(const LocalModel& model, std::string_view hub) {
  std::string url(hub);
  url += "/";
  url += model.repo;
  url += "/resolve/";
  url += model.revision;
  url += "/";
  url += model.file;
  return url;
}

void fetch(const LocalModel& model, Download& download, std::string_view hub) {
  if (auto outcome = run(model, download, hub); !outcome) download.set_error(outcome.error());
  download.finished.store(true, std::memory_order_relaxed);
  if (model.installed()) {
    auto& registry = DOWNLOADS();
    std::lock_guard lock(registry.mutex);
    // A record that replaced this one after it finished is not ours to remove.
    auto entry = registry.entries.find(model.id);
    if (entry != registry.entries.end() && entry->second.get() == &download) registry.entries.erase(entry);
  }
}

void download(const LocalModel& model, std::string_view hub) {
  if (model.installed()) return;
  auto record = std::make_shared<Download>();
  auto& registry = DOWNLOADS();
  {
    std::lock_guard lock(registry.mutex);
    if (registry.stopped) return;
    auto& entry = registry.entries[std::string(model.id)];
    if (entry && !entry->finished.load(std::memory_order_relaxed)) return;
    entry = record;
    ++registry.threads;
  }
  std::thread([&model, record, hub = std::string(hub), &registry] {
    fetch(model, *record, hub);
    std::lock_guard lock(registry.mutex);
    --registry.threads;
    registry.thread_ended.notify_all();
  }).detach();
}

bool stop_downloads() {
  auto& registry = DOWNLOADS();
  std::unique_lock lock(registry.mutex);
  registry.stopped = true;
  for (const auto& [id, running] : registry.entries) running->cancel();
  return registry.thread_ended.wait_for(lock, STOP_WAIT, [&] { return registry.threads == 0; });
}

namespace imp {
void allow_downloads() {
  auto& registry = DOWNLOADS();
  std::lock_guard lock(registry.mutex);
  registry.stopped = false;
}
}  // namespace imp

std::shared_ptr<Download> download_of(const LocalModel& model) {
  auto& registry = DOWNLOADS();
  std::lock_guard lock(registry.mutex);
  auto entry = registry.entries.find(model.id);
  return entry == registry.entries.end() ? nullptr : entry->second;
}

}  // namespace models
