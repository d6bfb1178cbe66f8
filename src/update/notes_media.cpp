#include "src/update/notes_media.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "src/update/fetch.h"
#include "src/update/image_size.h"
#include "src/update/paths.h"
#include "src/update/process.h"
#include "src/update/thread.h"
#include "src/update/version.h"

namespace update::notes {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view MEDIA_FOLDER = "update-notes-media";
// curl's limits for one image.
constexpr std::string_view MEDIA_SECONDS = "30";
constexpr std::string_view MEDIA_BYTES = "16777216";

// One image of the notes and the file it is kept in.
struct Download {
  std::string source;
  fs::path cached;
};

// Worked out on the caller's thread: the file names are hashes, and hashing on a thread that may outlive `main`
// would touch the hashing library after exiting has taken it down.
std::vector<Download> downloads(const std::vector<Note>& notes, const fs::path& folder) {
  std::vector<Download> list;
  for (const Note& note : notes) {
    for (const Item& item : note.items) {
      for (const Media& media : item.media) list.push_back({media.source, folder / update::sha256(media.source)});
    }
  }
  return list;
}

void fetch_into(const std::vector<Download>& list, const fs::path& folder) {
  if (list.empty()) return;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return;
  for (const auto& [source, cached] : list) {
    if (fs::is_regular_file(cached, error)) continue;
    // Two threads may fetch the same image at once; each writes its own temporary file.
    fs::path temporary = cached;
    temporary += ".";
    temporary += std::to_string(::gettid());
    temporary += ".new";
    const auto fetched = update::execute(
        update::curl_download(source, temporary, MEDIA_SECONDS, {"--max-filesize", std::string(MEDIA_BYTES)}));
    if (fetched && fetched->success) fs::rename(temporary, cached, error);
    fs::remove(temporary, error);
  }
}

}  // namespace

fs::path path(std::string_view name) { return update::support_dir() / name; }

fs::path media_path(std::string_view url) { return path(MEDIA_FOLDER) / update::sha256(url); }

void fetch_media(const std::vector<Note>& notes) {
  const fs::path folder = path(MEDIA_FOLDER);
  fetch_into(downloads(notes, folder), folder);
}

void fetch_media_in_background(const std::vector<Note>& notes) {
  // The folder is fixed here, on the caller's thread, where HOME is read.
  const fs::path folder = path(MEDIA_FOLDER);
  std::vector<Download> list = downloads(notes, folder);
  // Notes without images start no thread: this runs as the window opens.
  if (list.empty()) return;
  update::spawn_detached([list = std::move(list), folder] { fetch_into(list, folder); });
}

void use_cached_media(std::vector<Note>& notes) {
  for (Note& note : notes) {
    for (Item& item : note.items) {
      std::vector<Media> usable;
      for (const Media& media : item.media) {
        const fs::path cached = media_path(media.source);
        if (const auto size = image_size(cached)) usable.push_back(Media{cached.string(), size->width, size->height});
      }
      item.media = std::move(usable);
    }
  }
}

}  // namespace update::notes
