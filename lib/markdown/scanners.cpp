/*
 * Recognises the small pieces of Markdown and HTML syntax: character references, link
 * destinations, titles and labels, autolinks, tags and the lines that open or close an HTML block.
 * Most scanners take a text and a position and return the position after the match, or nothing;
 * the character reference scanner returns a length instead, with 0 for no match. Output parameters
 * are written on a match and otherwise left as they were. The raw slices handed out view the input
 * with their escapes still in place, and append_decoded resolves those. The kind that
 * html_block_start returns is what html_block_ends expects, and no state is kept between calls.
 */
#include "lib/markdown/scanners.h"

#include <algorithm>
#include <array>

#include "lib/markdown/chars.h"
#include "lib/markdown/entities.h"

namespace markdown {
namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// Writes one code point as UTF-8. Zero, surrogates and values above 0x10FFFF have no acceptable
// encoding here and become the replacement character. For example 0xE9 takes the two-byte branch:
// 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void append_code_point(std::string& out, uint32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    out += REPLACEMENT_CHARACTER;
  } else if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Lowers the text but not the prefix, so the prefix must be given in lower case or it can't match.
bool starts_with_ci(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (ascii_lower(text[i]) != prefix[i]) return false;
  return true;
}

// Tries the needle at each offset that leaves room for it; like the prefix above, it must be in
// lower case.
bool contains_ci(std::string_view text, std::string_view needle) {
  if (needle.size() > text.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i)
    if (starts_with_ci(text.substr(i), needle)) return true;
  return false;
}

bool is_tag_name_char(char c) { return is_ascii_alnum(c) || c == '-'; }

// Tag name starting at pos (an ASCII letter, then letters, digits, '-'); returns the position after it.
std::optional<std::size_t> scan_tag_name(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || !is_ascii_alpha(text[pos])) return std::nullopt;
  ++pos;
  while (pos < text.size() && is_tag_name_char(text[pos])) ++pos;
  return pos;
}

std::size_t skip_whitespace(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_ascii_whitespace(text[pos])) ++pos;
  return pos;
}

std::optional<std::size_t> scan_attribute_value(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return std::nullopt;
  char q = text[pos];
  if (q == '"' || q == '\'') {
    // The closing quote is sought through the rest of the text, not just the line, and a backslash
    // doesn't escape it.
    std::size_t close = text.find(q, pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return close + 1;
  }
  std::size_t p = pos;
  while (p < text.size() && !is_ascii_whitespace(text[p]) && text[p] != '"' && text[p] != '\'' && text[p] != '=' &&
         text[p] != '<' && text[p] != '>' && text[p] != '`')
    ++p;
  // An unquoted value needs at least one byte, so "a=>" is no attribute.
  if (p == pos) return std::nullopt;
  return p;
}

// Kept in lower case because html_block_start lowers the name it read before looking it up here.
constexpr std::array<std::string_view, 62> BLOCK_TAG_NAMES = {
    "address",  "article",    "aside",  "base",    "basefont", "blockquote", "body",     "caption",  "center",
    "col",      "colgroup",   "dd",     "details", "dialog",   "dir",        "div",      "dl",       "dt",
    "fieldset", "figcaption", "figure", "footer",  "form",     "frame",      "frameset", "h1",       "h2",
    "h3",       "h4",         "h5",     "h6",      "head",     "header",     "hr",       "html",     "iframe",
    "legend",   "li",         "link",   "main",    "menu",     "menuitem",   "nav",      "noframes", "ol",
    "optgroup", "option",     "p",      "param",   "search",   "section",    "summary",  "table",    "tbody",
    "td",       "tfoot",      "th",     "thead",   "title",    "tr",         "track",    "ul"};

}  // namespace

// Copies the text in stretches between NULs, each NUL becoming the replacement character.
// Backslashes and '&' stay as written, unlike in append_decoded.
void append_literal(std::string& out, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t nul = text.find('\0'); nul != std::string_view::npos; nul = text.find('\0', from)) {
    out.append(text.substr(from, nul - from));
    out += REPLACEMENT_CHARACTER;
    from = nul + 1;
  }
  out.append(text.substr(from));
}

std::size_t scan_character_reference(std::string_view text, std::size_t pos, std::string& out) {
  // Asking for two bytes after the '&' also makes the read of text[p] below stay inside the text.
  if (pos + 2 >= text.size() || text[pos] != '&') return 0;
  std::size_t p = pos + 1;
  if (text[p] == '#') {
    ++p;
    bool hex = p < text.size() && (text[p] == 'x' || text[p] == 'X');
    if (hex) ++p;
    std::size_t digits_start = p;
    uint32_t value = 0;
    // The limits keep the value far from overflowing 32 bits: at most 0xFFFFFF or 9999999. A
    // further digit then stands where the ';' must be, and the reference is refused.
    std::size_t max_digits = hex ? 6 : 7;
    while (p < text.size() && p - digits_start < max_digits) {
      char c = text[p];
      uint32_t d;
      if (is_ascii_digit(c))
        d = static_cast<uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f')
        d = static_cast<uint32_t>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F')
        d = static_cast<uint32_t>(c - 'A' + 10);
      else
        break;
      value = value * (hex ? 16 : 10) + d;
      ++p;
    }
    // With "&#65;" at position 0 the digits end at 4, where the ';' is, so "A" is appended and 5
    // returned.
    if (p == digits_start || p >= text.size() || text[p] != ';') return 0;
    append_code_point(out, value);
    return p + 1 - pos;
  }
  std::size_t name_start = p;
  while (p < text.size() && p - name_start < 32 && is_ascii_alnum(text[p])) ++p;
  if (p == name_start || p >= text.size() || text[p] != ';') return 0;
  // A well-formed name that the entity table doesn't know is no reference: nothing is appended and
  // the caller keeps the '&' as text.
  auto characters = entity_characters(text.substr(name_start, p - name_start));
  if (!characters) return 0;
  out += *characters;
  return p + 1 - pos;
}

// Resolves backslash escapes and character references in one pass. Output is never read again, so
// "&amp;lt;" yields "&lt;" and not "<".
void append_decoded(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && is_ascii_punctuation(text[i + 1])) {
      out += text[i + 1];
      i += 2;
    } else if (c == '&') {
      std::size_t n = scan_character_reference(text, i, out);
      // The '&' is written alone and the bytes after it are read again as ordinary text, where an
      // escape may still follow.
      if (n == 0) {
        out += '&';
        ++i;
      } else {
        i += n;
      }
    } else if (c == '\0') {
      out += REPLACEMENT_CHARACTER;
      ++i;
    } else {
      // Starting one byte further on guarantees progress and copies a backslash that escapes
      // nothing, since such a backslash also arrives here.
      std::size_t next = i + 1;
      while (next < text.size() && text[next] != '\\' && text[next] != '&' && text[next] != '\0') ++next;
      out.append(text.substr(i, next - i));
      i = next;
    }
  }
}

std::string decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_decoded(out, text);
  return out;
}

// Reads either the form in angle brackets, which may be empty and may hold spaces but no line
// ending, or the bare form, which needs at least one byte. An escaped character is stepped over as
// a pair, so it can't close the destination or count as a parenthesis.
std::optional<std::size_t> scan_link_destination(std::string_view text, std::size_t pos, std::string_view& raw) {
  if (pos < text.size() && text[pos] == '<') {
    std::size_t p = pos + 1;
    while (p < text.size()) {
      char c = text[p];
      if (c == '\\' && p + 1 < text.size() && is_ascii_punctuation(text[p + 1])) {
        p += 2;
      } else if (c == '>') {
        raw = text.substr(pos + 1, p - pos - 1);
        return p + 1;
      } else if (c == '<' || is_line_ending(c)) {
        return std::nullopt;
      } else {
        ++p;
      }
    }
    return std::nullopt;
  }
  std::size_t p = pos;
  // Counts open parentheses, so that a ')' with none open belongs to the surrounding link. In
  // "a(b)c)" the scan stops at the last byte: raw is "a(b)c" and 5 is returned.
  int depth = 0;
  while (p < text.size()) {
    char c = text[p];
    if (c == '\\' && p + 1 < text.size() && is_ascii_punctuation(text[p + 1])) {
      p += 2;
      continue;
    }
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
    // negative and would end the destination.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) break;
    if (c == '(') {
      // Deeper nesting is refused, as other CommonMark parsers do: it keeps unclosed destinations linear.
      if (++depth > 32) return std::nullopt;
    } else if (c == ')') {
      if (depth == 0) break;
      --depth;
    }
    ++p;
  }
  if (p == pos || depth != 0) return std::nullopt;
  raw = text.substr(pos, p - pos);
  return p;
}

std::optional<std::size_t> scan_link_title(std::string_view text, std::size_t pos, std::string_view& raw) {
  if (pos >= text.size()) return std::nullopt;
  char open = text[pos];
  char close;
  if (open == '"' || open == '\'')
    close = open;
  else if (open == '(')
    close = ')';
  else
    return std::nullopt;
  std::size_t p = pos + 1;
  // False at first although nothing has been read, so a line ending right after the opening mark
  // is allowed. A second one with only spaces or tabs between them makes a blank line and refuses
  // the title.
  bool line_blank_so_far = false;
  while (p < text.size()) {
    char c = text[p];
    if (c == '\\' && p + 1 < text.size() && is_ascii_punctuation(text[p + 1])) {
      p += 2;
      line_blank_so_far = false;
      continue;
    }
    if (c == close) {
      raw = text.substr(pos + 1, p - pos - 1);
      return p + 1;
    }
    // A title in parentheses can't hold another '(' unless it is escaped; quoted titles may.
    if (open == '(' && c == '(') return std::nullopt;
    if (c == '\n') {
      if (line_blank_so_far) return std::nullopt;  // a title cannot contain a blank line
      line_blank_so_far = true;
    } else if (!is_space_or_tab(c)) {
      line_blank_so_far = false;
    }
    ++p;
  }
  return std::nullopt;
}

// Finds a label of at most 999 bytes between the brackets, counted in bytes and not in characters.
// It must hold something besides white space, and an inner '[' or ']' must be escaped.
std::optional<std::size_t> scan_link_label(std::string_view text, std::size_t pos, std::string_view& raw) {
  if (pos >= text.size() || text[pos] != '[') return std::nullopt;
  std::size_t p = pos + 1;
  bool has_content = false;
  while (p < text.size() && p - pos - 1 <= 999) {
    char c = text[p];
    if (c == '\\' && p + 1 < text.size() && is_ascii_punctuation(text[p + 1])) {
      // An escaped character counts as content, so a label of just "\]" is accepted.
      has_content = true;
      p += 2;
      continue;
    }
    if (c == '[') return std::nullopt;
    if (c == ']') {
      if (!has_content || p - pos - 1 > 999) return std::nullopt;
      raw = text.substr(pos + 1, p - pos - 1);
      return p + 1;
    }
    if (!is_ascii_whitespace(c)) has_content = true;
    ++p;
  }
  return std::nullopt;
}

// Stops before a second line ending, so a caller can't step over a blank line by one call.
std::size_t skip_spaces_and_one_newline(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_space_or_tab(text[pos])) ++pos;
  if (pos < text.size() && text[pos] == '\n') {
    ++pos;
    while (pos < text.size() && is_space_or_tab(text[pos])) ++pos;
  }
  return pos;
}

std::optional<std::size_t> scan_autolink(std::string_view text, std::size_t pos, bool& email) {
  if (pos >= text.size() || text[pos] != '<') return std::nullopt;
  std::size_t p = pos + 1;
  // Absolute URI: a scheme of 2 to 32 characters, ':', then no white space, '<' or '>'.
  if (p < text.size() && is_ascii_alpha(text[p])) {
    std::size_t s = p + 1;
    while (s < text.size() && (is_ascii_alnum(text[s]) || text[s] == '+' || text[s] == '.' || text[s] == '-')) ++s;
    std::size_t scheme_length = s - p;
    // A scheme of one letter is refused, which keeps "<a:b>" from being a link; the e-mail part
    // then fails on it too, for want of an '@'.
    if (scheme_length >= 2 && scheme_length <= 32 && s < text.size() && text[s] == ':') {
      std::size_t q = s + 1;
      while (q < text.size() && text[q] != '>' && text[q] != '<' && static_cast<unsigned char>(text[q]) > 0x20) ++q;
      if (q < text.size() && text[q] == '>') {
        email = false;
        return q + 1;
      }
    }
  }
  // E-mail address.
  std::size_t q = p;
  auto local_char = [](char c) {
    return is_ascii_alnum(c) || std::string_view(".!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos;
  };
  while (q < text.size() && local_char(text[q])) ++q;
  if (q == p || q >= text.size() || text[q] != '@') return std::nullopt;
  ++q;
  while (true) {
    // Each part of the domain has 1 to 63 characters and no hyphen at either end. The run stops
    // after 63, so a 64th character is found where '.' or '>' is needed and the address is
    // refused. One part is enough: "<a@b>" matches.
    std::size_t label_start = q;
    while (q < text.size() && (is_ascii_alnum(text[q]) || text[q] == '-') && q - label_start < 63) ++q;
    if (q == label_start || text[label_start] == '-' || text[q - 1] == '-') return std::nullopt;
    if (q < text.size() && text[q] == '.') {
      ++q;
      continue;
    }
    if (q < text.size() && text[q] == '>') {
      email = true;
      return q + 1;
    }
    return std::nullopt;
  }
}

// Matches one complete tag from '<' to '>'. A closing tag may have white space after its name but
// no attributes.
std::optional<std::size_t> scan_html_open_or_closing_tag(std::string_view text, std::size_t pos) {
  if (pos + 1 >= text.size() || text[pos] != '<') return std::nullopt;
  if (text[pos + 1] == '/') {
    auto p = scan_tag_name(text, pos + 2);
    if (!p) return std::nullopt;
    std::size_t q = skip_whitespace(text, *p);
    if (q < text.size() && text[q] == '>') return q + 1;
    return std::nullopt;
  }
  auto name_end = scan_tag_name(text, pos + 1);
  if (!name_end) return std::nullopt;
  std::size_t p = *name_end;
  while (true) {
    // Here p is the end of the name or of the last attribute, and q the next byte that isn't white
    // space. Comparing the two below tells whether anything separated them. '>' and "/>" are
    // tested first because they need no separation, as in "<br/>".
    std::size_t q = skip_whitespace(text, p);
    if (q >= text.size()) return std::nullopt;
    if (text[q] == '>') return q + 1;
    if (text[q] == '/') {
      if (q + 1 < text.size() && text[q + 1] == '>') return q + 2;
      return std::nullopt;
    }
    if (q == p) return std::nullopt;  // attributes need white space before them
    char c = text[q];
    if (!(is_ascii_alpha(c) || c == '_' || c == ':')) return std::nullopt;
    std::size_t a = q + 1;
    while (a < text.size() &&
           (is_ascii_alnum(text[a]) || text[a] == '_' || text[a] == '.' || text[a] == ':' || text[a] == '-'))
      ++a;
    // White space may stand on both sides of the '='.
    std::size_t v = skip_whitespace(text, a);
    if (v < text.size() && text[v] == '=') {
      auto value_end = scan_attribute_value(text, skip_whitespace(text, v + 1));
      if (!value_end) return std::nullopt;
      p = *value_end;
    } else {
      // Goes back to the end of the name, not to v: the white space skipped while looking for '='
      // must still be seen as the separator before the next attribute. From v, "<a b c>" would be
      // refused.
      p = a;
    }
  }
}

// Returns the kind of HTML block the line opens, 1 to 7, or 0 for none. The '<' must be the first
// byte, so indentation has to be removed beforehand. The tests run in order and the first that
// fits decides.
int html_block_start(std::string_view line, bool can_be_kind_7) {
  if (line.empty() || line[0] != '<') return 0;
  std::string_view rest = line.substr(1);
  for (std::string_view name : {"script", "pre", "style", "textarea"}) {
    if (starts_with_ci(rest, name)) {
      std::size_t after = name.size();
      // The byte after the name is checked so that a longer name such as "<prefix>" isn't taken
      // for "pre".
      if (after == rest.size() || rest[after] == '>' || is_ascii_whitespace(rest[after])) return 1;
    }
  }
  if (rest.starts_with("!--")) return 2;
  if (rest.starts_with("?")) return 3;
  if (rest.size() >= 2 && rest[0] == '!' && is_ascii_alpha(rest[1])) return 4;
  if (rest.starts_with("![CDATA[")) return 5;
  std::string_view name_part = rest.starts_with("/") ? rest.substr(1) : rest;
  std::size_t n = 0;
  while (n < name_part.size() && is_ascii_alnum(name_part[n])) ++n;
  if (n > 0) {
    std::string name;
    for (std::size_t i = 0; i < n; ++i) name += ascii_lower(name_part[i]);
    if (std::find(BLOCK_TAG_NAMES.begin(), BLOCK_TAG_NAMES.end(), name) != BLOCK_TAG_NAMES.end()) {
      std::string_view after = name_part.substr(n);
      // The name run stops at a hyphen, so "<table-x>" reads as "table" followed by '-', which is
      // refused here and left to the last test.
      if (after.empty() || is_ascii_whitespace(after[0]) || after[0] == '>' || after.starts_with("/>")) return 6;
    }
  }
  // The last kind takes any complete tag that is alone on its line: "<b>" gives 7, while "<b>x"
  // gives 0. Without the caller's permission such a line opens nothing.
  if (can_be_kind_7) {
    auto end = scan_html_open_or_closing_tag(line, 0);
    if (end) {
      bool rest_blank = std::all_of(line.begin() + static_cast<std::ptrdiff_t>(*end), line.end(),
                                    [](char c) { return is_space_or_tab(c); });
      if (rest_blank) return 7;
    }
  }
  return 0;
}

// Tells whether the line holds the text that closes a block of this kind. For kind 1 any of the
// four closing tags will do, whichever tag opened the block. Kinds 6 and 7 have no closing text,
// so the answer for them is false whatever the line holds.
bool html_block_ends(std::string_view line, int kind) {
  switch (kind) {
    case 1:
      return contains_ci(line, "</script>") || contains_ci(line, "</pre>") || contains_ci(line, "</style>") ||
             contains_ci(line, "</textarea>");
    case 2:
      return line.find("-->") != std::string_view::npos;
    case 3:
      return line.find("?>") != std::string_view::npos;
    case 4:
      return line.find('>') != std::string_view::npos;
    case 5:
      return line.find("]]>") != std::string_view::npos;
    default:
      return false;
  }
}

}  // namespace markdown
