#pragma once

// An immutable string whose copies share one buffer: for the texts that many records of the component library
// hold and copy (labels, token texts, language names).

#include <memory>
#include <string>
#include <string_view>

namespace base {

// An immutable string whose copies share one buffer. Equality compares the contents.
class SharedString {
 public:
  SharedString() = default;
  SharedString(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
  SharedString(std::string_view text) : SharedString(std::string(text)) {}
  SharedString(const char* text) : SharedString(std::string(text)) {}

  std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
  operator std::string_view() const { return view(); }
  bool empty() const { return view().empty(); }
  std::size_t size() const { return view().size(); }

  friend bool operator==(const SharedString& a, const SharedString& b) { return a.view() == b.view(); }

 private:
  std::shared_ptr<const std::string> text_;
};

}  // namespace base
