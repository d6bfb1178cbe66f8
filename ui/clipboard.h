#pragma once
// Clipboard items and the platform clipboard.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {

struct ClipboardImage {
  std::string mime_type;
  std::vector<std::uint8_t> bytes;
  bool operator==(const ClipboardImage&) const = default;
};

// An item is a list of entries: text, images.
class ClipboardItem {
 public:
  using Entry = std::variant<std::string, ClipboardImage>;

  ClipboardItem() = default;
  explicit ClipboardItem(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  static ClipboardItem new_string(std::string text) { return ClipboardItem({Entry(std::move(text))}); }

  // The text entries joined, or absent when the item has none (an image-only item).
  std::optional<std::string> text() const;
  const std::vector<Entry>& entries() const { return entries_; }

  bool operator==(const ClipboardItem&) const = default;

 private:
  std::vector<Entry> entries_;
};

using ClipboardReadResult = std::expected<std::optional<ClipboardItem>, std::string>;

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void write(ClipboardItem item) = 0;
  virtual std::optional<ClipboardItem> read() = 0;
  // Reads without blocking the UI thread; `done` runs later on the UI thread, never inside this call.
  virtual void read_async(std::move_only_function<void(ClipboardReadResult)> done) = 0;

  // The primary selection of X11 desktops: the text selected last, in this program or another, which a middle
  // click pastes. A platform without one keeps nothing and reads nothing.
  virtual void write_primary(std::string text) = 0;
  virtual std::optional<std::string> read_primary() = 0;
};

}  // namespace ui
