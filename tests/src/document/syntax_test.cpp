// The document model: styled spans, prose ranges and the prose view of Markdown documents.
#include "src/document/syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace syntax {
void PrintTo(const Span& s, std::ostream* out) {
  *out << "{" << s.start << ", " << s.end << ", " << static_cast<int>(s.kind) << "}";
}
void PrintTo(const Range& r, std::ostream* out) { *out << "{" << r.start << ", " << r.end << "}"; }
}  // namespace syntax

namespace {

using syntax::Range;
using syntax::Span;
using syntax::SpanKind;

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
    syntax::Document document = syntax::parse(c.text);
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
  syntax::Document document;
  document.prose = {{2, 6}, {4, 9}, {1, 3}, {7, 7}, {12, 40}};
  const std::string walked = document.prose_view(text + "\xC3\xA9");
  EXPECT_EQ(document.prose_view(text), walked.substr(0, text.size()));
  EXPECT_EQ(document.prose_view(text), "  \ncd\ref   \nij klmno\r\n");
}

TEST(SyntaxDocument, EdgeMarkers) {
  syntax::Document document;
  syntax::edge_markers(0, 10, Range{2, 8}, document);
  syntax::edge_markers(0, 4, Range{0, 4}, document);
  syntax::edge_markers(5, 9, std::nullopt, document);
  syntax::edge_markers(3, 3, std::nullopt, document);
  EXPECT_EQ(document.spans, (std::vector<Span>{{0, 2, M}, {8, 10, M}, {5, 9, M}}));
}

TEST(SyntaxDocument, DeepDocumentsAreWalkedWithoutRecursion) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "- ";
  text += "deep";
  syntax::Document document = syntax::parse(text);
  EXPECT_EQ(document.spans.size(), 10000u);  // one list marker per item
  ASSERT_EQ(document.prose.size(), 1u);
  EXPECT_EQ(document.prose[0], (Range{text.size() - 4, text.size()}));
  EXPECT_EQ(document.prose_view(text), std::string(text.size() - 4, ' ') + "deep");
}

}  // namespace
