// The dictionaries chosen from the environment, and the checker over two of them, made by the test.
#include "bridge/dictionaries.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/spell_checker.h"
#include "bridge/spelling.h"

namespace {

namespace fs = std::filesystem;
using keldo_bridge::Environment;
using Strings = std::vector<std::string>;

Environment environment_of(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> const char* {
    auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

TEST(WriterLanguages, LanguageListThenTheMessagesLocaleEachWithAndWithoutItsCountry) {
  const struct {
    std::map<std::string, std::string> environment;
    Strings languages;
  } cases[] = {
      {{}, {}},
      {{{"LANG", "C.UTF-8"}}, {}},
      {{{"LANG", "POSIX"}}, {}},
      {{{"LANG", "de_AT.UTF-8@euro"}}, {"de_AT", "de"}},
      {{{"LANGUAGE", "pt_BR:pt::fr"}, {"LANG", "en_GB.UTF-8"}}, {"pt_BR", "pt", "fr", "en_GB", "en"}},
      // LC_ALL rules over LC_MESSAGES and LANG; an empty one does not.
      {{{"LC_ALL", "ru_RU.KOI8-R"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, {"ru_RU", "ru"}},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, {"de_DE", "de"}},
      {{{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}}, {"en", "en_US"}},
      {{{"LANG", "../../etc/x"}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keldo_bridge::writer_languages(environment_of(c.environment)), c.languages)
        << testing::PrintToString(c.environment);
  }
}

// Two dictionaries in a folder of the test's own, German with a country and Russian without, and an en_US
// fallback in a second folder.
class WriterDictionaries : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "keldo-dictionaries-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    fs::create_directories(dir_ / "one");
    fs::create_directories(dir_ / "two");
    write(dir_ / "one/de_DE", "TRY esianrtolcdugmphbyfvkwzäöüß\nREP 1\nREP sse ße\n", {"Haus", "Straße", "Grüße"});
    // No TRY line: the alphabet comes from the words.
    write(dir_ / "one/ru", "", {"дом", "улица"});
    write(dir_ / "two/en_US", "TRY esianrtolcdugmphbyfvkwz\n", {"house", "street", "grosse"});
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "DICPATH", "HOME"}) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      ::unsetenv(name);
    }
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("DICPATH", ((dir_ / "one").string() + ":" + (dir_ / "two").string()).c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "DICPATH", "HOME"}) ::unsetenv(name);
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    keldo_spelling_use_dictionary(nullptr);
    fs::remove_all(dir_);
  }

  static void write(const fs::path& base, const std::string& affix, const Strings& words) {
    std::ofstream(fs::path(base.string() + ".aff")) << "SET UTF-8\n" << affix;
    std::ofstream dic(fs::path(base.string() + ".dic"));
    dic << words.size() << "\n";
    for (const std::string& word : words) dic << word << "\n";
  }

  // The misspelt words of `text` by the checker as the program opens it under the current environment.
  static Strings misspelt(const std::string& text) {
    auto checker = keldo_bridge::SpellChecker::open(
        keldo_bridge::writer_dictionaries([](const char* name) { return std::getenv(name); }), {});
    EXPECT_TRUE(checker) << (checker ? "" : checker.error());
    if (!checker) return {};
    Strings words;
    for (const auto& range : (*checker)->misspelt(text))
      words.push_back(text.substr(range.start, range.end - range.start));
    return words;
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(WriterDictionaries, TheWritersInstalledLanguagesAndAlwaysEnglish) {
  const Environment env = [](const char* name) { return std::getenv(name); };
  const std::string de = (dir_ / "one/de_DE").string(), ru = (dir_ / "one/ru").string(),
                    en = (dir_ / "two/en_US").string();
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(keldo_bridge::writer_dictionaries(env), (Strings{de, en}));
  ::setenv("LANGUAGE", "ru_RU:fr", 1);
  EXPECT_EQ(keldo_bridge::writer_dictionaries(env), (Strings{ru, de, en})) << "ru_RU is missing, ru is there";
  ::setenv("LANGUAGE", "en_US", 1);
  EXPECT_EQ(keldo_bridge::writer_dictionaries(env), (Strings{en, de})) << "English is opened once";
  ::unsetenv("LANGUAGE");
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(keldo_bridge::writer_dictionaries(env), (Strings{en}));
  // Without an English dictionary the writer's languages are still checked; with none at all, the missing
  // English one is named so that the checker can say so.
  ::setenv("DICPATH", (dir_ / "one").c_str(), 1);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(keldo_bridge::writer_dictionaries(env), (Strings{de}));
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(keldo_bridge::writer_dictionaries(env), (Strings{(dir_ / "one/en_US").string()}));
  ::unsetenv("DICPATH");
  ::setenv("LANG", "xx_YY", 1);
  EXPECT_EQ(keldo_bridge::writer_dictionaries(env), (Strings{"/usr/share/hunspell/en_US"}));
}

TEST_F(WriterDictionaries, AWordMetAgainInATextIsJudgedAsItWasTheFirstTime) {
  // Misspelt, right, and of a script no open dictionary covers, each met three times.
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(misspelt("strasse Haus дом strasse дом Haus strasse, дом Haus"),
            (Strings{"strasse", "strasse", "strasse"}));
}

TEST_F(WriterDictionaries, AWordIsRightInAnyOpenDictionaryAndUnjudgedInAScriptNoneCovers) {
  const std::string text = "Haus house дом дум בית 家 Straße strasse 42";
  // A German desktop writing English: English words are right.
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(misspelt(text), (Strings{"strasse"})) << "Cyrillic, Hebrew and Han are no open dictionary's";
  ::setenv("LANGUAGE", "ru", 1);
  EXPECT_EQ(misspelt(text), (Strings{"дум", "strasse"}));
  ::unsetenv("LANGUAGE");
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(misspelt(text), (Strings{"Haus", "Straße", "strasse"}));

  // The program's own checker follows the same choice.
  ::setenv("LANGUAGE", "ru:de", 1);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  keldo_spelling_use_dictionary(nullptr);
  char* guesses = keldo_spelling_suggestions("дум");
  const auto parsed = nlohmann::json::parse(guesses).get<Strings>();
  ASSERT_FALSE(parsed.empty());
  EXPECT_EQ(parsed.front(), "дом") << "guessed by the dictionary whose alphabet covers the word";
  free(guesses);
}

TEST_F(WriterDictionaries, GuessesComeFirstFromTheDictionaryThatKnowsTheWordsLanguage) {
  ::setenv("LANG", "de_DE.UTF-8", 1);
  const struct {
    const char* word;
    const char* first;
  } cases[] = {
      {"streeet", "street"},  // English, though German is the desktop's language and opened first
      {"Hauss", "Haus"},      // German
      {"Grüsse", "Grüße"},    // nearer to "grosse", but only German knows a "ü"
  };
  auto checker = keldo_bridge::SpellChecker::open(
      keldo_bridge::writer_dictionaries([](const char* name) { return std::getenv(name); }), {});
  ASSERT_TRUE(checker);
  for (const auto& c : cases) {
    const Strings guesses = (*checker)->guesses(c.word, 5);
    ASSERT_FALSE(guesses.empty()) << c.word;
    EXPECT_EQ(guesses.front(), c.first) << c.word << ": " << testing::PrintToString(guesses);
  }
}

}  // namespace
