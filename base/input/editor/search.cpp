/*
 * Finds a literal pattern in a byte string and keeps a matcher's hits in step with its query and
 * text. A new query or a differing text leads to a search of the whole text, a newly allocated
 * list and a return to the first hit.
 */
#include "base/input/editor/search.h"

#include <algorithm>
#include <functional>

namespace base::input::search {

namespace {

unsigned char fold_ascii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c; }

}  // namespace

std::vector<ByteRange> SearchFinder::find_all(std::string_view haystack) const {
  std::vector<ByteRange> found;
  // An empty pattern would match without advancing, so the loop below would never end.
  if (pattern_.empty()) return found;
  const auto equal = [this](char a, char b) {
    const auto x = static_cast<unsigned char>(a);
    const auto y = static_cast<unsigned char>(b);
    return ignore_case_ ? fold_ascii(x) == fold_ascii(y) : x == y;
  };
  // Bytes that compare equal must hash equal, or the searcher could skip over a match; both
  // therefore fold alike.
  const auto hash = [this](char c) {
    const auto x = static_cast<unsigned char>(c);
    return std::hash<unsigned char>{}(ignore_case_ ? fold_ascii(x) : x);
  };
  const std::boyer_moore_horspool_searcher searcher(pattern_.begin(), pattern_.end(), hash, equal);
  auto from = haystack.begin();
  while (true) {
    const auto [first, last] = searcher(from, haystack.end());
    if (first == haystack.end()) break;
    found.push_back(
        {static_cast<std::size_t>(first - haystack.begin()), static_cast<std::size_t>(last - haystack.begin())});
    // Searching "aa" in "aaaa" gives [0, 2) and [2, 4), not [1, 3).
    from = last;
  }
  return found;
}

void SearchMatcher::update_query(std::string_view query, bool ignore_case) {
  finder.reset();
  if (!query.empty()) finder.emplace(std::string(query), ignore_case);
  update_matches();
}

void SearchMatcher::update_matches() {
  std::vector<ByteRange> found;
  if (finder) found = finder->find_all(text.to_string());
  matches = std::make_shared<const std::vector<ByteRange>>(std::move(found));
  current = 0;
}

void SearchMatcher::update(const rope::Rope& new_text) {
  if (new_text == text) return;
  text = new_text;
  update_matches();
}

}  // namespace base::input::search
