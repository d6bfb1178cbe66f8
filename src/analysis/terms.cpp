#include "src/analysis/terms.h"

#include <algorithm>
#include <array>

#include "lib/unicode/case_map.h"
#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"
#include "src/analysis/fixes.h"
#include "src/analysis/sentences.h"

namespace analysis {
namespace {

// The letters and digits of a text, each with its full lowercase mapping.
std::string key_of(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) < 0x80) {  // most words are ASCII
      if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
      if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
      ++at;
      continue;
    }
    const auto decoded = unicode::decode(text, at);
    if (unicode::is_alphanumeric(decoded.code_point)) unicode::append_lowercase(key, decoded.code_point);
    at += decoded.length;
  }
  return key;
}

std::size_t possessive_length(std::string_view word) {
  if (word.ends_with("'s")) return 2;
  if (word.ends_with("\u2019s")) return 4;
  return 0;
}

bool has_capital_after_first(std::string_view text) {
  const auto first = unicode::decode(text, 0);
  for (std::size_t at = first.length; at < text.size();) {
    const auto decoded = unicode::decode(text, at);
    if (unicode::is_uppercase(decoded.code_point)) return true;
    at += decoded.length;
  }
  return false;
}

bool has_lowercase(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = unicode::decode(text, at);
    if (unicode::is_lowercase(decoded.code_point)) return true;
    at += decoded.length;
  }
  return false;
}

// The keys of a piece's words: the word without a possessive ending, its letters and digits in lower case. Worked
// out only for the words a term could start at or run through, since most words never meet a term. A word of ASCII
// letters and digits only, as most are, is its own lowercase word; the lists for the others are made at the first.
class WordKeys {
 public:
  explicit WordKeys(const surface::Sentence& sentence) : sentence_(sentence) {}

  std::string_view at(std::size_t i) {
    const std::string& lower = sentence_.lower[i];
    if (std::ranges::all_of(lower, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); })) {
      return lower;
    }
    if (keys_.empty()) {
      keys_.resize(sentence_.words.size());
      known_.resize(sentence_.words.size());
    }
    if (!known_[i]) {
      const auto word = sentence_.words[i].text;
      keys_[i] = key_of(word.substr(0, word.size() - possessive_length(word)));
      known_[i] = true;
    }
    return keys_[i];
  }

 private:
  const surface::Sentence& sentence_;
  std::vector<std::string> keys_;
  std::vector<bool> known_;
};

// The index of the last word of a match of `key` that starts at word `first`.
std::optional<std::size_t> match_end(const Piece& piece, WordKeys& keys, std::string_view key, std::size_t first) {
  for (auto j = first; j < piece.size(); ++j) {
    const auto word_key = keys.at(j);
    if (key.size() < word_key.size() || !same_text(key.substr(0, word_key.size()), word_key)) return std::nullopt;
    key.remove_prefix(word_key.size());
    if (key.empty()) return j;
    const auto gap = piece.sentence.gap(j + 1);
    if (gap != " " && gap != "-") return std::nullopt;
  }
  return std::nullopt;
}

// Whether a term may start at a word: a word that begins with an ASCII letter or digit begins its key with it.
bool may_start_a_term(std::string_view word, const std::array<bool, 128>& first_bytes) {
  const auto c = static_cast<unsigned char>(word.front());
  if (c >= 'A' && c <= 'Z') return first_bytes[c - 'A' + 'a'];
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return first_bytes[c];
  return true;
}

}  // namespace

std::vector<PreparedTerm> prepare_terms(std::span<const std::string> terms) {
  std::vector<PreparedTerm> prepared;
  for (const std::string_view term : terms) {
    std::size_t start = 0;
    while (start < term.size()) {
      const auto decoded = unicode::decode(term, start);
      if (unicode::is_alphanumeric(decoded.code_point)) break;
      start += decoded.length;
    }
    std::size_t end = term.size();
    while (end > start) {
      const auto decoded = unicode::decode_before(term, end);
      if (unicode::is_alphanumeric(decoded.code_point)) break;
      end -= decoded.length;
    }
    const auto listed = term.substr(start, end - start);
    auto key = key_of(listed);
    if (!key.empty()) prepared.push_back({std::move(key), std::string(listed)});
  }
  std::ranges::stable_sort(prepared, std::greater{}, [](const PreparedTerm& term) { return term.key.size(); });
  return prepared;
}

void match_terms(Piece& piece, std::span<const PreparedTerm> terms, Findings& findings) {
  if (terms.empty()) return;
  const auto& sentence = piece.sentence;
  WordKeys word_keys(sentence);
  std::array<bool, 128> first_bytes{};
  for (const auto& term : terms) {
    const auto c = static_cast<unsigned char>(term.key.front());
    if (c < 0x80) first_bytes[c] = true;
  }
  struct Match {
    std::size_t first;
    std::size_t last;
    const PreparedTerm* term;
  };
  std::vector<Match> matches;
  for (std::size_t i = 0; i < piece.size();) {
    std::optional<Match> found;
    for (const auto& term :
         may_start_a_term(sentence.words[i].text, first_bytes) ? terms : std::span<const PreparedTerm>{}) {
      if (const auto last = match_end(piece, word_keys, term.key, i)) {
        found = Match{i, *last, &term};
        break;
      }
    }
    if (found) matches.push_back(*found);
    i = found ? found->last + 1 : i + 1;
  }
  for (const auto& match : matches) {
    const auto last_word = sentence.words[match.last].text;
    const ByteRange range{piece.range_of(match.first).start,
                          piece.range_of(match.last).end - possessive_length(last_word)};
    const auto written = sentence.source.substr(range.start, range.end - range.start);
    const std::string_view listed = match.term->listed;
    if (written == listed) {
      piece.take(match.first, match.last);
      continue;
    }
    const bool noticeable = listed.find_first_of(" -") != std::string_view::npos ||
                            (has_capital_after_first(listed) && has_lowercase(listed)) ||
                            has_capital_after_first(written);
    if (!noticeable) continue;
    piece.take(match.first, match.last);
    Finding finding{{}, std::nullopt, std::nullopt, range, piece.context, Kind::Term};
    if (sentence.plain(range)) finding.fix = Fix{use_label(listed), std::string(listed), range};
    findings.push_back(std::move(finding));
  }
}

}  // namespace analysis
