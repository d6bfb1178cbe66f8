/*
 * Runs the analysis over short Markdown texts and compares what it reports with readable strings.
 * Most tests list rows of text, kinds and expected findings; expect_cases sends each row through
 * the parser, the prose view and the analysis, then renders the findings of the chosen kinds, with
 * their fixes, as one line each. The lists are compared whole and in order, so an extra, missing
 * or moved finding fails the row. Tests of counters, contexts and explanations read the analysis
 * result directly. Rows share no state, so they can be added or reordered freely.
 */
#include "src/analysis/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/document/syntax.h"

namespace {

using analysis::Analysis;
using analysis::Finding;
using analysis::Kind;

// Ranges in the result count bytes of `text`, not of the prose view built here, so callers must
// cut them from the same string they passed in.
Analysis analyze_markdown(std::string_view text, const std::vector<std::string>& terms = {}) {
  const auto prose = document::parse(text).prose_view(text);
  return analysis::analyze(text, prose, terms);
}

// The end is exclusive. A start beyond the text makes substr throw, and an end before the start
// wraps to a huge length and yields the rest of the text, so a bad range shows up in the compared
// string.
std::string_view slice(std::string_view text, analysis::ByteRange range) {
  return text.substr(range.start, range.end - range.start);
}

// "Title «marked text» | label «replaced text»→«replacement» | …" for the finding and each of its fixes.
std::string describe(std::string_view text, const Finding& finding) {
  std::string out(analysis::title(finding.kind));
  out.append(" «").append(slice(text, finding.range)).append("»");
  const auto add_fix = [&](const analysis::Fix& fix) {
    out.append(" | ").append(fix.label).append(" «").append(slice(text, fix.range)).append("»→«");
    out.append(fix.replacement).append("»");
  };
  // The main fix is written before the further ones, so the expected strings also pin down which
  // suggestion comes first. A finding without fixes ends after its marked text, and a removal
  // shows as an empty replacement, "»→«»".
  if (finding.fix) add_fix(*finding.fix);
  for (const auto& fix : finding.fixes) add_fix(fix);
  return out;
}

// Drops findings of other kinds but keeps the order of the rest. A row can therefore use natural
// text that sets off other rules without listing their findings.
std::vector<std::string> described(std::string_view text, const Analysis& result, std::vector<Kind> kinds) {
  std::vector<std::string> out;
  for (const auto& finding : result.findings) {
    if (std::ranges::find(kinds, finding.kind) != kinds.end()) out.push_back(describe(text, finding));
  }
  return out;
}

// One row for expect_cases. For example, "Wow!!" with RepeatedPunctuation expects the single
// string that marks "!!" and replaces it with "!".
struct Case {
  std::string text;
  std::vector<Kind> kinds;  // the kinds the case looks at
  // The complete list in the order reported, each in the format of describe. An empty list is a
  // claim too: none of the kinds above may be found.
  std::vector<std::string> findings;
  std::vector<std::string> terms = {};
};

// Uses EXPECT, not ASSERT, so one failing row does not hide the later ones; the text printed with
// it tells which row it was.
void expect_cases(std::span<const Case> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(described(c.text, analyze_markdown(c.text, c.terms), c.kinds), c.findings) << c.text;
  }
}

// Puts nothing between the copies, so a separator has to be part of `piece` and then also trails
// the last copy. Zero or fewer times gives an empty string.
std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(piece);
  return out;
}

// `count` different words: "w0 w1 w2 …".
std::string numbered_words(int from, int count) {
  // Starting at `from` lets two calls yield distinct words: (0, 100) ends with w99 and (100, 51)
  // goes on with w100, so no word repeats across the two sentences built from them.
  std::string out;
  for (int i = from; i < from + count; ++i) out.append(out.empty() ? "" : " ").append("w" + std::to_string(i));
  return out;
}

TEST(Analysis, DictionaryPhrasesAreFoundInflectedAndOfferFixesInTheWritersForm) {
  const Kind simpler = Kind::SimplerAlternative;
  const Case cases[] = {
      {"In order to win", {simpler}, {"Simpler alternative «In order to» | Use “To” «In order to»→«To»"}},
      {"We utilized the tool", {simpler}, {"Simpler alternative «utilized» | Use “used” «utilized»→«used»"}},
      {"He has commenced",
       {simpler},
       {"Simpler alternative «commenced» | Use “begun” «commenced»→«begun» | Use “started” «commenced»→«started»"}},
      {"Work commenced",
       {simpler},
       {"Simpler alternative «commenced» | Use “began” «commenced»→«began» | Use “started” «commenced»→«started»"}},
      {"IN order to win", {simpler}, {"Simpler alternative «IN order to» | Use “TO” «IN order to»→«TO»"}},
      // A phrase that crosses Markdown markup is not reported, nor one split by two spaces or a line break.
      {"In **order to** win", {simpler}, {}},
      {"In order  to win", {simpler}, {}},
      {"Tag a friend below", {Kind::EngagementBait}, {"Engagement bait «Tag a friend»"}},
      {"Tag a friend to donate", {Kind::EngagementBait}, {}},
      {"Comment \"yes\" below", {Kind::EngagementBait}, {"Engagement bait «Comment \"yes\"»"}},
      {"I hope this helps you.",
       {Kind::LeftoverText},
       {"Leftover text «I hope this helps» | Remove «I hope this helps y»→«Y»"}},
      {"I hope this helps.",
       {Kind::LeftoverText},
       {"Leftover text «I hope this helps» | Remove «I hope this helps.»→«»"}},
      // A word used meaningfully blocks every phrase that holds it.
      {"This is not just about money", {Kind::StockPhrase, Kind::FillerWord}, {}},
  };
  expect_cases(cases);
}

TEST(Analysis, FindingsOnARepeatedPhraseShareOneCopyOfTheirExplanation) {
  const std::string text = "Please use the ATM machine.\n\nThe ATM machine was broken.";
  const auto result = analyze_markdown(text);
  std::vector<std::string_view> explanations;
  for (const Finding& finding : result.findings) {
    if (finding.kind == Kind::RedundantPhrase && finding.explanation) explanations.push_back(*finding.explanation);
  }
  // Must be an ASSERT: the two indexed reads below would run past the end of a shorter vector.
  ASSERT_EQ(explanations.size(), 2U);
  EXPECT_EQ(explanations[0], explanations[1]);
  // Equal text would also pass with two copies; equal data pointers show that both findings refer
  // to the same storage.
  EXPECT_EQ(explanations[0].data(), explanations[1].data());
}

// The mark and the fix cover different ranges here. "ATM machine" is marked as a whole, but the
// fix removes only " machine" with the space before it, which leaves "Please use the ATM." without
// a stray gap.
TEST(Analysis, RedundantPhrasesExplainThemselvesAndRemoveTheOmittedWords) {
  const std::string text = "Please use the ATM machine.";
  const auto result = analyze_markdown(text);
  ASSERT_EQ(described(text, result, {Kind::RedundantPhrase}),
            std::vector<std::string>{"Redundant phrase «ATM machine» | Remove « machine»→«»"});
  // The ASSERT above has already shown that there is a finding, so front() is defined.
  const auto& finding = result.findings.front();
  EXPECT_EQ(finding.shown_explanation(),
            "Here, “ATM machine” can often be shortened to “ATM”. The abbreviation already includes the meaning of "
            "the extra noun. Saying both can repeat the same information. Read both versions and keep the extra "
            "words if they express a real contrast. Next time, check whether the noun or verb already supplies the "
            "meaning of its modifier. This is a style choice, not a grammar error.");
  // The context is the sentence around the mark. This text is a single sentence, so it runs from 0
  // to the full length, final stop included.
  EXPECT_EQ(finding.context, (analysis::ByteRange{0, text.size()}));

  // Where the spare word stands decides the fix. "Free" opens the sentence, so the fix also raises
  // the g to give "Gift inside"; "end " goes from the middle without further change; and for "Any
  // and all" neither word is the spare one, so both are offered as replacements.
  const Case cases[] = {
      {"Free gift inside", {Kind::RedundantPhrase}, {"Redundant phrase «Free gift» | Remove «Free g»→«G»"}},
      {"The end result was fine.", {Kind::RedundantPhrase}, {"Redundant phrase «end result» | Remove «end »→«»"}},
      {"Any and all of it",
       {Kind::RedundantPhrase},
       {"Redundant phrase «Any and all» | Use “Any” «Any and all»→«Any» | Use “All” «Any and all»→«All»"}},
  };
  expect_cases(cases);
  // The ATM text above explains an abbreviation. This phrase must bring its own reason about
  // gifts, which shows that the explanation depends on the phrase and not just on the kind.
  const auto gift = analyze_markdown("Free gift inside");
  EXPECT_TRUE(gift.findings.front().shown_explanation().find("A gift normally means") != std::string::npos);
}

// Many rows come in pairs that fix the border of a pattern. A word may stand between verb and
// noun, as in "made a quick decision". "not unusual" is a double negative, while "understood" and
// "unique" merely begin with "un". "rather" is a qualifier in "rather slow" but not after "would",
// and "kind of" is none in "This kind of problem". Replacements keep tense and capital: "Did not
// remember" becomes "Forgot".
TEST(Analysis, LexiconPhrasesAndBuiltInPatterns) {
  const Case cases[] = {
      {"We made a decision", {Kind::HiddenAction}, {"Hidden action «made a decision»"}},
      {"They conducted an analysis", {Kind::HiddenAction}, {"Hidden action «conducted an analysis»"}},
      {"We made a quick decision", {Kind::HiddenAction}, {"Hidden action «made a quick decision»"}},
      {"They make improvements", {Kind::HiddenAction}, {"Hidden action «make improvements»"}},
      {"We make use of it", {Kind::HiddenAction}, {"Hidden action «make use of» | Use “use” «make use of»→«use»"}},
      {"Did not remember the date",
       {Kind::NegativePhrase},
       {"Negative phrase «Did not remember» | Use “Forgot” «Did not remember»→«Forgot»"}},
      {"This is not unusual", {Kind::NegativePhrase}, {"Negative phrase «not unusual»"}},
      {"This is not understood", {Kind::NegativePhrase}, {}},
      {"This is not unique", {Kind::NegativePhrase}, {}},
      {"It is important that we go", {Kind::WeakVerb}, {"Weak verb «It is important»"}},
      {"She was able to go", {Kind::WeakVerb}, {"Weak verb «was able to» | Use “could” «was able to»→«could»"}},
      {"It is rather slow", {Kind::Qualifier}, {"Qualifier «rather» | Remove «rather »→«»"}},
      {"I would rather wait", {Kind::Qualifier}, {}},
      {"It is kind of slow", {Kind::Qualifier}, {"Qualifier «is kind of» | Remove «is kind of »→«»"}},
      {"Kind of slow.", {Kind::Qualifier}, {"Qualifier «Kind of» | Remove «Kind of s»→«S»"}},
      {"This kind of problem", {Kind::Qualifier}, {}},
      {"Perhaps.", {Kind::Qualifier}, {"Qualifier «Perhaps» | Remove «Perhaps.»→«»"}},
  };
  expect_cases(cases);
}

// "?!" is accepted as it is, and longer mixtures shrink to it. Square brackets count as leftover
// text only when they read like a placeholder: "[Note]" does not, a link such as "[your
// site](page.md)" does not, and neither does a bracket with 80 further letters in it. For a
// repeated word only the second copy is marked, and its removal takes the space before it, so "the
// the cat" becomes "the cat".
TEST(Analysis, SurfaceRules) {
  const Case cases[] = {
      {"Wow!!", {Kind::RepeatedPunctuation}, {"Repeated punctuation «!!» | Use “!” «!!»→«!»"}},
      {"What?!", {Kind::RepeatedPunctuation}, {}},
      {"Really?!?", {Kind::RepeatedPunctuation}, {"Repeated punctuation «?!?» | Use “?!” «?!?»→«?!»"}},
      {"Yes!! No??",
       {Kind::RepeatedPunctuation},
       {"Repeated punctuation «!!» | Use “!” «!!»→«!»", "Repeated punctuation «??» | Use “?” «??»→«?»"}},
      {"See [click here](page.md) now", {Kind::VagueLinkText}, {"Vague link text «click here»"}},
      {"See [Read more…](u) now", {Kind::VagueLinkText}, {"Vague link text «Read more…»"}},
      {"Dear [Client name], hi", {Kind::LeftoverText}, {"Leftover text «[Client name]»"}},
      {"See [Insert link] and [Note]", {Kind::LeftoverText}, {"Leftover text «[Insert link]»"}},
      {"Visit [your site](page.md)", {Kind::LeftoverText}, {}},
      {"[company " + repeated("x", 80) + "]", {Kind::LeftoverText}, {}},
      {"Great 🎉🎉", {Kind::EmojiRun}, {}},
      {"Great 🎉🎉🎉", {Kind::EmojiRun}, {"Emoji run «🎉🎉🎉» | Keep “🎉” «🎉🎉🎉»→«🎉»"}},
      {"Hot 🔥 🔥 🔥", {Kind::EmojiRun}, {"Emoji run «🔥 🔥 🔥» | Keep “🔥” «🔥 🔥 🔥»→«🔥»"}},
      // A piece without words is not read at all.
      {"🔥 🔥 🔥", {Kind::EmojiRun}, {}},
      {"Love ❤️❤️❤️",
       {Kind::EmojiRun},
       {"Emoji run «❤️❤️❤️» | Keep “❤️” «❤️❤️❤️»→«❤️»"}},
      {"🎉, 🎉, 🎉", {Kind::EmojiRun}, {}},
      {"𝐁𝐨𝐥𝐝 𝐭𝐞𝐱𝐭",
       {Kind::StyledUnicodeLetters},
       {"Styled Unicode letters «𝐁𝐨𝐥𝐝 𝐭𝐞𝐱𝐭» | Use “Bold text” «𝐁𝐨𝐥𝐝 𝐭𝐞𝐱𝐭»→«Bold text»"}},
      {"𝐁𝐨𝐥𝐝 *𝐭𝐞𝐱𝐭*", {Kind::StyledUnicodeLetters}, {"Styled Unicode letters «𝐁𝐨𝐥𝐝 *𝐭𝐞𝐱𝐭»"}},
      {"𝚨𝐁𝐂 here", {Kind::StyledUnicodeLetters}, {"Styled Unicode letters «𝚨𝐁𝐂»"}},
      {"ℍ𝐞𝐥𝐥𝐨 and ｗｏｒｌｄ",
       {Kind::StyledUnicodeLetters},
       {"Styled Unicode letters «𝐞𝐥𝐥𝐨» | Use “ello” «𝐞𝐥𝐥𝐨»→«ello»",
        "Styled Unicode letters «ｗｏｒｌｄ» | Use “world” «ｗｏｒｌｄ»→«world»"}},
      {"I saw the the cat", {Kind::RepeatedWord}, {"Repeated word «the» | Remove « the»→«»"}},
      {"The the cat", {Kind::RepeatedWord}, {"Repeated word «the» | Remove « the»→«»"}},
      {"He had had enough and that that works", {Kind::RepeatedWord}, {}},
      {"the, the and 2 2", {Kind::RepeatedWord}, {}},
      {"I AM here", {Kind::AllCaps}, {}},
      {"WE ARE DONE", {Kind::AllCaps}, {"All caps «WE ARE DONE» | Use “We are done” «WE ARE DONE»→«We are done»"}},
      {"I know WHAT I MEAN now",
       {Kind::AllCaps},
       {"All caps «WHAT I MEAN» | Use “what I mean” «WHAT I MEAN»→«what I mean»"}},
      {"READ THIS", {Kind::AllCaps}, {"All caps «READ THIS» | Use “Read this” «READ THIS»→«Read this»"}},
      {"FBI CIA and A B C", {Kind::AllCaps}, {}},
      {"**DO NOT** DO THIS", {Kind::AllCaps}, {"All caps «DO NOT** DO THIS»"}},
      // Scripts without case have no capitals to shout with.
      {"שלום עולם ומה שלומך היום", {Kind::AllCaps}, {}},
      {"مرحبا بالعالم كيف حالك اليوم", {Kind::AllCaps}, {}},
      {"ÉTÉ ΑΘΗΝΑ ДОМ",
       {Kind::AllCaps},
       {"All caps «ÉTÉ ΑΘΗΝΑ ДОМ» | Use “Été αθηνα дом” «ÉTÉ ΑΘΗΝΑ ДОМ»→«Été αθηνα дом»"}},
      {"No fluff, no filler, just results.", {Kind::StockPhrase}, {"Stock phrase «No fluff, no filler, just»"}},
      {"It's not just fast, it's cheap.", {Kind::StockPhrase, Kind::FillerWord}, {"Stock phrase «not just»"}},
      // One "no" is no formula, though the dictionary knows the phrase.
      {"No fluff, just results.", {Kind::StockPhrase}, {"Stock phrase «No fluff»"}},
      {"not just fast it's cheap", {Kind::StockPhrase}, {}},
  };
  expect_cases(cases);
}

// Length and grade both count. By the formula worked out in CountsAndGrade, 26 times "cat" gives
// only 14.13 + 13 − 21.43 = 5.7, so it is the word count that makes it hard, and 25 words pass.
// Thirteen long words come to about 55.7 and still pass, because the grade matters only from 14
// words on.
TEST(Analysis, ReadabilityMarksLongAndHardSentences) {
  // Both levels are watched in each row, so a sentence reported at the wrong level, or at both,
  // fails.
  const auto kinds = std::vector<Kind>{Kind::HardToRead, Kind::VeryHardToRead};
  const auto sentence = [](const std::string& words) { return words + "."; };
  // The last word is added apart from the repeated ones so that no space stands before the full
  // stop: 25 + 1 = 26 words.
  const std::string short26 = sentence(repeated("cat ", 25) + "cat");
  const std::string short25 = sentence(repeated("cat ", 24) + "cat");
  const std::string long13 = sentence(repeated("extraordinarily ", 12) + "extraordinarily");
  const std::string long14 = sentence(repeated("extraordinarily ", 13) + "extraordinarily");
  // 10 × 5 + 4 × 6 = 74 letters in 14 words give 24.9 + 7 − 21.43, about 10.5: enough for hard but
  // not for very hard, whereas 14 words of 15 letters reach about 56.
  const std::string middle14 = sentence(repeated("apple ", 10) + "banana banana banana banana");
  const Case cases[] = {
      {short26, kinds, {"Hard to read «" + short26 + "»"}},
      {short25, kinds, {}},
      {long13, kinds, {}},
      {long14, kinds, {"Very hard to read «" + long14 + "»"}},
      {middle14, kinds, {"Hard to read «" + middle14 + "»"}},
  };
  expect_cases(cases);
}

// Matching ignores case and lets "Wi-Fi" be found as "wi fi" or "WiFi", but not across two spaces.
// Ordinary capitalisation is tolerated: "Email" for "email", and "nasa" or "Nasa" for "NASA",
// while "NaSa" is not. A possessive ending stays outside the mark. In the row with three terms the
// longer "Wi-Fi Direct" wins over "Wi-Fi", the blank and the "!" around it are stripped, and the
// lone dash, which holds no word, does no harm.
TEST(Analysis, TermsAreEnforcedWhereTheWriterWouldNotice) {
  const std::vector<std::string> github{"GitHub"};
  const Case cases[] = {
      {"Github is nice", {Kind::Term}, {"Term «Github» | Use “GitHub” «Github»→«GitHub»"}, github},
      {"GITHUB is nice", {Kind::Term}, {"Term «GITHUB» | Use “GitHub” «GITHUB»→«GitHub»"}, github},
      {"See Github's page", {Kind::Term}, {"Term «Github» | Use “GitHub” «Github»→«GitHub»"}, github},
      {"See GitHub's page", {Kind::Term}, {}, github},
      {"Email me", {Kind::Term}, {}, {"email"}},
      {"EMail me", {Kind::Term}, {"Term «EMail» | Use “email” «EMail»→«email»"}, {"email"}},
      {"nasa and Nasa", {Kind::Term}, {}, {"NASA"}},
      {"NaSa", {Kind::Term}, {"Term «NaSa» | Use “NASA” «NaSa»→«NASA»"}, {"NASA"}},
      {"Use wi fi and WiFi",
       {Kind::Term},
       {"Term «wi fi» | Use “Wi-Fi” «wi fi»→«Wi-Fi»", "Term «WiFi» | Use “Wi-Fi” «WiFi»→«Wi-Fi»"},
       {"Wi-Fi"}},
      {"Use wi  fi", {Kind::Term}, {}, {"Wi-Fi"}},
      {"Use wifi direct now",
       {Kind::Term},
       {"Term «wifi direct» | Use “Wi-Fi Direct” «wifi direct»→«Wi-Fi Direct»"},
       {"Wi-Fi", " Wi-Fi Direct!", "—"}},
      {"Use *Github* daily", {Kind::Term}, {"Term «Github» | Use “GitHub” «Github»→«GitHub»"}, github},
      // A term written as listed takes its words from every later rule.
      {"It is really good", {Kind::Intensifier}, {}, {"really"}},
      {"It is really good", {Kind::Intensifier}, {"Intensifier «really» | Remove «really »→«»"}},
  };
  expect_cases(cases);
}

// Removals take the punctuation and spacing that would be left over: ", honestly" goes with its
// comma, and "Actually, i" becomes "I". "Tully" is taken for an adverb at the start of a sentence,
// where a capital says nothing, but not in the middle. The first three hashtags are free and marks
// begin with the fourth; the last tag gives up the space before it, the earlier ones the space
// after.
TEST(Analysis, WordRulesHashtagsPassivesAndEngagementQuestions) {
  const Case cases[] = {
      {"Actually, it is really good.",
       {Kind::FillerWord, Kind::Intensifier},
       {"Filler word «Actually» | Remove «Actually, i»→«I»", "Intensifier «really» | Remove «really »→«»"}},
      {"It was good, honestly.", {Kind::FillerWord}, {"Filler word «honestly» | Remove «, honestly»→«»"}},
      {"Tully met us.", {Kind::Adverb}, {"Adverb «Tully» | Remove «Tully m»→«M»"}},
      {"We met Tully and my family.", {Kind::Adverb}, {}},
      {"He ran quickly", {Kind::Adverb}, {"Adverb «quickly» | Remove « quickly»→«»"}},
      {"The report was written by Ann.", {Kind::PassiveVoice}, {"Passive voice «was written»"}},
      {"The door was not always locked.", {Kind::PassiveVoice}, {"Passive voice «was not always locked»"}},
      {"She was tired. It was unexpected. It was very quickly finished.", {Kind::PassiveVoice}, {}},
      {"It was soon fixed", {Kind::PassiveVoice}, {}},
      {"Thoughts?", {Kind::EngagementBait}, {"Engagement bait «Thoughts» | Remove «Thoughts?»→«»"}},
      {"Am I wrong? ", {Kind::EngagementBait}, {"Engagement bait «Am I wrong» | Remove «Am I wrong? »→«»"}},
      {"Thoughts on this?", {Kind::EngagementBait}, {}},
      {"Launch #one #two #three", {Kind::TooManyHashtags}, {}},
      {"Launch #one #two #three #four", {Kind::TooManyHashtags}, {"Too many hashtags «#four» | Remove « #four»→«»"}},
      {"Launch #one #two #three #four #five #six",
       {Kind::TooManyHashtags},
       {"Too many hashtags «#four» | Remove «#four »→«»", "Too many hashtags «#five» | Remove «#five »→«»",
        "Too many hashtags «#six» | Remove « #six»→«»"}},
      // A sign after a letter, a tag without letters, cashtags and mentions are no hashtags.
      {"a#b #2024 $ACME @bob #one #two #three", {Kind::TooManyHashtags}, {}},
      // A tagged word is taken: no adverb here.
      {"So #quickly", {Kind::Adverb}, {}},
      // Words inside a vague link text are taken: the dictionary does not report them again.
      {"Go [click here](x) now", {Kind::VagueLinkText}, {"Vague link text «click here»"}},
      {"Go click here now", {Kind::VagueLinkText}, {"Vague link text «click here»"}},
  };
  expect_cases(cases);
}

// A repeated opening needs three sentences in a row. After "The" the next word is compared too, so
// "The cat" three times is reported but "The cat", "The dog", "The bird" is not. List items do not
// form a run, and a heading in between breaks one. Sentences may stand on different lines of the
// same paragraph.
TEST(Analysis, DocumentRules) {
  // Pads a first line with one-word lines to set the exact word count. "Crucial, pivotal and
  // robust." has 4 words, so 196 more make 200 and are reported, while 197 make 201 and are not.
  const auto ai_doc = [](std::string_view first, int more_words) {
    return std::string(first) + "\n" + repeated("Dogs\n", more_words);
  };
  // "seamlessly" is an adverb, part of a passive and an AI-sounding word at once. With "crucial"
  // and "pivotal" it makes three different AI-sounding words, which is what the rule needs: the
  // row with five uses of only two words stays silent.
  const std::string dropped = "It was seamlessly integrated with crucial and pivotal parts.";
  // A paragraph is too long from its sixth sentence or above 150 words: 100 + 51 is reported at
  // w100, where the sentence that crosses the limit starts, and 100 + 50 is not. Only that one
  // place is marked, even if a seventh sentence follows. The fix replaces the space before it by a
  // blank line, and inside a quote it repeats the ">" so that both halves stay quoted. A line
  // break before the sixth sentence prevents the finding.
  const Case cases[] = {
      {ai_doc("Crucial, pivotal and robust.", 196),
       {Kind::AiSoundingWord},
       {"AI-sounding word «Crucial»", "AI-sounding word «pivotal»", "AI-sounding word «robust»"}},
      {ai_doc("Crucial, pivotal and robust.", 197), {Kind::AiSoundingWord}, {}},
      {ai_doc("Crucial, pivotal, robust, crucial and crucial.", 194),
       {Kind::AiSoundingWord},
       {"AI-sounding word «Crucial»", "AI-sounding word «pivotal»", "AI-sounding word «robust»",
        "AI-sounding word «crucial»", "AI-sounding word «crucial»"}},
      {"Crucial and crucial and pivotal, pivotal, pivotal.", {Kind::AiSoundingWord}, {}},
      // The adverb on the AI word gives way; the passive around it stays.
      {dropped,
       {Kind::Adverb, Kind::PassiveVoice, Kind::AiSoundingWord},
       {"Passive voice «was seamlessly integrated»", "AI-sounding word «seamlessly»", "AI-sounding word «crucial»",
        "AI-sounding word «pivotal»"}},
      {"We run. We jump. We swim.",
       {Kind::RepeatedOpening},
       {"Repeated opening «We»", "Repeated opening «We»", "Repeated opening «We»"}},
      {"The cat sat. The dog sat. The bird sat.", {Kind::RepeatedOpening}, {}},
      {"The cat sat. The cat ran. The cat hid.",
       {Kind::RepeatedOpening},
       {"Repeated opening «The cat»", "Repeated opening «The cat»", "Repeated opening «The cat»"}},
      {"- We run\n- We jump\n- We swim", {Kind::RepeatedOpening}, {}},
      {"We run.\n\n# We\n\nWe jump. We swim.", {Kind::RepeatedOpening}, {}},
      // An opening that another finding already marks is not reported again.
      {"Basically we run. Basically we jump. Basically we swim.", {Kind::RepeatedOpening}, {}},
      {"In order to win, we run. In May we jump. In June we swim.",
       {Kind::RepeatedOpening},
       {"Repeated opening «In»", "Repeated opening «In»"}},
      // The same over several lines, and with the AI-sounding words reported on the openings.
      {"Basically we run.\nBasically we jump.\nBasically we swim.", {Kind::RepeatedOpening}, {}},
      {"We run.\nIn order to win, we run. In May we jump.\nIn June we swim.",
       {Kind::RepeatedOpening},
       {"Repeated opening «In»", "Repeated opening «In»"}},
      {"Crucial things matter.\nCrucial steps help.\nCrucial, pivotal and robust ideas win.",
       {Kind::RepeatedOpening, Kind::AiSoundingWord},
       {"AI-sounding word «Crucial»", "AI-sounding word «Crucial»", "AI-sounding word «Crucial»",
        "AI-sounding word «pivotal»", "AI-sounding word «robust»"}},
      {"One. Two. Three. Four. Five. Six. Seven.",
       {Kind::LongParagraph},
       {"Long paragraph «Six» | Start a new paragraph « »→«\n\n»"}},
      {"> One. Two. Three. Four. Five. Six.",
       {Kind::LongParagraph},
       {"Long paragraph «Six» | Start a new paragraph « »→«\n>\n> »"}},
      {"One. Two. Three. Four. Five.\nSix.", {Kind::LongParagraph}, {}},
      // The paragraph is judged once, on the sixth sentence, whose only word another finding already marks.
      {"One. Two. Three. Four. Five. Really?? Six.", {Kind::LongParagraph}, {}},
      {numbered_words(0, 100) + ". " + numbered_words(100, 51) + ".",
       {Kind::LongParagraph},
       {"Long paragraph «w100» | Start a new paragraph « »→«\n\n»"}},
      {numbered_words(0, 100) + ". " + numbered_words(100, 50) + ".", {Kind::LongParagraph}, {}},
  };
  expect_cases(cases);
}

TEST(Analysis, CountsAndGrade) {
  const auto empty = analyze_markdown("");
  EXPECT_TRUE(empty.findings.empty());
  // Adding the six values covers them in one check. An empty text has no words or sentences to
  // divide by, and its grade must still come out as 0.
  EXPECT_EQ(empty.words + empty.sentences + empty.letters + empty.characters + empty.lines + empty.grade, 0u);

  // A word without a full stop still counts as a sentence. Its grade is far above that of the hard
  // sentences, yet nothing is reported, since one word is too short for the readability rule.
  const auto one = analyze_markdown("Extraordinary");
  EXPECT_TRUE(one.findings.empty());
  EXPECT_EQ(one.words, 1u);
  EXPECT_EQ(one.sentences, 1u);
  EXPECT_EQ(one.letters, 13u);
  EXPECT_EQ(one.grade, 40u);  // 13 × 4.71 + 0.5 − 21.43 = 40.3

  // Table rows count once per cell; code and blank lines are no prose lines; é is one character.
  const std::string text = "# Café\n\n| a b | c_d |\n|---|---|\n\n```\ncode\n```\n\nWe went. ";
  const auto counted = analyze_markdown(text);
  // One each for the heading, the cells "a b" and "c_d", and the last line.
  EXPECT_EQ(counted.sentences, 4u);
  // 1 + 2 + 1 + 2: the underscore does not split "c_d".
  EXPECT_EQ(counted.words, 6u);
  // 4 for "Café", 2 for "a b", 3 for "c_d" with its underscore, and 6 for "We went".
  EXPECT_EQ(counted.letters, 15u);
  // Characters are counted over the whole text, markup, code and line breaks included. Only é
  // takes two bytes, hence one less than the size.
  EXPECT_EQ(counted.characters, text.size() - 1);
  // The heading, the table row with words and the last line; the row of dashes does not count.
  EXPECT_EQ(counted.lines, 3u);
}

// Mixes many kinds in one text, because a kind missing from its counter would go unnoticed in a
// text that never sets it off. "Github" is the one term to fix and "was written" the one passive.
TEST(Analysis, CountersAlwaysAddUpToTheFindings) {
  const std::string text =
      "Actually, we utilized the ATM machine. WE ARE DONE!! The report was written quickly. Thoughts?\n"
      "It is really crucial, pivotal and robust. Tag a friend 🎉🎉🎉 #a #b #c #d [click here](x).\n"
      "Github is nice. We made a decision. There is a free gift. Not sure.";
  const auto result = analyze_markdown(text, {"GitHub"});
  const auto total = result.hard_sentences + result.very_hard_sentences + result.adverbs_and_hedges + result.passives +
                     result.simpler_alternatives + result.weakeners + result.style_issues + result.terms_to_fix;
  EXPECT_EQ(total, result.findings.size());
  EXPECT_EQ(result.terms_to_fix, 1u);
  EXPECT_EQ(result.passives, 1u);
  for (const auto& finding : result.findings) {
    // Further fixes may exist only beside a main one, so code that looks at `fix` alone never
    // misses that a finding can be fixed.
    EXPECT_EQ(finding.fixes.empty() || finding.fix.has_value(), true) << describe(text, finding);
    EXPECT_LE(finding.context.start, finding.range.start) << describe(text, finding);
  }
}

}  // namespace
