#pragma once
// Resumable, verified downloads of catalogue models from the model hub, one thread each, with a process-wide
// registry of their progress records that the settings panel polls.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "src/models/local_models.h"

namespace models {

// The model hub's base address (scheme and host), a build setting.
extern const std::string_view HUB;

// How long a download may receive nothing before it ends as stalled, in seconds. Tests shorten it.
inline std::atomic<long> STALL_SECONDS{30};

// The shared progress record of one download.
struct Download {
  std::atomic<uint64_t> downloaded{0};  // bytes in the partial file so far
  std::atomic<bool> cancelled{false};   // read before every chunk
  std::atomic<bool> finished{false};    // set once at the end, after the error

  // The sentence of a failed or cancelled download; none while running and after success.
  std::optional<std::string> error() const;
  void set_error(std::string sentence);

  // Cancels the download and wakes its transfer, which ends at once even while no data arrives.
  void cancel();
  // The transfer's side: what wakes it while it waits for data; an empty function once it has ended.
  void on_cancel(std::function<void()> wake);

 private:
  mutable std::mutex error_mutex_;
  std::optional<std::string> error_;
  std::mutex wake_mutex_;
  std::function<void()> wake_;
};

// The SHA-256 digest of `data` as 64 lowercase hexadecimal digits, the form the catalogue stores.
std::string sha256_hex(std::string_view data);

// "{hub}/{repo}/resolve/{revision}/{file}", filled exactly as stored.
std::string download_url(const LocalModel& model, std::string_view hub = HUB);

// Starts a download of `model` on a thread of its own, unless it is installed or already downloading.
void download(const LocalModel& model, std::string_view hub = HUB);

// The registry's record of `model`'s running or failed download, or none.
std::shared_ptr<Download> download_of(const LocalModel& model);

// At quit: starts no more downloads, cancels the running ones (their partial files stay for a later resume) and
// waits, a second at most, for their threads to end. Whether every download thread has ended.
bool stop_downloads();

namespace imp {
// Lets downloads start again after `stop_downloads`, as at the start of the process.
void allow_downloads();
}  // namespace imp

// The download thread's work: resume or restart the partial file, verify its digest, move it into place, and
// leave the outcome in `download`.
void fetch(const LocalModel& model, Download& download, std::string_view hub = HUB);

}  // namespace models
