/*
 * Carries text and images between ClipboardItem and the QMimeData of Qt's clipboard, and plain
 * text to and from the primary selection. Both ways of reading end in read_system_clipboard: read
 * calls it at once, while read_async queues the call on the dispatcher, so its result is what the
 * clipboard holds when that call runs.
 */
#include "ui/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <string>
#include <variant>

namespace ui {

namespace {

// Order of preference when reading: with both a PNG and a JPEG on offer, the PNG is taken and the
// loop stops.
constexpr const char* IMAGE_TYPES[] = {"image/png", "image/jpeg", "image/gif", "image/webp", "image/svg+xml"};

}  // namespace

void QtClipboard::write(ClipboardItem item) {
  auto* data = new QMimeData;
  if (auto text = item.text()) data->setText(QString::fromStdString(*text));
  for (const auto& entry : item.entries()) {
    if (const auto* image = std::get_if<ClipboardImage>(&entry)) {
      // QByteArray copies the bytes here, so the clipboard's data does not depend on `item`, which
      // goes when this returns.
      data->setData(
          QString::fromStdString(image->mime_type),
          QByteArray(reinterpret_cast<const char*>(image->bytes.data()), static_cast<qsizetype>(image->bytes.size())));
    }
  }
  // The clipboard takes ownership of `data`, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<ClipboardItem> QtClipboard::read() { return read_system_clipboard(); }

std::optional<ClipboardItem> read_system_clipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return std::nullopt;
  std::vector<ClipboardItem::Entry> entries;
  if (data->hasText()) entries.emplace_back(data->text().toStdString());
  for (const char* type : IMAGE_TYPES) {
    if (!data->hasFormat(type)) continue;
    QByteArray bytes = data->data(type);
    entries.emplace_back(ClipboardImage{type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    break;
  }
  if (entries.empty()) return std::nullopt;
  return ClipboardItem(std::move(entries));
}

void QtClipboard::read_async(std::move_only_function<void(ClipboardReadResult)> done) {
  // QClipboard answers from the UI thread only; the read waits for a later turn of the loop instead.
  dispatcher_->dispatch_on_main_thread(
      [done = std::move(done)]() mutable { done(ClipboardReadResult(read_system_clipboard())); });
}

void QtClipboard::write_primary(std::string text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->supportsSelection()) clipboard->setText(QString::fromStdString(text), QClipboard::Selection);
}

std::optional<std::string> QtClipboard::read_primary() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) return std::nullopt;
  const QString text = clipboard->text(QClipboard::Selection);
  // An empty selection reads the same as no selection.
  if (text.isEmpty()) return std::nullopt;
  return text.toStdString();
}

}  // namespace ui
