#include "lib/text/text_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace keldo_text {
namespace {

// The room laid out at each end of a text of `size` bytes: a share of it, so that the keys typed at one end
// between two lay-outs grow with the text each lay-out copies, up to a bound that keeps the room of a text of
// megabytes (and of its copies) a small part of it.
constexpr std::size_t ROOM_SHARE = 32;
constexpr std::size_t LEAST_ROOM = 64;
constexpr std::size_t MOST_ROOM = std::size_t{64} << 10;
// A store this many times larger than a new lay-out would make is given back.
constexpr std::size_t SPARE_STORE = 4;

std::size_t room(std::size_t size) { return std::clamp(size / ROOM_SHARE, LEAST_ROOM, MOST_ROOM); }

}  // namespace

TextBuffer::TextBuffer(std::string_view text) { lay_out(0, 0, text); }

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : store_(std::move(other.store_)), begin_(std::exchange(other.begin_, 0)), size_(std::exchange(other.size_, 0)) {
  other.store_.clear();
}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
  if (this != &other) {
    // Swapped, not moved: a string moved from a short one keeps its own store, which here may be megabytes.
    store_.swap(other.store_);
    std::string().swap(other.store_);
    begin_ = std::exchange(other.begin_, 0);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void TextBuffer::replace(std::size_t at, std::size_t length, std::string_view with) {
  assert(at <= size_ && length <= size_ - at);
  const std::size_t front = at;
  const std::size_t back = size_ - at - length;
  const std::size_t size = size_ - length + with.size();
  char* const text = store_.data() + begin_;
  if (with.size() > length) {
    // The shorter side moves out into its room; when that room is too small the text is laid out anew.
    const std::size_t grown = with.size() - length;
    if (front <= back && begin_ >= grown) {
      std::memmove(text - grown, text, front);
      begin_ -= grown;
    } else if (front > back && store_.size() - begin_ - size_ >= grown) {
      std::memmove(text + at + with.size(), text + at + length, back);
    } else {
      lay_out(at, length, with);
      return;
    }
  } else if (with.size() < length) {
    // The shorter side moves in over the bytes removed, unless the store is then far larger than the text needs.
    if (store_.size() > SPARE_STORE * (size + 2 * room(size))) {
      lay_out(at, length, with);
      return;
    }
    const std::size_t shrunk = length - with.size();
    if (front <= back) {
      std::memmove(text + shrunk, text, front);
      begin_ += shrunk;
    } else {
      std::memmove(text + at + with.size(), text + at + length, back);
    }
  }
  size_ = size;
  if (!with.empty()) std::memcpy(store_.data() + begin_ + at, with.data(), with.size());
}

void TextBuffer::lay_out(std::size_t at, std::size_t length, std::string_view with) {
  const std::string_view text = view();
  const std::size_t size = text.size() - length + with.size();
  const std::size_t ends = room(size);
  std::string store;
  store.resize_and_overwrite(ends + size + ends, [&](char* out, std::size_t n) {
    std::memset(out, 0, ends);
    text.copy(out + ends, at);
    with.copy(out + ends + at, with.size());
    text.substr(at + length).copy(out + ends + at + with.size(), text.size() - at - length);
    std::memset(out + ends + size, 0, ends);
    return n;
  });
  store_ = std::move(store);
  begin_ = ends;
  size_ = size;
}

}  // namespace keldo_text
