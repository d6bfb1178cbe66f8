#pragma once
// Key contexts say where on the focus path a binding applies.
//
// An element's context is a list of identifiers and key=value pairs: "Input mode=editor" carries the identifier
// "Input" and the pair mode=editor. A binding's predicate is written the same way and matches a context that
// carries all of its identifiers and pairs, so the predicate "Input" matches both "Input" and
// "Input mode=editor".

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

class KeyContext {
 public:
  KeyContext() = default;

  // Fails with a sentence for a malformed entry ("=x", "mode=", "a=b=c").
  static std::expected<KeyContext, std::string> parse(std::string_view text);

  void add(std::string identifier);
  void set(std::string key, std::string value);

  bool contains(std::string_view identifier) const;
  bool has_pair(std::string_view key, std::string_view value) const;
  bool empty() const { return identifiers_.empty() && pairs_.empty(); }

  // True when this context carries everything `predicate` does.
  bool satisfies(const KeyContext& predicate) const;

  bool operator==(const KeyContext&) const = default;

 private:
  std::vector<std::string> identifiers_;
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace ui
