#include "src/analysis/long_sentence.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

#include "src/analysis/document.h"
#include "src/analysis/line_pass.h"

namespace analysis {
namespace {

bool lowercase_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= 'a' && c <= 'z'; });
}

// Whether word `i` of the words in `buffers` is one no rule reads beyond from: it starts no phrase (of the
// dictionary, given the word after it, or of the lexicon), pattern, stock contrast or passive, no neighbour makes
// it meaningful, and having no capital it joins no run of capitals.
bool quiet_word(const PieceBuffers& buffers, std::size_t i) {
  const auto& words = buffers.words;
  if (i + 1 >= words.size()) return false;
  const WordFacts& facts = *buffers.facts[i];
  if (facts.be_form || facts.light_verb || facts.depends_on_neighbours || facts.one_word_phrase ||
      facts.lexicon_phrases != nullptr) {
    return false;
  }
  // A dictionary phrase begins only where the next word begins like the second word of one of the word's phrases.
  if (!facts.phrase_lists.empty() && facts.second_initials.test(static_cast<unsigned char>(buffers.lower[i + 1][0]))) {
    return false;
  }
  const std::string_view text = words[i].text;
  return text != "no" && text != "not" && text != "it" && lowercase_ascii(text);
}

bool quiet_gap(std::string_view gap) { return !gap.empty() && gap.find_first_not_of(" ,") == std::string_view::npos; }

// The word indices of the cuts among the words [from, to) of the piece (or part) whose words are in `buffers`,
// each at least `CUT_SPACING` words after the one before, starting from `previous`. A cut stands before a word
// with `CUT_REACH` quiet words before it, plain gaps between them and it, and `CUT_REACH` words from it on.
std::vector<std::size_t> cut_words(std::string_view text, const PieceBuffers& buffers, std::size_t from, std::size_t to,
                                   std::size_t previous) {
  const auto& words = buffers.words;
  const std::size_t count = words.size();
  const auto gap_before = [&](std::size_t i) {
    const std::size_t end = words[i - 1].offset + words[i - 1].text.size();
    return text.substr(end, words[i].offset - end);
  };
  std::vector<std::size_t> cuts;
  std::size_t quiet = 0;  // quiet words in a row, each after a plain gap, up to the word before `cut`
  const std::size_t first = from > CUT_REACH ? from - CUT_REACH : 0;
  const std::size_t last = std::min(to, count >= CUT_REACH ? count - CUT_REACH + 1 : 0);
  for (std::size_t cut = first + 1; cut < last; ++cut) {
    quiet = quiet_word(buffers, cut - 1) && quiet_gap(gap_before(cut)) ? quiet + 1 : 0;
    if (quiet >= CUT_REACH && cut >= from && cut >= previous + CUT_SPACING) {
      cuts.push_back(cut);
      previous = cut;
    }
  }
  return cuts;
}

// The cut before word `cut` of the words in `buffers`, `base` bytes into the piece.
PieceCut cut_at(const PieceBuffers& buffers, std::size_t cut, std::size_t base) {
  const auto& words = buffers.words;
  const auto& last = words[cut + CUT_REACH - 1];
  return {base + words[cut].offset, base + words[cut - CUT_REACH].offset, base + last.offset + last.text.size(), 0, 0};
}

// Appends to `cuts` the cuts among the words [from, to) of `buffers`, which hold the words of `read`, a stretch
// `base` bytes into `piece`; each counts the words and letters before it on from `start`, the cut (or the piece's
// start) before word `start_word`.
void add_cuts(std::string_view piece, std::string_view read, std::size_t base, const PieceBuffers& buffers,
              std::size_t from, std::size_t to, const PieceCut& start, std::size_t start_word,
              std::vector<PieceCut>& cuts) {
  std::size_t letters_at = start.at;
  std::uint64_t letters = start.letters;
  for (const std::size_t cut : cut_words(read, buffers, from, to, start_word)) {
    PieceCut& made = cuts.emplace_back(cut_at(buffers, cut, base));
    letters += count_letters(piece.substr(letters_at, made.at - letters_at));
    letters_at = made.at;
    made.words = start.words + (cut - start_word);
    made.letters = letters;
  }
}

// Moves the items of `from` whose range starts at or after `start` and before `end` to the end of `to`, in order,
// with the piece's context, moved `offset` bytes on.
template <class Item, class List>
void move_within(std::span<Item> from, ByteRange within, std::size_t offset, ByteRange context, List& to) {
  for (Item& item : from) {
    if (item.range.start < within.start || item.range.start >= within.end) continue;
    Item& moved = to.emplace_back(std::move(item));
    if constexpr (std::is_same_v<Item, Finding>) {
      if (offset != 0) move_findings(std::span(&moved, 1), offset);
    } else {
      if (offset != 0) move_records(std::span(&moved, 1), offset);
    }
    moved.context = context;
  }
}

// The items of the piece's last reading before the cuts, those of the part between them, and those of the last
// reading after them moved on: what a whole reading lists, in its order. Each step lists its items in the order
// of the text, but for the stock contrasts, which list one kind and then the other; the second kind is found
// only after the part, and keeps its place behind the first.
// `shift` is the whole piece's move, `moved` that of what follows the edit within it.
template <class Item, class List>
void splice(std::span<Item> was, std::span<Item> part, ByteRange old_cuts, ByteRange new_cuts, std::size_t shift,
            std::size_t moved, ByteRange context, List& to) {
  move_within(was, {0, old_cuts.start}, shift, context, to);
  move_within(part, new_cuts, 0, context, to);
  move_within(was, {old_cuts.end, static_cast<std::size_t>(-1)}, shift + moved, context, to);
}

// The findings of one step of a piece whose steps ended at `ends`.
std::span<Finding> step_findings(std::span<Finding> findings, const StepEnds& ends, std::size_t step) {
  const std::size_t from = step == 0 ? 0 : ends[step - 1];
  return findings.subspan(from, ends[step] - from);
}

// The starts of the words of `buffers` before `end` that open a turned stock contrast, `base` bytes into the piece.
std::vector<std::size_t> openers(const PieceBuffers& buffers, std::size_t end, std::size_t base) {
  const std::span<const std::string> lower(buffers.lower.data(), buffers.words.size());
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < end; ++i) {
    if (surface::opens_turned_contrast(lower, i)) found.push_back(base + buffers.words[i].offset);
  }
  return found;
}

}  // namespace

std::shared_ptr<const PieceIndex> index_piece(const Run& run, ByteRange range) {
  const auto& buffers = run.buffers;
  if (buffers.words.size() < LONG_PIECE_WORDS) return nullptr;
  const auto text = run.prose.substr(range.start, range.end - range.start);
  auto index = std::make_shared<PieceIndex>();
  index->steps = buffers.steps;
  index->openers = openers(buffers, buffers.words.size(), 0);
  add_cuts(text, text, 0, buffers, 0, buffers.words.size(), PieceCut{}, 0, index->cuts);
  return index;
}

bool read_in_part(Run& run, ByteRange range, const PieceRecord& was, const PieceItems& items,
                  const keldo_text::TextEdit& edit, std::vector<PieceRecord>& records) {
  if (!was.index || !run.terms.empty() || items.openings.size() != 1) return false;
  const PieceIndex& index = *was.index;
  const auto& cuts = index.cuts;
  const std::size_t old_length = was.range.end - was.range.start;
  const std::size_t length = range.end - range.start;
  const std::size_t shift = range.start - was.range.start;  // the whole piece's move, wrapping when back
  // The edit in offsets from the piece's start: within it, or else empty at its end or its start, for a piece
  // read again only for its words near an edit beside it.
  std::size_t start = 0;
  std::size_t old_end = 0;
  std::size_t moved = 0;  // of what follows the edit within the piece, wrapping when back
  bool from_start = false;
  if (shift == 0 && edit.start > was.range.start && edit.old_end <= was.range.end &&
      length == old_length + (edit.end - edit.old_end)) {
    start = edit.start - was.range.start;
    old_end = edit.old_end - was.range.start;
    moved = edit.end - edit.old_end;
  } else if (length != old_length) {
    return false;
  } else if (edit.old_end <= was.range.start && shift == edit.end - edit.old_end) {
    from_start = true;
  } else if (edit.start >= was.range.end && shift == 0) {
    start = old_end = old_length;
  } else {
    return false;
  }
  // The cuts whose quiet words the edit leaves as they were, with a byte of space between: the last before the
  // edit and the first after it; or else the piece's start or end, where the part then starts or ends too.
  const auto after_first = std::ranges::partition_point(cuts, [&](const PieceCut& cut) { return cut.trail < start; });
  const auto second = std::ranges::partition_point(cuts, [&](const PieceCut& cut) { return cut.lead <= old_end; });
  if (after_first == cuts.begin() && !from_start) return false;
  const PieceCut cut1 = from_start ? PieceCut{} : *(after_first - 1);
  const bool to_end = second == cuts.end();
  const PieceCut cut2 = to_end ? PieceCut{old_length, old_length, old_length, was.words, was.letters} : *second;
  // A link's or placeholder's brackets may hold any stretch of the piece.
  if (run.source.substr(range.start, length).find('[') != std::string_view::npos ||
      run.prose.substr(range.start, length).find('[') != std::string_view::npos) {
    return false;
  }

  const ByteRange part_range{range.start + cut1.lead, range.start + cut2.trail + moved};
  Run part(run.source, run.prose, run.terms, run.word_facts);
  part.buffers = std::move(run.buffers);
  sentence_pass(part, part_range, Reading::Part);
  run.buffers = std::move(part.buffers);
  const PieceBuffers& buffers = run.buffers;
  if (buffers.read_whole) return false;
  // The cuts' words among the part's.
  const auto& words = buffers.words;
  const auto word_at = [&](std::size_t offset) {
    const auto found = std::ranges::partition_point(words, [&](const surface::Word& w) { return w.offset < offset; });
    return found != words.end() && found->offset == offset ? static_cast<std::size_t>(found - words.begin())
                                                           : words.size();
  };
  const std::size_t first_word = from_start ? 0 : word_at(cut1.at - cut1.lead);
  const std::size_t end_word = to_end ? words.size() : word_at(cut2.at + moved - cut1.lead);
  if (first_word >= words.size() || (end_word >= words.size() && !to_end)) return false;
  const std::uint64_t part_letters = count_letters(run.prose.substr(range.start + cut1.at, cut2.at + moved - cut1.at));
  const std::uint64_t word_count = was.words - (cut2.words - cut1.words) + (end_word - first_word);
  const std::uint64_t letters = was.letters - (cut2.letters - cut1.letters) + part_letters;
  const ByteRange old_cuts{was.range.start + cut1.at, was.range.start + cut2.at};
  const ByteRange new_cuts{range.start + cut1.at, range.start + cut2.at + moved};
  const StepEnds& part_steps = buffers.steps;
  const std::span<Finding> part_findings(part.result.findings);
  if ((!index.openers.empty() && index.openers.front() < cut1.at) || !openers(buffers, end_word, 0).empty()) {
    return false;
  }
  // A paragraph judged with this piece reports on its first word that no finding overlaps: a whole reading.
  const OpeningRecord& opening = items.openings.front();
  Paragraph paragraph = run.paragraph;
  if (count_into_paragraph(paragraph, run.lines.of(opening.range.start), word_count, opening.structural)) {
    return false;
  }

  run.paragraph = paragraph;
  const ByteRange context = trimmed(run.prose, range);
  auto& findings = run.result.findings;
  const std::size_t first_finding = findings.size();
  const auto hashtags = run.hashtags.size();
  const auto ai_words = run.ai_words.size();
  judge_reading(run, context, letters, word_count);
  auto kept = std::make_shared<PieceIndex>();
  kept->steps[0] = static_cast<std::uint32_t>(findings.size() - first_finding);
  // The paragraph check's findings are not the last reading's to keep: it judged nothing with this piece.
  for (std::size_t step = 1; step < STEP_COUNT; ++step) {
    if (step != static_cast<std::size_t>(Step::Paragraph)) {
      splice(step_findings(items.findings, index.steps, step), step_findings(part_findings, part_steps, step), old_cuts,
             new_cuts, shift, moved, context, findings);
    }
    kept->steps[step] = static_cast<std::uint32_t>(findings.size() - first_finding);
  }
  splice(items.hashtags, std::span(part.hashtags), old_cuts, new_cuts, shift, moved, context, run.hashtags);
  splice(items.ai_words, std::span(part.ai_words), old_cuts, new_cuts, shift, moved, context, run.ai_words);
  move_within(items.openings, {0, static_cast<std::size_t>(-1)}, shift, context, run.openings);

  // The cuts before the part stay, the part is cut anew, and the cuts after it move with the text.
  kept->cuts.assign(cuts.begin(), from_start ? cuts.begin() : after_first);
  add_cuts(run.prose.substr(range.start, length), run.prose.substr(part_range.start, part_range.end - part_range.start),
           cut1.lead, buffers, first_word + 1, end_word, cut1, first_word, kept->cuts);
  for (auto later = second; later != cuts.end(); ++later) {
    PieceCut& made = kept->cuts.emplace_back(*later);
    made.at += moved;
    made.lead += moved;
    made.trail += moved;
    made.words += word_count - was.words;
    made.letters += letters - was.letters;
  }
  for (const std::size_t opener : index.openers) {
    if (opener >= cut2.at) kept->openers.push_back(opener + moved);
  }
  records.push_back({range, static_cast<std::uint32_t>(findings.size() - first_finding),
                     static_cast<std::uint32_t>(run.hashtags.size() - hashtags),
                     static_cast<std::uint32_t>(run.ai_words.size() - ai_words), 1, word_count, 1, letters,
                     static_cast<std::uint32_t>(word_count), paragraph.judged, std::move(kept)});
  return true;
}

}  // namespace analysis
