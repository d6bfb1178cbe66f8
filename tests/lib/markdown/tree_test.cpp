// The shape of the tree: node types, byte positions and the fields readers use.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lib/markdown/labels.h"
#include "lib/markdown/parser.h"
#include "tests/lib/markdown/type_names.h"

namespace {

using markdown::Node;
using markdown::NodeType;
using markdown_test::type_name;

// A one-line outline: type[start,end], the fields that matter for the type, then the children in parentheses.
std::string outline(const Node& n) {
  // Positions are byte offsets with the end exclusive: "# Title" gives heading[0,7], and its text
  // starts at 2, after the marker.
  std::string s = std::string(type_name(n.type)) + "[" + std::to_string(n.start) + "," + std::to_string(n.end) + "]";
  // Appends straight to s, so fields appear in the order of the calls. Values go in bare; callers
  // quote the ones whose edges or spaces must be visible.
  auto field = [&](std::string_view name, std::string_view value) {
    s.append(" ").append(name).append("=").append(value);
  };
  // Only the line feed is escaped, to keep the outline on one line. Quotes and all other bytes
  // pass through unchanged, so a stray carriage return in a value would make the comparison fail.
  auto quoted = [](std::string_view v) {
    std::string q = "\"";
    for (char c : v) q += c == '\n' ? std::string("\\n") : std::string(1, c);
    return q + "\"";
  };
  // Types with nothing to add, such as paragraph or strong, reach the default and print only their
  // name and range.
  switch (n.type) {
    case NodeType::Text:
    case NodeType::InlineCode:
    case NodeType::Html:
    case NodeType::Yaml:
    case NodeType::Toml:
      field("value", quoted(n.value));
      break;
    case NodeType::Code:
      // Absent optional fields are left out altogether, which keeps "no language" distinct from an
      // empty one.
      if (n.attributes().lang) field("lang", *n.attributes().lang);
      if (n.attributes().meta) field("meta", quoted(*n.attributes().meta));
      field("value", quoted(n.value));
      break;
    case NodeType::Heading:
      field("depth", std::to_string(n.depth));
      break;
    case NodeType::List:
      // An ordered list without a number prints start=0, so the missing value would show up
      // against an expected 1. Bullet lists print no start.
      if (n.ordered) field("start", std::to_string(n.start_number.value_or(0)));
      if (n.spread) field("spread", "true");
      break;
    case NodeType::ListItem:
      // Three states: no task box prints nothing, "[ ]" prints false and "[x]" prints true.
      if (n.checked) field("checked", *n.checked ? "true" : "false");
      if (n.spread) field("spread", "true");
      break;
    case NodeType::Link:
    case NodeType::Image:
      field("url", n.attributes().url);
      if (n.attributes().title) field("title", quoted(*n.attributes().title));
      if (n.type == NodeType::Image) field("alt", quoted(n.attributes().alt));
      break;
    case NodeType::Definition:
      // The comma operator runs these left to right, so the order id, label, url is fixed.
      field("id", n.attributes().identifier), field("label", quoted(n.attributes().label)),
          field("url", n.attributes().url);
      if (n.attributes().title) field("title", quoted(*n.attributes().title));
      break;
    case NodeType::LinkReference:
    case NodeType::ImageReference:
      field("id", n.attributes().identifier);
      field("label", quoted(n.attributes().label));
      // Printed as the enum's number; in the cases below 0 is the shortcut [REF], 1 the collapsed
      // [ref][] and 2 the full [x][Ref]. Reordering the enum would break these expectations.
      field("kind", std::to_string(static_cast<int>(n.attributes().reference_type)));
      if (n.type == NodeType::ImageReference) field("alt", quoted(n.attributes().alt));
      break;
    case NodeType::FootnoteReference:
    case NodeType::FootnoteDefinition:
      field("id", n.attributes().identifier);
      break;
    case NodeType::Table: {
      std::string a;
      // Picks one letter per column by the enum's value: none, left, right, center. A delimiter
      // row of |:-|-:| therefore prints as "lr".
      for (auto align : n.attributes().align) a += "-lrc"[static_cast<int>(align)];
      field("align", a);
      break;
    }
    default:
      break;
  }
  // A node without children gets no parentheses, so an empty heading "#" prints just heading[0,1]
  // depth=1.
  if (!n.children.empty()) {
    s += " (";
    for (std::size_t i = 0; i < n.children.size(); ++i) s += (i ? " " : "") + outline(n.children[i]);
    s += ")";
  }
  return s;
}

struct Case {
  std::string markdown;
  std::string tree;  // the outline of the root's children
};

// Leaves the root itself out of the string and checks its range here instead, so the cases need
// not repeat it.
std::string children_outline(const std::string& markdown) {
  Node root = markdown::parse(markdown);
  // The root must cover the whole text, including blank lines at the end that belong to no child;
  // for empty text both ends are 0.
  EXPECT_EQ(root.start, 0u);
  EXPECT_EQ(root.end, markdown.size());
  std::string s;
  for (std::size_t i = 0; i < root.children.size(); ++i) s += (i ? " " : "") + outline(root.children[i]);
  return s;
}

void expect_trees(const std::vector<Case>& cases) {
  // A mismatch doesn't stop the loop, so one run reports all the failing cases.
  for (const Case& c : cases) EXPECT_EQ(children_outline(c.markdown), c.tree) << "markdown: " << c.markdown;
}

// Ranges follow the source while values hold the cleaned text. In "> a\n> b" the text node spans
// [2,7], across the second quote marker, but its value is just "a\nb". CRLF and a lone CR count
// with their real width and still read as "\n".
TEST(MarkdownTree, BlocksCarryTheirExtentAndFields) {
  // The fence indented by four spaces doesn't close its block, so the code runs to byte 14. Front
  // matter is recognised only at the start: after "a", the same dashes make headings. A blank line
  // between items marks the list as spread, not the items. In the last case the length 3 keeps the
  // NUL from ending the string; its replacement takes three bytes in the value but still counts as
  // one in the range. The "b" is written \x62 so it isn't read as part of the hex escape before
  // it.
  expect_trees({
      {"", ""},
      {"# Title", R"(heading[0,7] depth=1 (text[2,7] value="Title"))"},
      {"#", "heading[0,1] depth=1"},
      {"## a ##  ", R"(heading[0,9] depth=2 (text[3,4] value="a"))"},
      {"Title\n=====", R"(heading[0,11] depth=1 (text[0,5] value="Title"))"},
      {"> a\n> b", R"(blockquote[0,7] (paragraph[2,7] (text[2,7] value="a\nb")))"},
      {"> a\nb", R"(blockquote[0,5] (paragraph[2,5] (text[2,5] value="a\nb")))"},
      {"~~~js  x y\ncode\n~~~", R"(code[0,19] lang=js meta="x y" value="code")"},
      {"```\nopen", R"(code[0,8] value="open")"},
      {"> ```\n> a\n\nb", R"(blockquote[0,9] (code[2,9] value="a") paragraph[11,12] (text[11,12] value="b"))"},
      {"```\na\n    ```\n", R"(code[0,14] value="a\n    ```")"},
      {"    a\n\n    b\n\n", R"(code[0,12] value="a\n\nb")"},
      {"***", "thematicBreak[0,3]"},
      {"<div>\nx\n</div>", R"(html[0,14] value="<div>\nx\n</div>")"},
      {"12) item", R"(list[0,8] start=12 (listItem[0,8] (paragraph[4,8] (text[4,8] value="item"))))"},
      {"- a\n\n- b", R"(list[0,8] spread=true (listItem[0,3] (paragraph[2,3] (text[2,3] value="a")) )"
                     R"(listItem[5,8] (paragraph[7,8] (text[7,8] value="b"))))"},
      {"- [x] done\n- [ ] todo",
       R"(list[0,21] (listItem[0,10] checked=true (paragraph[6,10] (text[6,10] value="done")) )"
       R"(listItem[11,21] checked=false (paragraph[17,21] (text[17,21] value="todo"))))"},
      {"- [x]", R"(list[0,5] (listItem[0,5] (paragraph[2,5] (text[2,5] value="[x]"))))"},
      {"[a]: /u 't'\n[b]: <x y>", R"(definition[0,11] id=a label="a" url=/u title="t" )"
                                  R"(definition[12,22] id=b label="b" url=x y)"},
      {"---\ntitle: x\n---\nText", R"(yaml[0,16] value="title: x" paragraph[17,21] (text[17,21] value="Text"))"},
      {"+++\nx = 1\n+++", R"(toml[0,13] value="x = 1")"},
      {"a\n---\nb: c\n---",
       R"(heading[0,5] depth=2 (text[0,1] value="a") heading[6,14] depth=2 (text[6,10] value="b: c"))"},
      {"a\r\nb", R"(paragraph[0,4] (text[0,4] value="a\nb"))"},
      {"a\rb\r\n\r\nc", R"(paragraph[0,3] (text[0,3] value="a\nb") paragraph[7,8] (text[7,8] value="c"))"},
      {std::string("a\0b", 3), "paragraph[0,3] (text[0,3] value=\"a\xEF\xBF\xBD\x62\")"},
  });
}

// Delimiters belong to the outer node and not to its text: "**bold**" is strong[0,8] around
// text[2,6]. Escapes and entities stay within one text node, so 17 source bytes can give the
// shorter value "a*b & ©".
TEST(MarkdownTree, InlinesCarryTheirExtentAndFields) {
  // A hard break takes in what causes it: two spaces and the line ending give [1,4], a backslash
  // and the line ending [1,3]. An image has no child nodes; its "alt *x*" is flattened to "alt x".
  // An e-mail link gains "mailto:" in the url while its text stays as written. The three reference
  // forms all precede their definition, share the lower-case id "ref" and keep the label's own
  // case.
  expect_trees({
      {"**bold** and *it*", R"(paragraph[0,17] (strong[0,8] (text[2,6] value="bold") text[8,13] value=" and " )"
                            R"(emphasis[13,17] (text[14,16] value="it")))"},
      {"a\\*b &amp; &copy;", R"(paragraph[0,17] (text[0,17] value="a*b & ©"))"},
      {"a  \nb", R"(paragraph[0,5] (text[0,1] value="a" break[1,4] text[4,5] value="b"))"},
      {"a\\\nb", R"(paragraph[0,4] (text[0,1] value="a" break[1,3] text[3,4] value="b"))"},
      {"``a`b``", R"(paragraph[0,7] (inlineCode[0,7] value="a`b"))"},
      {"[text](target \"T\")", R"(paragraph[0,18] (link[0,18] url=target title="T" (text[1,5] value="text")))"},
      {"![alt *x*](a.png)", R"(paragraph[0,17] (image[0,17] url=a.png alt="alt x"))"},
      {"<https://x.y>", R"(paragraph[0,13] (link[0,13] url=https://x.y (text[1,12] value="https://x.y")))"},
      {"<a@b.c>", R"(paragraph[0,7] (link[0,7] url=mailto:a@b.c (text[1,6] value="a@b.c")))"},
      {"a <b>c</b>", R"(paragraph[0,10] (text[0,2] value="a " html[2,5] value="<b>" text[5,6] value="c" )"
                     R"(html[6,10] value="</b>"))"},
      {"[x][Ref] [ref][] [REF] ![i][ref]\n\n[ref]: /u",
       R"(paragraph[0,32] (linkReference[0,8] id=ref label="Ref" kind=2 (text[1,2] value="x") text[8,9] value=" " )"
       R"(linkReference[9,16] id=ref label="ref" kind=1 (text[10,13] value="ref") text[16,17] value=" " )"
       R"(linkReference[17,22] id=ref label="REF" kind=0 (text[18,21] value="REF") text[22,23] value=" " )"
       R"(imageReference[23,32] id=ref label="ref" kind=2 alt="i") definition[34,43] id=ref label="ref" url=/u)"},
  });
}

TEST(MarkdownTree, GfmExtensions) {
  expect_trees({
      {"~one~ ~~two~~ ~~~three~~~", R"(paragraph[0,25] (delete[0,5] (text[1,4] value="one") text[5,6] value=" " )"
                                    R"(delete[6,13] (text[8,11] value="two") text[13,25] value=" ~~~three~~~"))"},
      {"~a~~", R"(paragraph[0,4] (text[0,4] value="~a~~"))"},
      {"see www.a.com/x. and https://b.org, c@d.io.",
       R"(paragraph[0,43] (text[0,4] value="see " link[4,15] url=http://www.a.com/x (text[4,15] value="www.a.com/x") )"
       R"(text[15,21] value=". and " link[21,34] url=https://b.org (text[21,34] value="https://b.org") )"
       R"(text[34,36] value=", " link[36,42] url=mailto:c@d.io (text[36,42] value="c@d.io") text[42,43] value="."))"},
      // A trailing ";" ends the sentence unless it closes an entity-like "&name;"; an inner one stays.
      {"https://e.com/a/1; then www.e.com; x",
       R"(paragraph[0,36] (link[0,17] url=https://e.com/a/1 (text[0,17] value="https://e.com/a/1") )"
       R"(text[17,24] value="; then " link[24,33] url=http://www.e.com (text[24,33] value="www.e.com") )"
       R"(text[33,36] value="; x"))"},
      {"https://e.com/a;b https://e.com/x&amp; www.e.com/q;.",
       R"(paragraph[0,52] (link[0,17] url=https://e.com/a;b (text[0,17] value="https://e.com/a;b") )"
       R"(text[17,18] value=" " link[18,33] url=https://e.com/x (text[18,33] value="https://e.com/x") )"
       R"(text[33,39] value="& " link[39,50] url=http://www.e.com/q (text[39,50] value="www.e.com/q") )"
       R"(text[50,52] value=";."))"},
      {"[www.a.com *b@c.de*](u)", R"(paragraph[0,23] (link[0,23] url=u (text[1,11] value="www.a.com " )"
                                  R"(emphasis[11,19] (text[12,18] value="b@c.de"))))"},
      {"(www.a.com/b_(c))", R"~(paragraph[0,17] (text[0,1] value="(" link[1,16] url=http://www.a.com/b_(c) )~"
                            R"~((text[1,16] value="www.a.com/b_(c)") text[16,17] value=")"))~"},
      {"a[^1] [^no]\n\n[^1]: note\n    more",
       R"(paragraph[0,11] (text[0,1] value="a" footnoteReference[1,5] id=1 text[5,11] value=" [^no]") )"
       R"(footnoteDefinition[13,32] id=1 (paragraph[19,32] (text[19,32] value="note\nmore")))"},
      {"| a | b |\n|:-|-:|\n| c \\| d | `e\\|f` |",
       R"(table[0,37] align=lr (tableRow[0,9] (tableCell[0,4] (text[2,3] value="a") )"
       R"(tableCell[4,9] (text[6,7] value="b")) tableRow[18,37] (tableCell[18,27] (text[20,26] value="c | d") )"
       R"(tableCell[27,37] (inlineCode[29,35] value="e|f"))))"},
      {"para\n| a |\n| - |\nrow\n\nafter",
       R"(paragraph[0,4] (text[0,4] value="para") table[5,20] align=- (tableRow[5,10] (tableCell[5,10] )"
       R"((text[7,8] value="a")) tableRow[17,20] (tableCell[17,20] (text[17,20] value="row"))) )"
       R"(paragraph[22,27] (text[22,27] value="after"))"},
      {"| a | b |\n| - |", R"(paragraph[0,15] (text[0,15] value="| a | b |\n| - |"))"},
  });
}

TEST(MarkdownTree, OutlivesItsTextAndMovesWhole) {
  // The text is overwritten and freed and the root moved before the tree is read; trees parsed and freed meanwhile,
  // whose memory later trees take, leave it alone.
  Node tree;
  {
    std::string text = "# T\n\nSee [a](/u \"t\") &amp; `c`\n\n```x\ncode\n```\n";
    Node root = markdown::parse(text);
    // Keeps the same length, so the buffer is overwritten in place; a view into it would read "#"
    // instead of the expected words.
    text.assign(text.size(), '#');
    // Moving rather than copying is the point: links from the nodes to their stored text must hold
    // after the root changes place. The emptied root and the text are both destroyed at the brace
    // below.
    tree = std::move(root);
  }
  // Each result is dropped at once. The middle round uses asterisks, which take a different path
  // through the parser than the plain letters of the other two.
  for (int i = 0; i < 3; ++i) markdown::parse(std::string(10000, i == 1 ? '*' : 'x'));
  std::string s;
  for (std::size_t i = 0; i < tree.children.size(); ++i) s += (i ? " " : "") + outline(tree.children[i]);
  EXPECT_EQ(s, R"(heading[0,3] depth=1 (text[2,3] value="T") paragraph[5,30] (text[5,9] value="See " )"
               R"(link[9,20] url=/u title="t" (text[10,11] value="a") text[20,27] value=" & " )"
               R"(inlineCode[27,30] value="c") code[32,45] lang=x value="code")");
}

TEST(MarkdownTree, ReferencesReachTheDefinitionsOfTheRestOfADocument) {
  // A part of a document whose other parts define "alpha" and the note "n": its references to them are read as
  // references, by any case, alongside those to its own definitions.
  markdown::Definitions outside;
  // Names go in as normalised identifiers, in lower case like the id fields printed below; that is
  // how both [ALPHA] and [b][Alpha] match this entry.
  outside.links.insert("alpha");
  // Footnotes have a set of their own, so "n" makes [^n] a reference but would do nothing for a
  // plain [n].
  outside.footnotes.insert("n");
  const std::string text = "[ALPHA], [b][Alpha], [own], [^n] and [gone][^m]\n\n[own]: /o\n";
  markdown::Options options;
  // Only a pointer is handed over, so the set has to live at least until parse returns.
  options.outside = &outside;
  const Node root = markdown::parse(text, options);
  std::string s;
  for (std::size_t i = 0; i < root.children.size(); ++i) s += (i ? " " : "") + outline(root.children[i]);
  // The references to alpha carry its id although this tree has no such definition; a reader must
  // look it up elsewhere. "gone" and "^m" are known to neither side, so "[gone][^m]" stays in the
  // text node [32,47].
  EXPECT_EQ(s, R"(paragraph[0,47] (linkReference[0,7] id=alpha label="ALPHA" kind=0 (text[1,6] value="ALPHA") )"
               R"(text[7,9] value=", " linkReference[9,19] id=alpha label="Alpha" kind=2 (text[10,11] value="b") )"
               R"(text[19,21] value=", " linkReference[21,26] id=own label="own" kind=0 (text[22,25] value="own") )"
               R"(text[26,28] value=", " footnoteReference[28,32] id=n text[32,47] value=" and [gone][^m]") )"
               R"(definition[49,58] id=own label="own" url=/o)");
  // Read alone, the part reaches only its own.
  EXPECT_EQ(children_outline(text),
            R"(paragraph[0,47] (text[0,21] value="[ALPHA], [b][Alpha], " linkReference[21,26] id=own label="own" )"
            R"(kind=0 (text[22,25] value="own") text[26,47] value=", [^n] and [gone][^m]") )"
            R"(definition[49,58] id=own label="own" url=/o)");
}

}  // namespace
