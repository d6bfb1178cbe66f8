// The Markdown parser on any bytes, with the application's extensions and as plain CommonMark: it never fails,
// and every node lies inside the text, on character boundaries, its children inside it and in order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/check.h"
#include "lib/markdown/parser.h"

namespace {

// Walks the tree with a stack of its own: a deeply nested text must not exhaust the fuzzer's stack either.
void check_tree(const markdown::Node& root, std::string_view text) {
  KELDO_FUZZ_CHECK(root.start == 0 && root.end == text.size());
  std::vector<const markdown::Node*> pending{&root};
  while (!pending.empty()) {
    const markdown::Node& node = *pending.back();
    pending.pop_back();
    KELDO_FUZZ_CHECK(fuzz::is_char_range(text, node.start, node.end));
    std::size_t previous_end = node.start;
    for (const markdown::Node& child : node.children) {
      KELDO_FUZZ_CHECK(child.start >= previous_end && child.end <= node.end);
      previous_end = child.end;
      pending.push_back(&child);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  check_tree(markdown::parse(text), text);
  check_tree(markdown::parse(text, markdown::Options{.gfm = false, .front_matter = false}), text);
  return 0;
}
