#pragma once
// Bare web and e-mail addresses that become links without angle brackets.

#include <cstddef>
#include <optional>
#include <string_view>

namespace markdown {

// Whether an address may start right after the byte before `pos`: at the start, after white space, or after
// one of "*", "_", "~", "(".
bool may_start_address(std::string_view text, std::size_t pos);
// "www.host..." or "http(s)://host..." at `pos`: the end of the address, trailing punctuation left out.
std::optional<std::size_t> scan_web_address(std::string_view text, std::size_t pos);
// The domain of an e-mail address whose "@" is at `at`: the end of the address.
std::optional<std::size_t> scan_email_domain(std::string_view text, std::size_t at);
// Whether a byte may be part of the local part of an e-mail address.
bool is_email_local_char(char c);

}  // namespace markdown
