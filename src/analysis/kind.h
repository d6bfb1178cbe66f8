#pragma once
// The closed set of finding kinds of the writing analysis, stored in one byte.

#include <cstdint>

namespace analysis {

// Values 0 to 28 and no others; the word tables name the kind each phrase reports.
enum class Kind : uint8_t {
  HardToRead = 0,
  VeryHardToRead = 1,
  Adverb = 2,
  PassiveVoice = 3,
  Qualifier = 4,
  Intensifier = 5,
  FillerWord = 6,
  WeakVerb = 7,
  HiddenAction = 8,
  NegativePhrase = 9,
  SimplerAlternative = 10,
  Cliche = 11,
  Buzzword = 12,
  VaguePhrase = 13,
  RedundantPhrase = 14,
  StockPhrase = 15,
  EngagementBait = 16,
  AllCaps = 17,
  RepeatedPunctuation = 18,
  EmojiRun = 19,
  RepeatedWord = 20,
  RepeatedOpening = 21,
  VagueLinkText = 22,
  TooManyHashtags = 23,
  StyledUnicodeLetters = 24,
  LongParagraph = 25,
  LeftoverText = 26,
  AiSoundingWord = 27,
  Term = 28,
};

}  // namespace analysis
