/*
 * Stores the learned words as a plain text file. Adding a word reads the whole list, appends the
 * word and swaps in a new file, so the cost grows with the list.
 */
#include "bridge/learned_words.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "bridge/data_folder.h"

namespace keldo_bridge {

std::filesystem::path learned_words_path() { return data_folder() / "learned-words.txt"; }

std::vector<std::string> read_learned_words(const std::filesystem::path& path) {
  std::vector<std::string> words;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // Accepts files with CRLF line ends, whose "\r" would otherwise become part of the word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) words.push_back(std::move(line));
  }
  return words;
}

bool learnable(std::string_view word) { return !word.empty() && word.find_first_of("\r\n") == std::string_view::npos; }

// `word` must satisfy learnable(), which is not checked here: a line feed inside would read back
// as two words. A word already listed succeeds without writing.
std::expected<void, std::string> add_learned_word(const std::filesystem::path& path, const std::string& word) {
  std::vector<std::string> words = read_learned_words(path);
  if (std::ranges::find(words, word) != words.end()) return {};
  words.push_back(word);

  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return std::unexpected("Couldn't create " + path.parent_path().string() + ": " + error.message());
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const std::string& w : words) out << w << '\n';
    // Pushes buffered bytes out so that a write error shows in the test below.
    out.flush();
    if (!out) return std::unexpected("Couldn't write " + temporary.string());
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // Built before the removal, which overwrites `error`.
    std::string cause = "Couldn't replace " + path.string() + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return std::unexpected(std::move(cause));
  }
  return {};
}

}  // namespace keldo_bridge
