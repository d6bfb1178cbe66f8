/*
 * Decides from a word's direct neighbours whether a filler or intensifier carries meaning, and
 * picks the explanation shown for a redundant phrase. Both parts are exact lookups on lowercase
 * words in the fixed lists below, apart from a search for "gift" inside the shorter form.
 * `depends_on_neighbours` is the cheap test on the word alone, and `meaningful` then looks at the
 * words around it. Nothing is stored between calls.
 */
#include "src/analysis/style_context.h"

#include <algorithm>

#include "src/analysis/sentences.h"

namespace analysis::style_context {
namespace {

// Entries match a whole lowercase word, so each inflected form needs its own entry: "call" would
// not match through "called".
constexpr std::string_view AFTER_MEANINGFUL_JUST[] = {
    "as",      "met",      "one",      "two",      "left",     "sent",     "seen",       "four",    "five",
    "over",    "like",     "begun",    "heard",    "three",    "after",    "under",      "cause",   "world",
    "called",  "turned",   "spoken",   "enough",   "before",   "arrived",  "started",    "because", "society",
    "outcome", "returned", "finished", "received", "happened", "decision", "punishment",
};
constexpr std::string_view AFTER_MEANINGFUL_FAIRLY[] = {"paid",    "traded",  "judged",
                                                        "treated", "elected", "distributed"};
constexpr std::string_view AFTER_MEANINGFUL_LITERALLY[] = {"mean", "means", "meaning", "speaking", "translated"};
constexpr std::string_view ABBREVIATED_NOUNS[] = {"code", "number", "format", "memory", "machine"};
constexpr std::string_view RESULT_NOUNS[] = {"result", "outcome", "conclusion"};
constexpr std::string_view AFTER_MEANINGFUL_VIRTUALLY[] = {
    "all", "none", "full", "every", "empty", "certain", "everyone", "identical", "everything", "impossible",
};

// Must name every word that has a branch in `meaningful`. A word with a branch but no entry here
// would make `depends_on_neighbours` deny that its context matters.
constexpr std::string_view NEIGHBOUR_DEPENDENT[] = {
    "just", "quite", "simply", "fairly", "rather", "actually", "literally", "virtually", "practically",
};

}  // namespace

bool depends_on_neighbours(std::string_view word) { return analysis::is_listed(word, NEIGHBOUR_DEPENDENT); }

// Each branch tests one word's own constructions. An index past the end and a word without a
// branch both give false, so neither counts as an exception.
bool meaningful(std::span<const std::string> words, std::size_t index, const surface::Sentence& sentence) {
  if (index >= words.size()) return false;
  const std::string_view word = words[index];
  // A neighbour counts only when nothing but spaces and tabs separates it from the word.
  const auto gap_is_space = [&](std::size_t at) { return analysis::only_spaces_and_tabs(sentence.gap(at)); };
  // A missing or separated neighbour becomes an empty view, which equals no listed word, so the
  // branches need no bounds checks of their own.
  const auto previous = [&]() -> std::string_view {
    return index > 0 && gap_is_space(index) ? std::string_view(words[index - 1]) : std::string_view{};
  };
  // The word `at`, reached from the word before it.
  const auto neighbour = [&](std::size_t at) -> std::string_view {
    // Checks just the gap directly before `at`. A caller that reaches two words ahead must also
    // test the word between, or a comma after the first word would go unnoticed.
    return at < words.size() && gap_is_space(at) ? std::string_view(words[at]) : std::string_view{};
  };
  const auto next = [&] { return neighbour(index + 1); };

  if (word == "just") {
    return analysis::is_listed(next(), AFTER_MEANINGFUL_JUST) || previous() == "and" || previous() == "not";
  }
  if (word == "quite") {
    // For "quite a few", `next` confirms "a" and its gap, and `third` confirms "few" and the gap
    // before it. "quite, a few" fails at the first gap.
    const auto third = neighbour(index + 2);
    return next() == "a" && (third == "few" || third == "lot" || third == "bit");
  }
  if (word == "simply") return next() == "typed" || next() == "connected";
  if (word == "fairly") return analysis::is_listed(next(), AFTER_MEANINGFUL_FAIRLY);
  if (word == "rather") {
    const auto before = previous();
    // The ending "'d" covers contractions such as "she'd rather". It needs the straight
    // apostrophe, which `lowercase_word` also puts in place of ’.
    return next() == "than" || before == "would" || (before.size() >= 2 && before.ends_with("'d"));
  }
  if (word == "actually") return previous() == "but";
  if (word == "literally") return analysis::is_listed(next(), AFTER_MEANINGFUL_LITERALLY);
  if (word == "virtually" || word == "practically") return analysis::is_listed(next(), AFTER_MEANINGFUL_VIRTUALLY);
  return false;
}

// The first matching test wins, and those on the omitted words mostly come before those on the
// shorter form. For "end result", `shorter` is "result" and `omitted` is "end", which reaches the
// result nouns. An empty `omitted` can match only the tests on `shorter` or the general text at
// the end. Each answer views a string literal, so it stays valid for the whole run.
std::string_view redundancy_reason(std::string_view shorter, std::string_view omitted) {
  if (omitted == "free" && shorter.find("gift") != std::string_view::npos) {
    return "A gift normally means something given without payment, so 'free' often repeats information the noun "
           "already supplies.";
  }
  if (analysis::is_listed(omitted, ABBREVIATED_NOUNS)) {
    return "The abbreviation already includes the meaning of the extra noun. Saying both can repeat the same "
           "information.";
  }
  if (omitted == "ahead" || omitted == "in advance") {
    return "Planning already looks ahead. The extra timing phrase often repeats that idea; keep it when you are "
           "contrasting early planning with planning at the last minute.";
  }
  if (omitted == "together") {
    return "The verb already describes bringing people or things together, so the extra word often repeats that "
           "relationship.";
  }
  if (shorter == "essential" || shorter == "necessary") {
    return "The adjective already expresses a requirement. An added intensifier rarely tells the reader what "
           "makes that requirement important.";
  }
  if (analysis::is_listed(shorter, RESULT_NOUNS)) {
    return "The noun already describes what comes out of a process. The extra modifier often restates that "
           "endpoint; keep it if you are distinguishing an interim result from a final one.";
  }
  if (omitted == "back") {
    return "The verb can already carry the idea of returning or repeating. 'Back' is often unnecessary unless "
           "direction or contrast matters here.";
  }
  return "The shorter wording retains the main idea of this phrase. The omitted words may repeat it or add emphasis "
         "rather than a new fact.";
}

}  // namespace analysis::style_context
