/*
 * Turns a written key context into identifiers and key=value pairs, and tests whether one context
 * carries everything in another. parse() cuts the text at spaces and hands the entries to add() or
 * set(), which keep identifiers and keys unique. satisfies() then looks up the predicate's entries
 * through contains() and has_pair().
 */
#include "ui/key_context.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

// "=" is not a word character, so "a=b=c", split at its first "=", fails on the value "b=c".
bool is_word(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
  });
}

}  // namespace

std::expected<KeyContext, std::string> KeyContext::parse(std::string_view text) {
  KeyContext context;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    // The last entry has no space after it; min() turns the npos of find() into the end of the
    // text.
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view entry = text.substr(pos, end - pos);
    pos = end;
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) {
      if (!is_word(entry)) return std::unexpected("malformed key context \"" + std::string(text) + "\"");
      context.add(std::string(entry));
      continue;
    }
    const std::string_view key = entry.substr(0, eq);
    const std::string_view value = entry.substr(eq + 1);
    if (!is_word(key) || !is_word(value)) {
      return std::unexpected("malformed key context \"" + std::string(text) + "\"");
    }
    context.set(std::string(key), std::string(value));
  }
  return context;
}

void KeyContext::add(std::string identifier) {
  if (!contains(identifier)) identifiers_.push_back(std::move(identifier));
}

// A later value replaces the earlier one: "mode=a mode=b" leaves mode=b.
void KeyContext::set(std::string key, std::string value) {
  for (auto& pair : pairs_) {
    if (pair.first == key) {
      pair.second = std::move(value);
      return;
    }
  }
  pairs_.emplace_back(std::move(key), std::move(value));
}

bool KeyContext::contains(std::string_view identifier) const {
  return std::ranges::find(identifiers_, identifier) != identifiers_.end();
}

bool KeyContext::has_pair(std::string_view key, std::string_view value) const {
  return std::ranges::any_of(pairs_, [&](const auto& pair) { return pair.first == key && pair.second == value; });
}

// An empty predicate is satisfied by every context, since all_of holds for an empty list.
bool KeyContext::satisfies(const KeyContext& predicate) const {
  return std::ranges::all_of(predicate.identifiers_, [&](const auto& id) { return contains(id); }) &&
         std::ranges::all_of(predicate.pairs_, [&](const auto& p) { return has_pair(p.first, p.second); });
}

}  // namespace ui
