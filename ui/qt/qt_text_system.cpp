#include "ui/qt/qt_text_system.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <span>

#include "lib/memory/large_pages.h"
#include "lib/unicode/grapheme.h"
#include "lib/unicode/utf8.h"
#include "ui/qt/glyph_carets.h"

namespace ui {

namespace {

// The shaper places each combining mark against the marks before it in its cluster, so a cluster costs the square of
// its length: one letter under fifty thousand marks takes a second. A grapheme is shaped from its first this many
// code points; the marks after them, which stack on those far past any row, are not shown.
constexpr std::size_t MAX_SHAPED_CODE_POINTS = 64;

// Glyph 0 of a font is its missing-glyph box.
constexpr quint32 MISSING_GLYPH = 0;

// Whether a glyph run's face is a font's. For characters of a script no installed font has, Qt shapes with a
// stand-in that has no family, size or tables and whose glyph numbers are no font's; asking it for its family name
// crashes.
bool is_face(const QRawFont& raw) { return raw.isValid() && raw.pixelSize() > 0; }

// Whether `text` may hold a grapheme longer than MAX_SHAPED_CODE_POINTS. Every code point of a grapheme but its
// base lies beyond ASCII and takes two bytes or more, so such a grapheme holds, on one side of its base, a run of
// at least that many bytes beyond ASCII.
bool may_hold_overlong_grapheme(std::string_view text) {
  std::size_t run = 0;
  for (const char c : text) {
    run = static_cast<unsigned char>(c) < 0x80 ? 0 : run + 1;
    if (run >= MAX_SHAPED_CODE_POINTS) return true;
  }
  return false;
}

// The UTF-16 form of a UTF-8 text with the UTF-16 offset of every byte offset that starts a character (and of
// the end). Invalid bytes become one U+FFFD each, so offsets stay in step with the byte text. The code points of a
// grapheme past its first MAX_SHAPED_CODE_POINTS are left out, at the offset of the grapheme's end.
struct Utf16Text {
  QString text;
  std::vector<int> offset_of_byte;
};

Utf16Text to_utf16(std::string_view text) {
  Utf16Text out;
  // ASCII, which most lines are, is its own UTF-16, a unit for each byte.
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out.text = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    out.offset_of_byte.resize(text.size() + 1);
    std::iota(out.offset_of_byte.begin(), out.offset_of_byte.end(), 0);
    return out;
  }
  out.offset_of_byte.assign(text.size() + 1, 0);
  out.text.reserve(static_cast<qsizetype>(text.size()));
  // The characters of the bytes [from, to), the first `kept` of them in the UTF-16 text.
  const auto append = [&](std::size_t from, std::size_t to, std::size_t kept) {
    for (std::size_t i = from; i < to;) {
      const unicode::Decoded d = unicode::decode(text, i);
      for (std::size_t k = 0; k < d.length; ++k) out.offset_of_byte[i + k] = static_cast<int>(out.text.size());
      i += d.length;
      if (kept == 0) continue;
      --kept;
      const char32_t cp = d.code_point;
      if (cp > 0xFFFF) {
        out.text.append(QChar(QChar::highSurrogate(cp)));
        out.text.append(QChar(QChar::lowSurrogate(cp)));
      } else {
        out.text.append(QChar(static_cast<char16_t>(cp)));
      }
    }
  };
  if (may_hold_overlong_grapheme(text)) {
    for (const unicode::Segment g : unicode::Graphemes(text)) append(g.start, g.end, MAX_SHAPED_CODE_POINTS);
  } else {
    append(0, text.size(), text.size());
  }
  out.offset_of_byte[text.size()] = static_cast<int>(out.text.size());
  return out;
}

// The resolution QTextLayout converts point sizes with when it has no paint device: the primary screen's.
qreal layout_dpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// The pixel sizes laid out and drawn. Below one pixel glyphs vanish; above 65535 Qt's font engines give up (a
// face without a family, which crashes the face's lookup), and long before that a glyph is larger than any screen.
// A size outside them, or one that is not a number, is laid out at the nearest.
constexpr Pixels MIN_RENDERED_SIZE = 1;
constexpr Pixels MAX_RENDERED_SIZE = 4096;

Pixels renderable(Pixels size) {
  if (!(size >= MIN_RENDERED_SIZE)) return MIN_RENDERED_SIZE;
  return std::min(size, MAX_RENDERED_SIZE);
}

// Qt finds the x of a caret by walking the glyphs of its item from the item's start, so laying out a line costs
// the square of its length: a paragraph is laid out in pieces that end after a space once they are this long.
// Shaping never joins a space to what follows it, so the pieces measure as the whole would. Each piece costs a
// layout of its own besides the square of its length; at this length the two weigh least together (longer
// pieces cost right-to-left text most).
constexpr std::size_t PIECE_BYTES = 128;

// QChar::direction, the ASCII characters most text is made of read from a table: a line is looked through for
// its direction every time it is measured.
QChar::Direction direction_of(char32_t c) {
  static const std::array<QChar::Direction, 128> ascii = [] {
    std::array<QChar::Direction, 128> table{};
    for (char32_t k = 0; k < table.size(); ++k) table[k] = QChar::direction(k);
    return table;
  }();
  return c < ascii.size() ? ascii[c] : QChar::direction(c);
}

bool right_to_left(QChar::Direction direction) {
  switch (direction) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
      return true;
    default:
      return false;
  }
}

bool explicit_formatting(QChar::Direction direction) {
  switch (direction) {
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
      return true;
    default:
      return false;
  }
}

bool isolate_initiator(QChar::Direction direction) {
  return direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI;
}

// The closing bracket that pairs with `c`, or 0 when `c` opens no pair. U+2329 and U+232A pair with U+3008 and
// U+3009, their canonical equivalents, so they are taken as those.
char32_t canonical_bracket(char32_t c) {
  if (c == 0x2329) return 0x3008;
  if (c == 0x232A) return 0x3009;
  return c;
}

// The embeddings, overrides and isolates open after the characters fed so far: a PDF closes the innermost
// embedding or override unless an isolate is innermost, a PDI closes the innermost isolate and everything opened
// inside it; a terminator with nothing to close does nothing.
class ExplicitStack {
 public:
  // Takes one character's direction; whether it was a formatting character of these.
  bool feed(QChar::Direction direction) {
    if (!explicit_formatting(direction)) return false;
    if (direction == QChar::DirPDF) {
      if (!open_.empty() && !open_.back()) open_.pop_back();
    } else if (direction == QChar::DirPDI) {
      const auto isolate = std::ranges::find(open_.rbegin(), open_.rend(), true);
      if (isolate != open_.rend()) open_.erase(std::prev(isolate.base()), open_.end());
    } else {
      open_.push_back(isolate_initiator(direction));
    }
    return true;
  }
  bool empty() const { return open_.empty(); }

 private:
  std::vector<bool> open_;  // true for an isolate
};

// Where the pieces of a line end, and the direction every piece is then laid out in: that of the paragraph the
// line is a row of, or when the line is a whole paragraph its own as the bidirectional algorithm takes it (its
// first strong character's outside isolates; Qt takes the same).
//
// In a line with right-to-left text or explicit directional formatting a piece may only start at a strong
// character of the line's own direction that follows a space, outside every embedding, override and isolate,
// and outside every pair of brackets. The algorithm resolves a character from the strong characters before it
// in its run, so from that character on a piece resolves as the whole line does; the neutrals before it end
// between two strong characters of which the later is of the line's direction, so they take the line's level
// either way; no embedding or isolate spans the cut, so the explicit levels on both sides are the line's, and
// no run of a deeper level, which the display reverses, crosses it; and no bracket pair, which resolves from
// what it encloses, is cut in two.
struct Pieces {
  std::vector<std::size_t> ends;
  Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

// Whether each byte offset lies inside a bracket pair of the line's outermost level, as the pairing of the
// bidirectional algorithm finds them: an opening bracket pairs with the nearest later closing one of its kind
// that no pair between them took. The pairs are found twice, once as one sequence and once anew after every
// embedding (whose text is a run of another level), and a cut is kept out of both: a pair either way is never
// split. A line without directional formatting has no embedding, so its pairs are found once.
std::vector<bool> inside_brackets(std::string_view text) {
  std::vector<int> depth_change(text.size() + 1, 0);
  bool formatted = false;
  for (const bool restart_at_embeddings : {false, true}) {
    if (restart_at_embeddings && !formatted) break;
    struct Open {
      char32_t closing;
      std::size_t at;
    };
    std::vector<Open> open;
    ExplicitStack explicit_stack;
    for (std::size_t i = 0; i < text.size();) {
      const unicode::Decoded d = unicode::decode(text, i);
      const std::size_t at = i;
      i += d.length;
      const QChar::Direction direction = QChar::direction(d.code_point);
      const bool outermost = explicit_stack.empty();
      if (explicit_stack.feed(direction)) {
        formatted = true;
        if (outermost && restart_at_embeddings && !isolate_initiator(direction)) open.clear();
        continue;
      }
      if (!outermost || direction != QChar::DirON) continue;
      const char32_t c = canonical_bracket(d.code_point);
      const QChar::Category category = QChar::category(c);
      if (category == QChar::Punctuation_Open) {
        const char32_t closing = canonical_bracket(QChar::mirroredChar(c));
        if (closing != c) open.push_back({closing, at});
      } else if (category == QChar::Punctuation_Close) {
        for (std::size_t k = open.size(); k-- > 0;) {
          if (open[k].closing != c) continue;
          ++depth_change[open[k].at + 1];
          --depth_change[at + 1];
          open.resize(k);
          break;
        }
      }
    }
  }
  std::vector<bool> inside(text.size() + 1, false);
  int depth = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    depth += depth_change[i];
    inside[i] = depth > 0;
  }
  return inside;
}

Pieces pieces_of(std::string_view text, TextDirection paragraph) {
  bool mixed = false;
  for (std::size_t i = 0; i < text.size() && !mixed;) {
    const unicode::Decoded d = unicode::decode(text, i);
    i += d.length;
    const QChar::Direction direction = direction_of(d.code_point);
    mixed = right_to_left(direction) || explicit_formatting(direction);
  }
  // A line without right-to-left characters or directional formatting runs left to right on its own.
  if (paragraph == TextDirection::Auto && mixed) paragraph = paragraph_direction(text);
  // A right-to-left paragraph's rows run right to left, also one of left-to-right text alone: the neutrals at its
  // ends take the paragraph's direction, and its start is at its right edge.
  const bool rtl_line = paragraph == TextDirection::RightToLeft;
  mixed = mixed || rtl_line;
  Pieces pieces;
  if (mixed) pieces.direction = rtl_line ? Qt::RightToLeft : Qt::LeftToRight;
  const std::vector<bool> in_pair = mixed ? inside_brackets(text) : std::vector<bool>{};
  ExplicitStack explicit_stack;
  auto may_start = [&](std::size_t at) {
    if (!mixed) return true;
    if (!explicit_stack.empty() || in_pair[at]) return false;
    const QChar::Direction direction = QChar::direction(unicode::decode(text, at).code_point);
    return rtl_line ? direction == QChar::DirR || direction == QChar::DirAL : direction == QChar::DirL;
  };
  // A tab reaches the next stop counted from the line's start, which a piece laid out from x = 0 does not know:
  // the line is cut only after its last tab, and everything before the cut is laid out as one piece.
  const std::size_t last_tab = text.rfind('\t');
  const std::size_t first_cut = last_tab == std::string_view::npos ? 0 : last_tab + 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unicode::Decoded d = unicode::decode(text, i);
    i += d.length;
    // Only a mixed line holds formatting characters.
    if (mixed) explicit_stack.feed(direction_of(d.code_point));
    if (d.code_point == ' ' && i > first_cut && i - start >= PIECE_BYTES && i < text.size() && may_start(i) &&
        unicode::next_grapheme_boundary(text, i - 1) == i) {
      pieces.ends.push_back(i);
      start = i;
    }
  }
  pieces.ends.push_back(text.size());
  return pieces;
}

}  // namespace

struct QtTextSystem::SizedFont {
  FontId id;
  qreal point_size;
  QFont font;
  QTextCharFormat format;
};

QtTextSystem::QtTextSystem() = default;
QtTextSystem::~QtTextSystem() = default;

std::vector<std::string> QtTextSystem::all_font_names() const {
  std::vector<std::string> names;
  for (QString family : QFontDatabase::families()) {
    // A family that several foundries provide is listed once per foundry ("C059 [urw]", "C059 [UKWN]"); its
    // plain name picks one of them.
    if (const qsizetype foundry = family.lastIndexOf(" ["); foundry > 0 && family.endsWith(']')) {
      family.truncate(foundry);
    }
    std::string name = family.toStdString();
    if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

std::string QtTextSystem::default_ui_font_family() const {
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString();
}

QFont QtTextSystem::qfont(const Font& font) const {
  QString family = QString::fromStdString(font.family);
  if (font.family == SYSTEM_UI_FONT_FAMILY) {
    family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  } else if (font.family == SYSTEM_MONO_FONT_FAMILY && !QFontDatabase::hasFamily(family)) {
    family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  }
  QStringList families{family};
  for (const std::string& fallback : font.fallbacks) families.append(QString::fromStdString(fallback));
  QFont q;
  q.setFamilies(families);
  q.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(font.weight.value), 1, 1000)));
  q.setStyle(font.style == FontStyle::Italic    ? QFont::StyleItalic
             : font.style == FontStyle::Oblique ? QFont::StyleOblique
                                                : QFont::StyleNormal);
  return q;
}

FontId QtTextSystem::font_id(const Font& font) {
  for (const auto& [known, id] : requested_) {
    if (known == font) return id;
  }
  QFont q = qfont(font);
  auto id = FontId{static_cast<std::uint32_t>(faces_.size())};
  faces_.push_back({q, QRawFont::fromFont(q)});
  forget_unknown_faces();
  requested_.emplace_back(font, id);
  return id;
}

FontId QtTextSystem::face_id(const QRawFont& raw) {
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    const QRawFont& known = faces_[i].raw;
    if (known == raw) return {static_cast<std::uint32_t>(i)};
    if (is_face(known) && known.familyName() == raw.familyName() && known.styleName() == raw.styleName() &&
        known.weight() == raw.weight() && known.style() == raw.style()) {
      return {static_cast<std::uint32_t>(i)};
    }
  }
  faces_.push_back({QFont(raw.familyName()), raw});
  forget_unknown_faces();
  return {static_cast<std::uint32_t>(faces_.size() - 1)};
}

QRawFont QtTextSystem::raw_font(FontId id) const {
  if (id.value < faces_.size()) return faces_[id.value].raw;
  return QRawFont::fromFont(QFont());
}

LineLayout QtTextSystem::layout_line(std::string_view text, Pixels font_size, std::span<const FontRun> runs,
                                     TextDirection paragraph) {
  return lay_out(text, font_size, runs, paragraph, false);
}

Pixels QtTextSystem::line_width(std::string_view text, Pixels font_size, std::span<const FontRun> runs,
                                TextDirection paragraph) {
  return lay_out(text, font_size, runs, paragraph, true).width;
}

LineLayout QtTextSystem::lay_out(std::string_view text, Pixels requested_size, std::span<const FontRun> runs,
                                 TextDirection paragraph, bool width_only) {
  const Pixels font_size = renderable(requested_size);
  // A point size at the layout's resolution (QFont's pixel sizes are whole numbers; the font engine may still
  // round the size it renders at). Each font is sized once for all the pieces of the line and the lines after.
  const qreal point_size = font_size * 72.0 / layout_dpi();
  // Byte ranges of the runs, cut to the text; a text the runs do not reach takes the last run's font.
  std::vector<Range> ranges;
  std::size_t start = 0;
  for (const FontRun& run : runs) {
    if (start >= text.size()) break;
    std::size_t end = std::min(text.size(), start + run.len);
    while (end < text.size() && !unicode::starts_char(text, end)) ++end;
    ranges.push_back({start, end, run.font});
    start = end;
  }
  if (ranges.empty()) ranges.push_back({0, text.size(), FontId{}});
  ranges.back().end = text.size();

  LineLayout line;
  line.font_size = font_size;
  line.len = text.size();
  const Pieces pieces = pieces_of(text, paragraph);
  // At most a caret a byte and about a glyph a byte: a long line grows its lists once rather than by doubling.
  if (!width_only) {
    line.carets.reserve(text.size());
    line.glyphs.reserve(text.size());
    // Tens of megabytes for a long paragraph, written once.
    keldo_memory::prefer_large_pages(line.carets);
    keldo_memory::prefer_large_pages(line.glyphs);
  }
  // Each piece is laid out from x = 0 and then moved to its place: after the pieces before it in a
  // left-to-right line, before them in a right-to-left one.
  struct Placed {
    std::size_t carets, glyphs;
    Pixels width;
  };
  std::vector<Placed> placed;
  placed.reserve(pieces.ends.size());
  std::size_t piece_start = 0;
  for (std::size_t piece_end : pieces.ends) {
    const Placed begin{line.carets.size(), line.glyphs.size(), 0};
    const std::optional<Pixels> width =
        lay_out_piece(text, piece_start, piece_end, ranges, point_size, pieces.direction, width_only, line);
    if (!width && piece_start == 0) return line;
    placed.push_back({begin.carets, begin.glyphs, width.value_or(0)});
    piece_start = piece_end;
  }
  Pixels total = 0;
  for (const Placed& piece : placed) total += piece.width;
  if (width_only) {
    line.width = total;
    return line;
  }
  Pixels before = 0;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const std::size_t caret_end = k + 1 < placed.size() ? placed[k + 1].carets : line.carets.size();
    const std::size_t glyph_end = k + 1 < placed.size() ? placed[k + 1].glyphs : line.glyphs.size();
    const Pixels x = pieces.direction == Qt::RightToLeft ? total - before - placed[k].width : before;
    before += placed[k].width;
    if (x == 0) continue;
    for (std::size_t c = placed[k].carets; c < caret_end; ++c) line.carets[c].x += x;
    for (std::size_t c = placed[k].carets; c < caret_end && !line.edges.empty(); ++c) {
      line.edges[c].lead += x;
      line.edges[c].trail += x;
    }
    if (k + 1 == placed.size() && line.end_caret) *line.end_caret += x;
    for (std::size_t g = placed[k].glyphs; g < glyph_end; ++g) line.glyphs[g].position.x += x;
  }
  line.width = total;
  line.right_to_left = pieces.direction == Qt::RightToLeft;
  return line;
}

void QtTextSystem::forget_unknown_faces() {
  // An id sized before its face was known was sized as the default font.
  std::erase_if(sized_, [&](const SizedFont& known) { return known.id.value + 1 >= faces_.size(); });
}

const QtTextSystem::SizedFont& QtTextSystem::sized(FontId id, qreal point_size) {
  for (const SizedFont& known : sized_) {
    if (known.id == id && known.point_size == point_size) return known;
  }
  // A handful of fonts at a size or two; a zoom through many sizes starts the list again.
  constexpr std::size_t MAX_SIZED_FONTS = 64;
  if (sized_.size() == MAX_SIZED_FONTS) sized_.clear();
  QFont font = id.value < faces_.size() ? faces_[id.value].font : QFont();
  font.setPointSizeF(point_size);
  QTextCharFormat format;
  format.setFont(font);
  return sized_.emplace_back(SizedFont{id, point_size, font, format});
}

std::optional<Pixels> QtTextSystem::lay_out_piece(std::string_view text, std::size_t from, std::size_t to,
                                                  const std::vector<Range>& ranges, qreal point_size,
                                                  Qt::LayoutDirection direction, bool width_only, LineLayout& line) {
  const std::string_view piece = text.substr(from, to - from);
  Utf16Text utf16 = to_utf16(piece);
  // The runs that fall in the piece, in its own offsets.
  std::vector<Range> cut;
  for (const Range& r : ranges) {
    const std::size_t a = std::max(r.start, from), b = std::min(r.end, to);
    if (a < b || (cut.empty() && &r == &ranges.back())) cut.push_back({a, std::max(a, b), r.font});
  }
  if (cut.empty()) cut.push_back({from, to, ranges.back().font});

  QTextLayout layout(utf16.text, sized(cut.front().font, point_size).font);
  // A piece in one font is laid out in the layout's own font: formats would cost their resolution for nothing.
  QList<QTextLayout::FormatRange> formats;
  for (const Range& r : cut) {
    if (cut.size() == 1) break;
    QTextLayout::FormatRange format;
    format.start = utf16.offset_of_byte[r.start - from];
    format.length = utf16.offset_of_byte[r.end - from] - format.start;
    format.format = sized(r.font, point_size).format;
    formats.append(format);
  }
  if (!formats.isEmpty()) layout.setFormats(formats);
  // Keeps the shaped glyphs past endLayout: the caret and glyph reads below would shape the piece again.
  layout.setCacheEnabled(true);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  // Advances that scale with the size (not rounded to the pixel grid), so a zoomed line measures in proportion.
  option.setUseDesignMetrics(true);
  option.setTextDirection(direction);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine qline = layout.createLine();
  layout.endLayout();
  if (!qline.isValid()) return std::nullopt;
  if (width_only) return static_cast<Pixels>(qline.horizontalAdvance());

  line.ascent = std::max(line.ascent, static_cast<Pixels>(qline.ascent()));
  line.descent = std::max(line.descent, static_cast<Pixels>(qline.descent()));
  const std::size_t first_caret = line.carets.size();
  std::vector<int> starts;
  for (unicode::Segment g : unicode::Graphemes(piece)) {
    line.carets.push_back({static_cast<LineIndex>(from + g.start), 0});
    starts.push_back(utf16.offset_of_byte[g.start]);
  }
  const std::span<Caret> carets(line.carets.begin() + static_cast<std::ptrdiff_t>(first_caret), line.carets.end());
  // A line that does not show its characters left to right in the order of its text keeps where each grapheme's
  // glyphs stand, and where its end caret stands.
  std::span<GlyphEdges> edges;
  if (direction != Qt::LayoutDirectionAuto) {
    line.edges.resize(line.carets.size());
    edges = std::span(line.edges.begin() + static_cast<std::ptrdiff_t>(first_caret), line.edges.end());
    if (to == text.size()) line.end_caret = static_cast<Pixels>(qline.cursorToX(static_cast<int>(utf16.text.size())));
  }
  QList<QGlyphRun> all_runs;
  for (const Range& r : cut) {
    int begin = utf16.offset_of_byte[r.start - from];
    int length = utf16.offset_of_byte[r.end - from] - begin;
    if (length <= 0) continue;
    const QList<QGlyphRun> runs = qline.glyphRuns(begin, length);
    for (const QGlyphRun& run : runs) {
      // Characters no installed font has come in a stand-in that draws boxes: they are drawn as the missing
      // glyph of the range's own font, in the places Qt gave them.
      const QRawFont raw = run.rawFont();
      const bool own_face = is_face(raw);
      const FontId face = own_face ? face_id(raw) : r.font;
      QList<quint32> ids = run.glyphIndexes();
      QList<QPointF> positions = run.positions();
      for (qsizetype k = 0; k < ids.size(); ++k) {
        Point p{static_cast<Pixels>(positions[k].x()), static_cast<Pixels>(positions[k].y() - qline.ascent())};
        line.glyphs.push_back({face, own_face ? ids[k] : MISSING_GLYPH, p, static_cast<LineIndex>(r.start)});
      }
    }
    all_runs = runs;
  }
  if (cut.size() == 1) {
    // Without right-to-left characters or directional formatting, a left-to-right line shows its characters in
    // the order of its text. A line with none of them is laid out in no set direction (`pieces_of`); a piece of
    // a left-to-right line that has them is looked through.
    bool in_order = direction != Qt::RightToLeft;
    for (std::size_t i = 0; direction == Qt::LeftToRight && in_order && i < piece.size();) {
      const unicode::Decoded d = unicode::decode(piece, i);
      i += d.length;
      const QChar::Direction bidi = QChar::direction(d.code_point);
      in_order = !right_to_left(bidi) && !explicit_formatting(bidi);
    }
    carets_from_glyphs(all_runs, utf16.text, qline, in_order, starts, carets, edges);
  } else {
    for (std::size_t k = 0; k < carets.size(); ++k) carets[k].x = static_cast<Pixels>(qline.cursorToX(starts[k]));
    asked_edges(qline, static_cast<int>(utf16.text.size()), starts, edges);
  }
  return static_cast<Pixels>(qline.horizontalAdvance());
}

}  // namespace ui
