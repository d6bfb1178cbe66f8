// The document model: styled spans, prose ranges and the prose view of Markdown documents.
#include "src/document/syntax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lib/markdown/parser.h"
#include "lib/text/text_buffer.h"
#include "tests/support/random_edits.h"
#include "tests/support/small_stack.h"

namespace document {
void PrintTo(const Span& s, std::ostream* out) {
  *out << "{" << s.start << ", " << s.end << ", " << static_cast<int>(s.kind) << "}";
}
void PrintTo(const Range& r, std::ostream* out) { *out << "{" << r.start << ", " << r.end << "}"; }
}  // namespace document

namespace {

using document::Range;
using document::Span;
using document::SpanKind;

constexpr SpanKind H = SpanKind::Heading, S = SpanKind::Strong, E = SpanKind::Emphasis, D = SpanKind::Delete,
                   C = SpanKind::Code, L = SpanKind::Link, Q = SpanKind::Quote, M = SpanKind::Marker,
                   LM = SpanKind::ListMarker;

struct Case {
  std::string text;
  std::vector<Span> spans;
  std::vector<Range> prose;
  std::string view;
};

TEST(SyntaxDocument, SpansProseAndView) {
  const std::vector<Case> cases = {
      {"", {}, {}, ""},
      {"# Title", {{0, 7, H}, {0, 2, M}}, {{2, 7}}, "  Title"},
      {"#", {{0, 1, H}, {0, 1, M}}, {}, " "},
      {"Title\n=====", {{0, 11, H}, {5, 11, M}}, {{0, 5}}, "Title\n     "},
      {"**bold** and *it*",
       {{0, 8, S}, {0, 2, M}, {6, 8, M}, {13, 17, E}, {13, 14, M}, {16, 17, M}},
       {{2, 6}, {8, 13}, {14, 16}},
       "  bold   and  it "},
      {"~~gone~~", {{0, 8, D}, {0, 2, M}, {6, 8, M}}, {{2, 6}}, "  gone  "},
      {"[text](target)", {{1, 5, L}, {0, 1, M}, {5, 14, M}}, {{1, 5}}, " text         "},
      {"[text][ref]\n\n[ref]: /u",
       {{1, 5, L}, {0, 1, M}, {5, 11, M}, {13, 22, M}},
       {{1, 5}},
       " text      \n\n         "},
      {"<https://a.b>", {{0, 13, L}}, {}, std::string(13, ' ')},
      {"see www.a.com", {{4, 13, L}}, {{0, 4}}, "see          "},
      {"see www.a.com; x", {{4, 13, L}}, {{0, 4}, {13, 16}}, "see          ; x"},
      {"> a", {{0, 3, Q}, {0, 1, M}}, {{2, 3}}, "  a"},
      {"> > b", {{0, 5, Q}, {0, 1, M}, {2, 3, M}, {2, 5, Q}, {2, 3, M}}, {{4, 5}}, "    b"},
      {"> a\n> b", {{0, 7, Q}, {0, 1, M}, {4, 5, M}}, {{2, 7}}, "  a\n> b"},
      {"``a`b``", {{0, 7, C}, {0, 2, M}, {5, 7, M}}, {}, "       "},
      {"~~~js\ncode\n~~~", {{0, 14, C}, {0, 5, M}, {11, 14, M}}, {}, "     \n    \n   "},
      {"~~~js\ncode", {{0, 10, C}, {0, 5, M}}, {}, "     \n    "},
      {"~~~\n", {{0, 4, C}, {0, 3, M}}, {}, "   \n"},
      {"    indented", {{0, 12, C}}, {}, std::string(12, ' ')},
      {"- [x] done", {{0, 1, LM}, {2, 5, M}}, {{6, 10}}, "      done"},
      {"12) item", {{0, 3, LM}}, {{4, 8}}, "    item"},
      {"---\ntitle: x\n---\n", {{0, 16, M}}, {}, "   \n        \n   \n"},
      {"![alt](a.png)", {{0, 13, M}}, {}, std::string(13, ' ')},
      {"a[^1]\n\n[^1]: b", {{1, 5, M}}, {{0, 1}, {13, 14}}, "a    \n\n      b"},
      {"| a | b |\n|---|---|", {}, {{2, 3}, {6, 7}}, "  a   b  \n         "},
      {"a <b>c</b>\n\n***", {{2, 5, M}, {6, 10, M}, {12, 15, M}}, {{0, 2}, {5, 6}}, "a    c    \n\n   "},
      {"`é` x\r\ny", {{0, 4, C}, {0, 1, M}, {3, 4, M}}, {{4, 9}}, "     x\r\ny"},
  };
  for (const Case& c : cases) {
    document::Document document = document::parse(c.text);
    EXPECT_EQ(document.spans, c.spans) << "text: " << c.text;
    EXPECT_EQ(document.prose, c.prose) << "text: " << c.text;
    std::string view = document.prose_view(c.text);
    EXPECT_EQ(view, c.view) << "text: " << c.text;
    EXPECT_EQ(view.size(), c.text.size());
  }
}

TEST(SyntaxDocument, ProseViewOfOneByteTextsAgreesWithTheCharacterWalk) {
  // A text of one-byte characters is copied range by range; the same text with a character of two bytes after it
  // is walked character by character. Both agree, whatever the ranges, even reversed or overlapping ones.
  const std::string text = "ab\ncd\ref gh\nij klmno\r\n";
  document::Document document;
  document.prose = {{2, 6}, {4, 9}, {1, 3}, {7, 7}, {12, 40}};
  const std::string walked = document.prose_view(text + "\xC3\xA9");
  EXPECT_EQ(document.prose_view(text), walked.substr(0, text.size()));
  EXPECT_EQ(document.prose_view(text), "  \ncd\ref   \nij klmno\r\n");
}

TEST(SyntaxDocument, EdgeMarkers) {
  document::Document document;
  document::edge_markers(0, 10, Range{2, 8}, document);
  document::edge_markers(0, 4, Range{0, 4}, document);
  document::edge_markers(5, 9, std::nullopt, document);
  document::edge_markers(3, 3, std::nullopt, document);
  EXPECT_EQ(document.spans, (std::vector<Span>{{0, 2, M}, {8, 10, M}, {5, 9, M}}));
}

// A text that holds every kind of block an edit can change the reading of: paragraphs, headings, lists, quotes,
// fenced and indented code, raw HTML, tables and a setext heading.
const std::string BLOCKS =
    "Intro with *emphasis* and a [link](https://a.b).\n\n"
    "## Heading\n\n"
    "First paragraph of the section.\nIt goes on here.\n\n"
    "Second paragraph, **strong** words and a [ref] to nothing.\n\n"
    "- item one\n- item two\n\n"
    "Third paragraph after the list.\n\n"
    "> A quote\n> that goes on.\n\n"
    "Fourth paragraph.\n- an item interrupting it\n\n"
    "```js\ncode\n\nmore code\n```\n\n"
    "Fifth paragraph <b>html</b> and `code`.\n\n"
    "| a | b |\n|---|---|\n| 1 | 2 |\n\n"
    "Setext\n======\n\n"
    "    indented code\n\n"
    "Last paragraph, \xC3\xA9t\xC3\xA9.\n";

void expect_same(const document::Document& got, const document::Document& full, const std::string& text) {
  EXPECT_EQ(got.spans, full.spans) << "text: " << text;
  EXPECT_EQ(got.prose, full.prose) << "text: " << text;
  EXPECT_EQ(got.blocks, full.blocks) << "text: " << text;
  EXPECT_EQ(got.definitions, full.definitions) << "text: " << text;
  EXPECT_TRUE(got.labels == full.labels) << "text: " << text;
  EXPECT_EQ(got.lookups, full.lookups) << "text: " << text;
  EXPECT_EQ(got.paragraph_lines, full.paragraph_lines) << "text: " << text;
}

struct TextEdit {
  const char* name;
  std::string at;  // the edit starts where this first appears in the text
  std::size_t removed;
  std::string inserted;
  bool in_part;           // read again in part rather than whole
  std::string kept = {};  // text of the result that is not read again, when given
};

// Makes each edit of `base` and checks that reading it again in part (where `in_part`) and through `reparse` gives
// the whole reading, the prose view too, and that reading the edit undone gives the base's.
void expect_edits_read_as_whole(const std::string& base, const std::vector<TextEdit>& edits) {
  const document::Document before = document::parse(base);
  for (const TextEdit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const std::size_t at = base.find(edit.at);
    ASSERT_NE(at, std::string::npos);
    std::string text = base;
    text.replace(at, std::min(edit.removed, text.size() - at), edit.inserted);
    document::Document old = before;
    const std::optional<document::Document> in_part =
        document::reparse_blocks(old, keldo_text::edit_between(base, text), text);
    EXPECT_EQ(in_part.has_value(), edit.in_part);
    if (in_part) expect_same(*in_part, document::parse(text), text);
    document::Reread reread;
    const document::Document after = document::reparse(before, base, text, &reread);
    expect_same(after, document::parse(text), text);
    if (!edit.kept.empty()) {
      const std::size_t kept = text.find(edit.kept);
      ASSERT_NE(kept, std::string::npos);
      EXPECT_TRUE(kept + edit.kept.size() <= reread.start || kept >= reread.end)
          << "read again: " << text.substr(reread.start, reread.end - reread.start);
    }
    keldo_text::TextBuffer view(before.prose_view(base));
    after.update_prose_view(view, text, reread);
    EXPECT_EQ(view.view(), after.prose_view(text));
    // And back again.
    expect_same(document::reparse(document::parse(text), text, base), before, base);
  }
}

TEST(SyntaxDocument, AnEditReadsAgainOnlyWhatItReachesAndGivesTheWholeReading) {
  const std::vector<TextEdit> edits = {
      {"a letter typed", "goes on", 0, "x", true},
      {"a letter deleted", "goes on", 1, "", true},
      {"a paragraph split", " words", 0, "\n\n", true},
      {"two paragraphs joined", "\n\nSecond", 2, " ", true},
      {"a block deleted whole", "Second", 60, "", true},
      {"a paragraph inserted", "Third", 0, "New one.\n\n", true},
      {"across blocks", "paragraph of the", 70, "", true},
      {"at the text's start", "Intro", 0, "An ", true},
      {"at the text's end", "\xC3\xA9.\n", 4, "!\n\nMore", true},
      {"a list item joining the list", "Third", 0, "- ", true},
      {"a paragraph made a list item", "Fourth", 0, "1. ", true},
      {"a setext underline", "\n\nSecond", 0, "\n---", true},
      {"a table's delimiter row", "\n\nThird", 0, "\n|---|", true},
      {"a quote marker", "Fourth", 0, "> ", true},
      {"an indented paragraph", "Fourth", 0, "    ", true},
      {"a heading marker", "Fourth", 0, "# ", true},
      {"a code fence opened", "Third", 0, "```\n", true, "Intro"},
      {"a code fence closed by deletion", "```\n\nFifth", 3, "", true, "Intro"},
      {"a raw HTML block opened", "Third", 0, "<!--\n", true, "Intro"},
      {"an HTML block of one paragraph", "Fourth", 0, "<div>\n", true},
      {"a link reference definition", "Third", 0, "[ref]: /target\n\n", true},
      {"a footnote definition", "Third", 0, "[^1]: note\n\n", true, "Fourth"},
      {"front matter", "Intro", 0, "---\ntitle: x\n---\n\n", false},
      {"line endings of two bytes", "Third", 0, "Crlf\r\n\r\n", true},
      {"a list item that interrupted a paragraph made plain", "- an item", 2, "", true},
      {"a lazy continuation line", "\n\nFourth", 1, "", true},
      {"everything deleted", "Intro", BLOCKS.size(), "", true},
  };
  expect_edits_read_as_whole(BLOCKS, edits);
}

// A manual's raw HTML: blocks of each of the seven kinds, closed, and tags and key names in angle brackets inside
// its prose.
const std::string HTML =
    "Intro paragraph.\n\n"
    "<div class=\"note\">\nA note in a block that ends at a blank line.\n</div>\n\n"
    "Press <Enter> to go on, or <kbd>Ctrl</kbd>+<kbd>S</kbd> to keep it.\n\n"
    "<!-- a comment\nover two lines -->\n\n"
    "Middle paragraph with <em>tags</em> in it.\n\n"
    "<pre>\npreformatted\n</pre>\n\n"
    "<?php echo 1;\n?>\n\n"
    "<!DOCTYPE html>\n\n"
    "<![CDATA[\ndata\n]]>\n\n"
    "<custom-tag>\nof the seventh kind\n\n"
    "Closing paragraph.\n\n"
    "Last paragraph.\n";

// Makes `edit` of `base`, whose model is `before`, inserting `inserted`, told the bytes it took away, and checks
// whether the model is only `moved`, with nothing handed to the parser, and that it and the prose view equal the
// whole reading.
void expect_edit_moves_model(const std::string& base, const document::Document& before,
                             const keldo_text::TextEdit& edit, const std::string& inserted, bool moved) {
  std::string text = base;
  text.replace(edit.start, edit.old_end - edit.start, inserted);
  const std::string removed = base.substr(edit.start, edit.old_end - edit.start);
  document::Document old = before;
  document::Reread reread;
  document::Range parsed;
  const std::optional<document::Document> in_part =
      document::reparse_blocks(old, edit, text, &reread, &parsed, removed);
  EXPECT_EQ(in_part.has_value() && parsed.start == parsed.end, moved)
      << text.substr(parsed.start, std::min<std::size_t>(60, parsed.end - parsed.start));
  const document::Document after = in_part ? *in_part : document::reparse(before, edit, text, &reread, removed);
  expect_same(after, document::parse(text), text);
  keldo_text::TextBuffer view(before.prose_view(base));
  after.update_prose_view(view, text, reread);
  EXPECT_EQ(view.view(), after.prose_view(text));
}

TEST(SyntaxDocument, AnEditAroundRawHtmlReadsAgainUntilTheBlocksSettle) {
  const std::vector<TextEdit> edits = {
      {"a comment opened that a later one closes", "Press", 0, "<!--\n", true, "Middle"},
      {"a comment opened that runs on to the end", "Closing", 0, "<!--\n", true, "Intro"},
      {"a comment's closing marker deleted", "-->", 3, "", true, "Intro"},
      {"a comment's closing marker moved up", "over two", 0, "--> ", true, "Middle"},
      {"a pre opened that a later one closes", "Middle", 0, "<pre>\n", true, "Closing"},
      {"a pre's closing tag broken", "</pre>", 1, "", true, "Press"},
      {"a processing instruction opened", "Middle", 0, "<?x\n", true, "Closing"},
      {"a processing instruction's end deleted", "?>", 2, "", true, "Press"},
      {"a declaration opened", "Middle", 0, "<!X\n", true, "Closing"},
      {"a declaration's end deleted", "html>", 5, "", true, "Press"},
      {"CDATA opened", "Middle", 0, "<![CDATA[\n", true, "Intro"},
      {"CDATA's end deleted", "]]>", 3, "", true, "Press"},
      {"a script opened in a paragraph's place", "Closing", 0, "<script>\n", true, "Press"},
      {"a letter typed in a comment", "over two", 0, "x", true, "Middle"},
      {"a letter typed in a div", "A note", 0, "x", true, "Middle"},
      {"a div opened at a paragraph's start", "Middle", 0, "<div>\n", true, "Closing"},
      {"a div's blank line deleted", "</div>\n\n", 8, "", true, "Middle"},
      {"a letter typed in a key name", "Enter>", 0, "x", true, "Middle"},
      {"a key name broken", "<Enter>", 1, " ", true, "Middle"},
      {"a tag broken", "kbd>Ctrl", 0, " ", true, "Middle"},
      {"a tag made inside prose", "tags</em>", 0, "<", true, "Intro"},
      {"a block of the seventh kind made", "Closing", 0, "<span>\n", true, "Press"},
      {"a block of the seventh kind unmade", "<custom-tag>", 1, "", true, "Middle"},
      {"a blank line put into a comment", "over two", 0, "\n\n", true, "Middle"},
  };
  expect_edits_read_as_whole(HTML, edits);
  // The same blocks left open at the text's end.
  for (const std::string open : {"<!-- open", "<pre>", "<?x", "<!X", "<![CDATA[", "<script>"}) {
    SCOPED_TRACE(open);
    expect_edits_read_as_whole(HTML + open + "\nleft open\n\nto the end\n",
                               {{"a letter typed in it", "left open", 0, "x", true, "Last"},
                                {"a line typed in it", "to the end", 0, "one\n\ntwo\n", true, "Last"},
                                {"it closed", "to the end", 0, "--> ?> > ]]> </script> </pre>\n\n", true, "Closing"},
                                {"a paragraph made of its opening", open, 1, "", true, "Closing"}});
  }
}

TEST(SyntaxDocument, AnEditInsideRawHtmlThatKeepsItsClosingLineOnlyMovesItsModel) {
  struct Case {
    const char* name;
    std::string text;
    std::string at;  // the edit starts where this first appears, plus `offset`; at the end when empty
    std::size_t offset;
    std::size_t removed;
    std::string inserted;
    bool moved;  // whether the model is only moved, with nothing handed to the parser
  };
  const std::string tail = "\n\nAfter it.\n";
  const std::vector<Case> cases = {
      {"a letter typed in a comment", "A.\n\n<!-- c\nlong comment\n-->" + tail, "comment", 0, 0, "x", true},
      {"a line typed in a comment", "A.\n\n<!-- c\nlong comment\n-->" + tail, "comment", 0, 0, "x\n\ny", true},
      {"a letter typed on a comment's closing line", "<!-- c\nlong\nend -->" + tail, "end", 0, 0, "x", true},
      {"a letter typed after a closing marker", "<!-- c\nlong\n--> end" + tail, "end", 0, 0, "x", true},
      {"a letter typed in a pre", "<pre>\ncode\n</pre>" + tail, "code", 1, 0, "x", true},
      {"a letter typed in a script", "<script>\ncode\n</SCRIPT>" + tail, "code", 1, 0, "x", true},
      {"a letter typed in a processing instruction", "<?p\ncode\n?>" + tail, "code", 1, 0, "x", true},
      {"a letter typed in a declaration", "<!D\ncode\n>" + tail, "code", 1, 0, "x", true},
      {"a letter typed in CDATA", "<![CDATA[\ncode\n]]>" + tail, "code", 1, 0, "x", true},
      {"a letter typed in a comment left open", "A.\n\n<!-- c\nlong\n\nmore", "long", 1, 0, "x", true},
      {"a letter typed at the end of a comment left open", "<!-- c\nlong\n\nmore", "", 0, 0, "x", true},
      {"a line typed at the end of a comment left open", "<!-- c\nlong\n", "", 0, 0, "x\n", true},
      {"a letter deleted in a comment left open", "<!-- c\nlong\n\nmore", "more", 1, 1, "", true},
      {"a closing marker typed", "<!-- c\nlong\n-->" + tail, "long", 0, 0, "-->", false},
      {"a closing marker broken", "<!-- c\nlong\n-->" + tail, "->", 0, 1, "", false},
      {"a closing marker typed at the text's end, where one left open ends", "<!-- c\nlong", "", 0, 0, "-->", true},
      {"a closing marker typed in the last line of one left open", "<!-- c\nlong\n", "long", 4, 0, "-->", false},
      {"a letter typed on the first line", "<!-- c\nlong\n-->" + tail, "c", 0, 0, "x", false},
      {"a letter typed in a div", "<div>\ncode\n</div>" + tail, "code", 1, 0, "x", false},
      {"a letter typed in a comment in a quote", "> <!-- c\n> long\n> -->" + tail, "long", 1, 0, "x", false},
      {"a letter typed in an indented comment", "   <!-- c\nlong\n-->" + tail, "long", 1, 0, "x", true},
      {"a letter typed in indented code", "    <!-- c\n    long" + tail, "long", 1, 0, "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t at = c.at.empty() ? c.text.size() : c.text.find(c.at) + c.offset;
    ASSERT_LE(at, c.text.size());
    expect_edit_moves_model(c.text, document::parse(c.text), {at, at + c.removed, at + c.inserted.size()}, c.inserted,
                            c.moved);
  }
}

// A text whose references reach definitions before and after them, in a quote, a list item and a footnote, by
// labels of another case.
const std::string DEFINITIONS =
    "Intro citing [Alpha] and [the docs][beta] and a note[^n1].\n\n"
    "[alpha]: https://a.example\n[ALPHA]: /again\n\n"
    "Middle paragraph with [gamma] not yet defined and [^n2] too.\n\n"
    "> [Quoted]: /in-quote\n> A quote citing [quoted].\n\n"
    "- [listed]: /in-list\n- an item citing [LISTED][] and [Stra\u00DFe].\n\n"
    "Later text citing [beta] again.\n\n"
    "[BETA]: /b 'title'\n[strasse]: /s\n\n"
    "[^n1]: The note.\n    More of it.\n\n"
    "Last paragraph.\n";

TEST(SyntaxDocument, EditsInATextWithDefinitionsReadInPartAndALabelChangeRereadsOnlyTheReferencesToIt) {
  const std::vector<TextEdit> edits = {
      {"a letter typed in a paragraph", "paragraph with", 0, "x", true},
      {"a letter typed in a reference's text", "docs][beta]", 0, "x", true},
      {"a reference's label made another defined one", "beta] and", 4, "alpha", true},
      {"a reference's label made an undefined one", "beta] and", 4, "zeta", true},
      {"a reference typed to a defined label", "Last", 0, "[strasse] ", true},
      {"a footnote reference typed", "Last", 0, "[^n1] ", true},
      {"a definition's destination edited", "a.example", 0, "x", true},
      {"a definition's title edited", "title'", 0, "x", true},
      {"a second definition of a defined label", "Last", 0, "[Alpha]: /other\n\n", true},
      {"a duplicate definition removed", "[ALPHA]: /again\n", 16, "", true},
      {"a definition in a quote edited", "/in-quote", 0, "x", true},
      {"a definition in a quote taken out of it", "[Quoted]", 0, "\n", true},
      {"a reference's case changed", "LISTED", 6, "Listed", true},
      {"a definition's case changed", "BETA", 4, "Beta", true},
      {"a reference folded from sharp s", "Stra\u00DFe", 7, "STRASSE", true},
      {"a footnote's text edited", "The note", 0, "x", true},
      {"a definition's line joined by a paragraph", "\n\nMiddle", 1, "", true},
      {"a definition's text inside a paragraph", "[gamma] not", 7, "[gamma]: /g\n\n", true},
      {"a definition added that an earlier reference uses", "Last", 0, "[^n2]: Two.\n\n", true, "Intro"},
      {"a definition added that a later reference uses", "Middle", 0, "[gamma]: /g\n\n", true, "Later text"},
      {"a definition in a quote added", "> A quote", 0, "> [gamma]: /g\n", true, "Intro"},
      {"a definition removed that an earlier reference uses", "[BETA]", 19, "", true, "Last"},
      {"a definition removed that a later reference uses", "[Quoted]: /in-quote\n> ", 22, "", true, "Later text"},
      {"a definition's label changed", "strasse]:", 7, "strass", true, "Intro"},
      {"a definition in a list item made text", "[listed]:", 0, "x", true, "Later text"},
      {"a footnote definition made text", "^n1]:", 1, "", true, "Last paragraph"},
      {"a definition added that no reference uses", "Last", 0, "[unused]: /u\n\n", true, "Later text"},
      {"a duplicate definition's label changed", "ALPHA]: /again", 5, "x", true, "Intro"},
      {"a letter typed into a label no reference uses", "ALPHA]: /again", 1, "AX", true, "Middle"},
      {"a label typed that no reference uses yet", "ALPHA]: /again", 5, "gamm", true, "Middle"},
      {"a label typed until a later reference uses it", "ALPHA]: /again", 5, "gamma", true, "Later text"},
  };
  expect_edits_read_as_whole(DEFINITIONS, edits);

  // The last paragraph above a long run of definitions, where a writer goes on writing: the window ends at the
  // first definition, which starts a block of its own however the paragraph reads.
  std::string notes = "Intro citing [the source][Source] and [Source 1].\n\nLast paragraph with a note[^1].\n";
  for (int n = 1; n <= 40; ++n)
    notes += "\n[^" + std::to_string(n) + "]: Note.\n[source " + std::to_string(n) + "]: /u\n";
  expect_edits_read_as_whole(notes, {{"a letter typed in the last paragraph", "with a", 0, "x", true},
                                     {"the last paragraph split", " with a", 0, "\n\n", true},
                                     {"a definition's destination edited", "[source 20]: /u", 14, "x", true},
                                     {"a note's label changed", "[^20]", 3, "21", true, "Intro"}});

  // Definitions as a writer keeps them, one a line with no blank line between: a window may start or end at any
  // definition of the run that begins with "[" on the line after another.
  std::string run = "Intro citing [source 20] and [source 5].\n\n";
  for (int n = 1; n <= 40; ++n) run += "[source " + std::to_string(n) + "]: /u\n";
  run += "\nLast paragraph.\n";
  expect_edits_read_as_whole(run, {{"a letter typed in a cited label", "source 20]:", 0, "x", true, "Last paragraph"},
                                   {"a letter typed in a label no one cites", "source 30]:", 0, "x", true, "Intro"},
                                   {"a destination edited", "/u\n[source 21]", 1, "x", true, "Intro"},
                                   {"a definition inserted", "[source 21]", 0, "[new]: /n\n", true, "Intro"},
                                   {"a definition deleted", "[source 21]", 16, "", true, "Intro"},
                                   {"the first definition edited", "source 1]", 0, "x", true, "Last paragraph"},
                                   {"the last definition edited", "source 40]", 0, "x", true, "Intro"},
                                   {"a title on the next line", "[source 21]", 0, "'title'\n", true, "Intro"},
                                   {"a line of text in the run", "[source 21]", 0, "x", false}});
}

TEST(SyntaxDocument, ALabelDefinedFarFromItsReferenceMendsTheProseViewOnlyWhereEachWasReadAgain) {
  std::string base = "Intro citing [far] and [^far].\n\n";
  for (int n = 0; n < 100; ++n) base += "Middle paragraph " + std::to_string(n) + ".\n\n";
  base += "Last paragraph.\n";
  const std::vector<std::pair<std::string, std::string>> definitions = {{"[far]: /u\n\n", "[far]"},
                                                                        {"[^far]: A note.\n\n", "[^far]"}};
  for (const auto& [definition, reference] : definitions) {
    SCOPED_TRACE(definition);
    std::string text = base;
    text.insert(text.find("Last"), definition);
    const document::Document before = document::parse(base);
    document::Reread reread;
    const document::Document after = document::reparse(before, base, text, &reread);
    expect_same(after, document::parse(text), text);
    ASSERT_EQ(reread.start, 0u);  // the reference's paragraph is read again too
    // A stretch of the view between the two, spoiled, is not made again.
    keldo_text::TextBuffer view(before.prose_view(base));
    const std::size_t middle = base.find("Middle paragraph 50");
    view.replace(middle, 19, std::string(19, '#'));
    const document::Edit changed = after.update_prose_view(view, text, reread);
    EXPECT_EQ(view.view().substr(middle, 19), std::string(19, '#'));
    std::string fresh = after.prose_view(text);
    fresh.replace(middle, 19, 19, '#');
    EXPECT_EQ(view.view(), fresh);
    EXPECT_LE(changed.start, base.find(reference));
    EXPECT_GE(changed.end, text.find("Last") - 1);
  }
}

TEST(SyntaxDocument, AFenceOnTheFirstLineIsReadWholeUnlessItClosesBeforeTheEdit) {
  struct Case {
    const char* name;
    std::string text;
    std::string at;  // the edit starts where this first appears in the text
    std::string inserted;
    bool in_part;
  };
  const std::vector<Case> cases = {
      {"an open fence closed far below", "---\n\nOne.\n\nTwo.\n", "Two.\n", "\n---\n", false},
      {"an open fence of TOML closed far below", "+++\n\nOne.\n\nTwo.\n", "Two.\n", "\n+++\n", false},
      {"a closed front matter kept", "---\ntitle: x\n---\n\nOne.\n\nTwo.\n", "Two.", "x", true},
      {"a second fence below closed front matter", "---\ntitle: x\n---\n\nOne.\n\nTwo.\n", "Two.\n", "\n---\n", true},
      {"a list at the top kept", "- item\n\nOne.\n\nTwo.\n", "Two.", "x", true},
      {"an open fence with blanks after it", "--- \t\r\n\nOne.\n\nTwo.\n", "Two.\n", "\n---\n", false},
      {"a rule longer than a fence kept", "----\n\nOne.\n\nTwo.\n", "Two.", "x", true},
      {"a fence followed by a word kept", "--- x\n\nOne.\n\nTwo.\n", "Two.", "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    text.insert(text.find(c.at), c.inserted);
    document::Document old = document::parse(c.text);
    EXPECT_EQ(document::reparse_blocks(old, keldo_text::edit_between(c.text, text), text).has_value(), c.in_part);
    expect_same(document::reparse(document::parse(c.text), c.text, text), document::parse(text), text);
  }
}

// Makes `steps` random edits of `base`, each inserting one of `pieces` or deleting a few bytes, each model made from
// the last, so that a fault carried forward shows too, and checks each against the whole reading, the prose view
// too. Answers how many were read in part.
int expect_random_edits_read_as_whole(const std::string& base, const std::vector<std::string>& pieces, unsigned seed,
                                      int steps) {
  std::mt19937 random(seed);
  std::string text = base;
  document::Document model = document::parse(text);
  keldo_text::TextBuffer view(model.prose_view(text));
  int in_part = 0;
  for (int step = 0; step < steps; ++step) {
    std::string next = text;
    const std::size_t at = random() % (next.size() + 1);
    if (random() % 3 == 0) {
      next.erase(at, random() % 24);
    } else {
      next.insert(at, pieces[random() % pieces.size()]);
    }
    if (next.size() > 4000) next.resize(1000);
    document::Document old = model;
    std::optional<document::Document> partial =
        document::reparse_blocks(old, keldo_text::edit_between(text, next), next);
    in_part += partial.has_value() ? 1 : 0;
    document::Reread reread;
    model = document::reparse(std::move(model), text, next, &reread);
    text = std::move(next);
    const document::Document full = document::parse(text);
    expect_same(model, full, text);
    model.update_prose_view(view, text, reread);
    EXPECT_EQ(view.view(), full.prose_view(text)) << "text: " << text;
    if (::testing::Test::HasFailure()) break;
  }
  return in_part;
}

TEST(SyntaxDocument, ManyRandomEditsReadInPartEqualTheWholeReading) {
  std::vector<std::string> pieces = {
      "a",  "word ", " ",   "\n",  "\n\n", "- ",   "1. ",      "> ", "```",   "~~~",       "    ",
      "# ", "*",     "**",  "_",   "[",    "]",    "(",        ")",  "<div>", "<!--",      "-->",
      "|",  "|---|", "---", "===", "`",    "\r\n", "\xC3\xA9", "<",  "\t",    "[x]: /u\n", "\n\nPlain text.\n\n"};
  // Definitions and the references that reach them.
  for (const char* label : {"[^x]: n\n", "[X]", "[^x]", "[a][x]"}) pieces.emplace_back(label);
  EXPECT_GT(expect_random_edits_read_as_whole(BLOCKS, pieces, 35, 3000), 1000);
}

TEST(SyntaxDocument, ReadingsAfterTheThreadLetGoOfItsMemoryEqualTheWholeReading) {
  // Each reading in part after the last one's memory, and the parser's spares, were let go: the next takes new.
  std::string text = BLOCKS;
  document::Document model = document::parse(text);
  for (const auto& [at, inserted] : std::vector<std::pair<std::string, std::string>>{
           {"goes on", "x"}, {" words", "\n\n"}, {"Third", "New *one*.\n\n"}, {"Fourth", "> "}}) {
    document::free_reading_memory();
    std::string next = text;
    next.insert(next.find(at), inserted);
    model = document::reparse(std::move(model), text, next);
    text = std::move(next);
    expect_same(model, document::parse(text), text);
  }
}

TEST(SyntaxDocument, ManyRandomEditsAroundRawHtmlReadInPartEqualTheWholeReading) {
  // The openings and closings of every kind of raw HTML block, tags and key names in prose.
  const std::vector<std::string> pieces = {"a",
                                           "word ",
                                           " ",
                                           "\n",
                                           "\n\n",
                                           "<",
                                           ">",
                                           "<!--",
                                           "-->",
                                           "<pre>",
                                           "</pre>",
                                           "<script>",
                                           "</script>",
                                           "<?",
                                           "?>",
                                           "<!D",
                                           "<![CDATA[",
                                           "]]>",
                                           "<div>",
                                           "</div>",
                                           "<span>",
                                           "<Enter>",
                                           "<kbd>",
                                           "</kbd>",
                                           "\r\n",
                                           "    ",
                                           "> ",
                                           "```",
                                           "\n\nPlain text.\n\n"};
  EXPECT_GT(expect_random_edits_read_as_whole(HTML, pieces, 36, 3000), 2900);
}

// Runs of keys at places far apart, each model made from the last with the edit and the bytes it took away, as the
// editor hands them: after each key the model and the prose view are a whole reading's, where what follows a run's
// place was moved as one and the next run, before or after it, reaches those items. Answers how many keys only moved
// the model.
int expect_runs_of_keys_read_as_whole(const std::string& base, unsigned seed, std::size_t runs) {
  random_edits::Editor editor(seed);
  std::string text = base;
  document::Document model = document::parse(text);
  keldo_text::TextBuffer view(model.prose_view(text));
  int moved_only = 0;
  for (std::size_t run = 0; run < runs; ++run) {
    for (const random_edits::Edit& key : editor.keys(text)) {
      std::string next = text;
      random_edits::Editor::apply(next, key);
      const document::Edit edit = {key.start, key.end, key.start + key.text.size()};
      const std::string_view removed = std::string_view(text).substr(key.start, key.end - key.start);
      document::Document old = model;
      Range parsed;
      const bool in_part = document::reparse_blocks(old, edit, next, nullptr, &parsed, removed).has_value();
      moved_only += in_part && parsed.start == parsed.end ? 1 : 0;
      document::Reread reread;
      model = document::reparse(std::move(model), edit, next, &reread, removed);
      text = std::move(next);
      const document::Document full = document::parse(text);
      expect_same(model, full, text);
      model.update_prose_view(view, text, reread);
      EXPECT_EQ(view.view(), full.prose_view(text)) << "text: " << text;
      if (::testing::Test::HasFailure()) return moved_only;
    }
  }
  return moved_only;
}

TEST(SyntaxDocument, RunsOfKeysAtFarApartPlacesReadInPartEqualTheWholeReading) {
  std::vector<std::string> documents = random_edits::documents();
  documents.push_back(BLOCKS + BLOCKS + BLOCKS);
  unsigned seed = 51;
  for (const std::string& text : documents) EXPECT_GT(expect_runs_of_keys_read_as_whole(text, seed++, 60), 60);
}

TEST(SyntaxDocument, DeepDocumentsAreWalkedWithoutRecursion) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "- ";
  text += "deep";
  document::Document document = document::parse(text);
  EXPECT_EQ(document.spans.size(), 10000u);  // one list marker per item
  ASSERT_EQ(document.prose.size(), 1u);
  EXPECT_EQ(document.prose[0], (Range{text.size() - 4, text.size()}));
  EXPECT_EQ(document.prose_view(text), std::string(text.size() - 4, ' ') + "deep");
}

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The ">" bytes the model marks as quote markers.
std::set<std::size_t> marked_quote_markers(const document::Document& document, std::string_view text) {
  std::set<std::size_t> out;
  for (const Span& span : document.spans)
    if (span.kind == M && text.substr(span.start, span.end - span.start).find_first_not_of('>') == std::string::npos)
      for (std::size_t at = span.start; at < span.end; ++at) out.insert(at);
  return out;
}

// The ">" bytes each quote of `text` finds at the start of its own lines, every quote read on its own.
std::set<std::size_t> markers_of_every_quote(std::string_view text) {
  std::set<std::size_t> out;
  const markdown::Node root = markdown::parse(text);
  std::vector<const markdown::Node*> pending{&root};
  while (!pending.empty()) {
    const markdown::Node& node = *pending.back();
    pending.pop_back();
    for (const markdown::Node& child : node.children) pending.push_back(&child);
    if (node.type != markdown::NodeType::Blockquote) continue;
    for (std::size_t line = node.start; line < node.end;) {
      for (std::size_t at = line; at < node.end && (text[at] == ' ' || text[at] == '>'); ++at)
        if (text[at] == '>') out.insert(at);
      const std::size_t newline = text.find('\n', line);
      if (newline == std::string_view::npos) break;
      line = newline + 1;
    }
  }
  return out;
}

TEST(SyntaxDocument, NestedQuotesMarkWhatEachQuoteReadsHoweverDeep) {
  // Quotes in lists in quotes, tabs, lazy lines and blank lines: the quotes deep inside others mark only what no
  // quote around them marked, and together they mark what every quote read on its own would.
  std::mt19937 random(45);
  const std::string pieces[] = {">", "> ", " ", "\t", "- ", "1. ", "x", "\n", "\n\n", "> > > > > "};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t n = 1 + random() % 40; n > 0; --n) text += pieces[random() % std::size(pieces)];
    const document::Document document = document::parse(text);
    ASSERT_EQ(marked_quote_markers(document, text), markers_of_every_quote(text)) << "text: " << text;
  }
}

TEST(SyntaxDocument, DeepNestingIsReadInTimeAndSpansLinearInTheDepth) {
  // On a small stack: no walk may take a call per level. Each quote reading the markers of all those inside it
  // would make 200 million spans of the first text.
  constexpr std::size_t depth = 20000;
  const std::vector<std::string> texts = {
      repeat("> ", depth) + "x",
      repeat(">", depth) + " x\n" + repeat(">", depth) + " y",
      repeat("- ", depth) + "x",
      repeat("1. ", depth) + "x",
      repeat("- > ", depth) + "x",
      repeat("*a ", depth) + "x" + repeat(" b*", depth),
      repeat("[", depth) + "x" + repeat("](u)", depth),
  };
  for (const std::string& text : texts) {
    small_stack::run([&] {
      const document::Document document = document::parse(text);
      EXPECT_LE(document.spans.size(), 10 * depth) << text.substr(0, 20);
      // A quote deep inside others lies in their spans, of the same style: the editor gets a few, not thousands.
      EXPECT_LE(std::ranges::count_if(document.spans, [](const Span& span) { return span.kind == Q; }), 4)
          << text.substr(0, 20);
      EXPECT_NE(document.prose_view(text).find('x'), std::string::npos) << text.substr(0, 20);
      std::set<std::size_t> quote_markers;
      for (std::size_t at = text.find('>'); at != std::string::npos; at = text.find('>', at + 1))
        quote_markers.insert(at);
      EXPECT_EQ(marked_quote_markers(document, text), quote_markers) << text.substr(0, 20);
    });
  }
}

TEST(SyntaxDocument, AQuoteStaircaseGivesEachLineAMarkerSpanAndNoMore) {
  // Line i opens i quotes ("> 1", ">> 2", …): a ">" a quote read on its own finds, and the marks they make, grow
  // with the square of the lines; the model marks the same bytes with a span for each line's run of markers.
  constexpr std::size_t lines = 200;
  const auto staircase = [&](const std::vector<std::string>& contents) {
    std::string text;
    for (std::size_t i = 1; i <= lines; ++i) text += repeat(">", i) + " " + contents[i % contents.size()] + "\n";
    return text;
  };
  const std::vector<std::string> texts = {
      staircase({"quote"}),
      staircase({"quote", "- item", "some `code` here", "1. *emphasis* and **strong**"}),
      staircase({"quote", ">", "> > x"}),
  };
  for (const std::string& text : texts) {
    const document::Document document = document::parse(text);
    EXPECT_LE(document.spans.size(), 6 * lines) << text.substr(0, 40);
    EXPECT_EQ(marked_quote_markers(document, text), markers_of_every_quote(text)) << text.substr(0, 40);
    // A letter typed at the end reads the model again as a whole reading does.
    const std::string typed = text + "x";
    expect_same(document::reparse(document, text, typed), document::parse(typed), typed);
  }
}

// An edit inside one line of a paragraph nested in quotes and lists reads again only that paragraph where every
// line keeps the block it is in; where the edited line could start or end a block, or change the line next to it,
// the whole block around it is read.
TEST(SyntaxDocument, AnEditInsideOneLineOfANestedParagraphReadsOnlyThatParagraph) {
  const std::string base =
      "Before.\n\n"
      "> Quote opening line\n"
      "> > deep line one\n"
      "> > deep line two *em* end\n"
      "> > x\n"
      "> > head a\n"
      "> > |--|--|\n"
      "> >\n"
      "> > - item text here\n"
      ">     item going on\n"
      "lazy line\n"
      "> > - [ ] task to do\n"
      "> >\n"
      "> > [a]: /url\n"
      "> > after the definition\n"
      "> >\n"
      "> > plain words\n"
      "> >     >as text\n"
      "> >\n"
      "> > last line\n";
  const std::string deep = "deep line one\n> > deep line two *em* end\n> > x\n> > head a\n> > |--|--|";
  struct Case {
    const char* name;
    std::string at;  // the edit starts where this first appears, or at the end when empty
    std::size_t removed;
    std::string inserted;
    std::string read;  // the text the parser is handed; empty where the whole block is read, "-" where none is
  };
  const std::vector<Case> cases = {
      {"a letter typed in a deep line", "line one", 0, "x", "-"},
      {"a letter deleted in a deep line", "ne two", 1, "", "deep line one\n> > deep lie two" + deep.substr(31)},
      {"emphasis opened where the paragraph has some", "line two", 0, "*",
       "deep line one\n> > deep *line two" + deep.substr(31)},
      {"a letter typed at a lazy line's start", "lazy", 0, "x", "-"},
      {"a letter typed at the end of the last line", "\n", 0, "", ""},  // replaced below
      {"a line typed at the text's end", "", 0, "z", "-"},
      {"= typed making a setext underline", "x\n> > head", 1, "===", ""},
      {"- typed at a line's start", "x\n> > head", 0, "- ", ""},
      {"1. typed at a line's start", "x\n> > head", 0, "1. ", ""},
      {"> typed at a line's start", "x\n> > head", 0, "> ", ""},
      {"``` typed at a line's start", "x\n> > head", 0, "```", ""},
      {"| typed in a line above a delimiter row", " a\n> > |--|", 0, " |", ""},
      {"a line made blank", "x\n> > head", 1, "", ""},
      {"a space typed at a line's start", "x\n> > head", 0, " ", ""},
      {"a line break typed", "line one", 0, "\n", ""},
      {"a line break removed", "\n> > x", 5, "", ""},
      {"emphasis made where the paragraph had none", "line\n> > - [", 0, " *a*", ""},
      {"a letter typed in a task item", "task to", 0, "x", ""},
      {"a letter typed after a definition", "after the", 0, "x", ""},
      {"a letter typed above a line whose text starts with >", "plain words", 0, "x", "-"},
      {"text typed before the > that a line's text starts with", ">as text", 0, "(", ""},
  };
  const document::Document before = document::parse(base);
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    if (c.at == "\n") {  // the last line's end, a letter typed where the quotes and the text end
      c.at = "last line\n";
      c.removed = 9;
      c.inserted = "last linex";
      c.read = "-";
    }
    const std::size_t at = c.at.empty() ? base.size() : base.find(c.at);
    ASSERT_NE(at, std::string::npos);
    std::string text = base;
    text.replace(at, c.removed, c.inserted);
    document::Document old = before;
    document::Reread reread;
    document::Range parsed;
    const std::optional<document::Document> in_part =
        document::reparse_blocks(old, keldo_text::edit_between(base, text), text, &reread, &parsed);
    if (!c.read.empty()) {
      ASSERT_TRUE(in_part.has_value());
      EXPECT_EQ(text.substr(parsed.start, parsed.end - parsed.start), c.read == "-" ? "" : c.read);
    } else if (in_part) {
      EXPECT_LE(parsed.start, text.find("> Quote")) << text.substr(parsed.start, parsed.end - parsed.start);
    }
    const document::Document after = in_part ? *in_part : document::reparse(before, base, text, &reread);
    expect_same(after, document::parse(text), text);
    keldo_text::TextBuffer view(before.prose_view(base));
    after.update_prose_view(view, text, reread);
    EXPECT_EQ(view.view(), after.prose_view(text));
    expect_same(document::reparse(document::parse(text), text, base), before, base);
  }
}

TEST(SyntaxDocument, AKeyInAQuoteStaircaseReadsAgainOnlyTheLineItIsTypedIn) {
  // Line i opens i quotes: the whole staircase is one top-level block of half a megabyte.
  std::string text;
  for (std::size_t i = 1; i <= 1000; ++i) text += repeat(">", i) + " quote " + std::to_string(i) + "\n";
  document::Document model = document::parse(text);
  const std::size_t middle = text.find(" quote 500\n") + 4;
  // At the end (a line of its own that goes on the last quote's paragraph), in it, and in the middle.
  const std::vector<std::pair<std::size_t, std::string>> keys = {
      {text.size(), "x"}, {text.size() + 1, "y"}, {text.size() + 2, ""}, {middle, "z"}, {middle + 1, ""}};
  for (const auto& [at, typed] : keys) {
    std::string next = text;
    if (typed.empty()) {
      next.erase(at - 1, 1);  // a backspace
    } else {
      next.insert(at, typed);
    }
    document::Range parsed;
    document::Reread reread;
    std::optional<document::Document> in_part =
        document::reparse_blocks(model, keldo_text::edit_between(text, next), next, &reread, &parsed);
    ASSERT_TRUE(in_part.has_value()) << at;
    EXPECT_LE(parsed.end - parsed.start, 16u) << next.substr(parsed.start, std::min<std::size_t>(80, parsed.end));
    model = std::move(*in_part);
    text = std::move(next);
    expect_same(model, document::parse(text), text.substr(text.size() - 40));
  }
}

// A paragraph at the top level that a long quote follows on the next line: no block after it starts afresh, so
// reading its blocks again would read the quote to the text's end. A key in it reads the paragraph alone.
TEST(SyntaxDocument, AKeyInAParagraphRightBeforeALongQuoteReadsOnlyThatParagraph) {
  std::string text = "A line of *words* to edit\n";
  for (int i = 0; i < 2000; ++i) text += "> quoted line\n";
  document::Document model = document::parse(text);
  const std::size_t at = text.find("words");
  for (const std::string typed : {"*", "_", "x"}) {
    std::string next = text;
    next.insert(at, typed);
    document::Range parsed;
    document::Reread reread;
    std::optional<document::Document> in_part =
        document::reparse_blocks(model, keldo_text::edit_between(text, next), next, &reread, &parsed);
    ASSERT_TRUE(in_part.has_value()) << typed;
    EXPECT_LE(parsed.end, next.find('\n')) << typed;
    model = std::move(*in_part);
    text = std::move(next);
    expect_same(model, document::parse(text), text.substr(0, 40));
  }
}

// Keys typed one after another in a paragraph: a plain key goes on from what the plain keys before it found of the
// paragraph, and a key that brings in syntax makes the next ones read the paragraph again.
TEST(SyntaxDocument, PlainKeysInARowGoOnFromWhatThePlainOnesBeforeThemFound) {
  std::string text = "Before.\n\nplain words then 1b> and more";
  document::Document model = document::parse(text);
  struct Key {
    const char* name;
    std::string at;  // the key is typed where this first appears, plus `offset`
    std::size_t offset;
    std::string typed;
    bool moved;
  };
  const std::vector<Key> keys = {
      {"a letter in the middle", "words", 1, "s", true},
      {"a letter at the end", "more", 4, "q", true},
      {"the next one", "moreq", 5, "r", true},
      {"a tag opened that fails", "1b>", 0, "<a ", false},
      {"a letter that makes the tag whole", "1b>", 0, "x", false},
      {"a letter before the tag", "plain", 2, "t", true},
      {"the next one", "pltain", 3, "u", true},
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    const std::size_t at = text.find(key.at) + key.offset;
    std::string next = text;
    next.insert(at, key.typed);
    const document::Edit edit{at, at, at + key.typed.size()};
    document::Range parsed;
    document::Reread reread;
    std::optional<document::Document> in_part =
        document::reparse_blocks(model, edit, next, &reread, &parsed, std::string_view());
    ASSERT_TRUE(in_part.has_value());
    EXPECT_EQ(parsed.start == parsed.end, key.moved);
    model = std::move(*in_part);
    text = std::move(next);
    expect_same(model, document::parse(text), text);
  }
}

// An edit of plain words inside a paragraph's text, next to no syntax, moves the model without reading anything
// again; an edit that could change how any part of the paragraph reads (a syntax character, one next to it, white
// space at a line's end, an address, a reference, a label, a link or a tag that failed and looks ahead) is read.
TEST(SyntaxDocument, APlainEditInAParagraphOnlyMovesItsModel) {
  const std::string base =
      "Before.\n\n"
      "> A quoted paragraph with *emphasis* and `code` and a [link](http://x.com \"t\") here,\n"
      "> words then www.example.com and mail@example.com and &amp; an entity,\n"
      "> xhttp://a.com and \\*escaped and the last line\n\n"
      "Failed [link](a b) then words after it.\n\n"
      "Open [t](u \"title words then more\n\n"
      "Split [t](https://exa\nmple.com/1) and words\n\n"
      "A <a 1b> tag then words.\n\n"
      "Broken https//c.org address.\n\n"
      "See [foo bar] and ![image](i.png) and words.\n\n"
      "![undefined] opens a line.\n\n"
      "A link ends it [x](u)\n\n"
      "[foo barx]: /url\n\n"
      "- item with words\n"
      "  continued line";
  struct Case {
    const char* name;
    std::string at;  // the edit starts where this first appears, plus `offset`; at the end when empty
    std::size_t offset;
    std::size_t removed;  // bytes
    std::string inserted;
    bool moved;  // whether the model is only moved, with nothing handed to the parser
  };
  const std::vector<Case> cases = {
      {"a letter typed inside a word", "quoted", 3, 0, "x", true},
      {"a letter deleted inside a word", "quoted", 3, 1, "", true},
      {"words typed in the middle of a line", "paragraph", 9, 0, " and more", true},
      {"a word replaced", "words then", 0, 5, "Words", true},
      {"a letter typed at the end of a line", "here,", 5, 0, "x", true},
      {"a letter typed at the start of a line's text", "words then", 0, 0, "x", true},
      {"a letter typed at the text's end", "", 0, 0, "s", true},
      {"a letter typed in a list item's paragraph", "item with", 4, 0, "z", true},
      {"an accented letter typed", "quoted", 6, 0, "\xC3\xA9", true},
      {"a letter typed after a link", "here,", 0, 0, "t", true},
      {"a star typed", "quoted", 3, 0, "*", false},
      {"a letter typed next to emphasis", "*emphasis*", 0, 0, "x", false},
      {"a letter typed in an address", "example.com", 3, 0, "x", false},
      {"a letter typed in a mail address", "mail@", 2, 0, "x", false},
      {"a letter typed in a character reference", "&amp;", 3, 0, "x", false},
      {"a space typed that makes an address", "xhttp", 1, 0, " ", false},
      {"a colon typed after a word", "quoted", 6, 0, ":", true},
      {"a colon typed that makes an address", "https//", 5, 0, ":", false},
      {"a letter typed after an escaped star", "\\*escaped", 2, 0, "x", false},
      {"a space typed at the end of a line", "here,", 5, 0, " ", false},
      {"a word deleted at a paragraph's end, leaving a space", "last line", 5, 4, "", true},
      {"a space typed at the text's end", "", 0, 0, " ", true},
      {"a letter typed in a link's text", "[link]", 2, 0, "x", false},
      {"a space deleted that makes a failed link one", "(a b)", 2, 1, "", false},
      {"a letter typed after a link that failed before it", "words after", 0, 0, "x", true},
      {"a letter typed in the title of a link that failed", "then more", 5, 0, "x", false},
      {"a letter typed after a link that failed on the next line", "and words", 4, 0, "x", true},
      {"a letter typed that makes raw HTML of a failed tag", "1b>", 0, 0, "x", false},
      {"a letter typed in a label that a definition then has", "foo bar]", 7, 0, "x", false},
      {"a letter typed between ! and [", "![image]", 1, 0, "x", false},
      {"a letter typed at a line's start before an image", "![undefined] opens", 0, 0, "x", false},
      {"the ) that ends a paragraph's link replaced", "(u)\n", 2, 1, "v", false},
  };
  const document::Document before = document::parse(base);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t at = c.at.empty() ? base.size() : base.find(c.at) + c.offset;
    ASSERT_LE(at, base.size());
    expect_edit_moves_model(base, before, {at, at + c.removed, at + c.inserted.size()}, c.inserted, c.moved);
  }
  // Typed at the end of the text: a line after a paragraph's last goes on the paragraph inside its containers;
  // blanks at a paragraph's end are no part of its text.
  const std::vector<std::tuple<std::string, std::string, bool>> appended = {
      {"> a b ", "c", true},
      {"> a b  ", "c d", true},
      {"> a *b*", " ", true},
      {"> a *b* ", "c", false},
      {"> a b\t", "c", true},
      {"> a ![b](c)", " ", true},
      {"[r]: /u\n\n> a [r]", " ", true},
      {"> a `c`", "  ", true},
      {"a b\n\nc", " ", true},
      {"> a *b*\n", "x", true},
      {"> a b\n", "x y", true},
      {"- a\n  > b\n", "x", true},
      {"[^1]:\n    a\n", "x", true},
      {"> a b  \n", "x", false},
      {"> a b\\\n", "x", false},
      {"> a b\n", "x ", false},
      {"> a b\n", "-", false},
      {"> a [b\n", "x]", false},
      {"> a b\r\n", "x", false},
      {"> a <b\n", "x>", false},
  };
  for (const auto& [old_text, typed, moved] : appended) {
    SCOPED_TRACE(old_text + typed);
    const std::string text = old_text + typed;
    document::Document model = document::parse(old_text);
    keldo_text::TextBuffer view(model.prose_view(old_text));
    document::Range parsed;
    document::Reread reread;
    const std::optional<document::Document> in_part = document::reparse_blocks(
        model, {old_text.size(), old_text.size(), text.size()}, text, &reread, &parsed, std::string_view());
    EXPECT_EQ(in_part.has_value() && parsed.start == parsed.end, moved);
    if (!in_part) continue;
    expect_same(*in_part, document::parse(text), text);
    in_part->update_prose_view(view, text, reread);
    EXPECT_EQ(view.view(), in_part->prose_view(text));
  }
}

}  // namespace
