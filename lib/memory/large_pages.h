#pragma once
// Lists of tens of megabytes written once, front to back (a long line's glyphs, the findings of a paragraph of
// hundreds of thousands of words). In small pages the first write to each page costs a fault, which on some
// systems takes longer than the writing itself; such lists ask the system for large pages instead.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace keldo_memory {

// Asks the system to back the whole large pages within `bytes` from `data` with large pages. It may refuse, which
// changes nothing but the speed; a range holding no whole large page asks nothing.
void prefer_large_pages(const void* data, std::size_t bytes);

// The same for the memory of `list` (a vector, or a list held in one piece as one is), up to its capacity.
template <class List>
void prefer_large_pages(const List& list) {
  prefer_large_pages(list.data(), list.capacity() * sizeof(typename List::value_type));
}

// Makes room in `list` for `more` items at once: at least doubling, as it would grow one item at a time, and in
// large pages where it is large.
template <class List>
void make_room(List& list, std::size_t more) {
  if (list.size() + more <= list.capacity()) return;
  list.reserve(std::max(list.size() + more, 2 * list.capacity()));
  prefer_large_pages(list);
}

}  // namespace keldo_memory
