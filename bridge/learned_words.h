#pragma once
// The list of words the writer taught the spell checker: one word a line in a text file in the application-support
// folder, read whenever the dictionary is loaded and written whole after each new word.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace keldo_bridge {

// "learned-words.txt" in the writer's data folder.
std::filesystem::path learned_words_path();

// The words of the list in file order; empty when the file is missing or unreadable.
std::vector<std::string> read_learned_words(const std::filesystem::path& path);

// Whether `word` can be kept in the list: not empty and on one line.
bool learnable(std::string_view word);

// Adds `word` to the list at `path` unless it is there already. The list is written to "<path>.tmp" and renamed
// over the old one, so a crash never leaves half a list; the folder is created when missing.
std::expected<void, std::string> add_learned_word(const std::filesystem::path& path, const std::string& word);

}  // namespace keldo_bridge
