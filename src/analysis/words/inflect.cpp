/*
 * Moves between the base form of an English word and its forms in -s, -ed and -ing, by spelling
 * rules and two small tables. stems goes backwards: it cuts endings off and proposes every base
 * that might fit, without checking that it is a word, so callers must look the candidates up.
 * inflect goes forwards: it refuses function words, takes irregular past forms from the table and
 * leaves the rest to regular_form, which asks doubled whether the last letter is written twice.
 * Nothing here keeps state between calls.
 */
#include "src/analysis/words/inflect.h"

#include <algorithm>
#include <array>

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace analysis::inflect {
namespace {

// Function words that never take an ending.
constexpr std::string_view UNINFLECTED[] = {
    "about",  "after", "also",  "and",     "before", "besides", "but",   "by",      "can",   "could", "each",  "even",
    "except", "extra", "few",   "for",     "from",   "if",      "in",    "instead", "later", "least", "less",  "many",
    "may",    "might", "more",  "most",    "much",   "must",    "near",  "next",    "now",   "of",    "often", "on",
    "only",   "or",    "shall", "should",  "so",     "some",    "still", "than",    "then",  "thus",  "to",    "too",
    "under",  "until", "when",  "whether", "while",  "will",    "with",  "would",   "yet",
};

struct IrregularVerb {
  std::string_view base;
  std::string_view past;
  std::string_view participle;
};

constexpr IrregularVerb IRREGULAR_VERBS[] = {
    {"begin", "began", "begun"},     {"bind", "bound", "bound"},
    {"bring", "brought", "brought"}, {"build", "built", "built"},
    {"buy", "bought", "bought"},     {"choose", "chose", "chosen"},
    {"cost", "cost", "cost"},        {"cut", "cut", "cut"},
    {"do", "did", "done"},           {"feel", "felt", "felt"},
    {"find", "found", "found"},      {"get", "got", "gotten"},
    {"give", "gave", "given"},       {"go", "went", "gone"},
    {"have", "had", "had"},          {"hold", "held", "held"},
    {"hurt", "hurt", "hurt"},        {"keep", "kept", "kept"},
    {"know", "knew", "known"},       {"lead", "led", "led"},
    {"leave", "left", "left"},       {"let", "let", "let"},
    {"lose", "lost", "lost"},        {"make", "made", "made"},
    {"mean", "meant", "meant"},      {"meet", "met", "met"},
    {"pay", "paid", "paid"},         {"prove", "proved", "proven"},
    {"put", "put", "put"},           {"run", "ran", "run"},
    {"say", "said", "said"},         {"see", "saw", "seen"},
    {"sell", "sold", "sold"},        {"send", "sent", "sent"},
    {"set", "set", "set"},           {"show", "showed", "shown"},
    {"shut", "shut", "shut"},        {"speed", "sped", "sped"},
    {"spend", "spent", "spent"},     {"split", "split", "split"},
    {"spread", "spread", "spread"},  {"take", "took", "taken"},
    {"teach", "taught", "taught"},   {"tell", "told", "told"},
    {"think", "thought", "thought"}, {"understand", "understood", "understood"},
    {"win", "won", "won"},           {"write", "wrote", "written"},
};

// "y" is not one.
bool is_vowel_letter(char32_t c) { return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The number of characters of `text` when all of them are letters (ASCII or Unicode Alphabetic); absent otherwise.
std::optional<std::size_t> letter_count(std::string_view text) {
  // Counts characters, not bytes, so an accented letter is one towards the minimum length in
  // stems. Empty text gives 0, not an absent value.
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      if (!is_ascii_letter(text[at])) return std::nullopt;
      ++at;
      continue;
    }
    const auto decoded = unicode::decode(text, at);
    if (!unicode::is_alphabetic(decoded.code_point)) return std::nullopt;
    at += decoded.length;
  }
  return count;
}

// Ends in "y" after a character that is not a vowel letter ("carry", not "play").
bool ends_in_consonant_y(std::string_view base) {
  // Looks at one byte only: before the "y", the last byte of a multi-byte character is 0x80 or
  // higher, so an accented letter counts as a consonant here.
  return base.size() >= 2 && base.back() == 'y' && !is_vowel_letter(static_cast<unsigned char>(base[base.size() - 2]));
}

std::string joined(std::string_view base, std::string_view doubled_letter, std::string_view ending) {
  std::string form(base);
  form.append(doubled_letter).append(ending);
  return form;
}

// The order of the tests matters, since the special endings also match the general ones after
// them. For -ing, "ie" and "ee" must come before the single "e": "die" gives "dying" and "see"
// gives "seeing", where the "e" rule would make "diing" and "seing". An ending outside the three
// cases returns the base unchanged.
std::string regular_form(std::string_view base, Ending ending) {
  const auto without = [&](std::size_t n) { return base.substr(0, base.size() - n); };
  switch (ending) {
    case Ending::S:
      if (base.ends_with('s') || base.ends_with('x') || base.ends_with('z') || base.ends_with("ch") ||
          base.ends_with("sh") || base.ends_with('o')) {
        return joined(base, "", "es");
      }
      if (ends_in_consonant_y(base)) return joined(without(1), "", "ies");
      return joined(base, "", "s");
    case Ending::Ed:
      if (base.ends_with('e')) return joined(base, "", "d");
      if (ends_in_consonant_y(base)) return joined(without(1), "", "ied");
      return joined(base, doubled(base), "ed");
    case Ending::Ing:
      if (base.ends_with("ie")) return joined(without(2), "", "ying");
      if (base.ends_with("ee")) return joined(base, "", "ing");
      if (base.ends_with('e')) return joined(without(1), "", "ing");
      return joined(base, doubled(base), "ing");
  }
  return std::string(base);
}

}  // namespace

// Drops the last character when the one before it is the same: "stopp" gives "stop". Whole
// characters are compared, so a multi-byte letter is never cut in half. The result is a view into
// `base`; it is absent when the two differ or there are fewer than two.
std::optional<std::string_view> stems::undouble(std::string_view base) {
  const auto last = unicode::decode_before(base, base.size());
  const auto before_last = unicode::decode_before(base, base.size() - last.length);
  if (last.length == 0 || before_last.length == 0) return std::nullopt;
  const auto kept = base.size() - last.length;
  if (base.substr(kept - before_last.length, before_last.length) != base.substr(kept)) return std::nullopt;
  return base.substr(0, kept);
}

// The tests are not exclusive, so one word may give several candidates: "carries" gives "carry",
// "carri" and "carrie", and "stopped" gives "stoppe", "stopp" and "stop". The order is part of the
// result, since ending_of and the AI word lookup in facts_of take the first candidate that
// matches.
std::vector<Stem> stems(std::string_view word) {
  std::vector<Stem> found;
  // Keeps a candidate only when the cut word is all letters and the candidate has at least three characters.
  const auto propose = [&found](std::string_view cut, std::string_view added, Ending ending) {
    const auto letters = letter_count(cut);
    // `added` is empty or a single letter, hence the 1. "using" loses the candidate "us" but keeps
    // "use"; a hyphen or an apostrophe in the cut word rules it out altogether.
    if (!letters || *letters + (added.empty() ? 0 : 1) < 3) return;
    if (found.empty()) found.reserve(4);  // the most one word proposes
    found.push_back({joined(cut, "", added), ending});
  };
  // Callers test the ending first, so the word has at least n bytes and the subtraction cannot
  // wrap.
  const auto without = [word](std::size_t n) { return word.substr(0, word.size() - n); };
  const auto propose_undoubled = [&propose](std::string_view cut, Ending ending) {
    if (const auto single = stems::undouble(cut)) propose(*single, "", ending);
  };

  if (word.ends_with("ies")) propose(without(3), "y", Ending::S);
  if (word.ends_with("es")) propose(without(2), "", Ending::S);
  // A final "ss" belongs to the word itself: "class" is not cut to "clas".
  if (word.ends_with('s') && !word.ends_with("ss")) propose(without(1), "", Ending::S);
  if (word.ends_with("ied")) propose(without(3), "y", Ending::Ed);
  if (word.ends_with('d')) propose(without(1), "", Ending::Ed);
  if (word.ends_with("ed")) {
    propose(without(2), "", Ending::Ed);
    propose_undoubled(without(2), Ending::Ed);
  }
  if (word.ends_with("ing")) {
    propose(without(3), "", Ending::Ing);
    propose(without(3), "e", Ending::Ing);
    propose_undoubled(without(3), Ending::Ing);
  }
  return found;
}

// Relies on spelling alone, so irregular forms are not recognised: "gave" has no ending over
// "give". A word is not a form of itself either, as every candidate is shorter than the word.
std::optional<Ending> ending_of(std::string_view word, std::string_view base) {
  for (const auto& stem : stems(word)) {
    if (stem.base == base) return stem.ending;
  }
  return std::nullopt;
}

// `base` must be in lower case, since both tables are compared byte for byte. `participle` matters
// only for the -ed form of a listed verb: "give" gives "gave" without it and "given" with it.
// Other endings of listed verbs follow the regular rules ("go" gives "goes"), except for "has".
std::optional<std::string> inflect(std::string_view base, Ending ending, bool participle) {
  if (std::ranges::find(UNINFLECTED, base) != std::end(UNINFLECTED)) return std::nullopt;
  const auto verb = std::ranges::find(IRREGULAR_VERBS, base, &IrregularVerb::base);
  if (verb != std::end(IRREGULAR_VERBS)) {
    if (ending == Ending::Ed) return std::string(participle ? verb->participle : verb->past);
    if (ending == Ending::S && base == "have") return "has";
  }
  return regular_form(base, ending);
}

// Returns the final letter to be written once more before -ed or -ing, as a view into `base`, or
// an empty view. The word needs exactly one vowel letter, standing between two consonants at the
// end: "stop" gives "p" for "stopped", while "keep" has two vowels and "ask" ends in two
// consonants, so neither doubles.
std::string_view doubled(std::string_view base) {
  // The last three characters and their offsets, the last one at index 2.
  std::array<char32_t, 3> tail{};
  std::size_t last_start = 0;
  std::size_t characters = 0;
  std::size_t vowels = 0;
  for (std::size_t at = 0; at < base.size();) {
    const auto decoded = unicode::decode(base, at);
    tail = {tail[1], tail[2], decoded.code_point};
    last_start = at;
    ++characters;
    if (is_vowel_letter(decoded.code_point)) ++vowels;
    at += decoded.length;
  }
  // The count of three comes first because a shorter word leaves zeros in `tail`, which would pass
  // as consonants. A final w, x or y stays single: "show" gives "showing", "fix" gives "fixed".
  const bool repeats = characters >= 3 && vowels == 1 && !is_vowel_letter(tail[0]) && is_vowel_letter(tail[1]) &&
                       !is_vowel_letter(tail[2]) && tail[2] != U'w' && tail[2] != U'x' && tail[2] != U'y';
  return repeats ? base.substr(last_start) : std::string_view{};
}

}  // namespace analysis::inflect
