#include "ui/qt/glyph_carets.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLine>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ui {

namespace {

// The Arabic letters' joining forms, as the presentation forms that name them: a font without shaping tables
// shows its letters through these, and most fonts map them to the very glyphs their shaping substitutes.
constexpr char16_t ARABIC_FIRST = 0x0600;
constexpr char16_t ARABIC_LAST = 0x06FF;
enum Form { ISOLATED, FINAL, INITIAL, MEDIAL, FORMS };
using FormTable = std::array<std::array<char16_t, FORMS>, ARABIC_LAST - ARABIC_FIRST + 1>;

const FormTable& arabic_forms() {
  static const FormTable table = [] {
    FormTable t{};
    for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}}) {
      for (char32_t c = first; c <= last; ++c) {
        const QString base = QChar::decomposition(c);
        if (base.size() != 1 || base[0].unicode() < ARABIC_FIRST || base[0].unicode() > ARABIC_LAST) continue;
        int form = -1;
        switch (QChar::decompositionTag(c)) {
          case QChar::Isolated:
            form = ISOLATED;
            break;
          case QChar::Final:
            form = FINAL;
            break;
          case QChar::Initial:
            form = INITIAL;
            break;
          case QChar::Medial:
            form = MEDIAL;
            break;
          default:
            break;
        }
        char16_t& slot = t[base[0].unicode() - ARABIC_FIRST][static_cast<std::size_t>(std::max(form, 0))];
        if (form >= 0 && slot == 0) slot = static_cast<char16_t>(c);
      }
    }
    return t;
  }();
  return table;
}

bool joins_before(QChar::JoiningType t) {
  return t == QChar::Joining_Dual || t == QChar::Joining_Right || t == QChar::Joining_Causing;
}
bool joins_after(QChar::JoiningType t) {
  return t == QChar::Joining_Dual || t == QChar::Joining_Left || t == QChar::Joining_Causing;
}

// `text` with each Arabic letter written as the presentation form of its joining form (joined to the letters
// beside it, marks between them skipped), or nothing when the text has no letter with such forms.
std::optional<QString> joining_forms(const QString& text) {
  const FormTable& table = arabic_forms();
  std::optional<QString> out;
  const qsizetype n = text.size();
  auto type = [&](qsizetype i) { return QChar::joiningType(text[i].unicode()); };
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c < ARABIC_FIRST || c > ARABIC_LAST) continue;
    const QChar::JoiningType t = type(i);
    if (t == QChar::Joining_None || t == QChar::Joining_Transparent) continue;
    qsizetype before = i - 1, after = i + 1;
    while (before >= 0 && type(before) == QChar::Joining_Transparent) --before;
    while (after < n && type(after) == QChar::Joining_Transparent) ++after;
    const bool joined_before = joins_before(t) && before >= 0 && joins_after(type(before));
    const bool joined_after = joins_after(t) && after < n && joins_before(type(after));
    const Form form = joined_before ? (joined_after ? MEDIAL : FINAL) : (joined_after ? INITIAL : ISOLATED);
    const char16_t shown = table[c - ARABIC_FIRST][form];
    if (shown == 0) continue;
    if (!out) out = text;
    (*out)[i] = QChar(shown);
  }
  return out;
}

// `text` with the characters that mirror in right-to-left text mirrored, or nothing when none does.
std::optional<QString> mirrored(const QString& text) {
  std::optional<QString> out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar m = text[i].mirroredChar();
    if (m == text[i]) continue;
    if (!out) out = text;
    (*out)[i] = m;
  }
  return out;
}

// Whether a character may be matched with a glyph of its own: not a mark, control, format character,
// surrogate or separator (which join a neighbour's cluster, are left unprinted, or stand for a tab's or a
// break's width).
bool matchable(QChar c) {
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return false;
    default:
      return true;
  }
}

// A glyph of the line, in the line's order from left to right.
struct Placed {
  qreal x, advance;
  quint32 id;
  std::uint32_t face;
  bool right_to_left;
  std::uint32_t run_begin, run_end;  // the glyphs of its run
};

// The glyphs a face shows for a text one character for one: its own, its joining forms and its mirrors.
struct Expected {
  std::vector<quint32> own, joined, mirror;
};

bool glyphs_for(const QRawFont& raw, const QString& text, std::vector<quint32>& out) {
  out.resize(static_cast<std::size_t>(text.size()));
  int count = static_cast<int>(text.size());
  return raw.glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), out.data(), &count) &&
         count == text.size();
}

}  // namespace

GlyphEdges glyph_edges(const QTextLine& qline, int from, int length) {
  qreal left = 0, right = 0;
  bool found = false, right_to_left = false;
  for (const QGlyphRun& run : qline.glyphRuns(from, length)) {
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances =
        run.rawFont().advancesForGlyphIndexes(run.glyphIndexes(), QRawFont::UseDesignMetrics);
    for (qsizetype k = 0; k < positions.size() && k < advances.size(); ++k) {
      const qreal x = positions[k].x();
      left = found ? std::min(left, x) : x;
      right = found ? std::max(right, x + advances[k].x()) : x + advances[k].x();
      found = true;
    }
    right_to_left = right_to_left || run.flags().testFlag(QGlyphRun::RightToLeft);
  }
  if (!found) {
    int lead = from, trail = from;
    return {static_cast<Pixels>(qline.cursorToX(&lead, QTextLine::Leading)),
            static_cast<Pixels>(qline.cursorToX(&trail, QTextLine::Trailing))};
  }
  const auto l = static_cast<Pixels>(left), r = static_cast<Pixels>(right);
  return right_to_left ? GlyphEdges{r, l} : GlyphEdges{l, r};
}

void asked_edges(const QTextLine& qline, int length, std::span<const int> starts, std::span<GlyphEdges> edges) {
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const int end = k + 1 < starts.size() ? starts[k + 1] : length;
    edges[k] = glyph_edges(qline, starts[k], end - starts[k]);
  }
}

void carets_from_glyphs(const QList<QGlyphRun>& runs, const QString& text, const QTextLine& qline, bool in_order,
                        std::span<const int> starts, std::span<Caret> carets, std::span<GlyphEdges> edges) {
  const auto ask = [&](int offset) { return static_cast<Pixels>(qline.cursorToX(offset)); };
  std::vector<Placed> glyphs;
  std::vector<QRawFont> faces;
  // Glyphs whose lists disagree or that do not stand left to right give no caret: Qt is asked for every one.
  bool readable = true;
  for (const QGlyphRun& run : runs) {
    const QRawFont raw = run.rawFont();
    auto face = static_cast<std::uint32_t>(std::ranges::find(faces, raw) - faces.begin());
    if (face == faces.size()) faces.push_back(raw);
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(ids, QRawFont::UseDesignMetrics);
    // A right-to-left run lists its glyphs in the text's order, from the right.
    const bool rtl = run.flags().testFlag(QGlyphRun::RightToLeft);
    const auto begin = static_cast<std::uint32_t>(glyphs.size());
    const auto n = static_cast<std::uint32_t>(ids.size());
    if (positions.size() != ids.size() || advances.size() != ids.size()) {
      readable = false;
      break;
    }
    for (std::uint32_t j = 0; j < n; ++j) {
      const std::uint32_t k = rtl ? n - 1 - j : j;
      glyphs.push_back({positions[k].x(), advances[k].x(), ids[k], face, rtl, begin, begin + n});
    }
  }
  for (std::size_t v = 1; v < glyphs.size() && readable; ++v) readable = glyphs[v].x >= glyphs[v - 1].x;
  std::vector<Expected> expected(faces.size());
  const std::optional<QString> joined = readable ? joining_forms(text) : std::nullopt;
  const bool any_rtl = std::ranges::any_of(glyphs, &Placed::right_to_left);
  const std::optional<QString> mirror = readable && any_rtl ? mirrored(text) : std::nullopt;
  for (std::size_t f = 0; f < faces.size() && readable; ++f) {
    readable = glyphs_for(faces[f], text, expected[f].own) &&
               (!joined || glyphs_for(faces[f], *joined, expected[f].joined)) &&
               (!mirror || glyphs_for(faces[f], *mirror, expected[f].mirror));
  }
  if (!readable) {
    for (std::size_t k = 0; k < carets.size(); ++k) carets[k].x = ask(starts[k]);
    asked_edges(qline, static_cast<int>(text.size()), starts, edges);
    return;
  }
  const std::size_t m = glyphs.size();
  const auto shows = [&](qsizetype i, std::size_t v) {
    const Placed& g = glyphs[v];
    const Expected& e = expected[g.face];
    const auto at = static_cast<std::size_t>(i);
    return g.id != 0 && matchable(text[i]) &&
           (g.id == e.own[at] || (joined && g.id == e.joined[at]) ||
            (mirror && g.right_to_left && g.id == e.mirror[at]));
  };
  // The glyph that shows the character after the one glyph `v` shows; NONE where the walk stops.
  constexpr std::size_t NONE = SIZE_MAX;
  const auto next = [&](std::size_t v) {
    const Placed& g = glyphs[v];
    if (g.right_to_left) return v > g.run_begin ? v - 1 : NONE;
    return v + 1 < g.run_end || (in_order && v + 1 < m) ? v + 1 : NONE;
  };
  // plain[v]: glyph v stands where the pen stands after the glyphs left of it, advanced plainly.
  std::vector<bool> plain(m + 1);
  for (std::size_t v = 0; v <= m; ++v) {
    const qreal pen = v == 0 ? 0 : glyphs[v - 1].x + glyphs[v - 1].advance;
    plain[v] = (v < m ? glyphs[v].x : qline.horizontalAdvance()) == pen;
  }
  // Each character's glyph; a caret Qt gave while finding where a walk starts is kept.
  std::vector<std::size_t> glyph_of(static_cast<std::size_t>(text.size()), NONE);
  std::vector<std::optional<Pixels>> given(carets.size());
  std::size_t walk = in_order && m > 0 ? 0 : NONE;
  std::size_t caret = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    while (caret < starts.size() && starts[caret] < i) ++caret;
    const bool starts_grapheme = caret < starts.size() && starts[caret] == i;
    if (walk != NONE && shows(i, walk)) {
      glyph_of[static_cast<std::size_t>(i)] = walk;
      walk = next(walk);
      continue;
    }
    walk = NONE;
    if (!starts_grapheme || !matchable(text[i])) continue;
    // A new walk starts at the one glyph of this character whose edge is where Qt puts its caret: the left
    // edge in left-to-right text, the right edge in right-to-left.
    const Pixels x = ask(i);
    given[caret] = x;
    const auto from = static_cast<std::size_t>(
        std::ranges::lower_bound(glyphs, static_cast<qreal>(x) - 1e-3, {}, &Placed::x) - glyphs.begin());
    std::size_t found = NONE;
    bool unique = true;
    for (std::size_t v = from > 2 ? from - 2 : 0; v < std::min(m, from + 3); ++v) {
      const Placed& g = glyphs[v];
      const qreal edge = g.right_to_left ? g.x + g.advance : g.x;
      if (static_cast<Pixels>(edge) != x || !shows(i, v)) continue;
      unique = found == NONE;
      found = v;
    }
    if (found == NONE || !unique) continue;
    glyph_of[static_cast<std::size_t>(i)] = found;
    walk = next(found);
  }
  for (std::size_t k = 0; k < carets.size(); ++k) {
    if (given[k]) {
      carets[k].x = *given[k];
      continue;
    }
    const std::size_t v = glyph_of[static_cast<std::size_t>(starts[k])];
    if (v != NONE && plain[v] && plain[v + 1]) {
      carets[k].x = static_cast<Pixels>(glyphs[v].right_to_left ? glyphs[v].x + glyphs[v].advance : glyphs[v].x);
    } else {
      carets[k].x = ask(starts[k]);
    }
  }
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const int end = k + 1 < starts.size() ? starts[k + 1] : static_cast<int>(text.size());
    const std::size_t v = end - starts[k] == 1 ? glyph_of[static_cast<std::size_t>(starts[k])] : NONE;
    if (v == NONE) {
      edges[k] = glyph_edges(qline, starts[k], end - starts[k]);
      continue;
    }
    const auto left = static_cast<Pixels>(glyphs[v].x);
    const auto right = static_cast<Pixels>(glyphs[v].x + glyphs[v].advance);
    edges[k] = glyphs[v].right_to_left ? GlyphEdges{right, left} : GlyphEdges{left, right};
  }
}

}  // namespace ui
