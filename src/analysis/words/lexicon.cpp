/*
 * Holds the fixed word and phrase tables of the writing analysis and turns them into the one
 * lookup structure that its readers share. Phrase rows are split into words and listed under their
 * first word, each with its kind and a condition; the other tables become hash sets. All of this
 * is built on the first access through `LEXICON`, and keys, words and replacements are views into
 * the string literals below rather than copies. The remaining functions decide from neighbouring
 * words whether a matched hedge counts, and from a noun's ending or a short list whether it names
 * an action.
 */
#include "src/analysis/words/lexicon.h"

#include <algorithm>
#include <array>

namespace analysis {
namespace {

// One phrase as written, words separated by single spaces, and its replacement (empty for none).
struct PhraseRow {
  std::string_view phrase;
  // Left out in a row such as {"not often"}; `build_lexicon` turns the empty text into an absent
  // replacement.
  std::string_view replacement = {};
};

// Rows that share one kind and one condition. An exception for a single phrase therefore has to be
// made inside the condition, which is given the phrase's own words.
struct PhraseGroup {
  Kind kind;
  Condition condition;
  std::span<const PhraseRow> rows;
};

// Contracted and full forms need separate rows, because "didn't" is one word and "did not" is two.
// Each replacement keeps the tense and person of its phrase: "does not remember" gives "forgets",
// "did not remember" gives "forgot".
constexpr PhraseRow NEGATIVE_PHRASES[] = {
    {"did not remember", "forgot"},
    {"didn't remember", "forgot"},
    {"do not remember", "forget"},
    {"don't remember", "forget"},
    {"does not remember", "forgets"},
    {"doesn't remember", "forgets"},
    {"did not succeed", "failed"},
    {"didn't succeed", "failed"},
    {"did not accept", "rejected"},
    {"didn't accept", "rejected"},
    {"not able", "unable"},
    {"not possible", "impossible"},
    {"not many", "few"},
    {"not often"},
    {"not the same"},
    {"not sure", "unsure"},
    {"not certain", "uncertain"},
    {"not honest", "dishonest"},
    {"not on time", "late"},
};

// The "to" belongs to the phrase so that the replacement fits before a bare verb: "is able to run"
// becomes "can run". "is not able to" matches no row here, since its second word is "not".
constexpr PhraseRow WEAK_VERB_PHRASES[] = {
    {"is able to", "can"},
    {"are able to", "can"},
    {"am able to", "can"},
    {"was able to", "could"},
    {"were able to", "could"},
    {"there is"},
    {"there are"},
    {"there was"},
    {"there were"},
    {"there's"},
};

constexpr PhraseRow HIDDEN_ACTIONS[] = {
    {"make use of", "use"},
    {"makes use of", "uses"},
    {"made use of", "used"},
    {"making use of", "using"},
};

// No row has a replacement. "rather", "kind of" and "sort of" count only in some places, which
// `hedges` decides.
constexpr PhraseRow HEDGES[] = {
    {"maybe"},    {"perhaps"},    {"probably"}, {"possibly"},      {"apparently"},   {"seemingly"},
    {"arguably"}, {"presumably"}, {"somewhat"}, {"fairly"},        {"quite"},        {"rather"},
    {"i think"},  {"i believe"},  {"i feel"},   {"i guess"},       {"i suppose"},    {"it seems"},
    {"seems to"}, {"sort of"},    {"kind of"},  {"in my opinion"}, {"more or less"},
};

// Matched by whole spelling. Besides names, nouns and adjectives the list holds words such as
// "finally" and "usually", so being absent from the set says more than a word's grammar alone.
constexpr std::string_view NOT_ADVERBS[] = {
    "actually",      "additionally",  "allegedly",  "ally",       "alternatively", "anomaly",    "apply",
    "approximately", "ashely",        "ashly",      "assembly",   "awfully",       "baily",      "belly",
    "bely",          "beverly",       "billy",      "bradly",     "bristly",       "bubbly",     "bully",
    "burly",         "butterfly",     "carly",      "charly",     "chilly",        "comely",     "completely",
    "comply",        "consequently",  "costly",     "courtly",    "crinkly",       "crumbly",    "cuddly",
    "curly",         "currently",     "daily",      "dastardly",  "deadly",        "deathly",    "definitely",
    "dilly",         "disorderly",    "doily",      "dolly",      "dragonfly",     "early",      "elderly",
    "elly",          "emily",         "especially", "exactly",    "exclusively",   "family",     "finally",
    "firefly",       "folly",         "friendly",   "frilly",     "gadfly",        "gangly",     "generally",
    "ghastly",       "giggly",        "globally",   "goodly",     "gravelly",      "grisly",     "gully",
    "haily",         "hally",         "hardly",     "harly",      "heavenly",      "hillbilly",  "hilly",
    "holly",         "holy",          "homely",     "homily",     "horsefly",      "hourly",     "immediately",
    "imply",         "instinctively", "italy",      "jelly",      "jiggly",        "jilly",      "jolly",
    "july",          "karly",         "kelly",      "kimberly",   "kindly",        "lately",     "likely",
    "lilly",         "lily",          "lively",     "lolly",      "lonely",        "lovely",     "lowly",
    "luckily",       "mealy",         "measly",     "melancholy", "mentally",      "molly",      "monopoly",
    "monthly",       "multiply",      "nightly",    "oily",       "only",          "orderly",    "panoply",
    "particularly",  "partly",        "paully",     "pearly",     "pebbly",        "polly",      "potbelly",
    "presumably",    "previously",    "pualy",      "quarterly",  "rally",         "rarely",     "recently",
    "rely",          "reply",         "reportedly", "roughly",    "sally",         "scaly",      "shapely",
    "shelly",        "shirly",        "shortly",    "sickly",     "silly",         "sly",        "smelly",
    "sparkly",       "spindly",       "spritely",   "squiggly",   "stately",       "steely",     "supply",
    "surly",         "tally",         "timely",     "trolly",     "ugly",          "underbelly", "unfortunately",
    "unholy",        "unlikely",      "usually",    "wally",      "waverly",       "weekly",     "wholly",
    "willy",         "wily",          "wobbly",     "wooly",      "worldly",       "wrinkly",    "yearly",
};

// Some entries are spelled like the base form or the simple past ("cut", "read", "left"), so
// finding a word here does not by itself prove a participle. "given", "made" and "taken" are also
// light verbs; the sets are independent.
constexpr std::string_view PARTICIPLES[] = {
    "awoken",    "beaten",  "begun",     "bent",       "bitten", "bled",   "blown",     "born",      "bought",
    "bound",     "broken",  "brought",   "built",      "caught", "chosen", "cut",       "dealt",     "done",
    "drawn",     "driven",  "eaten",     "fallen",     "fed",    "felt",   "flown",     "forbidden", "forgiven",
    "forgotten", "fought",  "found",     "frozen",     "given",  "gotten", "ground",    "grown",     "heard",
    "held",      "hidden",  "hit",       "hung",       "hurt",   "kept",   "known",     "laid",      "led",
    "left",      "let",     "lit",       "lost",       "made",   "meant",  "met",       "overcome",  "paid",
    "proven",    "put",     "read",      "rewritten",  "ridden", "run",    "rung",      "said",      "seen",
    "sent",      "set",     "shaken",    "shaved",     "shot",   "shown",  "shut",      "slain",     "slid",
    "sold",      "spent",   "split",     "spoken",     "spread", "spun",   "stolen",    "struck",    "stuck",
    "sung",      "sunk",    "swept",     "sworn",      "swung",  "taken",  "taught",    "thought",   "thrown",
    "told",      "torn",    "undergone", "understood", "undone", "upset",  "withdrawn", "woken",     "won",
    "worn",      "written",
};

constexpr std::string_view ED_ADJECTIVES[] = {
    "tired",     "interested", "excited", "bored",  "worried", "pleased", "married", "scared",
    "surprised", "concerned",  "hundred", "sacred", "naked",   "wicked",  "rugged",  "ragged",
    "beloved",   "crooked",    "aged",    "sled",   "shed",    "bred",
};

// Each form is spelled out because the set compares whole words; a verb added here needs all its
// forms.
constexpr std::string_view LIGHT_VERBS[] = {
    "make",      "makes",      "made",    "making",   "take",      "takes",      "took",    "taken",
    "taking",    "give",       "gives",   "gave",     "given",     "giving",     "perform", "performs",
    "performed", "performing", "conduct", "conducts", "conducted", "conducting", "provide", "provides",
    "provided",  "providing",  "reach",   "reaches",  "reached",   "reaching",
};

// Entries are singular and carry one of the `ACTION_ENDINGS`. A plural would have no effect, as
// `has_action_ending` tests the last four bytes first and "ions" is no such ending.
constexpr std::string_view NOT_ACTIONS[] = {
    "balance",    "distance", "instance",   "sentence",   "science",    "evidence",  "difference", "experience",
    "confidence", "audience", "government", "apartment",  "equipment",  "element",   "department", "environment",
    "segment",    "document", "station",    "position",   "portion",    "edition",   "emotion",    "fraction",
    "section",    "function", "condition",  "generation", "population", "tradition", "foundation", "location",
    "question",   "version",  "television", "mission",    "session",    "tension",   "pension",    "mansion",
    "dimension",  "vacation", "education",  "attention",
};

constexpr std::string_view AI_WORDS[] = {
    "additionally", "bolster",        "boast",        "commendable", "crucial",     "elevate",    "enduring",
    "enhance",      "foster",         "garner",       "interplay",   "intricacies", "intricate",  "invaluable",
    "meticulous",   "meticulously",   "multifaceted", "notably",     "noteworthy",  "nuanced",    "pivotal",
    "profound",     "realm",          "resonate",     "robust",      "seamless",    "seamlessly", "showcase",
    "streamline",   "transformative", "underscore",   "unwavering",  "versatile",   "vibrant",
};

// Words right before "kind of" or "sort of" that make it name a kind.
constexpr std::string_view KIND_DETERMINERS[] = {
    "a", "an", "no", "the", "any", "one", "this", "that", "what", "some", "each", "which", "every",
};

// Nouns that name an action without an action ending.
constexpr std::string_view ACTION_NOUNS[] = {
    "look",    "guess",   "study",   "choice",   "review",   "change",   "answer",   "attempt",
    "request", "refusal", "arrival", "analysis", "proposal", "approval", "estimate",
};

// Each ending must be exactly four bytes long, since `has_action_ending` compares them with a
// word's last four bytes.
constexpr std::string_view ACTION_ENDINGS[] = {"tion", "sion", "ment", "ance", "ence"};

// Cuts at each single space: "not on time" gives "not", "on", "time". Two spaces in a row would
// give an empty word between them, and an empty phrase gives no words. The results point into the
// phrase's own characters.
std::vector<std::string_view> split_at_spaces(std::string_view phrase) {
  std::vector<std::string_view> words;
  while (!phrase.empty()) {
    const auto space = phrase.find(' ');
    words.push_back(phrase.substr(0, space));
    // After the last word `find` gives npos, and npos + 1 would wrap to 0 and start the phrase
    // over, so the end is handled apart.
    phrase = space == std::string_view::npos ? std::string_view{} : phrase.substr(space + 1);
  }
  return words;
}

// The set keeps views, so the characters must outlive it; the string literals of the tables do.
WordSet word_set(std::span<const std::string_view> words) { return WordSet(words.begin(), words.end()); }

bool is_one_of(std::string_view word, std::span<const std::string_view> list) {
  return std::ranges::find(list, word) != list.end();
}

// Groups and rows are added in order, so phrases with the same first word keep their table order.
// As the first fitting entry wins, a phrase that begins with another must stand before it. Nothing
// called from here may read `LEXICON`, whose initialization is still running at this point.
Lexicon build_lexicon() {
  const PhraseGroup groups[] = {
      {Kind::NegativePhrase, always, NEGATIVE_PHRASES},
      {Kind::WeakVerb, always, WEAK_VERB_PHRASES},
      {Kind::HiddenAction, always, HIDDEN_ACTIONS},
      {Kind::Qualifier, hedges, HEDGES},
  };
  Lexicon lexicon;
  for (const auto& group : groups) {
    for (const auto& row : group.rows) {
      auto words = split_at_spaces(row.phrase);
      // Taken before `words` is moved from; it stays valid because it points into the literal, not
      // into the vector. A row with an empty phrase would have no front.
      const auto key = words.front();
      std::optional<std::string_view> replacement;
      if (!row.replacement.empty()) replacement = row.replacement;
      lexicon.phrases[key].push_back({std::move(words), replacement, group.kind, group.condition});
    }
  }
  lexicon.not_adverbs = word_set(NOT_ADVERBS);
  lexicon.participles = word_set(PARTICIPLES);
  lexicon.ed_adjectives = word_set(ED_ADJECTIVES);
  lexicon.light_verbs = word_set(LIGHT_VERBS);
  lexicon.not_actions = word_set(NOT_ACTIONS);
  lexicon.ai_words = word_set(AI_WORDS);
  return lexicon;
}

}  // namespace

const Lexicon& LexiconInstance::operator*() const {
  // A local static is initialized once even when several threads arrive together; the others wait
  // until it is built.
  static const Lexicon lexicon = build_lexicon();
  return lexicon;
}

// Ignores its arguments; they are there so that the function fits `Condition`.
bool always(std::span<const std::string>, std::span<const std::string>, std::span<const std::string_view>) {
  return true;
}

// Singles out "rather", "kind of" and "sort of" by the entry's words; every other phrase counts.
bool hedges(std::span<const std::string> before, std::span<const std::string> rest,
            std::span<const std::string_view> entry_words) {
  if (entry_words.size() == 1 && entry_words[0] == "rather") {
    // `rest` starts with the match itself, so rest[1] is the word after "rather".
    if (rest.size() >= 2 && rest[1] == "than") return false;
    if (before.empty()) return true;
    const std::string_view previous = before.back();
    return previous != "would" && !(previous.size() >= 2 && previous.ends_with("'d"));
  }
  if (entry_words.size() == 2 && (entry_words[0] == "kind" || entry_words[0] == "sort") && entry_words[1] == "of") {
    return !names_a_kind(before);
  }
  return true;
}

// `before` ends just ahead of "kind" or "sort". "this kind of" is settled by the last word, "a
// different kind of" by the one before it. With two words between, as in "a very different kind
// of", the article is not seen.
bool names_a_kind(std::span<const std::string> before) {
  if (before.empty()) return false;
  if (is_one_of(before.back(), KIND_DETERMINERS)) return true;
  if (before.size() < 2) return false;
  // Only the articles count at this distance, not the other determiners.
  const std::string_view earlier = before[before.size() - 2];
  return earlier == "a" || earlier == "an" || earlier == "the";
}

bool has_action_ending(std::string_view word) {
  // Keeps short words such as "nation" (6 bytes) out, and makes the cut of four bytes below valid.
  if (word.size() < 7) return false;
  // "decision" ends in "sion" and is not excepted, so it passes; "position" ends in "tion" but is
  // in `not_actions`.
  return is_one_of(word.substr(word.size() - 4), ACTION_ENDINGS) && !LEXICON->not_actions.contains(word);
}

bool is_action_noun(std::string_view word) {
  // An "s" after "s" or "i" belongs to the word, so "guess" and "analysis" stay whole and can be
  // found in `ACTION_NOUNS`, while "decisions" becomes "decision". The length test keeps the index
  // of the second last byte in range.
  if (word.size() >= 2 && word.back() == 's' && word[word.size() - 2] != 's' && word[word.size() - 2] != 'i') {
    word.remove_suffix(1);
  }
  // The list is tried first because its words, such as "review", have no action ending; the cut
  // singular is also what `not_actions` needs, so "stations" is turned down as "station".
  return is_one_of(word, ACTION_NOUNS) || has_action_ending(word);
}

}  // namespace analysis
