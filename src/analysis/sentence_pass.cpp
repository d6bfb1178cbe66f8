#include "src/analysis/sentence_pass.h"

#include <algorithm>

#include "lib/memory/large_pages.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/analysis/document.h"
#include "src/analysis/fixes.h"
#include "src/analysis/phrases.h"
#include "src/analysis/style_context.h"
#include "src/analysis/surface.h"
#include "src/analysis/words/lexicon.h"

namespace analysis {
namespace {

constexpr std::size_t LONG_SENTENCE_WORDS = 14;
constexpr std::size_t VERY_LONG_SENTENCE_WORDS = 26;
constexpr std::uint64_t HARD_GRADE = 10;
constexpr std::uint64_t VERY_HARD_GRADE = 14;
constexpr std::size_t MOST_SKIPPED_BEFORE_PARTICIPLE = 3;
// The words of a piece for which the surface rules make room for a finding a word at once.
constexpr std::size_t MANY_WORDS = 4096;

// Whether an ASCII character is one the reading grade counts as a letter: a letter, a digit or the underscore.
// Worked out without branches (and so without a table), which lets the count over an ASCII run go wide.
constexpr bool counts_as_letter(unsigned char c) {
  return static_cast<unsigned char>((c | 0x20) - 'a') < 26 || static_cast<unsigned char>(c - '0') < 10 || c == '_';
}

constexpr std::string_view BETWEEN_BE_AND_PARTICIPLE[] = {
    "not", "also", "then", "been", "never", "being", "still", "often", "always", "already",
};
constexpr std::string_view OPENING_DETERMINERS[] = {
    "a",     "an",   "the",  "this", "that",  "these", "those", "one", "two",
    "three", "four", "five", "six",  "seven", "eight", "nine",  "ten",
};
// Whole sentences that fish for replies.
constexpr std::string_view ENGAGEMENT_QUESTIONS[] = {"agree", "thoughts", "who agrees", "am i wrong"};
// Words never hold a space, so a piece of more words than this is no such sentence.
constexpr std::size_t LONGEST_ENGAGEMENT_QUESTION = [] {
  std::size_t words = 0;
  for (const auto question : ENGAGEMENT_QUESTIONS) {
    words = std::max(words, static_cast<std::size_t>(std::ranges::count(question, ' ')) + 1);
  }
  return words;
}();

std::string_view written(const Piece& piece, std::size_t i) {
  const auto range = piece.range_of(i);
  return piece.sentence.source.substr(range.start, range.end - range.start);
}

void add(Piece& piece, Findings& findings, Kind kind, ByteRange range, std::optional<Fix>&& fix = {}) {
  surface::Report(findings, piece.context)(kind, range, std::move(fix));
}

void readability(Run& run, Piece& piece) {
  judge_reading(run, piece.context, count_letters(piece.sentence.text), piece.size());
}

// Hashtags, cashtags and mentions take their word; hashtags are counted for the whole document.
void signs(Run& run, Piece& piece) {
  const auto text = piece.sentence.text;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const auto offset = piece.sentence.words[i].offset;
    if (offset == 0) continue;
    const char sign = text[offset - 1];
    if (sign != '#' && sign != '$' && sign != '@') continue;
    const auto before = unicode::decode_before(text, offset - 1);
    if (before.length > 0 && (before.code_point == '_' || unicode::is_alphanumeric(before.code_point))) continue;
    piece.taken[i] |= 1;
    const auto word = piece.sentence.words[i].text;
    bool has_letter = false;
    for (std::size_t at = 0; at < word.size() && !has_letter;) {
      const auto decoded = unicode::decode(word, at);
      has_letter = unicode::is_alphabetic(decoded.code_point);
      at += decoded.length;
    }
    if (sign == '#' && has_letter) {
      run.hashtags.push_back({{piece.sentence.start + offset - 1, piece.range_of(i).end}, piece.context});
    }
  }
}

void vague_link_texts(Run& run, Piece& piece) {
  const auto start = piece.sentence.start;
  const auto links =
      surface::vague_links(run.source, start, start + piece.sentence.text.size(), surface::vague_link_texts());
  for (const auto& link : links) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const auto word_start = piece.range_of(i).start;
      if (word_start >= link.start && word_start < link.end) piece.taken[i] |= 1;
    }
    add(piece, run.result.findings, Kind::VagueLinkText, link);
  }
}

template <class Ended>
void surface_rules(Run& run, Piece& piece, Ended&& ended) {
  const auto& sentence = piece.sentence;
  const surface::TakenMarks taken(piece.taken);
  auto& findings = run.result.findings;
  // The word rules report a word at most once, and a piece of thousands of words may hold a finding a word (one word
  // written over and over): room for that many is made at once rather than by doubling again and again, moving what
  // the list holds. Shorter pieces let the list grow as it goes, so that a line of few findings holds no more room.
  if (piece.size() >= MANY_WORDS) keldo_memory::make_room(findings, piece.size());
  // Each rule's findings are added before the next rule runs: the rules read only the words taken before them.
  const surface::Report report(findings, piece.context);
  surface::capitals(sentence, taken, report);
  ended(Step::Capitals);
  surface::contrast(sentence, taken, report);
  ended(Step::Contrast);
  surface::doubled(sentence, taken, report);
  ended(Step::Doubled);
  surface::punctuation(sentence, report);
  ended(Step::Punctuation);
  surface::emoji(sentence, report);
  ended(Step::Emoji);
  surface::styled(sentence, report);
  ended(Step::Styled);
  surface::placeholders(sentence, report);
  ended(Step::Placeholders);
}

void passive_pairs(Piece& piece) {
  const auto& lexicon = *LEXICON;
  for (std::size_t i = 0; i < piece.size();) {
    if (!piece.facts[i]->be_form) {
      ++i;
      continue;
    }
    auto candidate = i + 1;
    for (std::size_t skipped = 0; skipped < MOST_SKIPPED_BEFORE_PARTICIPLE && candidate < piece.size();
         ++skipped, ++candidate) {
      if (!is_listed(piece.lower(candidate), BETWEEN_BE_AND_PARTICIPLE) && !piece.facts[candidate]->ly_adverb) {
        break;
      }
    }
    if (candidate >= piece.size()) {
      ++i;
      continue;
    }
    const std::string_view word = piece.lower(candidate);
    bool pair = false;
    if (lexicon.ed_adjectives.contains(word)) {
      pair = false;
    } else if (lexicon.participles.contains(word)) {
      pair = true;
    } else {
      pair = word.size() >= 4 && word.ends_with("ed") && !word.ends_with("eed") && !word.starts_with("un");
    }
    if (pair) piece.passives.emplace_back(i, candidate);
    i = pair ? candidate + 1 : i + 1;
  }
}

void passive_findings(Run& run, Piece& piece) {
  for (const auto& [be, participle] : piece.passives) {
    bool free = true;
    for (auto k = be; k <= participle && free; ++k) free = !(piece.taken[k] & 1);
    if (free)
      add(piece, run.result.findings, Kind::PassiveVoice, {piece.range_of(be).start, piece.range_of(participle).end});
  }
}

void single_words(Run& run, Piece& piece) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (!piece.free(i)) continue;
    const auto& facts = *piece.facts[i];
    Kind kind;
    if (facts.filler) {
      kind = Kind::FillerWord;
    } else if (facts.intensifier) {
      kind = Kind::Intensifier;
    } else if (facts.ly_adverb && !(i > 0 && starts_with_capital(written(piece, i)))) {
      kind = Kind::Adverb;
    } else {
      continue;
    }
    const auto range = piece.range_of(i);
    auto edit = removal(run.source, range.start, range.end);
    add(piece, run.result.findings, kind, range, Fix{"Remove", std::move(edit.replacement), edit.range});
  }
}

void engagement_question(Run& run, Piece& piece) {
  if (piece.size() > LONGEST_ENGAGEMENT_QUESTION) return;
  std::string words;
  for (const auto& word : piece.sentence.lower) {
    if (!words.empty()) words += ' ';
    words += word;
  }
  const bool asks = is_listed(words, ENGAGEMENT_QUESTIONS);
  if (!asks || std::ranges::any_of(piece.taken, [](std::uint8_t mark) { return mark & 1; })) return;
  const auto text = piece.sentence.text;
  auto end = text.size();
  while (end > 0) {
    const auto before = unicode::decode_before(text, end);
    if (!unicode::is_white_space(before.code_point)) break;
    end -= before.length;
  }
  if (end == 0 || text[end - 1] != '?') return;
  const ByteRange range{piece.range_of(0).start, piece.range_of(piece.size() - 1).end};
  std::optional<Fix> fix;
  if (piece.sentence.plain(range)) {
    fix = dictionary_fix(run.source, range.start, range.end, piece.context.start, piece.context.end, "omit");
  }
  add(piece, run.result.findings, Kind::EngagementBait, range, std::move(fix));
}

void ai_words(Run& run, Piece& piece) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const auto lemma = piece.facts[i]->ai_lemma;
    if (!lemma || (piece.taken[i] & 1) || (i > 0 && starts_with_capital(written(piece, i)))) continue;
    run.ai_words.push_back({*lemma, piece.range_of(i), piece.context});
  }
}

// Whether the line of the piece's first word is a heading, table row, list item or starts with an emoji.
bool structural(const Run& run, const Piece& piece) {
  return structural_line(run.source.substr(run.lines.of(piece.range_of(0).start)));
}

void opening(Run& run, const Piece& piece, bool is_structural) {
  const auto count = piece.size() >= 2 && is_listed(piece.lower(0), OPENING_DETERMINERS) ? 2 : 1;
  std::string text = piece.lower(0);
  if (count == 2) text.append(" ").append(piece.lower(1));
  run.openings.push_back(
      {std::move(text), {piece.range_of(0).start, piece.range_of(count - 1).end}, piece.context, is_structural});
}

}  // namespace

bool structural_line(std::string_view line) {
  // An indentation of spaces and tabs (thousands in a deeply nested list) is passed without decoding.
  std::size_t indent = 0;
  while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) ++indent;
  line.remove_prefix(indent);
  while (!line.empty()) {
    const auto decoded = unicode::decode(line, 0);
    if (!unicode::is_white_space(decoded.code_point)) break;
    line.remove_prefix(decoded.length);
  }
  if (line.starts_with('#') || line.starts_with('|') || line.starts_with("- ") || line.starts_with("* ") ||
      line.starts_with("+ ")) {
    return true;
  }
  const auto digits = line.find_first_not_of("0123456789");
  if (digits != 0 && digits != std::string_view::npos) {
    const auto after = line.substr(digits);
    if (after.starts_with(". ") || after.starts_with(") ")) return true;
  }
  return surface::is_emoji(line);
}

std::uint64_t count_letters(std::string_view text) {
  std::uint64_t letters = 0;
  // The leading ASCII run, most often the whole piece, needs no decoding.
  const auto ascii = unicode::ascii_prefix(text);
  for (std::size_t at = 0; at < ascii; ++at) letters += counts_as_letter(static_cast<unsigned char>(text[at]));
  for (std::size_t at = ascii; at < text.size();) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) < 0x80) {  // most prose is ASCII
      letters += counts_as_letter(static_cast<unsigned char>(c));
      ++at;
      continue;
    }
    const auto decoded = unicode::decode(text, at);
    if (unicode::is_alphanumeric(decoded.code_point)) ++letters;
    at += decoded.length;
  }
  return letters;
}

void judge_reading(Run& run, ByteRange context, std::uint64_t letters, std::size_t words) {
  const auto grade = reading_grade(letters, words, 1);
  std::optional<Kind> kind;
  if (grade >= VERY_HARD_GRADE && words >= LONG_SENTENCE_WORDS) {
    kind = Kind::VeryHardToRead;
  } else if ((grade >= HARD_GRADE && words >= LONG_SENTENCE_WORDS) || words >= VERY_LONG_SENTENCE_WORDS) {
    kind = Kind::HardToRead;
  }
  if (kind) surface::Report(run.result.findings, context)(*kind, context);
  run.result.sentences += 1;
  run.result.words += words;
  run.result.letters += letters;
}

void sentence_pass(Run& run, ByteRange range, Reading reading) {
  const auto text = run.prose.substr(range.start, range.end - range.start);
  auto& buffers = run.buffers;
  auto& words = buffers.words;
  words_of(text, words);
  if (words.empty()) return;
  const auto count = words.size();
  auto& lower = buffers.lower;
  if (lower.size() < count) lower.resize(count);  // longer than the piece is harmless: only its words are read
  // Each word is lowered and looked up in one step, while its bytes are at hand.
  auto& facts = buffers.facts;
  facts.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const auto hash = lowercase_word(words[i].text, lower[i]);
    facts.push_back(&run.word_facts.of(lower[i], hash));
  }
  const std::span<const std::string> piece_lower(lower.data(), count);
  const auto marks = [count](std::vector<std::uint8_t>& buffer) {
    buffer.assign(count, 0);
    return std::move(buffer);
  };
  Piece piece{{run.source, text, words, piece_lower, range.start},
              trimmed(run.prose, range),
              marks(buffers.taken),
              marks(buffers.covered),
              marks(buffers.meaningful),
              std::move(buffers.facts),
              std::move(buffers.passives),
              false};
  piece.passives.clear();
  const auto first_finding = run.result.findings.size();
  auto& findings = run.result.findings;
  const bool whole = reading == Reading::Whole;
  auto& steps = buffers.steps;
  const auto ended = [&](Step step) {
    steps[static_cast<std::size_t>(step)] = static_cast<std::uint32_t>(findings.size() - first_finding);
  };

  if (whole) readability(run, piece);
  ended(Step::Readability);
  match_terms(piece, run.terms, findings);
  ended(Step::Terms);
  signs(run, piece);
  vague_link_texts(run, piece);
  ended(Step::VagueLinks);
  surface_rules(run, piece, ended);
  for (std::size_t i = 0; i < count; ++i) {
    piece.meaningful[i] =
        piece.facts[i]->depends_on_neighbours && style_context::meaningful(piece_lower, i, piece.sentence) ? 1 : 0;
  }
  passive_pairs(piece);
  auto& phrases = buffers.phrases;
  phrase_matches(piece, phrases);
  mark_covered(piece, phrases);
  dictionary_pass(piece, buffers.dictionary_matches, findings);
  ended(Step::Dictionary);
  passive_findings(run, piece);
  ended(Step::Passive);
  lexicon_pass(piece, phrases, findings);
  ended(Step::Lexicon);
  single_words(run, piece);
  ended(Step::SingleWords);
  if (whole) engagement_question(run, piece);
  ended(Step::Engagement);
  ai_words(run, piece);
  if (whole) {
    const bool is_structural = structural(run, piece);
    check_paragraph(run, piece, first_finding, is_structural);
    opening(run, piece, is_structural);
  }
  ended(Step::Paragraph);
  buffers.read_whole = piece.read_whole;
  buffers.taken = std::move(piece.taken);
  buffers.covered = std::move(piece.covered);
  buffers.meaningful = std::move(piece.meaningful);
  buffers.facts = std::move(piece.facts);
  buffers.passives = std::move(piece.passives);
}

void sentence_passes(Run& run) {
  std::vector<ByteRange> cells;
  for (const auto sentence : sentence_ranges(run.prose)) {
    pieces(run.source, run.prose, sentence, run.lines.of(sentence.start), cells);
    for (const auto piece : cells) sentence_pass(run, piece);
  }
}

}  // namespace analysis
