/*
 * Runs a writing check over a document snapshot and turns the model's replies into issues with
 * exact byte ranges. Each batch becomes one request, whose output is stripped of its code fence,
 * parsed, and matched against the prose that was sent. Offsets found in the prose view are used
 * directly in the document, which works because both have the same length. An error in one batch
 * ends the check and discards the issues gathered so far.
 */
#include "src/review/check.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "lib/unicode/properties.h"
#include "lib/unicode/trim.h"
#include "lib/unicode/utf8.h"
#include "src/document/syntax.h"
#include "src/editing/request.h"
#include "src/models/cancellation.h"

namespace review {
namespace {

constexpr std::size_t MAX_REASON_BYTES = 2000;
constexpr std::string_view FENCE = "```";

// A piece's id is its start offset in decimal, unique because pieces don't overlap; `locate`
// compares against the same string to find the piece again.
nlohmann::ordered_json input(const Batch& batch, std::string_view prose) {
  nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
  for (const Piece& piece : batch) {
    blocks.push_back({{"id", std::to_string(piece.range.start)},
                      {"text", prose.substr(piece.range.start, piece.range.end - piece.range.start)}});
  }
  return {{"contextBlocks", std::move(blocks)}};
}

// The occurrence-th non-overlapping match of `quote` in `haystack`, as an offset into it.
std::optional<std::size_t> occurrence(std::string_view haystack, std::string_view quote, uint64_t nth) {
  // Needs a non-empty quote, since an empty one would never advance `from`; `locate` rejects blank
  // quotes and occurrence 0 beforehand. In "aaaa" the quote "aa" matches at 0 and 2, so a third
  // occurrence gives none.
  std::size_t from = 0;
  for (uint64_t found = 0;;) {
    const std::size_t at = haystack.find(quote, from);
    if (at == std::string_view::npos) return std::nullopt;
    if (++found == nth) return at;
    from = at + quote.size();
  }
}

// Hashes the whole paragraph, the match's offset within it, the matched prose and the category
// label. Because the offset is relative to the paragraph, moving an unchanged paragraph elsewhere
// leaves its fingerprints the same.
digest::Sha256 fingerprint(std::string_view text, const Piece& piece, keldo_text::ByteRange range,
                           std::string_view matched, Category category) {
  const std::string_view block = text.substr(piece.block.start, piece.block.end - piece.block.start);
  const std::string_view name = label(category);
  std::string bytes;
  bytes.reserve(block.size() + 8 + matched.size() + name.size());
  bytes += block;
  const uint64_t offset = range.start - piece.block.start;
  // Writes the offset as eight bytes, lowest first, so the digest doesn't depend on the machine's
  // byte order.
  for (int shift = 0; shift < 64; shift += 8) bytes += static_cast<char>((offset >> shift) & 0xFF);
  bytes += matched;
  bytes += name;
  return digest::sha256(bytes);
}

}  // namespace

// Removes a fence only when both ends are present: "```json {} ```" gives "{}", while output with
// just an opening fence is returned trimmed but otherwise whole.
std::string_view unfenced(std::string_view output) {
  std::string_view text = unicode::trim_white_space(output);
  if (text.starts_with(FENCE)) {
    std::string_view rest = text.substr(FENCE.size());
    if (rest.starts_with("json")) rest.remove_prefix(4);
    rest = unicode::trim_trailing_white_space(rest);
    if (rest.ends_with(FENCE)) text = rest.substr(0, rest.size() - FENCE.size());
  }
  return unicode::trim_white_space(text);
}

// Drops reported issues one by one when they can't be placed, so one bad entry doesn't cost the
// others.
std::expected<std::vector<Issue>, std::string> locate(const Reply& reply, const Batch& batch, std::string_view text,
                                                      std::string_view prose) {
  std::vector<Issue> located;
  for (const ReportedIssue& reported : reply.issues) {
    const auto piece = std::ranges::find_if(
        batch, [&](const Piece& candidate) { return std::to_string(candidate.range.start) == reported.block_id; });
    if (piece == batch.end()) continue;
    const std::string_view reason = unicode::trim_white_space(reported.reason);
    // The size limit applies to the reason as received, before trimming.
    if (unicode::trim_white_space(reported.quote).empty() || reason.empty() ||
        reported.reason.size() > MAX_REASON_BYTES || reported.occurrence == 0) {
      continue;
    }
    const std::string_view piece_prose = prose.substr(piece->range.start, piece->range.end - piece->range.start);
    const auto at = occurrence(piece_prose, reported.quote, reported.occurrence);
    if (!at) continue;
    const std::string_view matched = piece_prose.substr(*at, reported.quote.size());
    // For a piece starting at 120, a 4-byte quote found at offset 5 gives the range 125 to 129.
    const keldo_text::ByteRange range{piece->range.start + *at, piece->range.start + *at + matched.size()};
    // Blanked markup takes one space per byte, so a match that begins or ends in blanks could split a character
    // of the document; such a quote did not come from the prose.
    if (!unicode::has_alphanumeric(matched) || !unicode::starts_char(text, range.start) ||
        !unicode::starts_char(text, range.end)) {
      continue;
    }
    // The first report of a range and category wins, with its reason; the same range under another
    // category is kept.
    const bool duplicate = std::ranges::any_of(
        located, [&](const Issue& issue) { return issue.range == range && issue.category == reported.category; });
    if (duplicate) continue;
    located.push_back(
        {std::string(reason), range, fingerprint(text, *piece, range, matched, reported.category), reported.category});
  }
  // A reply with no issues is a valid empty result, but one whose issues were all dropped is an
  // error, so it isn't mistaken for a clean text.
  if (!reply.issues.empty() && located.empty()) return std::unexpected(UNMATCHED);
  return located;
}

std::expected<std::vector<Issue>, std::string> check(const Snapshot& snapshot, const models::Cancellation& cancellation,
                                                     const Ask& ask) {
  const std::string prose = document::parse(snapshot.text).prose_view(snapshot.text);
  std::vector<Issue> issues;
  for (const Batch& batch : batches(snapshot.text, prose)) {
    if (cancellation.cancelled()) return std::unexpected(models::STOPPED);
    const editing::Request request(editing::EditKind::CheckWriting, "", input(batch, prose), snapshot.model,
                                   snapshot.terms);
    const auto output = ask(request, cancellation);
    if (!output) return std::unexpected(output.error());
    const auto reply = Reply::read(unfenced(*output));
    if (!reply) return std::unexpected(UNREADABLE);
    auto located = locate(*reply, batch, snapshot.text, prose);
    if (!located) return std::unexpected(located.error());
    std::ranges::move(*located, std::back_inserter(issues));
  }
  // Catches a cancellation that arrived during the last request, or before a document without
  // batches.
  if (cancellation.cancelled()) return std::unexpected(models::STOPPED);
  // Replies may list issues in any order. The stable sort keeps issues with equal ranges in the
  // order they were reported.
  std::ranges::stable_sort(issues, [](const Issue& a, const Issue& b) {
    return a.range.start != b.range.start ? a.range.start < b.range.start : a.range.end < b.range.end;
  });
  return issues;
}

}  // namespace review
