/*
 * Scans a sentence for surface marks such as repeated punctuation, emoji runs, styled letters,
 * doubled words, capitals and stock contrasts, and reports findings, with a fix where a
 * replacement can be given. A sentence's words carry offsets local to its text, and adding `start`
 * turns them into source offsets. `doubled`, `capitals` and `contrast` share the taken marks: they
 * pass over words whose lowest bit is set and set it on what they report, so the order of these
 * calls decides which finding a word gets. `vague_links` works on the source itself and returns
 * ranges instead of reporting.
 */
#include "src/analysis/surface.h"

#include <algorithm>

#include "lib/unicode/case_map.h"
#include "lib/unicode/grapheme.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "lib/unicode/word.h"
#include "src/analysis/fixes.h"
#include "src/analysis/sentences.h"

namespace analysis::surface {
namespace {

using analysis::ByteRange;
using analysis::Fix;
using analysis::Kind;
using analysis::use_label;

// `vague_links` compares these with a normalized link text, so an entry must be lowercase, with
// single spaces and no closing punctuation, or it can never match.
constexpr std::string_view VAGUE_LINK_TEXTS[] = {
    "check it out",
    "check this out",
    "click",
    "click here",
    "click this link",
    "continue",
    "continue reading",
    "details",
    "download here",
    "find out more",
    "follow this link",
    "full story",
    "go",
    "go here",
    "here",
    "info",
    "learn more",
    "learn more here",
    "link",
    "link here",
    "more",
    "more here",
    "more info",
    "more information",
    "read more",
    "read more here",
    "read on",
    "read the full article",
    "read the full story",
    "read this",
    "see details",
    "see here",
    "see more",
    "tap here",
    "this",
    "this article",
    "this link",
    "this page",
    "this post",
    "this resource",
    "this site",
    "this website",
    "view details",
    "view more",
    "visit our website",
    "website",
};

// Compared with just the first word inside the brackets, in lower case: "[Your name]" matches
// through "your", "[see name]" does not.
constexpr std::string_view PLACEHOLDER_WORDS[] = {
    "add",   "url",   "date",   "link",   "name",   "your",    "brand",   "enter",
    "title", "topic", "author", "client", "insert", "company", "product", "describe",
};

// Pairs of equal words that English writes on purpose ("had had", "knock knock").
constexpr std::string_view ALLOWED_REPEATS[] = {
    "is", "no", "so", "ha", "had", "bye", "tsk", "now", "that", "yeah", "blah", "chop", "knock", "night",
};

// Written with the straight apostrophe, so a lowercase form that kept ’ would not match.
constexpr std::string_view CONTRAST_OPENERS[] = {"not", "isn't", "aren't", "wasn't", "weren't"};
constexpr std::string_view CONTRAST_TURNS[] = {
    "it", "but", "it's", "this", "he's", "we're", "she's", "that's", "you're", "they're",
};

// In bytes, measured from "[" to "]", so at most 79 bytes fit between the brackets.
constexpr std::size_t LONGEST_PLACEHOLDER = 80;

bool has_non_ascii(std::string_view text) { return unicode::ascii_prefix(text) < text.size(); }

// U+00AA is the first alphabetic character past ASCII, so the bound spares the property lookup for
// those below it without changing the answer.
bool is_letter(char32_t c) { return c < 0x80 ? unicode::is_alphabetic(c) : c >= 0xAA && unicode::is_alphabetic(c); }

// Lets `doubled` pass over repeated numbers such as "5 5", which have no letter.
bool has_letter(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = unicode::decode(text, at);
    if (is_letter(decoded.code_point)) return true;
    at += decoded.length;
  }
  return false;
}

// Letters and digits that sit in the mathematical, fullwidth or circled blocks.
bool is_styled(char32_t c) {
  return (c >= 0x1D400 && c <= 0x1D7FF) || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
         (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0x24B6 && c <= 0x24E9);
}

// A plain letter or digit in any script, which ends a run of styled ones.
bool ends_styled_run(char32_t c) {
  if (c < 0x80) return unicode::is_alphanumeric(c);
  // U+00B2, superscript two, is the first numeric character past ASCII, as U+00AA is the first
  // alphabetic one. Both bounds just skip lookups.
  return (c >= 0xAA && unicode::is_alphabetic(c)) || (c >= 0xB2 && unicode::is_numeric(c));
}

// A word written all in capitals: letters and apostrophes only, no lowercase letter, and at least one capital.
// Its count of capitals, or 0 when it is not one. Letters of a script without case (Hebrew, Arabic) are no
// capitals: such a word cannot shout, and its lowercase form is the same text.
std::size_t capital_letters(std::string_view word) {
  std::size_t capitals = 0;
  for (std::size_t at = 0; at < word.size();) {
    const auto decoded = unicode::decode(word, at);
    const char32_t c = decoded.code_point;
    at += decoded.length;
    if (c == '\'' || c == U'\u2019') continue;
    // One digit or lowercase letter rules out the whole word: "MP3" gives 0, while "DON'T" gives 4
    // because the apostrophe is skipped.
    if (!is_letter(c) || unicode::is_lowercase(c)) return 0;
    if (unicode::is_uppercase(c)) ++capitals;
  }
  return capitals;
}

bool keeps_capital(std::string_view lower) {
  return lower == "i" || lower.starts_with("i'") || lower.starts_with("i\u2019");
}

}  // namespace

// The text between word i - 1 and word i. The first word and an index past the end give an empty
// view, which `only_spaces_and_tabs` rejects, so neither counts as joined to a word before it.
std::string_view Sentence::gap(std::size_t i) const {
  if (i == 0 || i >= words.size()) return {};
  const auto from = words[i - 1].end();
  return text.substr(from, words[i].offset - from);
}

// Whether the source holds the same bytes as the sentence's text over `range`, given in source
// offsets. A fix is written against the source, so where the two differ a replacement built from
// the text could destroy what the text does not show. The bounds come first because the unsigned
// subtractions below would wrap, and both ends must fall between characters in both texts.
bool Sentence::plain(ByteRange range) const {
  if (range.start > range.end || range.start < start || range.end > start + text.size()) return false;
  if (range.end > source.size()) return false;
  const auto local_start = range.start - start;
  const auto local_end = range.end - start;
  if (!unicode::starts_char(source, range.start) || !unicode::starts_char(source, range.end) ||
      !unicode::starts_char(text, local_start) || !unicode::starts_char(text, local_end)) {
    return false;
  }
  return source.substr(range.start, range.end - range.start) == text.substr(local_start, local_end - local_start);
}

// Does no bounds check: `i` must be the index of a word.
ByteRange Sentence::range_of(std::size_t i) const { return {start + words[i].offset, start + words[i].end()}; }

// Returns the new finding so that a caller can add the fix afterwards. `styled`, `doubled` and
// `capitals` do so before they report anything else.
analysis::Finding& Report::operator()(Kind kind, ByteRange range, std::optional<Fix>&& fix) const {
  return findings_.emplace_back(std::vector<Fix>{}, std::move(fix), std::nullopt, range, context_, kind);
}

// Takes each unbroken run of "!" and "?" as a whole and reports it once one of the two marks
// occurs at least twice. A single "?!" therefore stays, while "!?!" is reported.
void punctuation(const Sentence& sentence, const Report& report) {
  const auto text = sentence.text;
  // The next "!" and the next "?" are each searched for again only once the scan has passed them.
  auto exclamation = text.find('!');
  auto question = text.find('?');
  for (std::size_t at = 0; at < text.size();) {
    if (exclamation < at) exclamation = text.find('!', at);
    if (question < at) question = text.find('?', at);
    // A mark that no longer occurs is npos, so the minimum falls back to the text's size, which
    // ends the scan.
    at = std::min({exclamation, question, text.size()});
    if (at == text.size()) break;
    const auto end = std::min(text.find_first_not_of("!?", at), text.size());
    const auto run = text.substr(at, end - at);
    const auto exclamations = std::ranges::count(run, '!');
    const auto questions = std::ranges::count(run, '?');
    if (exclamations >= 2 || questions >= 2) {
      // A run of one kind shrinks to one mark, "!!!" to "!", and a mixed run to "?!" in whatever
      // order it was written.
      const std::string_view mark = questions == 0 ? "!" : exclamations == 0 ? "?" : "?!";
      const ByteRange range{sentence.start + at, sentence.start + end};
      report(Kind::RepeatedPunctuation, range, Fix{use_label(mark), std::string(mark), range});
    }
    at = end;
  }
}

std::span<const std::string_view> vague_link_texts() { return VAGUE_LINK_TEXTS; }

// Finds Markdown links, "[text](" or "[text][", whose normalized text is in `table`, and returns
// the trimmed range of the text in source offsets. `start` and `end` bound the brackets, not what
// follows them. Images, which open with "![", and escaped brackets are skipped.
std::vector<ByteRange> vague_links(std::string_view source, std::size_t start, std::size_t end,
                                   std::span<const std::string_view> table) {
  std::vector<ByteRange> found;
  end = std::min(end, source.size());
  const auto within = source.substr(0, end);  // searches stop at the piece's end, however long the document
  std::size_t closing = 0;                    // the first "]" at or after the current "[", found once per "]"
  bool closing_known = false;
  for (std::size_t at = start; at < end;) {
    const auto open = within.find('[', at);
    if (open == std::string_view::npos) break;
    at = open + 1;
    if (open > 0 && (source[open - 1] == '!' || source[open - 1] == '\\')) continue;
    // The last "]" found still serves while it lies at or after `open`, so many "[" before one "]"
    // cost a single search. When none is left, closing is npos and the scan stops.
    if (!closing_known || closing < open) {
      closing = within.find(']', open);
      closing_known = true;
    }
    if (closing == std::string_view::npos) break;
    // Reads from `source`, not `within`, because a piece may end right at the "]" with the "("
    // just beyond it. Without a link behind it, the scan resumes one byte after "[".
    if (closing + 1 >= source.size() || (source[closing + 1] != '(' && source[closing + 1] != '[')) continue;
    const auto inner = source.substr(open + 1, closing - open - 1);
    // Inner white space, line breaks included, becomes one space, and white space at either end is
    // dropped. With the closing marks taken off below, "Read  More!" turns into "Read More" and
    // then matches "read more".
    std::string normal;
    bool space_before = false;
    for (std::size_t k = 0; k < inner.size();) {
      const auto decoded = unicode::decode(inner, k);
      if (unicode::is_white_space(decoded.code_point)) {
        space_before = true;
      } else {
        if (space_before && !normal.empty()) normal += ' ';
        space_before = false;
        normal.append(inner.substr(k, decoded.length));
      }
      k += decoded.length;
    }
    while (!normal.empty()) {
      if (normal.back() == '.' || normal.back() == '!' || normal.back() == '?' || normal.back() == ':') {
        normal.pop_back();
      } else if (normal.ends_with("\u2026")) {
        // The ellipsis character takes three bytes in UTF-8, so all three must go at once to leave
        // whole characters.
        normal.resize(normal.size() - 3);
      } else {
        break;
      }
    }
    if (std::ranges::find(table, analysis::lowercase_word(normal)) != table.end()) {
      const auto trimmed = analysis::trimmed(source, {open + 1, closing});
      if (trimmed.start < trimmed.end) found.push_back(trimmed);
    }
    at = closing + 1;
  }
  return found;
}

// Reports bracketed template text such as "[Your name]", brackets included. In "Hi [Your name],"
// the "[" is at 3 and the "]" at 13, which gives the local range 3 to 14.
void placeholders(const Sentence& sentence, const Report& report) {
  const auto text = sentence.text;
  std::size_t closing = 0;
  bool closing_known = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto open = text.find('[', at);
    if (open == std::string_view::npos) break;
    // A rejected bracket moves the scan by one byte only, so in "[see [your name]" the second "["
    // gets its own try after the first fails on "see".
    at = open + 1;
    if (!closing_known || closing < open) {
      closing = text.find(']', open);
      closing_known = true;
    }
    if (closing == std::string_view::npos) break;
    if (closing - open > LONGEST_PLACEHOLDER) continue;
    const auto inner = text.substr(open + 1, closing - open - 1);
    const auto words = analysis::words_of(inner);
    if (words.empty() || !analysis::is_listed(unicode::lowercase(words.front().text), PLACEHOLDER_WORDS)) continue;
    // A bracket followed by "(" or "[" is a link with a text of its own, not a leftover.
    if (closing + 1 < text.size() && (text[closing + 1] == '(' || text[closing + 1] == '[')) continue;
    report(Kind::LeftoverText, {sentence.start + open, sentence.start + closing + 1});
    at = closing + 1;
  }
}

// Reports three or more emoji in a row, with a fix that keeps the first. Grapheme clusters are
// counted, so an emoji joined from several code points counts once. The range reaches from the
// first emoji to the last, and spaces between them are replaced too.
void emoji(const Sentence& sentence, const Report& report) {
  const auto text = sentence.text;
  if (!has_non_ascii(text)) return;
  std::vector<unicode::Segment> run;
  const auto end_run = [&] {
    if (run.size() >= 3) {
      const auto first = text.substr(run.front().start, run.front().end - run.front().start);
      const ByteRange range{sentence.start + run.front().start, sentence.start + run.back().end};
      report(Kind::EmojiRun, range,
             Fix{std::string("Keep \u201C").append(first).append("\u201D"), std::string(first), range});
    }
    run.clear();
  };
  for (const auto cluster : unicode::Graphemes(text)) {
    const auto piece = text.substr(cluster.start, cluster.end - cluster.start);
    if (is_emoji(piece)) {
      run.push_back(cluster);
      continue;
    }
    // A cluster of nothing but spaces or variation selectors leaves the run open, so emoji set
    // apart by spaces still count together. Anything else, a tab included, ends it.
    bool spacing = true;
    for (std::size_t at = 0; at < piece.size() && spacing;) {
      const auto decoded = unicode::decode(piece, at);
      spacing = decoded.code_point == U' ' || decoded.code_point == U'\uFE0F';
      at += decoded.length;
    }
    if (!spacing) end_run();
  }
  end_run();
}

// Collects runs of mathematical, fullwidth or circled letters and digits and offers their plain
// form. Spaces and punctuation neither end a run nor extend it, so two styled words form one
// finding, and a closing full stop stays outside it.
void styled(const Sentence& sentence, const Report& report) {
  const auto text = sentence.text;
  if (!has_non_ascii(text)) return;
  std::optional<ByteRange> run;  // offsets in `text`
  const auto end_run = [&] {
    if (!run) return;
    const ByteRange range{sentence.start + run->start, sentence.start + run->end};
    std::string plain;
    // A styled character without a plain counterpart, such as a mathematical Greek letter, drops
    // the fix but not the finding. Unstyled characters inside the run are copied as they are.
    bool mappable = true;
    for (auto at = run->start; at < run->end && mappable;) {
      const auto decoded = unicode::decode(text, at);
      if (const auto letter = plain_letter(decoded.code_point)) {
        plain += *letter;
      } else if (is_styled(decoded.code_point)) {
        mappable = false;
      } else {
        plain.append(text.substr(at, decoded.length));
      }
      at += decoded.length;
    }
    auto& finding = report(Kind::StyledUnicodeLetters, range);
    if (mappable && sentence.plain(range)) finding.fix = Fix{use_label(plain), plain, range};
    run.reset();
  };
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = unicode::decode(text, at);
    const char32_t c = decoded.code_point;
    const auto next = at + decoded.length;
    // Must be tested before `ends_styled_run`, since styled letters are alphabetic too and would
    // otherwise end their own run.
    if (is_styled(c)) {
      if (!run) run = ByteRange{at, next};
      run->end = next;
    } else if (run && plain_letter(c)) {
      // Reached by letterlike symbols such as U+210E, which stand in for gaps in the mathematical
      // alphabets. They extend a run but never start one, so a lone ℝ is not reported.
      run->end = next;
    } else if (ends_styled_run(c)) {
      end_run();
    }
    at = next;
  }
  end_run();
}

// Reports the second of two equal neighbours, compared by their lowercase forms, so "The the"
// counts. In a triple the third is reported as well, since only the word's own mark is tested, not
// that of the one before.
void doubled(const Sentence& sentence, TakenMarks taken, const Report& report) {
  for (std::size_t i = 1; i < sentence.words.size(); ++i) {
    if (taken[i] & 1) continue;
    const auto& word = sentence.lower[i];
    if (!analysis::same_text(word, sentence.lower[i - 1]) || analysis::is_listed(word, ALLOWED_REPEATS) ||
        !has_letter(word))
      continue;
    if (!analysis::only_spaces_and_tabs(sentence.gap(i))) continue;
    const auto range = sentence.range_of(i);
    // Runs from the end of the first word to the end of the second, so the gap goes with the
    // repeat: in "the the cat" bytes 3 to 7 go, which leaves "the cat".
    const ByteRange removed{sentence.range_of(i - 1).end, range.end};
    auto& finding = report(Kind::RepeatedWord, range);
    if (sentence.plain(removed)) finding.fix.emplace("Remove", "", removed);
    taken[i] |= 1;
  }
}

// Gathers the longest run of words in capitals joined by spaces or tabs, then judges it as a
// whole. A taken word counts as having no capitals and so cuts the run.
void capitals(const Sentence& sentence, TakenMarks taken, const Report& report) {
  const auto count = sentence.words.size();
  const auto letters_of = [&](std::size_t i) {
    return (taken[i] & 1) ? std::size_t{0} : capital_letters(sentence.words[i].text);
  };
  for (std::size_t i = 0; i < count;) {
    if (letters_of(i) == 0) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::size_t long_words = letters_of(i) >= 2 ? 1 : 0;
    std::size_t letters = letters_of(i);
    while (j < count && analysis::only_spaces_and_tabs(sentence.gap(j)) && letters_of(j) > 0) {
      long_words += letters_of(j) >= 2 ? 1 : 0;
      letters += letters_of(j);
      ++j;
    }
    const auto n = j - i;
    // The limits let short acronyms through: "NASA HQ" is two words with 6 capitals and stays,
    // "STOP SHOUTING" has 12 and is reported. From three words on, two must have at least two
    // capitals each.
    if ((n >= 3 && long_words >= 2) || (n == 2 && letters >= 8)) {
      std::string replacement;
      for (auto k = i; k < j; ++k) {
        if (k > i) replacement.append(sentence.gap(k));
        auto lower = unicode::lowercase(sentence.words[k].text);
        // Only the sentence's first word, index 0, and the pronoun "I" keep a capital. A run that
        // starts later is lowered throughout, names included.
        replacement += (k == 0 || keeps_capital(lower)) ? analysis::capitalized(lower) : lower;
      }
      const ByteRange range{sentence.range_of(i).start, sentence.range_of(j - 1).end};
      auto& finding = report(Kind::AllCaps, range);
      if (sentence.plain(range)) finding.fix = Fix{use_label(replacement), replacement, range};
      for (auto k = i; k < j; ++k) taken[k] |= 1;
    }
    i = j;
  }
}

// Looks for two stock patterns, the "no ..., no ..., just" chain first. The words it takes are
// then closed to the "not just" search below. `taken` needs a mark for each word, as it is indexed
// like `lower`.
void contrast(const Sentence& sentence, TakenMarks taken, const Report& report) {
  const auto& lower = sentence.lower;
  const auto count = lower.size();
  // Compared as views, which check the length before any byte: most words differ in length from the ones sought.
  const auto word = [&](std::size_t i) { return std::string_view(lower[i]); };
  const auto any_taken = [&](std::size_t from, std::size_t to) {
    return std::any_of(taken.begin() + from, taken.begin() + to + 1, [](std::uint8_t mark) { return mark & 1; });
  };
  const auto gap_has = [&](std::size_t i, std::initializer_list<std::string_view> marks) {
    const auto gap = sentence.gap(i);
    return std::ranges::any_of(marks, [gap](std::string_view mark) { return gap.find(mark) != gap.npos; });
  };
  const auto report_stock = [&](std::size_t from, std::size_t to) {
    report(Kind::StockPhrase, {sentence.range_of(from).start, sentence.range_of(to).end});
    for (auto k = from; k <= to; ++k) taken[k] |= 1;
  };

  // "No fluff, no filler, just results."
  for (std::size_t c = 0; c < count;) {
    if (word(c) != "no") {
      ++c;
      continue;
    }
    std::size_t chain = 1;
    std::size_t last = c;
    // Looks at the eight words after the first "no" and counts each further "no" that has a comma
    // in the gap before it.
    for (auto k = c + 1; k < std::min(count, c + 9); ++k) {
      if (word(k) == "no" && gap_has(k, {","})) {
        ++chain;
        last = k;
      }
    }
    std::optional<std::size_t> turn;
    // Leaves one or two words between the last "no" and the turn. In "No fluff, no filler, just
    // results" `last` is 2 and "just" is word 4, so words 0 to 4 are reported.
    for (auto k = last + 2; k <= last + 3 && k < count && !turn; ++k) {
      if ((word(k) == "just" || word(k) == "only") && gap_has(k, {",", "\u2013", "\u2014"})) turn = k;
    }
    if (turn && chain >= 2 && !any_taken(c, *turn)) {
      report_stock(c, *turn);
      c = *turn + 1;
    } else {
      ++c;
    }
  }

  // "It's not just fast, it's cheap."
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if ((taken[i] & 1) || (taken[i + 1] & 1)) continue;
    if ((word(i + 1) != "just" && word(i + 1) != "merely") || !analysis::is_listed(lower[i], CONTRAST_OPENERS)) {
      continue;
    }
    // Starts at i + 3 so that at least one word stands between "just" and the turn. In "It's not
    // just fast, it's cheap" i is 1 and the turn is word 4. Only "not just" is reported and
    // marked.
    for (auto k = i + 3; k < count; ++k) {
      if (analysis::is_listed(lower[k], CONTRAST_TURNS) && gap_has(k, {":", ";", ",", "\u2013", "\u2014"})) {
        report_stock(i, i + 1);
        break;
      }
    }
  }
}

// Gives the ASCII letter or digit behind a styled character, or nothing when there is none.
std::optional<char> plain_letter(char32_t c) {
  const auto letter = [](std::uint32_t k) { return static_cast<char>(k < 26 ? 'A' + k : 'a' + (k - 26)); };
  // The block repeats alphabets of 52, capitals first. U+1D41A is 26 past the start and gives "a";
  // U+1D434 is 52 past it, wraps to 0 and gives "A".
  if (c >= 0x1D400 && c <= 0x1D6A3) return letter((c - 0x1D400) % 52);
  // Five sets of ten digits follow each other, so U+1D7D8, 10 past the start, gives "0" again.
  if (c >= 0x1D7CE && c <= 0x1D7FF) return static_cast<char>('0' + (c - 0x1D7CE) % 10);
  if (c >= 0xFF10 && c <= 0xFF19) return static_cast<char>('0' + (c - 0xFF10));
  // Fullwidth letters lie a fixed 0xFEE0 above ASCII: 0xFF21 less that is 0x41, "A".
  if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) return static_cast<char>(c - 0xFEE0);
  if (c >= 0x24B6 && c <= 0x24CF) return static_cast<char>('A' + (c - 0x24B6));
  if (c >= 0x24D0 && c <= 0x24E9) return static_cast<char>('a' + (c - 0x24D0));
  struct Letterlike {
    char32_t symbol;
    char plain;
  };
  // Script, fraktur, double-struck and italic letters that Unicode encodes here and leaves
  // unassigned in the mathematical block.
  static constexpr Letterlike LETTERLIKE[] = {
      {0x2102, 'C'}, {0x210A, 'g'}, {0x210B, 'H'}, {0x210C, 'H'}, {0x210D, 'H'}, {0x210E, 'h'},
      {0x2110, 'I'}, {0x2111, 'I'}, {0x2112, 'L'}, {0x2115, 'N'}, {0x2119, 'P'}, {0x211A, 'Q'},
      {0x211B, 'R'}, {0x211C, 'R'}, {0x211D, 'R'}, {0x2124, 'Z'}, {0x2128, 'Z'}, {0x212C, 'B'},
      {0x212D, 'C'}, {0x212F, 'e'}, {0x2130, 'E'}, {0x2131, 'F'}, {0x2133, 'M'}, {0x2134, 'o'},
  };
  const auto found = std::ranges::find(LETTERLIKE, c, &Letterlike::symbol);
  if (found != std::end(LETTERLIKE)) return found->plain;
  return std::nullopt;
}

// Judges by the first code point alone and by whole blocks, so a check mark such as U+2713 counts,
// while a keycap, which starts with a plain digit, does not.
bool is_emoji(std::string_view text) {
  if (text.empty()) return false;
  const char32_t c = unicode::decode(text, 0).code_point;
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF) ||
         (c >= 0x2B00 && c <= 0x2BFF);
}

}  // namespace analysis::surface
