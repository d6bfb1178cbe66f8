#pragma once
// Which Hunspell dictionaries the checker opens: those of the writer's languages, as the environment names them,
// among the dictionaries installed, and always en_US beside them, since the writing rules read English.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace keldo_bridge {

// Reads one environment variable; null when it is unset.
using Environment = std::function<const char*(const char*)>;

// The writer's languages, most wanted first and each once: the entries of LANGUAGE (a colon-separated list), then
// the locale that messages follow (the first set of LC_ALL, LC_MESSAGES, LANG). Each entry gives "xx_YY" and then
// "xx", without its encoding (".UTF-8") and modifier ("@euro"); "C" and "POSIX" name no language.
std::vector<std::string> writer_languages(const Environment& environment);

// The folders searched for dictionaries: those of DICPATH (colon-separated), as Hunspell's own tools read it, else
// "/usr/share/hunspell".
std::vector<std::filesystem::path> dictionary_folders(const Environment& environment);

// The installed dictionaries of the writer's languages, as paths without the ".aff" and ".dic" extensions; a
// language's first folder that holds both files wins. en_US follows them, from the first folder that holds it; when
// no folder does and no language has a dictionary, en_US in the first folder (where it is then missing, and the
// checker says so).
std::vector<std::string> writer_dictionaries(const Environment& environment);

}  // namespace keldo_bridge
