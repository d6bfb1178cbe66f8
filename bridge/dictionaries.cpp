/*
 * Turns environment variables into a list of dictionary paths. Languages and folders are worked
 * out separately, then each language is looked up through the folders in turn. Order means
 * preference throughout, and duplicates keep their first place. The environment comes in as a
 * function, so a caller can supply its own values.
 */
#include "bridge/dictionaries.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

namespace keldo_bridge {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SYSTEM_FOLDER = "/usr/share/hunspell";
constexpr std::string_view ENGLISH = "en_US";

// Empty parts are dropped: "a::b" gives "a" and "b". The parts are views into `text`, which must
// outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const size_t end = std::min(text.find(separator), text.size());
    if (end > 0) parts.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return parts;
}

void add_once(std::vector<std::string>& list, std::string_view item) {
  if (!item.empty() && std::ranges::find(list, item) == list.end()) list.emplace_back(item);
}

// "de_AT.UTF-8@euro" gives "de_AT" and "de".
void add_locale(std::vector<std::string>& languages, std::string_view locale) {
  locale = locale.substr(0, std::min(locale.find_first_of(".@"), locale.size()));
  // A name that reaches outside the dictionary folder is no language.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.find('/') != std::string_view::npos) return;
  add_once(languages, locale);
  // A name without "_" gives itself again here, and add_once drops it.
  add_once(languages, locale.substr(0, std::min(locale.find('_'), locale.size())));
}

// Both files must be there. Errors, such as a folder that may not be read, count as not installed
// instead of throwing.
bool installed(const fs::path& base) {
  std::error_code error;
  fs::path aff = base, dic = base;
  aff += ".aff";
  dic += ".dic";
  return fs::is_regular_file(aff, error) && fs::is_regular_file(dic, error);
}

}  // namespace

std::vector<std::string> writer_languages(const Environment& environment) {
  std::vector<std::string> languages;
  if (const char* list = environment("LANGUAGE")) {
    for (std::string_view entry : split(list, ':')) add_locale(languages, entry);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* locale = environment(name);
    if (locale == nullptr || *locale == '\0') continue;
    add_locale(languages, locale);
    // The first variable set decides even when it names no language: LC_ALL=C hides LANG=de_DE.
    break;
  }
  return languages;
}

std::vector<fs::path> dictionary_folders(const Environment& environment) {
  std::vector<fs::path> folders;
  if (const char* path = environment("DICPATH")) {
    for (std::string_view folder : split(path, ':')) folders.emplace_back(folder);
  }
  // Also reached when DICPATH holds nothing but colons, so the list is never empty and front()
  // below is valid.
  if (folders.empty()) folders.emplace_back(SYSTEM_FOLDER);
  return folders;
}

// With LANGUAGE="de_AT:fr" and only "de" and "en_US" installed, the languages tried are de_AT, de
// and fr, and the result is the paths of de and en_US.
std::vector<std::string> writer_dictionaries(const Environment& environment) {
  const std::vector<fs::path> folders = dictionary_folders(environment);
  auto find = [&](std::string_view language) -> std::optional<std::string> {
    for (const fs::path& folder : folders) {
      if (installed(folder / language)) return (folder / language).string();
    }
    return std::nullopt;
  };
  std::vector<std::string> found;
  for (const std::string& language : writer_languages(environment)) {
    if (std::optional<std::string> path = find(language)) add_once(found, *path);
  }
  // The writing rules read English, so English is always checked, whatever the desktop's language.
  if (std::optional<std::string> english = find(ENGLISH)) {
    // If English was already found as one of the writer's languages, it keeps that earlier place.
    add_once(found, *english);
  } else if (found.empty()) {
    found.push_back((folders.front() / ENGLISH).string());
  }
  return found;
}

}  // namespace keldo_bridge
