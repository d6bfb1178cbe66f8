#pragma once
// Scanners for the small grammars inside Markdown: link destinations, titles and labels, character
// references, autolinks, HTML tags and the start and end conditions of HTML blocks. Each takes the text and a
// position and answers the position just past what it recognised, or nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace markdown {

// `text` with backslash escapes and character references decoded; NUL becomes U+FFFD.
std::string decoded(std::string_view text);
// Appends `text` decoded as `decoded` does.
void append_decoded(std::string& out, std::string_view text);
// Appends `text` unchanged but for NUL, which becomes U+FFFD.
void append_literal(std::string& out, std::string_view text);

// A character reference at `pos` ("&name;", "&#123;", "&#x1F;"): its length, with its characters appended to
// `out`; 0 when there is none.
std::size_t scan_character_reference(std::string_view text, std::size_t pos, std::string& out);

// "<...>" or a bare destination with balanced parentheses; `raw` receives the text between the brackets.
std::optional<std::size_t> scan_link_destination(std::string_view text, std::size_t pos, std::string_view& raw);
// '"..."', "'...'" or "(...)"; `raw` receives the text inside the quotes.
std::optional<std::size_t> scan_link_title(std::string_view text, std::size_t pos, std::string_view& raw);
// "[...]" of at most 999 characters without unescaped brackets; `raw` receives the inside.
std::optional<std::size_t> scan_link_label(std::string_view text, std::size_t pos, std::string_view& raw);
// Skips spaces and tabs and at most one line ending.
std::size_t skip_spaces_and_one_newline(std::string_view text, std::size_t pos);

// "<scheme:...>" or "<user@host>" at `pos`; `email` tells which.
std::optional<std::size_t> scan_autolink(std::string_view text, std::size_t pos, bool& email);
// An open tag "<a b='c'>" or a closing tag "</a>" at `pos`.
std::optional<std::size_t> scan_html_open_or_closing_tag(std::string_view text, std::size_t pos);

// The kind (1 to 7) of HTML block that the line starting at `pos` opens, 0 for none. Kind 7 only when
// `can_be_kind_7` (it cannot interrupt a paragraph).
int html_block_start(std::string_view line, bool can_be_kind_7);
// Whether a line ends an HTML block of kind 1 to 5.
bool html_block_ends(std::string_view line, int kind);

}  // namespace markdown
