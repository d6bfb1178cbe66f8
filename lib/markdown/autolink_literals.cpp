#include "lib/markdown/autolink_literals.h"

#include "lib/markdown/chars.h"

namespace markdown {
namespace {

bool starts_with_ci(std::string_view text, std::size_t pos, std::string_view prefix) {
  if (text.size() - pos < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (ascii_lower(text[pos + i]) != prefix[i]) return false;
  return true;
}

bool is_domain_char(char c) {
  return is_ascii_alnum(c) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// A domain from `pos` to at most `limit`: segments separated by ".", no "_" in the last two. Returns its end.
std::optional<std::size_t> scan_domain(std::string_view text, std::size_t pos, std::size_t limit) {
  std::size_t p = pos;
  bool underscore_last = false, underscore_before_last = false;
  while (p < limit) {
    std::size_t segment = p;
    bool underscore = false;
    while (p < limit && is_domain_char(text[p])) {
      underscore = underscore || text[p] == '_';
      ++p;
    }
    if (p == segment) break;
    underscore_before_last = underscore_last;
    underscore_last = underscore;
    if (p + 1 < limit && text[p] == '.' && is_domain_char(text[p + 1])) {
      ++p;
      continue;
    }
    break;
  }
  if (p == pos || underscore_last || underscore_before_last) return std::nullopt;
  return p;
}

// The end of the address once trailing punctuation (a ";" too), unbalanced ")" and a trailing entity-like "&x;"
// are dropped.
std::size_t trim_trailing(std::string_view text, std::size_t start, std::size_t end) {
  while (end > start) {
    char c = text[end - 1];
    if (std::string_view("?!.,:*_~'\"").find(c) != std::string_view::npos) {
      --end;
    } else if (c == ')') {
      std::size_t open = 0, close = 0;
      for (std::size_t i = start; i < end; ++i) {
        if (text[i] == '(')
          ++open;
        else if (text[i] == ')')
          ++close;
      }
      if (close <= open) break;
      --end;
    } else if (c == ';') {
      std::size_t i = end - 1;
      while (i > start && is_ascii_alnum(text[i - 1])) --i;
      // An entity-like "&name;" goes whole; any other trailing ";" is punctuation.
      end = i > start && i < end - 1 && text[i - 1] == '&' ? i - 1 : end - 1;
    } else {
      break;
    }
  }
  return end;
}

}  // namespace

bool may_start_www(std::string_view text, std::size_t pos) {
  if (pos == 0) return true;
  char c = text[pos - 1];
  return is_ascii_whitespace(c) || std::string_view("*_~([]").find(c) != std::string_view::npos;
}

bool may_start_url(std::string_view text, std::size_t pos) { return pos == 0 || !is_ascii_alpha(text[pos - 1]); }

bool may_start_email(std::string_view text, std::size_t pos) {
  return pos == 0 || !(is_ascii_alnum(text[pos - 1]) || text[pos - 1] == '/');
}

std::optional<std::size_t> scan_web_address(std::string_view text, std::size_t pos) {
  std::size_t domain_start;
  if (starts_with_ci(text, pos, "www."))
    domain_start = pos;
  else if (starts_with_ci(text, pos, "http://"))
    domain_start = pos + 7;
  else if (starts_with_ci(text, pos, "https://"))
    domain_start = pos + 8;
  else
    return std::nullopt;
  // The domain is checked before the rest of the address is read, so that a long word full of failed
  // candidates is not read once per candidate. Trailing punctuation that ends the word is no part of it.
  std::size_t domain_run = domain_start;
  while (domain_run < text.size() && (is_domain_char(text[domain_run]) || text[domain_run] == '.')) ++domain_run;
  std::size_t domain_limit = domain_run;
  if (domain_run == text.size() || is_ascii_whitespace(text[domain_run]) || text[domain_run] == '<')
    domain_limit = trim_trailing(text, domain_start, domain_run);
  if (!scan_domain(text, domain_start, domain_limit)) return std::nullopt;
  // The address runs to white space or "<", or to a "]" that a link's destination or label follows.
  std::size_t end = domain_start;
  while (end < text.size() && !is_ascii_whitespace(text[end]) && text[end] != '<') {
    if (text[end] == ']') {
      char after = end + 1 < text.size() ? text[end + 1] : ' ';
      if (after == '(' || after == '[' || is_ascii_whitespace(after)) break;
    }
    ++end;
  }
  end = trim_trailing(text, pos, end);
  auto domain_end = scan_domain(text, domain_start, end);
  if (!domain_end) return std::nullopt;
  return end;
}

bool is_email_local_char(char c) { return is_ascii_alnum(c) || c == '.' || c == '-' || c == '_' || c == '+'; }

std::optional<std::size_t> scan_email_domain(std::string_view text, std::size_t at) {
  std::size_t p = at + 1;
  bool has_dot = false;
  while (p < text.size()) {
    char c = text[p];
    if (is_ascii_alnum(c) || c == '-' || c == '_') {
      ++p;
    } else if (c == '.' && p + 1 < text.size() &&
               (is_ascii_alnum(text[p + 1]) || text[p + 1] == '-' || text[p + 1] == '_')) {
      has_dot = true;
      ++p;
    } else {
      break;
    }
  }
  if (p == at + 1 || !has_dot) return std::nullopt;
  char last = text[p - 1];
  if (last == '-' || last == '_') return std::nullopt;
  return p;
}

}  // namespace markdown
