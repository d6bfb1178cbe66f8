/*
 * Finds dictionary phrases, lexicon phrases and a few built-in word patterns in a piece, and turns
 * them into findings with fixes where one can be made. Lexicon phrases and patterns are first
 * looked up once per word into a list parallel to the piece's words; that list marks the words
 * they cover, and is read again when they are reported. The covered marks must stand before the
 * dictionary pass, which drops vague phrases that touch them. Both reporting passes ask whether
 * words are still free and then take them, so the pass that runs first wins an overlap.
 */
#include "src/analysis/phrases.h"

#include <algorithm>

#include "lib/memory/large_pages.h"
#include "lib/unicode/case_map.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/analysis/fixes.h"
#include "src/analysis/sentences.h"
#include "src/analysis/style_context.h"
#include "src/analysis/words/lexicon.h"

namespace analysis {
namespace {

// "not" before one of these says less clearly what a positive word would say.
constexpr std::string_view NEGATABLE_ADJECTIVES[] = {
    "illegal",    "invalid",    "incorrect",   "impossible",    "infrequent",     "irrelevant",
    "inaccurate", "incomplete", "impractical", "insignificant", "inconsiderable",
};
// Only the end of the word is compared, so short tails stand for whole words: "ear" lets in
// "unclear", "ike" "unlike" and "own" "unknown".
constexpr std::string_view UN_ADJECTIVE_ENDINGS[] = {
    "able", "ible", "ful", "al", "ar", "ic",  "ous", "ive", "ent",
    "ant",  "ed",   "ike", "on", "y",  "own", "air", "ure", "ear",
};
constexpr std::string_view IT_IS_ADJECTIVES[] = {
    "important", "necessary", "possible", "clear", "likely", "essential", "obvious", "evident", "crucial", "vital",
};
// Words that may stand between a light verb and its action noun, as "a" does in "make a decision".
constexpr std::string_view DETERMINERS[] = {
    "a",   "an",   "no",   "my",   "the",  "any",  "one",  "our",   "his",   "her",
    "its", "this", "that", "what", "some", "each", "your", "which", "every", "their",
};
// Words before a phrase after which a past form reads as a participle ("has commenced" → "begun").
constexpr std::string_view BEFORE_PARTICIPLE[] = {
    "a",    "an",    "the",  "this", "that", "what",   "some",  "each", "which", "every",  "any",     "one",  "no",
    "my",   "our",   "your", "his",  "her",  "its",    "their", "is",   "am",    "are",    "was",     "were", "be",
    "been", "being", "has",  "have", "had",  "having", "get",   "gets", "got",   "gotten", "getting",
};
// Where asking readers to act is a real request, not bait.
constexpr std::string_view CHARITY_WORDS[] = {
    "lost",      "advice",    "donate",     "missing",        "donation",        "petition",
    "recommend", "donations", "fundraiser", "recommendation", "recommendations",
};

// The word without a plural "s" ("decisions" → "decision"; "analysis" and "process" stay).
std::string_view without_plural(std::string_view word) {
  // The length test keeps the look at the second last letter inside the word. The result is only
  // tested for its ending, never shown.
  if (word.size() >= 2 && word.back() == 's' && word[word.size() - 2] != 's' && word[word.size() - 2] != 'i') {
    return word.substr(0, word.size() - 1);
  }
  return word;
}

// Tries the patterns in a fixed order and answers with the index of the last word of the first
// that fits. `i` must be a word's index; `remaining` counts that word too, so each test of it
// guards the words read after it.
std::optional<PhraseMatch> built_in_pattern(std::span<const std::string> words, std::size_t i, bool light_verb) {
  const auto remaining = words.size() - i;
  const std::string_view word = words[i];
  // Six letters is the least the second word needs, which leaves out "not until" and "not under"
  // before any ending is compared.
  if (remaining >= 2 && word == "not" && words[i + 1].size() >= 6) {
    const std::string_view next = words[i + 1];
    // These begin with "un" without being a negated adjective. "unanimous" has to be named, since
    // it would otherwise pass by its ending "ous".
    const bool un_word = next.starts_with("un") && !next.starts_with("under") && !next.starts_with("uni") &&
                         next != "unless" && next != "unanimous";
    // An "un" word is judged by its ending, any other word by the list. For "not unclear" the
    // ending "ear" fits, and the match covers both words.
    const bool negated = un_word ? std::ranges::any_of(UN_ADJECTIVE_ENDINGS,
                                                       [next](std::string_view end) { return next.ends_with(end); })
                                 : is_listed(next, NEGATABLE_ADJECTIVES);
    if (negated) return PhraseMatch{i + 1, Kind::NegativePhrase, std::nullopt};
  }
  if (remaining >= 3 && word == "it" && (words[i + 1] == "is" || words[i + 1] == "was") &&
      is_listed(words[i + 2], IT_IS_ADJECTIVES)) {
    return PhraseMatch{i + 2, Kind::WeakVerb, std::nullopt};
  }
  // The action noun may be the next word, or follow a determiner directly or with one word
  // between, as in "make an early decision". The nearest place is tried first, so the match is as
  // short as it can be.
  if (remaining >= 2 && light_verb) {
    if (has_action_ending(without_plural(words[i + 1]))) return PhraseMatch{i + 1, Kind::HiddenAction, {}};
    if (remaining >= 3 && is_listed(words[i + 1], DETERMINERS)) {
      if (is_action_noun(words[i + 2])) return PhraseMatch{i + 2, Kind::HiddenAction, std::nullopt};
      if (remaining >= 4 && is_action_noun(words[i + 3])) return PhraseMatch{i + 3, Kind::HiddenAction, {}};
    }
  }
  return std::nullopt;
}

// The kinds whose dictionary phrases may also match with an ending on their first or last word.
// Phrases of other kinds must match word for word.
bool re_inflects(Kind kind) {
  return kind == Kind::SimplerAlternative || kind == Kind::Cliche || kind == Kind::Buzzword ||
         kind == Kind::RedundantPhrase || kind == Kind::StockPhrase;
}

std::string_view slice(std::string_view text, ByteRange range) {
  return text.substr(range.start, range.end - range.start);
}

// `length` is set only when the answer is true: one byte for a straight quote, three for a curly
// one in UTF-8. At the end of the text the rest is empty and the answer is false.
bool is_quote_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto rest = text.substr(at);
  if (rest.starts_with('"') || rest.starts_with('\'')) {
    length = 1;
    return true;
  }
  if (rest.starts_with("\u2019") || rest.starts_with("\u201D")) {
    length = 3;
    return true;
  }
  return false;
}

bool any_word(const Piece& piece, std::span<const std::string_view> list) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (is_listed(piece.lower(i), list)) return true;
  }
  return false;
}

// The dictionary matches that start at word i, longest first, exact before inflected, into `matches`.
void dictionary_matches(const Piece& piece, std::size_t i, std::vector<DictionaryMatch>& matches) {
  matches.clear();
  const auto remaining = piece.size() - i;
  const auto& facts = *piece.facts[i];
  // Unless a phrase of one word begins here, the next word's first byte must be one that some
  // phrase of this word goes on with; otherwise no entry needs to be looked at.
  if (!facts.one_word_phrase &&
      (remaining < 2 || !facts.second_initials.test(static_cast<unsigned char>(piece.lower(i + 1).front())))) {
    return;
  }
  // The length test comes first, so an entry longer than what is left of the piece is dropped
  // before the next word is read.
  for (const auto* list : facts.phrase_lists) {
    for (const auto& entry : *list) {
      // A quick look first: an ending never changes a word's first letter.
      if (entry.words.size() > remaining ||
          (entry.second_initial != '\0' && entry.second_initial != piece.lower(i + 1).front())) {
        continue;
      }
      if (auto match = phrase_words_match(piece, entry, i)) matches.push_back(*match);
    }
  }
  if (matches.size() < 2) return;
  // The dictionary pass accepts the first usable match, so this order is its preference. The sort
  // is stable: entries alike in length and exactness keep the order of their lists.
  std::ranges::stable_sort(matches, [](const DictionaryMatch& a, const DictionaryMatch& b) {
    if (a.entry->words.size() != b.entry->words.size()) return a.entry->words.size() > b.entry->words.size();
    return a.side == Side::Exact && b.side != Side::Exact;
  });
}

// The lexicon phrase (from the phrases that begin with word i) or built-in pattern that starts at word i.
std::optional<PhraseMatch> match_at(std::span<const std::string> words, std::size_t index,
                                    const std::vector<LexiconEntry>* phrases, bool light_verb) {
  const auto remaining = words.size() - index;
  // The first entry that fits wins, so the order of the list matters, and a lexicon phrase goes
  // before a built-in pattern. Without a list the loop runs over an empty span.
  for (const auto& entry : phrases ? std::span(*phrases) : std::span<const LexiconEntry>{}) {
    if (entry.words.size() > remaining) continue;
    // The first word is the key the list was found under.
    if (!std::equal(entry.words.begin() + 1, entry.words.end(), words.begin() + index + 1)) continue;
    // The condition sees the words before the phrase and those from its first word on, so an entry
    // can depend on its surroundings.
    if (!entry.condition(words.first(index), words.subspan(index), entry.words)) continue;
    return PhraseMatch{index + entry.words.size() - 1, entry.kind, entry.replacement};
  }
  return built_in_pattern(words, index, light_verb);
}

}  // namespace

// The same lookup for words that come without their facts: the phrase list and the light verb are
// looked up in the lexicon here. An index past the end matches nothing.
std::optional<PhraseMatch> phrase_at(std::span<const std::string> words, std::size_t index) {
  if (index >= words.size()) return std::nullopt;
  const auto& lexicon = *LEXICON;
  const auto list = lexicon.phrases.find(std::string_view(words[index]));
  return match_at(words, index, list == lexicon.phrases.end() ? nullptr : &list->second,
                  lexicon.light_verbs.contains(words[index]));
}

// Compares the words in order and allows one of them to differ by an ending, and only the first or
// the last. A second differing word fails, because `side` is then no longer exact. In a phrase of
// one word the changed word counts as the first.
std::optional<DictionaryMatch> phrase_words_match(const Piece& piece, const DictionaryEntry& entry, std::size_t start) {
  const auto count = entry.words.size();
  if (count == 0 || start + count > piece.size()) return std::nullopt;
  // The ending is a placeholder until `side` changes; `replacement_fix` reads it only for an
  // inflected match.
  DictionaryMatch match{&entry, Side::Exact, inflect::Ending::S};
  for (std::size_t m = 0; m < count; ++m) {
    const auto& word = piece.lower(start + m);
    if (!same_text(word, entry.words[m])) {
      if (match.side != Side::Exact || (m != 0 && m != count - 1) || !re_inflects(entry.kind)) return std::nullopt;
      const auto ending = inflect::ending_of(word, entry.words[m]);
      if (!ending) return std::nullopt;
      match.side = m == 0 ? Side::First : Side::Last;
      match.ending = *ending;
    }
    if (m >= 1) {
      // `gaps[0]` stands between the first two words, hence `m - 1`. An empty gap in the text
      // passes whatever the entry holds.
      const auto gap = piece.sentence.gap(start + m);
      if (!gap.empty() && !same_text(gap, entry.gaps[m - 1])) return std::nullopt;
    }
  }
  return match;
}

// Gives the replacement the ending that the phrase had in the text, on its first or last word to
// match the side that was inflected. Answers none when that word cannot take the ending, so no
// wrong form is offered. "omit" is passed on as it is, being an instruction rather than a word.
std::optional<Fix> replacement_fix(std::string_view replacement, const DictionaryMatch& match, bool participle,
                                   std::string_view source, ByteRange range, ByteRange context) {
  std::string text(replacement);
  if (match.side != Side::Exact && replacement != "omit") {
    std::vector<std::string> words;
    // "carry out" is cut at 5 and then at its size 9, after which `at` is 10 and the loop ends.
    // Even an empty replacement gives one word, so `front` and `back` have something to refer to.
    for (std::size_t at = 0; at <= replacement.size();) {
      const auto space = std::min(replacement.find(' ', at), replacement.size());
      words.emplace_back(replacement.substr(at, space - at));
      at = space + 1;
    }
    auto& changed = match.side == Side::First ? words.front() : words.back();
    auto form = inflect::inflect(changed, match.ending, participle);
    if (!form) return std::nullopt;
    changed = std::move(*form);
    text.clear();
    for (const auto& word : words) {
      if (!text.empty()) text += ' ';
      text += word;
    }
  }
  return dictionary_fix(source, range.start, range.end, context.start, context.end, text);
}

// Writes the explanation of a redundant phrase and, where the shorter version is the phrase less
// one run of words, turns the fix into a removal of that run. It needs the finding's fixes
// complete, since a second fix rules the removal out.
void explain_redundancy(Finding& finding, std::string_view source) {
  if (!finding.fix) return;
  const auto phrase = slice(source, finding.range);
  const SharedText kept = finding.fix->replacement;  // held: the fix is replaced below
  const std::string_view shorter = kept;
  std::optional<ByteRange> omitted;
  const auto phrase_words = words_of(phrase);
  const auto shorter_words = words_of(shorter);
  if (finding.fixes.empty() && shorter_words.size() < phrase_words.size()) {
    std::string phrase_word;
    std::string shorter_word;
    const auto same = [&](std::size_t p, std::size_t s) {
      lowercase_word(phrase_words[p].text, phrase_word);
      lowercase_word(shorter_words[s].text, shorter_word);
      return phrase_word == shorter_word;
    };
    // Counts the words both versions share at the start, then at the end, without counting a word
    // of the shorter one twice. "each and every" against "each" gives 1 and 0, so "and every" is
    // left out; "past history" against "history" gives 0 and 1, so "past" is.
    std::size_t leading = 0;
    while (leading < shorter_words.size() && same(leading, leading)) ++leading;
    std::size_t trailing = 0;
    while (trailing < shorter_words.size() - leading &&
           same(phrase_words.size() - 1 - trailing, shorter_words.size() - 1 - trailing)) {
      ++trailing;
    }
    // Only if the shared words make up the whole shorter version is the rest one unbroken run. The
    // word offsets count from the phrase, so its start is added to place them in the source.
    if (leading + trailing == shorter_words.size()) {
      const auto base = finding.range.start;
      omitted =
          ByteRange{base + phrase_words[leading].offset, base + phrase_words[phrase_words.size() - trailing - 1].end()};
    }
  }
  const auto reason = style_context::redundancy_reason(unicode::lowercase(shorter),
                                                       omitted ? unicode::lowercase(slice(source, *omitted)) : "");
  constexpr std::string_view OPENING = "Here, \u201C";
  constexpr std::string_view SHORTENED = "\u201D can often be shortened to \u201C";
  constexpr std::string_view CLOSING = "\u201D. ";
  constexpr std::string_view ADVICE =
      " Read both versions and keep the extra words if they express a real contrast. Next time, check whether the "
      "noun or verb already supplies the meaning of its modifier. This is a style choice, not a grammar error.";
  std::string explanation;
  explanation.reserve(OPENING.size() + phrase.size() + SHORTENED.size() + shorter.size() + CLOSING.size() +
                      reason.size() + ADVICE.size());
  explanation.append(OPENING).append(phrase).append(SHORTENED).append(shorter).append(CLOSING).append(reason).append(
      ADVICE);
  finding.explanation = reused_text(explanation);
  // Without a single run to remove, the replacement fix stays as it was.
  if (!omitted) return;

  Fix removal{"Remove", "", *omitted};
  auto after = omitted->end;
  while (after < source.size() && (source[after] == ' ' || source[after] == '\t')) ++after;
  // The white space after the run goes with it, so that no double space is left. At the start of
  // the context a lowercase letter that follows is taken in too and put back as a capital: "Past
  // history shows" loses "Past h", gains "H" and reads "History shows".
  if (after > omitted->end) {
    removal.range.end = after;
    const auto next = unicode::decode(source, after);
    if (omitted->start == finding.context.start && next.length > 0 && unicode::is_alphabetic(next.code_point) &&
        unicode::is_lowercase(next.code_point)) {
      removal.range.end += next.length;
      std::string capital;
      unicode::append_uppercase(capital, next.code_point);
      removal.replacement = std::move(capital);
    }
  } else {
    // With no space after the run, as before a full stop, the space before it goes instead: "each
    // and every." becomes "each."
    while (removal.range.start > 0 &&
           (source[removal.range.start - 1] == ' ' || source[removal.range.start - 1] == '\t')) {
      --removal.range.start;
    }
  }
  finding.fix = std::move(removal);
}

// Fills one entry per word, empty where nothing starts, so that `matches[i]` belongs to word `i`
// in the functions that read the list. Matches may overlap here; `lexicon_pass` settles that.
void phrase_matches(const Piece& piece, PhraseMatches& matches) {
  matches.clear();
  keldo_memory::make_room(matches, piece.size());  // one a word
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const auto& facts = *piece.facts[i];
    // Most words start no phrase and no pattern: "not" and "it" are the patterns' only other first words.
    const std::string_view word = piece.lower(i);
    if (!facts.lexicon_phrases && !facts.light_verb && word != "not" && word != "it") {
      matches.emplace_back();
      continue;
    }
    matches.push_back(match_at(piece.sentence.lower, i, facts.lexicon_phrases, facts.light_verb));
  }
}

// Marks the words of passives, from the form of "be" through the participle, of phrase matches and
// of intensifiers. `matches` must be the list made for this same piece.
void mark_covered(Piece& piece, const PhraseMatches& matches) {
  for (const auto& [be, participle] : piece.passives) {
    for (auto i = be; i <= participle; ++i) piece.covered[i] = 1;
  }
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (const auto& match = matches[i]) {
      for (auto k = i; k <= match->last; ++k) piece.covered[k] = 1;
    }
    if (piece.facts[i]->intensifier) piece.covered[i] = 1;
  }
}

// Reports at most one dictionary phrase per starting word, going from left to right. When the
// longest match is not usable, a shorter one at the same word may still be accepted.
void dictionary_pass(Piece& piece, std::vector<DictionaryMatch>& matches, Findings& findings) {
  const auto source = piece.sentence.source;
  std::optional<bool> charity;  // whether the piece asks for help; looked up once, when bait is found
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece.taken[i] & 1) continue;
    dictionary_matches(piece, i, matches);
    const DictionaryMatch* accepted = nullptr;
    ByteRange range;
    for (const auto& match : matches) {
      const auto last = i + match.entry->words.size() - 1;
      bool usable = true;
      for (auto k = i; k <= last && usable; ++k) {
        // A vague phrase gives way if any of its words is already covered by a more specific
        // match; other kinds only need their words free.
        usable = piece.free(k) && !(match.entry->kind == Kind::VaguePhrase && piece.covered[k]);
      }
      if (usable && match.entry->kind == Kind::EngagementBait) {
        if (!charity) charity = any_word(piece, CHARITY_WORDS);
        // The answer depends on every word of the piece, so it cannot be worked out from a part.
        // `read_in_part` gives up when this was set.
        piece.read_whole = true;
        usable = !*charity;
      }
      range = {piece.range_of(i).start, piece.range_of(last).end};
      // A range that is not plain is passed over here, while `lexicon_pass` still reports it, only
      // without a fix.
      if (usable && piece.sentence.plain(range)) {
        accepted = &match;
        break;
      }
    }
    if (!accepted) continue;
    const auto& entry = *accepted->entry;
    const auto last = i + entry.words.size() - 1;
    // An entry with a straight quote before its last word takes in the closing quote after the
    // phrase as well, or the fix would leave it behind unpaired.
    std::size_t quote = 0;
    if (!entry.gaps.empty() && entry.gaps.back().find('"') != std::string::npos &&
        is_quote_at(source, range.end, quote)) {
      range.end += quote;
    }
    // Tells the inflection which form to choose where past tense and participle differ, as "began"
    // and "begun" do. The start of the piece counts as a place for the participle.
    const bool participle = i == 0 || is_listed(piece.lower(i - 1), BEFORE_PARTICIPLE);
    // The first fix is offered first, the others after it.
    Finding finding{{}, std::nullopt, std::nullopt, range, piece.context, entry.kind};
    // A replacement that cannot be inflected is skipped, so the finding may end up with fewer
    // fixes than the entry has replacements, or none.
    for (const auto replacement : entry.replacements) {
      if (auto fix = replacement_fix(replacement, *accepted, participle, source, range, piece.context)) {
        if (finding.fix) {
          finding.fixes.push_back(std::move(*fix));
        } else {
          finding.fix = std::move(fix);
        }
      }
    }
    if (!finding.fix && entry.kind == Kind::Qualifier) {
      finding.fix = dictionary_fix(source, range.start, range.end, piece.context.start, piece.context.end, "omit");
    }
    // Comes after the loop because it reads the finished list of fixes and may replace the first.
    if (entry.kind == Kind::RedundantPhrase) explain_redundancy(finding, source);
    findings.push_back(std::move(finding));
    // Taking the words keeps later phrases from reporting any of them again.
    piece.take(i, last);
  }
}

// Reports the matches whose words are all still free, from left to right, so of two that overlap
// the earlier one wins.
void lexicon_pass(Piece& piece, const PhraseMatches& matches, Findings& findings) {
  const auto source = piece.sentence.source;
  for (std::size_t i = 0; i < piece.size();) {
    const auto& match = matches[i];
    bool free = match.has_value();
    // Without a match `free` is already false, and the loop ends before it reads `match->last`.
    for (auto k = i; free && k <= match->last; ++k) free = piece.free(k);
    if (!free) {
      ++i;
      continue;
    }
    piece.take(i, match->last);
    const ByteRange range{piece.range_of(i).start, piece.range_of(match->last).end};
    Finding finding{{}, std::nullopt, std::nullopt, range, piece.context, match->kind};
    if (piece.sentence.plain(range)) {
      if (match->replacement) {
        // The replacement takes a capital when the phrase in the source starts with one.
        const std::string replacement = starts_with_capital(slice(source, range)) ? capitalized(*match->replacement)
                                                                                  : std::string(*match->replacement);
        finding.fix = Fix{use_label(replacement), replacement, range};
      } else if (match->kind == Kind::Qualifier) {
        finding.fix = dictionary_fix(source, range.start, range.end, piece.context.start, piece.context.end, "omit");
      }
    }
    findings.push_back(std::move(finding));
    // Goes on behind the match: one over words 3 to 5 continues at 6, and matches that start
    // inside it are not looked at.
    i = match->last + 1;
  }
}

}  // namespace analysis
