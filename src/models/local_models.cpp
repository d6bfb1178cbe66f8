/*
 * Holds the table of models, maps a row to its files on disk and picks a row by the machine's
 * memory. Whether a model is there is read from the disk at each call, while the memory figure is
 * worked out once and kept. That figure comes from the kernel's memory blocks or, when they do not
 * tell, from sysconf, and `recommended` passes it to `recommended_for`, which picks from the table
 * by position.
 */
#include "src/models/local_models.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "bridge/data_folder.h"
#include "src/models/local_llm.h"

namespace models {

// The rows rise by `min_memory_gb` (8, 16, 24, 32), and `recommended_for` repeats these limits
// with fixed indexes, so moving or changing a row means changing both. `bytes` must be the exact
// file length, or `installed` stays false for a complete file.
const std::array<LocalModel, 4> MODELS{{
    {"ministral-3-3b", "Ministral 3 3B", "Mistral's small model: clear rewrites, quick. Apache 2.0.",
     "2.2 GB \u00b7 for 8 GB of memory or more", "mistralai/Ministral-3-3B-Instruct-2512-GGUF",
     "eb599d408350ea2bb60452cb86be7c7b2fc28227", "Ministral-3-3B-Instruct-2512-Q4_K_M.gguf",
     "9ed150d4367e68df0ac8e1540f6ddc65b42d0ee26378329d1ecbca60f93fc5f8", 8, 2147023008, PromptStyle::ChatTemplate},
    {"gemma-4-e4b", "Gemma 4 E4B", "Google's small model: clearer explanations, a little slower. Apache 2.0.",
     "5.2 GB \u00b7 for 16 GB of memory or more", "google/gemma-4-E4B-it-qat-q4_0-gguf",
     "4b4a2c1d584be7264f87aac328a1bc739ce81b6c", "gemma-4-E4B_q4_0-it.gguf",
     "676c35070db6dbe52f93e9c864ee0fba4eddea94b9c875d9cb10daff453fbaee", 16, 5154941280, PromptStyle::GemmaTurns},
    {"gemma-4-12b", "Gemma 4 12B", "Google's mid-size model: faithful rewrites, precise explanations. Apache 2.0.",
     "7.0 GB \u00b7 for 24 GB of memory or more", "google/gemma-4-12B-it-qat-q4_0-gguf",
     "29d097773436b69ff9feafd636ab4cf873786537", "gemma-4-12b-it-qat-q4_0.gguf",
     "93567e57a8fe10b23569b9d9ec38cd005deedf71e29477c421a4b83f418a538b", 24, 6975879296,
     PromptStyle::GemmaTurnsNoThought},
    {"gemma-4-26b-a4b", "Gemma 4 26B A4B",
     "Google's large model, the best rewrites here; it computes with 4B of its 26B parameters per word, so it "
     "stays quick. Apache 2.0.",
     "14.4 GB \u00b7 for 32 GB of memory or more", "google/gemma-4-26B-A4B-it-qat-q4_0-gguf",
     "d1c082be9cf3c8a514acf63b8761f4b41935842e", "gemma-4-26B_q4_0-it.gguf",
     "3eca3b8f6d7baf218a7dd6bba5fb59a56ee25fe2d567b6f5f589b4f697eca51d", 32, 14439363584,
     PromptStyle::GemmaTurnsNoThought},
}};

std::filesystem::path models_dir() { return keldo_bridge::data_folder() / "models"; }

std::filesystem::path LocalModel::path() const { return models_dir() / file; }

// Lies beside the finished file, so a download moves into place by a rename within one folder.
std::filesystem::path LocalModel::partial() const { return models_dir() / (std::string(file) + ".partial"); }

bool LocalModel::installed() const {
  std::error_code error;
  const auto size = std::filesystem::file_size(path(), error);
  // On failure the size is a meaningless huge value, hence the test of `error` first.
  return !error && size == bytes;
}

bool LocalModel::partly_downloaded() const {
  std::error_code error;
  return std::filesystem::exists(partial(), error) && !error;
}

void LocalModel::delete_files() const {
  // Unloading does not wait, so the file may still be in use when it is removed. Linux then drops
  // the name at once and frees the space when the last use ends.
  models::unload(*this);
  std::error_code ignored;
  std::filesystem::remove(path(), ignored);
  std::filesystem::remove(partial(), ignored);
}

namespace {

// The first line of the file `name` in the folder `dir`, without trailing spaces. Plain system calls: this reads
// the state of every memory block, a few hundred on a large computer, before the window's first frame.
std::optional<std::string> read_trimmed(int dir, const char* name) {
  const int file = ::openat(dir, name, O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::array<char, 64> buffer;
  const ssize_t length = ::read(file, buffer.data(), buffer.size());
  ::close(file);
  // An unreadable or empty file gives none, but a blank first line gives an empty string. Text
  // beyond 64 bytes is not read.
  if (length <= 0) return std::nullopt;
  std::string_view text(buffer.data(), static_cast<size_t>(length));
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

bool block_online(int dir, const std::string& block) {
  // `state` is consulted only when `online` cannot be read; an `online` of 0 already settles that
  // the block is off.
  if (auto online = read_trimmed(dir, (block + "/online").c_str())) return *online == "1";
  return read_trimmed(dir, (block + "/state").c_str()) == "online";
}

}  // namespace

std::optional<uint64_t> memory_from_blocks(const std::filesystem::path& dir) {
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return std::nullopt;
  const int fd = ::dirfd(listing);
  const auto size_text = read_trimmed(fd, "block_size_bytes");
  uint64_t block_size = 0;
  if (size_text && !size_text->empty()) {
    // The kernel writes the size in hexadecimal without a prefix: `8000000` is 134217728 bytes, or
    // 128 MiB. Trailing characters make it 0, as the number before them would be wrong.
    const auto [end, error] = std::from_chars(size_text->data(), size_text->data() + size_text->size(), block_size, 16);
    if (error != std::errc() || end != size_text->data() + size_text->size()) block_size = 0;
  }
  uint64_t blocks = 0;
  bool listed = block_size != 0;
  while (listed) {
    // A null from readdir means either the end or an error, and only errno tells them apart. It is
    // cleared on each pass because the file reads for the previous entry may have set it.
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      listed = errno == 0;
      break;
    }
    const std::string name = entry->d_name;
    if (name.starts_with("memory") && name.size() > 6 && block_online(fd, name)) ++blocks;
  }
  ::closedir(listing);
  // The tests run left to right: `listed` implies a block size other than 0, so the division is
  // valid, and it rules out an overflowing product. 128 blocks of 128 MiB give 16 GiB.
  if (!listed || blocks == 0 || blocks > UINT64_MAX / block_size) return std::nullopt;
  return blocks * block_size;
}

uint64_t memory_gb() {
  static const uint64_t MEMORY = [] {
    // Blocks come first because sysconf leaves out memory the kernel reserves at boot: a 16 GiB
    // machine could then round down to 15 and miss the 16 GiB row.
    if (auto bytes = memory_from_blocks("/sys/devices/system/memory")) return *bytes >> 30;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    // The explicit type matters: all returns of this lambda must deduce the same one.
    if (pages <= 0 || page_size <= 0) return uint64_t{0};
    return (static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size)) >> 30;
  }();
  return MEMORY;
}

const LocalModel& recommended_for(uint64_t gb) {
  // Checked from the largest down, so 31 gives the 24 GiB row. Anything under 16 gets the first
  // row, even below that row's own minimum of 8.
  if (gb >= 32) return MODELS[3];
  if (gb >= 24) return MODELS[2];
  if (gb >= 16) return MODELS[1];
  return MODELS[0];
}

const LocalModel& recommended() { return recommended_for(memory_gb()); }

}  // namespace models
