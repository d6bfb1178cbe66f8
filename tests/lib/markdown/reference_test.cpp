// The tree against the reference form of mdast: outlines that mdast-util-from-markdown (with its GFM and
// front-matter extensions) gives for the CommonMark examples and a corpus of GFM documents, recorded in
// mdast_reference.txt. Every node's type, byte positions and fields must agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lib/markdown/parser.h"
#include "test_paths.h"
#include "tests/lib/markdown/type_names.h"

namespace {

using markdown_test::type_name;

using markdown::Node;
using markdown::NodeType;

// As JavaScript's JSON.stringify writes a string.
std::string quoted(std::string_view s) {
  std::string q = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        q += "\\\"";
        break;
      case '\\':
        q += "\\\\";
        break;
      case '\b':
        q += "\\b";
        break;
      case '\f':
        q += "\\f";
        break;
      case '\n':
        q += "\\n";
        break;
      case '\r':
        q += "\\r";
        break;
      case '\t':
        q += "\\t";
        break;
      default:
        if (c < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", c);
          q += hex;
        } else {
          q += static_cast<char>(c);
        }
    }
  }
  return q + "\"";
}

std::string optional_quoted(const std::optional<std::string_view>& s) { return s ? quoted(*s) : "null"; }

// One line per node, pre-order: depth, type, start, end, then the fields of its type.
void outline(const Node& n, int depth, std::string& out) {
  const markdown::Attributes& a = n.attributes();
  out += std::to_string(depth) + " " + type_name(n.type) + " " + std::to_string(n.start) + " " + std::to_string(n.end);
  switch (n.type) {
    case NodeType::Text:
    case NodeType::InlineCode:
    case NodeType::Code:
    case NodeType::Html:
    case NodeType::Yaml:
    case NodeType::Toml:
      out += " v=" + quoted(n.value);
      break;
    default:
      break;
  }
  switch (n.type) {
    case NodeType::Heading:
      out += " depth=" + std::to_string(n.depth);
      break;
    case NodeType::List:
      out += std::string(" ordered=") + (n.ordered ? "true" : "false") +
             " start=" + (n.ordered ? std::to_string(n.start_number.value_or(1)) : "null") +
             " spread=" + (n.spread ? "true" : "false");
      break;
    case NodeType::ListItem:
      out += std::string(" checked=") + (n.checked ? (*n.checked ? "true" : "false") : "null");
      break;
    case NodeType::Code:
      out += " lang=" + std::string(a.lang.value_or("null")) + " meta=" + optional_quoted(a.meta);
      break;
    case NodeType::Table: {
      out += " align=[";
      for (std::size_t i = 0; i < a.align.size(); ++i) {
        static const char* names[] = {"null", "\"left\"", "\"right\"", "\"center\""};
        out += (i ? "," : "") + std::string(names[static_cast<int>(a.align[i])]);
      }
      out += "]";
      break;
    }
    default:
      break;
  }
  if (n.type == NodeType::Link || n.type == NodeType::Image || n.type == NodeType::Definition)
    out += " url=" + quoted(a.url) + " title=" + optional_quoted(a.title);
  switch (n.type) {
    case NodeType::Definition:
    case NodeType::LinkReference:
    case NodeType::ImageReference:
    case NodeType::FootnoteReference:
    case NodeType::FootnoteDefinition:
      out += " id=" + quoted(a.identifier) + " label=" + quoted(a.label);
      break;
    default:
      break;
  }
  if (n.type == NodeType::LinkReference || n.type == NodeType::ImageReference) {
    static const char* kinds[] = {"shortcut", "collapsed", "full"};
    out += std::string(" rt=") + kinds[static_cast<int>(a.reference_type)];
  }
  if (n.type == NodeType::Image || n.type == NodeType::ImageReference) out += " alt=" + quoted(a.alt);
  out += "\n";
  for (const Node& child : n.children) outline(child, depth + 1, out);
}

struct Record {
  std::string markdown;
  std::string outline;
};

std::vector<Record> load_records() {
  std::ifstream in(std::filesystem::path(KELDO_SOURCE_DIR) / "tests/lib/markdown/mdast_reference.txt",
                   std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string data = buffer.str();
  std::vector<Record> records;
  std::size_t at = 0;
  while (at < data.size() && data.compare(at, 5, "#### ") == 0) {
    std::size_t header_end = data.find('\n', at);
    std::size_t length = std::stoul(data.substr(at + 5, header_end - at - 5));
    Record r{data.substr(header_end + 1, length), ""};
    std::size_t body = header_end + 1 + length + 1;
    std::size_t next = data.find("\n#### ", body);
    next = next == std::string::npos ? data.size() : next + 1;
    r.outline = data.substr(body, next - body);
    records.push_back(std::move(r));
    at = next;
  }
  return records;
}

TEST(MarkdownReference, TreesMatchTheMdastReference) {
  std::vector<Record> records = load_records();
  ASSERT_EQ(records.size(), 690u);
  // Known differences, by record, all in the CommonMark examples (record 38 + example - 1): a setext heading
  // below a definition starts at the definition there (215); a list ends at a blank quoted line there (260); a
  // label keeps a continuation line's indentation there (541); an e-mail address after an escaped character
  // (606).
  std::set<std::size_t> known;
  for (int example : {215, 260, 541, 606}) known.insert(38 + static_cast<std::size_t>(example) - 1);
  std::set<std::size_t> differing;
  std::ostringstream report;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string mine;
    outline(markdown::parse(records[i].markdown), 0, mine);
    if (mine == records[i].outline) continue;
    differing.insert(i);
    if (!known.contains(i))
      report << "record " << i << ":\n"
             << records[i].markdown << "--- reference\n"
             << records[i].outline << "--- parsed\n"
             << mine << "\n";
  }
  EXPECT_EQ(differing, known) << report.str();
}

}  // namespace
