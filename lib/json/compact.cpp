#include "lib/json/compact.h"

#include <nlohmann/json.hpp>

#include "lib/unicode/utf8.h"

namespace json_text {
namespace {

using json = nlohmann::ordered_json;

// Where the writer puts its text: a string, or only a count of its bytes.
struct Appender {
  std::string& out;
  void operator()(std::string_view text) const { out += text; }
};
struct Counter {
  std::size_t& size;
  void operator()(std::string_view text) const { size += text.size(); }
};

// Whether a byte is written as it is: printable ASCII other than the quotation mark and the backslash.
bool plain(unsigned char byte) { return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\'; }

// The escape of an ASCII byte that is not plain.
std::string_view escape(unsigned char byte, char (&buffer)[6]) {
  static constexpr char HEX[] = "0123456789abcdef";
  switch (byte) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:  // the other control characters
      buffer[0] = '\\';
      buffer[1] = 'u';
      buffer[2] = '0';
      buffer[3] = '0';
      buffer[4] = HEX[byte >> 4];
      buffer[5] = HEX[byte & 15];
      return {buffer, 6};
  }
}

// Strings are written here rather than by the library's serializer, which decodes and buffers every byte and so
// took most of the time of a request for a long document: runs of plain text and of UTF-8 go out whole.
template <typename Sink>
void write_string(const Sink& sink, std::string_view text) {
  static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD
  sink("\"");
  std::size_t at = 0;
  std::size_t run = 0;  // the start of the bytes not yet written, all of them plain or well-formed
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (plain(byte)) {
      ++at;
      continue;
    }
    if (byte >= 0x80) {
      const unicode::Decoded decoded = unicode::decode(text, at);
      if (decoded.length > 1) {
        at += decoded.length;
        continue;
      }
    }
    sink(text.substr(run, at - run));
    char buffer[6];
    sink(byte >= 0x80 ? REPLACEMENT : escape(byte, buffer));  // a byte that is not UTF-8, or one to escape
    run = ++at;
  }
  sink(text.substr(run));
  sink("\"");
}

template <typename Sink>
void write(const Sink& sink, const json& value) {
  switch (value.type()) {
    case json::value_t::object: {
      sink("{");
      for (auto member = value.begin(); member != value.end(); ++member) {
        if (member != value.begin()) sink(",");
        write_string(sink, member.key());
        sink(":");
        write(sink, member.value());
      }
      sink("}");
      break;
    }
    case json::value_t::array: {
      sink("[");
      for (auto element = value.begin(); element != value.end(); ++element) {
        if (element != value.begin()) sink(",");
        write(sink, *element);
      }
      sink("]");
      break;
    }
    case json::value_t::string:
      write_string(sink, value.get_ref<const std::string&>());
      break;
    default:  // numbers, booleans and null, as the library writes them
      sink(value.dump());
  }
}

}  // namespace

std::size_t compact_size(const json& value) {
  std::size_t size = 0;
  write(Counter{size}, value);
  return size;
}

std::string compact(const json& value) {
  std::string out;
  out.reserve(compact_size(value));
  write(Appender{out}, value);
  return out;
}

}  // namespace json_text
