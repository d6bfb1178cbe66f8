#pragma once
// The carets of a laid-out line read off its glyphs where the glyphs show which character each one is, instead of
// asking Qt for every caret (Qt walks the line's items and glyphs from their starts for each one), and where each
// grapheme's glyphs stand.

#include <QList>
#include <span>

#include "ui/text/line_layout.h"

class QGlyphRun;
class QString;
class QTextLine;

namespace ui {

// Sets the x of `carets[k]`, the caret before the grapheme at UTF-16 offset `starts[k]` of `text`, laid
// out as `qline` with glyph runs `runs` (all of the line's glyphs). `in_order`: every character of the line is
// shown left to right in the order of the text (no right-to-left character or directional formatting in a
// left-to-right line), so the glyphs follow the text from the line's start without asking where it starts.
//
// Each character is matched with a glyph by walking the glyphs of its run in the text's order from a glyph whose
// place Qt gave: a character matches only the font's own glyph for it, its Arabic joining form, or its mirror
// in right-to-left text, so ligatures, decompositions, reordered and substituted glyphs stop the walk. A caret
// is read off its glyph where the glyph and its neighbours stand at the font's plain advances; every other caret
// is asked of `qline`, which gives what the line gives today for ligatures and positioned glyphs.
//
// `edges`, when not empty, takes the edges of each grapheme's glyphs: read off the one glyph matched with a
// grapheme of one UTF-16 unit, else asked of `qline` (glyph_edges).
void carets_from_glyphs(const QList<QGlyphRun>& runs, const QString& text, const QTextLine& qline, bool in_order,
                        std::span<const int> starts, std::span<Caret> carets, std::span<GlyphEdges> edges = {});

// The edges of the glyphs Qt shows for the UTF-16 units [from, from + length) of `qline`: their leftmost and
// rightmost, the lead at the right where they run right to left. Where no glyph shows them, the carets at the
// characters' two edges.
GlyphEdges glyph_edges(const QTextLine& qline, int from, int length);
// glyph_edges of each grapheme of a text of `length` UTF-16 units laid out as `qline`, the k-th starting at
// `starts[k]`.
void asked_edges(const QTextLine& qline, int length, std::span<const int> starts, std::span<GlyphEdges> edges);

}  // namespace ui
