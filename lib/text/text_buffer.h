#pragma once
// TextBuffer: a text held in one piece, read as a string_view, with spare room before and after it. A replace
// moves the bytes on its shorter side into that room, so an edit near either end of a text of megabytes moves a
// few bytes and one in its middle at most half of them; the room is made anew, in proportion to the text, only
// when the side an edit moves has used up its own.

#include <cstddef>
#include <string>
#include <string_view>

namespace keldo_text {

class TextBuffer {
 public:
  TextBuffer() = default;
  explicit TextBuffer(std::string_view text);
  TextBuffer(const TextBuffer&) = default;
  TextBuffer& operator=(const TextBuffer&) = default;
  // The text moved from is left empty.
  TextBuffer(TextBuffer&& other) noexcept;
  TextBuffer& operator=(TextBuffer&& other) noexcept;

  std::string_view view() const { return std::string_view(store_).substr(begin_, size_); }
  std::size_t size() const { return size_; }
  // The bytes held, room included.
  std::size_t capacity() const { return store_.capacity(); }
  // Puts `with` in place of the `length` bytes at `at` (both within the text); `with` lies outside the buffer.
  void replace(std::size_t at, std::size_t length, std::string_view with);

 private:
  // Lays the text out anew in a store with room at both ends, `with` put in place of [at, at + length).
  void lay_out(std::size_t at, std::size_t length, std::string_view with);

  // The text is store_[begin_, begin_ + size_); the bytes around it are room.
  std::string store_;
  std::size_t begin_ = 0;
  std::size_t size_ = 0;
};

}  // namespace keldo_text
