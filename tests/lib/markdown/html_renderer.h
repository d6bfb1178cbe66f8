/*
 * Walks a parsed tree and builds one HTML string in two passes. The first pass records each
 * definition, since a reference may come before the definition it names; the second writes the
 * output, with block handling containers and handing their text content to inline_node. Both
 * append to the same buffer, and cr looks at its last character to decide whether a line break is
 * still due. Node types that neither switch names produce no output.
 */
#pragma once
// Renders a syntax tree as CommonMark's reference HTML, so the parser can be checked against the CommonMark
// examples. Test support only: the application never renders HTML.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/markdown/node.h"

namespace markdown::testing {

class HtmlRenderer {
 public:
  // Meant for one call per object: neither the output nor the definitions are cleared, so a second
  // call would append to the first result.
  std::string render(const Node& root) {
    collect_definitions(root);
    block(root, false);
    return out_;
  }

 private:
  // Uses its own stack instead of recursion. Children are pushed in reverse so that they pop in
  // document order, which is what lets emplace, by ignoring a key already present, keep the
  // earliest definition.
  void collect_definitions(const Node& root) {
    std::vector<const Node*> pending{&root};
    while (!pending.empty()) {
      const Node* n = pending.back();
      pending.pop_back();
      if (n->type == NodeType::Definition) definitions_.emplace(n->attributes().identifier, n);  // the first one wins
      for (auto c = n->children.rbegin(); c != n->children.rend(); ++c) pending.push_back(&*c);
    }
  }

  // Starts a new line only when one is needed: "<li>a" gains a line ending, while empty output or
  // output already ending in one stays as it is.
  void cr() {
    if (!out_.empty() && out_.back() != '\n') out_ += '\n';
  }

  void escape(std::string_view s) {
    for (char c : s) {
      switch (c) {
        case '&':
          out_ += "&amp;";
          break;
        case '<':
          out_ += "&lt;";
          break;
        case '>':
          out_ += "&gt;";
          break;
        case '"':
          out_ += "&quot;";
          break;
        default:
          out_ += c;
      }
    }
  }

  // Percent-encodes byte by byte, so "é" (C3 A9) becomes %C3%A9. "%" counts as plain, which keeps
  // an existing %20 from turning into %2520. "&" and the apostrophe become entities because the
  // result sits inside an HTML attribute.
  void escape_href(std::string_view s) {
    static const std::string safe = "-_.+!*(),%#@?=;:/$~";
    // Unsigned, since a byte above 7F held in a signed char would give a negative index into the
    // hex digits.
    for (unsigned char c : s) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          safe.find(static_cast<char>(c)) != std::string::npos) {
        out_ += static_cast<char>(c);
      } else if (c == '&') {
        out_ += "&amp;";
      } else if (c == '\'') {
        out_ += "&#x27;";
      } else {
        static const char* hex = "0123456789ABCDEF";
        out_ += '%';
        out_ += hex[c >> 4];
        out_ += hex[c & 15];
      }
    }
  }

  void children_blocks(const Node& n, bool tight) {
    for (const Node& c : n.children) block(c, tight);
  }

  void link_open(std::string_view url, const std::optional<std::string_view>& title) {
    out_ += "<a href=\"";
    escape_href(url);
    out_ += '"';
    title_attribute(title);
    out_ += '>';
  }

  // No title and an empty title differ: the first writes nothing, the second writes title="".
  void title_attribute(const std::optional<std::string_view>& title) {
    if (!title) return;
    out_ += " title=\"";
    escape(*title);
    out_ += '"';
  }

  void image(std::string_view url, const std::optional<std::string_view>& title, std::string_view alt) {
    out_ += "<img src=\"";
    escape_href(url);
    out_ += "\" alt=\"";
    escape(alt);
    out_ += '"';
    title_attribute(title);
    out_ += " />";
  }

  // The tight flag matters only to a paragraph that is a direct child of a list item. Quotes reset
  // it to false and a nested list works out its own.
  void block(const Node& n, bool tight) {
    switch (n.type) {
      case NodeType::Root:
        children_blocks(n, false);
        break;
      case NodeType::Paragraph:
        if (tight) {
          // Without a line break or tags, a tight item comes out as <li>a</li>; a nested list
          // after the text starts its own line through cr.
          inlines(n);
        } else {
          cr();
          out_ += "<p>";
          inlines(n);
          out_ += "</p>\n";
        }
        break;
      case NodeType::Heading: {
        cr();
        std::string level = std::to_string(n.depth);
        out_ += "<h" + level + ">";
        inlines(n);
        out_ += "</h" + level + ">\n";
        break;
      }
      case NodeType::ThematicBreak:
        cr();
        out_ += "<hr />\n";
        break;
      case NodeType::Blockquote:
        cr();
        out_ += "<blockquote>\n";
        children_blocks(n, false);
        cr();
        out_ += "</blockquote>\n";
        break;
      case NodeType::List: {
        cr();
        // One spread item makes the whole list loose, so paragraphs in all its items get their
        // tags.
        bool loose = n.spread;
        for (const Node& item : n.children) loose = loose || item.spread;
        if (n.ordered) {
          out_ += "<ol";
          // A start of 1 is the HTML default and is left out; 0 is written as start="0".
          if (n.start_number && *n.start_number != 1) out_ += " start=\"" + std::to_string(*n.start_number) + "\"";
          out_ += ">\n";
        } else {
          out_ += "<ul>\n";
        }
        for (const Node& item : n.children) {
          cr();
          out_ += "<li>";
          children_blocks(item, !loose);
          out_ += "</li>\n";
        }
        out_ += n.ordered ? "</ol>\n" : "</ul>\n";
        break;
      }
      case NodeType::Code:
        cr();
        out_ += "<pre><code";
        if (n.attributes().lang) {
          out_ += " class=\"language-";
          escape(*n.attributes().lang);
          out_ += '"';
        }
        out_ += '>';
        escape(n.value);
        // The value comes without its last line ending, so it is put back here; an empty block
        // stays <code></code>.
        if (!n.value.empty()) out_ += '\n';
        out_ += "</code></pre>\n";
        break;
      case NodeType::Html:
        cr();
        out_ += n.value;
        cr();  // raw HTML left open at the end keeps its last line ending
        break;
      default:
        break;
    }
  }

  void inlines(const Node& n) {
    for (const Node& c : n.children) inline_node(c);
  }

  // Recurses through nested spans. A soft line break needs no case, being part of the text value.
  void inline_node(const Node& n) {
    switch (n.type) {
      case NodeType::Text:
        escape(n.value);
        break;
      case NodeType::Emphasis:
        out_ += "<em>";
        inlines(n);
        out_ += "</em>";
        break;
      case NodeType::Strong:
        out_ += "<strong>";
        inlines(n);
        out_ += "</strong>";
        break;
      case NodeType::Delete:
        out_ += "<del>";
        inlines(n);
        out_ += "</del>";
        break;
      case NodeType::InlineCode: {
        std::string code(n.value);
        std::replace(code.begin(), code.end(), '\n', ' ');  // the tree keeps the line endings of a code span
        out_ += "<code>";
        escape(code);
        out_ += "</code>";
        break;
      }
      case NodeType::Break:
        out_ += "<br />\n";
        break;
      case NodeType::Html:
        out_ += n.value;
        break;
      case NodeType::Link:
        link_open(n.attributes().url, n.attributes().title);
        inlines(n);
        out_ += "</a>";
        break;
      case NodeType::Image:
        image(n.attributes().url, n.attributes().title, n.attributes().alt);
        break;
      case NodeType::LinkReference: {
        // at() throws for an identifier with no definition in this tree, so trees holding
        // references to outside definitions can't be rendered here.
        const Node* d = definitions_.at(n.attributes().identifier);
        link_open(d->attributes().url, d->attributes().title);
        inlines(n);
        out_ += "</a>";
        break;
      }
      case NodeType::ImageReference: {
        const Node* d = definitions_.at(n.attributes().identifier);
        // The address and title come from the definition, the alternative text from the reference
        // itself.
        image(d->attributes().url, d->attributes().title, n.attributes().alt);
        break;
      }
      default:
        break;
    }
  }

  std::string out_;
  // Borrows from the tree: keys are views and values are pointers, so the root must stay alive and
  // unmoved until render returns.
  std::unordered_map<std::string_view, const Node*> definitions_;
};

// Takes a fresh renderer for each tree, so no output or definitions carry over.
inline std::string to_html(const Node& root) { return HtmlRenderer().render(root); }

}  // namespace markdown::testing
