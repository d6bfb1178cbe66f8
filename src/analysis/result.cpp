/*
 * Holds the fixed texts and counter choice for each kind of finding, and the bookkeeping that lets
 * a list of findings lag behind the text it describes. A kind's numeric value indexes the text
 * table, and a switch maps the same kind to the counter it adds to. The rest maintains a sorted
 * list of steps, each an offset owed to a stretch of items: edits rebuild the steps, lookups
 * search them by binary search, and surplus ones are folded into their neighbours. Changes to the
 * steps end in one tidying pass, which restores the order and distinctness that the searches rely
 * on.
 */
#include "src/analysis/result.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "src/analysis/line_pass.h"

namespace analysis {
namespace {

struct KindText {
  std::string_view title;
  std::string_view explanation;
};

// Indexed by the value of Kind, so the rows must stay in the enum's order: row 0 is HardToRead and
// row 28 is Term. A row inserted or swapped here alone would give other kinds the wrong text
// without a compile error.
constexpr std::array<KindText, 29> KIND_TEXTS = {{
    {"Hard to read", "Shorten the sentence or split it in two."},
    {"Very hard to read", "Simplify the wording or split this sentence into smaller ideas."},
    {"Adverb", "A stronger verb or adjective usually says it without the adverb."},
    {"Passive voice", "Say who acts: the active verb is shorter and clearer."},
    {"Qualifier",
     "This phrase adds uncertainty. Remove it to make a direct statement; keep it when that uncertainty is part "
     "of your meaning."},
    {"Intensifier",
     "This word adds emphasis rather than a precise detail. Read the sentence without it: if the meaning stays "
     "the same, cut it. If the degree matters, try a specific description or measurement. Keep the emphasis when "
     "it serves your voice."},
    {"Filler word",
     "Read the sentence without this word. If the reader learns the same thing, removing it makes the point "
     "easier to find. Keep it when it signals a correction, timing or another distinction you intend. The aim is "
     "useful words, not simply fewer words."},
    {"Weak verb", "The verb says little. Start with who acts and what they do."},
    {"Hidden action", "The action hides in a noun. Use its verb: \"make a decision\" \u2192 \"decide\"."},
    {"Negative phrase", "Say what is, not what isn't: \"not many\" \u2192 \"few\"."},
    {"Simpler alternative", "A simpler word or phrase says the same thing."},
    {"Clich\u00e9", "A familiar phrase can hide your point. Say what you mean directly."},
    {"Buzzword", "Use a concrete word your reader understands."},
    {"Vague phrase", "Be specific where the reader needs a clear amount or description."},
    {"Redundant phrase", "One word already says what the other adds: an \"end result\" is a result."},
    {"Stock phrase",
     "Readers meet this phrase in countless posts, many of them generated, and skim past it. Say the specific "
     "thing you mean."},
    {"Engagement bait",
     "LinkedIn and Facebook show posts that ask for likes, comments, shares or tags to fewer people. End on your "
     "point, or ask a question you want answered."},
    {"All caps", "Capitals read as shouting and are slower to read. Let one strong word carry the emphasis."},
    {"Repeated punctuation", "One mark makes the point; a row of them reads as shouting."},
    {"Emoji run", "Screen readers announce every emoji by name, and a row of them buries the point. One is enough."},
    {"Repeated word", "The same word appears twice in a row."},
    {"Repeated opening",
     "Three or more sentences in a row start with this word. Vary the openings unless the repetition is "
     "deliberate."},
    {"Vague link text",
     "Say where the link leads. Screen readers list links on their own, and skimming readers see only the link "
     "text."},
    {"Too many hashtags",
     "Past three, more hashtags look like spam and do little to help people find the post. X recommends two at "
     "most, and Threads uses only one."},
    {"Styled Unicode letters",
     "These are maths symbols that look like bold or italic letters. Screen readers skip them or read them out "
     "one by one, and search cannot find the words. Use plain letters."},
    {"Long paragraph",
     "Readers skim past long blocks, on phones most of all. Start a new paragraph here, or where the thought "
     "turns: GOV.UK keeps paragraphs to five sentences, Yoast to 150 words."},
    {"Leftover text",
     "This looks like text left over from a chat assistant or a template. Remove it, or fill it in, before you "
     "publish."},
    {"AI-sounding word",
     "Language models use this word far more often than people do. One is fine; several together make readers "
     "suspect generated text. Use a plainer word for some of them."},
    {"Term", "Your term list spells it another way."},
}};

}  // namespace

// The view points into static storage and stays valid for the whole run; `at` throws for a value
// past the table.
std::string_view title(Kind kind) { return KIND_TEXTS.at(static_cast<std::size_t>(kind)).title; }

std::string_view explanation(Kind kind) { return KIND_TEXTS.at(static_cast<std::size_t>(kind)).explanation; }

// A view of the finding's own text can point inside the finding itself, since short texts are
// stored inline, so it must not outlive or be kept across a change to it. The qualified call is
// needed because the field `explanation` hides the function of that name here.
std::string_view Finding::shown_explanation() const {
  return explanation ? std::string_view(*explanation) : analysis::explanation(kind);
}

std::array<std::uint64_t, 8> Counters::finding_counters() const {
  return {hard_sentences,       very_hard_sentences, adverbs_and_hedges, passives,
          simpler_alternatives, weakeners,           style_issues,       terms_to_fix};
}

// Returns a reference into `analysis`, so a caller can count up or down through it.
std::uint64_t& counter_for(Analysis& analysis, Kind kind) {
  switch (kind) {
    case Kind::HardToRead:
      return analysis.hard_sentences;
    case Kind::VeryHardToRead:
      return analysis.very_hard_sentences;
    case Kind::Adverb:
    case Kind::Qualifier:
      return analysis.adverbs_and_hedges;
    case Kind::PassiveVoice:
      return analysis.passives;
    case Kind::SimplerAlternative:
    case Kind::RedundantPhrase:
      return analysis.simpler_alternatives;
    case Kind::Intensifier:
    case Kind::FillerWord:
    case Kind::WeakVerb:
    case Kind::HiddenAction:
    case Kind::NegativePhrase:
    case Kind::Cliche:
    case Kind::Buzzword:
    case Kind::VaguePhrase:
    case Kind::StockPhrase:
    case Kind::AiSoundingWord:
      return analysis.weakeners;
    case Kind::Term:
      return analysis.terms_to_fix;
    // A kind added to the enum without a case of its own is counted here silently.
    default:
      return analysis.style_issues;  // kinds 16 to 26
  }
}

namespace {

// The places typed at lately that keep a step of their own: past them, the smallest step joins the one before.
constexpr std::size_t MOST_STEPS = 16;

}  // namespace

// With steps {from 3, by 5} and {from 8, by 2} and `to` 10, item 2 gives 0, items 3 to 7 give 5,
// items 8 and 9 give 2, and item 10 gives 0.
std::size_t FindingsMoved::by(std::size_t k) const {
  if (k >= to || steps.empty() || k < steps.front().from) return 0;
  // The search finds the first step that starts after `k`, so the one before it holds `k`. The
  // check above guarantees that there is one.
  return std::prev(std::ranges::upper_bound(steps, k, {}, &Step::from))->by;
}

Finding FindingsMoved::placed(std::span<const Finding> findings, std::size_t k) const {
  Finding finding = findings[k];
  if (const std::size_t on = by(k); on != 0) move_findings(std::span(&finding, 1), on);
  return finding;
}

// The offsets are now part of the ranges, so the steps have to be cleared: left in place, they
// would be added a second time.
void FindingsMoved::settle(std::span<Finding> findings) {
  settle(findings, 0, to, move_findings);
  *this = {};
}

// Example: one step {10, by 4}, and items [5, 7) become [5, 8) with the gap at 6 and the text
// moved by 1. The result is {6, by 1} and {11, by 5}: old item 10 is now item 11 and owes one byte
// more.
void FindingsMoved::restep(std::size_t from, std::size_t old_until, std::size_t gap, std::size_t until,
                           std::size_t moved, std::size_t back, std::size_t size) {
  // Unsigned wrapping is intended: adding the wrapped value to a later index still subtracts the
  // difference.
  const std::size_t grown = until - old_until;  // wraps when the stretch shrank
  std::vector<Step> next;
  next.reserve(steps.size() + 1);
  for (const Step& step : steps) {
    if (step.from < from) next.push_back(step);
  }
  // The caller has already taken `back` off the items from the gap on, so that they share this one
  // step with the items that follow the stretch.
  next.push_back({gap, back + moved});
  for (const Step& step : steps) {
    // A step starting exactly at `old_until` is left out, because its offset is `back` and the
    // step just added covers it. Steps inside the replaced stretch vanish too.
    if (step.from > old_until) next.push_back({step.from + grown, step.by + moved});
  }
  steps = std::move(next);
  to = size;
  tidy();
}

std::size_t FindingsMoved::size(std::size_t from) const {
  const auto next = std::ranges::upper_bound(steps, from, {}, &Step::from);
  return (next == steps.end() ? to : next->from) - from;
}

// Each call removes at least one step, so the caller's loop ends. The caller must move the
// `joined` items before it looks for the next ones, since their offset has already been lowered
// here.
bool FindingsMoved::join_smallest(Joined& joined) {
  if (steps.size() <= MOST_STEPS) return false;
  std::size_t least = 0;
  for (std::size_t s = 1; s < steps.size(); ++s) {
    if (size(steps[s].from) < size(steps[least].from)) least = s;
  }
  // Only the difference goes into the items' ranges; the previous step supplies the rest. With
  // offsets 5 and then 8, the items move by 3 and still owe 5. The first step has no step before
  // it, so its items take their whole offset.
  const std::size_t before = least == 0 ? 0 : steps[least - 1].by;
  joined = {steps[least].from, size(steps[least].from), steps[least].by - before};
  // Equal to the offset before it, the step is now redundant and `tidy` drops it.
  steps[least].by = before;
  tidy();
  return true;
}

// Shifts each step down by the number of removed items in front of it. With items 2 and 5 gone, a
// step from 5 starts at 4, where old item 6 now stands.
void FindingsMoved::erased(std::span<const std::size_t> gone) {
  const auto before = [&](std::size_t at) {
    // The binary search needs `gone` sorted; an index equal to `at` is not counted, as it lies at
    // the step's start and not before it.
    return static_cast<std::size_t>(std::ranges::lower_bound(gone, at) - gone.begin());
  };
  for (Step& step : steps) step.from -= before(step.from);
  to -= before(to);
  tidy();
}

// Expects the steps sorted by `from`, though starts may coincide after a removal or a replacement.
void FindingsMoved::tidy() {
  std::vector<Step> kept;
  kept.reserve(steps.size());
  for (const Step& step : steps) {
    if (step.from >= to) break;
    // Two steps with one start mean that the earlier holds no items, so the later one wins. It
    // must go before the comparison below, which has to look at the last step that still holds
    // items.
    if (!kept.empty() && kept.back().from == step.from) kept.pop_back();
    // With nothing kept yet the offset to compare with is 0, so a leading step that moves nothing
    // is dropped as well.
    if ((kept.empty() ? 0 : kept.back().by) != step.by) kept.push_back(step);
  }
  steps = std::move(kept);
}

}  // namespace analysis
