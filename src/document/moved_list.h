#pragma once
// A list of the model's items, each a byte range of the text (`start`, `end`), whose items from one index on may
// all stand a number of bytes further than they are held: an edit moves what follows it by one add, a key typed
// where the last one was only adds to that number, and a key elsewhere moves one by one only the items between the
// two places. Room kept at that place takes the items an edit adds. Its readers see every item where it stands.

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace document {

template <class T>
class MovedList {
 public:
  // Steps through the items where they stand (each read is a copy).
  class Iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = T;

    Iterator() = default;
    Iterator(const MovedList* list, std::size_t at) : list_(list), at_(at) {}
    T operator*() const { return (*list_)[at_]; }
    T operator[](difference_type n) const { return (*list_)[at_ + static_cast<std::size_t>(n)]; }
    Iterator& operator++() { return *this += 1; }
    Iterator operator++(int) { return std::exchange(*this, *this + 1); }
    Iterator& operator--() { return *this -= 1; }
    Iterator operator--(int) { return std::exchange(*this, *this - 1); }
    Iterator& operator+=(difference_type n) {
      at_ += static_cast<std::size_t>(n);
      return *this;
    }
    Iterator& operator-=(difference_type n) { return *this += -n; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
    friend std::strong_ordering operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

   private:
    const MovedList* list_ = nullptr;
    std::size_t at_ = 0;
  };
  using value_type = T;
  using const_iterator = Iterator;
  using iterator = Iterator;

  MovedList() = default;
  MovedList(std::initializer_list<T> items) : items_(items) {}
  explicit MovedList(std::vector<T> items) : items_(std::move(items)) {}
  MovedList& operator=(std::vector<T> items) {
    items_ = std::move(items);
    from_ = by_ = gap_ = 0;
    return *this;
  }
  MovedList& operator=(std::initializer_list<T> items) { return *this = std::vector<T>(items); }

  std::size_t size() const { return items_.size() - gap_; }
  bool empty() const { return size() == 0; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }
  // Item `i` where it stands.
  T operator[](std::size_t i) const { return i < from_ ? items_[i] : moved(items_[i + gap_], by_); }
  T front() const { return (*this)[0]; }
  T back() const { return (*this)[size() - 1]; }
  std::size_t start(std::size_t i) const { return i < from_ ? items_[i].start : items_[i + gap_].start + by_; }
  std::size_t end(std::size_t i) const { return i < from_ ? items_[i].end : items_[i + gap_].end + by_; }

  // Puts `item`, as it stands, in the place of item `i`.
  void set(std::size_t i, const T& item) {
    if (i < from_) {
      items_[i] = item;
    } else {
      items_[i + gap_] = moved(item, 0 - by_);
    }
  }
  void push_back(const T& item) { items_.push_back(moved(item, 0 - by_)); }
  void reserve(std::size_t n) { items_.reserve(n + gap_); }
  void clear() {
    items_.clear();
    from_ = by_ = gap_ = 0;
  }
  // Empties the list and hands over its array, to be filled with items where they stand.
  std::vector<T>& cleared() {
    clear();
    return items_;
  }
  // Keeps the first `n` items.
  void truncate(std::size_t n) {
    if (n >= size()) return;
    if (n < from_) {
      from_ = n;
      gap_ = 0;
    }
    items_.resize(n + gap_);
  }

  // Moves the items from the `from`th on by `by` bytes (wrapping: a move back is a move by the offset's complement).
  void shift_from(std::size_t from, std::size_t by) {
    if (by == 0 || from >= size()) return;
    move_pending(from);
    by_ += by;
  }

  // Changes items [from, to) in place, each where it stands, with `change`, and moves the items after them by `by`.
  template <class Change>
  void change(std::size_t from, std::size_t to, std::size_t by, const Change& change) {
    move_pending(to);
    for (std::size_t i = from; i < to; ++i) change(items_[i]);
    shift_from(to, by);
  }

  // Replaces items [from, to) with those of `middle` (a list of them where they stand), each moved by `middle_by`,
  // and moves the items after them by `tail_by`. The room between the items held where they stand and those held
  // apart takes the new ones, so that an edit's place costs no move of what follows it.
  template <class List>
  void splice(std::size_t from, std::size_t to, const List& middle, std::size_t middle_by, std::size_t tail_by) {
    move_pending(to);
    const std::size_t room = to - from + gap_;
    if (middle.size() > room) {
      // Room for many more, once in a while: the items after it are moved up once for a great many insertions.
      const std::size_t grown = middle.size() - room + 64 + size() / 16;
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to + gap_), grown, T{});
      gap_ += grown;
    }
    for (std::size_t i = 0; i < middle.size(); ++i) items_[from + i] = moved(middle[i], middle_by);
    gap_ = to - from + gap_ - middle.size();
    from_ = from + middle.size();
    if (from_ == size()) by_ = 0;
    shift_from(from_, tail_by);
  }

  // Every item held where it stands, for a reader that wants them in one array.
  const std::vector<T>& settled() {
    move_pending(size());
    items_.resize(size());
    gap_ = 0;
    return items_;
  }

  friend bool operator==(const MovedList& a, const MovedList& b) { return a.equals(b); }
  friend bool operator==(const MovedList& a, const std::vector<T>& b) { return a.equals(b); }

 private:
  template <class List>
  bool equals(const List& other) const {
    if (size() != other.size()) return false;
    for (std::size_t i = 0; i < size(); ++i)
      if (!((*this)[i] == other[i])) return false;
    return true;
  }
  static T moved(T item, std::size_t by) {
    item.start += by;
    item.end += by;
    return item;
  }
  // Makes item `to` the first held apart: the items between it and the first held apart until now cross the room
  // between the two runs, moved to stand where they stand, or to be read with the move of those held apart.
  void move_pending(std::size_t to) {
    if (by_ == 0 && gap_ == 0) {
      // Every item is held where it stands.
    } else if (to > from_) {
      for (std::size_t i = from_; i < to; ++i) items_[i] = moved(items_[i + gap_], by_);
    } else {
      for (std::size_t i = from_; i > to; --i) items_[i - 1 + gap_] = moved(items_[i - 1], 0 - by_);
    }
    from_ = to;
    if (from_ == size()) by_ = 0;
  }

  // The items [0, from_) stand where they are held; then come `gap_` unused places, then the others, each standing
  // `by_` bytes further than it is held (wrapping).
  std::vector<T> items_;
  std::size_t from_ = 0;
  std::size_t by_ = 0;
  std::size_t gap_ = 0;
};

}  // namespace document
