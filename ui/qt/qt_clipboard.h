#pragma once
// The system clipboard through QClipboard: text and images, and the primary selection's text.

#include <memory>

#include "ui/clipboard.h"
#include "ui/dispatcher.h"

namespace ui {

class QtClipboard : public Clipboard {
 public:
  explicit QtClipboard(std::shared_ptr<PlatformDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}

  void write(ClipboardItem item) override;
  // Absent when the clipboard holds neither text nor an image.
  std::optional<ClipboardItem> read() override;
  void read_async(std::move_only_function<void(ClipboardReadResult)> done) override;
  // Through QClipboard's Selection mode; nothing on a desktop that has no primary selection.
  void write_primary(std::string text) override;
  std::optional<std::string> read_primary() override;

 private:
  std::shared_ptr<PlatformDispatcher> dispatcher_;
};

// What the system clipboard holds now (UI thread only).
std::optional<ClipboardItem> read_system_clipboard();

}  // namespace ui
