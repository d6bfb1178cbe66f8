#pragma once
// Bare web and e-mail addresses that become links without angle brackets.

#include <cstddef>
#include <optional>
#include <string_view>

namespace markdown {

// Whether an address may start at `pos`, by the byte before it. "www." addresses start at the start, after
// white space or after one of "*_~([]"; "http://" and "https://" after anything but a letter; e-mail
// addresses after anything but a letter, a digit or "/".
bool may_start_www(std::string_view text, std::size_t pos);
bool may_start_url(std::string_view text, std::size_t pos);
bool may_start_email(std::string_view text, std::size_t pos);
// "www.host..." or "http(s)://host..." at `pos`: the end of the address, trailing punctuation left out.
std::optional<std::size_t> scan_web_address(std::string_view text, std::size_t pos);
// The domain of an e-mail address whose "@" is at `at`: the end of the address.
std::optional<std::size_t> scan_email_domain(std::string_view text, std::size_t at);
// Whether a byte may be part of the local part of an e-mail address.
bool is_email_local_char(char c);

}  // namespace markdown
