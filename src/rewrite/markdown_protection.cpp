#include "src/rewrite/markdown_protection.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "lib/markdown/node.h"
#include "src/document/syntax.h"

namespace rewrite {
namespace {

using markdown::Node;
using markdown::NodeType;

// An optional part of a key: absent and empty differ. The quotation marks and backslashes inside the value are
// escaped, so that one key never reads as another.
std::string optional_part(const std::optional<std::string_view>& value) {
  if (!value) return "None";
  std::string out = "Some(\"";
  for (char c : *value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\")";
}

// The parts of a key, one after the other.
std::string key(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

// The key of a protected node, or none; and whether the walk goes on into the node's children.
struct Visit {
  std::optional<std::string> key;
  bool children = false;
};

Visit visit(const Node& node) {
  const auto& a = node.attributes();
  switch (node.type) {
    case NodeType::FootnoteDefinition:
      return {key({"footnote:", a.identifier}), true};
    case NodeType::Toml:
      return {key({"toml:", node.value})};
    case NodeType::Yaml:
      return {key({"yaml:", node.value})};
    case NodeType::InlineCode:
      return {key({"inline:", node.value})};
    case NodeType::FootnoteReference:
      return {key({"footnote-reference:", a.identifier})};
    case NodeType::Html:
      return {key({"html:", node.value})};
    case NodeType::Image:
      return {key({"image:", a.url, ":", a.alt, ":", optional_part(a.title)})};
    case NodeType::ImageReference:
      return {key({"image-reference:", a.identifier, ":", a.alt})};
    case NodeType::Link:
      return {key({"link:", a.url, ":", optional_part(a.title)}), true};
    case NodeType::LinkReference:
      return {key({"link-reference:", a.identifier}), true};
    case NodeType::Code:
      return {key({"code:", optional_part(a.lang), ":", optional_part(a.meta), ":", node.value})};
    case NodeType::Definition:
      return {key({"definition:", a.identifier, ":", a.url, ":", optional_part(a.title)})};
    case NodeType::Text:
    case NodeType::Break:
    case NodeType::ThematicBreak:
      return {};
    default:
      return {std::nullopt, true};
  }
}

// The sorted keys of a text's protected nodes. The walk keeps its own stack, so deep nesting cannot exhaust the
// thread's.
std::vector<std::string> keys(std::string_view text) {
  std::vector<std::string> found;
  const std::optional<Node> root = document::ast(text);
  if (!root) return found;
  std::vector<const Node*> pending{&*root};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    Visit v = visit(*node);
    if (v.key) found.push_back(std::move(*v.key));
    if (v.children) {
      for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) pending.push_back(&*child);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::optional<std::string> preserve_markdown(std::string_view before, std::string_view after) {
  if (keys(before) == keys(after)) return std::nullopt;
  return std::string(MARKDOWN_CHANGED);
}

}  // namespace rewrite
