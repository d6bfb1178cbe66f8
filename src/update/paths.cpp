/*
 * Names the updater's files and replaces them by way of a temporary one. `replace_file` renames
 * only after `write_whole` has succeeded, so a failed write leaves the target untouched.
 */
#include "src/update/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "bridge/data_folder.h"

namespace update {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

std::error_code write_whole(const fs::path& file, std::string_view text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return last_error();
  std::error_code error;
  // A write may take only part of the text: 4 of 10 bytes leaves 6 for the next round. An
  // interrupted one is tried again.
  while (!text.empty() && !error) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = last_error();
    if (n > 0) text.remove_prefix(static_cast<size_t>(n));
  }
  // Flushed before the caller renames, so the final name does not come to stand for unwritten
  // data.
  if (!error && ::fsync(fd) != 0) error = last_error();
  // Closed after a failure too, but the first error is the one returned.
  if (::close(fd) != 0 && !error) error = last_error();
  return error;
}

}  // namespace

fs::path support_dir() { return keldo_bridge::data_folder(); }

fs::path beside(const fs::path& root, std::string_view suffix) {
  fs::path sibling = root;
  sibling += suffix;
  sibling += ".noindex";
  return sibling;
}

std::error_code replace_file(const fs::path& target, std::string_view text, std::string_view temporary_suffix) {
  fs::path temporary = target;
  temporary += temporary_suffix;
  if (const std::error_code error = write_whole(temporary, text)) return error;
  std::error_code error;
  fs::rename(temporary, target, error);
  return error;
}

}  // namespace update
