#include "src/rewrite/display_text.h"

#include <array>
#include <utility>

#include "lib/unicode/trim.h"
#include "src/editing/request.h"

namespace rewrite {
namespace {

// Opening and closing quotation marks that a model may wrap around a whole rewrite.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> QUOTATION_PAIRS{{
    {"\"", "\""},
    {"\u201C", "\u201D"},
    {"\u201E", "\u201C"},
    {"\u00AB", "\u00BB"},
    {"\u300C", "\u300D"},
}};

// The pair whose opening mark starts `text`, if any.
const std::pair<std::string_view, std::string_view>* opening_pair(std::string_view text) {
  for (const auto& pair : QUOTATION_PAIRS) {
    if (text.starts_with(pair.first)) return &pair;
  }
  return nullptr;
}

}  // namespace

std::string_view display_text(const editing::Request& request, std::string_view text, bool final) {
  if (!editing::traits(request.kind).unquoted) return text;
  if (opening_pair(unicode::trim_leading_white_space(request.text))) return text;  // the writer's own quotation
  const std::string_view trimmed = unicode::trim_white_space(text);
  const auto* pair = opening_pair(trimmed);
  if (pair == nullptr) return text;
  const auto& [open, close] = *pair;
  if (final) {
    if (trimmed.size() < open.size() + close.size() || !trimmed.ends_with(close)) return text;
    return unicode::trim_white_space(trimmed.substr(open.size(), trimmed.size() - open.size() - close.size()));
  }
  const std::string_view rest = trimmed.substr(open.size());
  if (!rest.ends_with(close)) return rest;
  return unicode::trim_white_space(rest.substr(0, rest.size() - close.size()));
}

}  // namespace rewrite
