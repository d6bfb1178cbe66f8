#pragma once
// One long paragraph of prose (a document whose lines all run on, with no blank line between them) in four
// kinds: left-to-right only, with one Arabic line, with one Hebrew line, and right-to-left with some Latin in
// it. The benches of text layout and of the preview read it, beside QTextLayout's own layout of it.

#include <QTextLayout>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "bench/support/prose_corpus.h"

namespace bench_support {

enum class Script { Latin, ArabicLine, HebrewLine, Arabic };

inline constexpr std::string_view ARABIC_LINE =
    "هذا سطر عربي في وسط النص، فيه كلمات كثيرة وأرقام مثل 2024 و 15 بالمئة، ثم يعود الكاتب إلى لغته.";
inline constexpr std::string_view HEBREW_LINE =
    "זוהי שורה בעברית באמצע הטקסט, עם מילים רבות ומספרים כמו 2024 ו־15 אחוז, ואז הכותב חוזר לשפתו.";

// The lines of a paragraph of about `bytes` bytes, each ending in a line feed.
inline std::string long_paragraph(std::size_t bytes, Script script) {
  std::mt19937 random(42);
  std::uniform_int_distribution<std::size_t> pick(0, VOCABULARY.size() - 1);
  std::string out;
  const std::size_t middle = bytes / 2;
  bool inserted = false;
  for (int line = 0; out.size() < bytes; ++line) {
    if (script == Script::Arabic) {
      out += ARABIC_LINE;
      out += line % 3 == 0 ? " Keldo Writer 2.0 " : " ";
      out += HEBREW_LINE;
    } else if (out.size() >= middle && !inserted && script != Script::Latin) {
      out += script == Script::ArabicLine ? ARABIC_LINE : HEBREW_LINE;
      inserted = true;
    } else {
      for (std::size_t start = out.size(); out.size() - start < 80;) out += VOCABULARY[pick(random)] + " ";
      out += "end.";
    }
    out += '\n';
  }
  return out;
}

// The preview's text of that paragraph: its soft breaks read as spaces.
inline std::string preview_text(std::size_t bytes, Script script) {
  std::string text = long_paragraph(bytes, script);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// The anchor: QTextLayout laying out `text` by itself into lines `width` pixels wide; gives the number of lines.
inline int qt_lay_out(const QString& text, int pixel_size, qreal width) {
  QFont font;
  font.setPixelSize(pixel_size);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setUseDesignMetrics(true);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    ++lines;
  }
  layout.endLayout();
  return lines;
}

}  // namespace bench_support
