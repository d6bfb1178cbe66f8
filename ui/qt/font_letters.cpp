#include "ui/qt/font_letters.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QString>

namespace ui {

bool family_draws_letters(std::string_view family, std::string_view text) {
  const QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
  // A family of symbols (a symbol-encoded face) maps letters to its pictures, though it claims Latin too.
  if (QFontDatabase::writingSystems(name).contains(QFontDatabase::Symbol)) return false;
  QFont font(name);
  font.setStyleStrategy(QFont::NoFontMerging);
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return true;
  for (const char32_t c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
    if (c == U' ') continue;
    if (!raw.supportsCharacter(static_cast<uint>(c))) return false;
  }
  return true;
}

}  // namespace ui
