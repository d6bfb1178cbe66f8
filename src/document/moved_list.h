#pragma once
// A list of the model's items, each a byte range of the text (`start`, `end`), whose items from one index on may
// all stand a number of bytes further than they are held: an edit moves what follows it by one add, a key typed
// where the last one was only adds to that number, and a key elsewhere moves one by one only the items between the
// two places. Its readers see every item where it stands.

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
    from_ = by_ = 0;
    return *this;
  }
  MovedList& operator=(std::initializer_list<T> items) { return *this = std::vector<T>(items); }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, items_.size()}; }
  // Item `i` where it stands.
  T operator[](std::size_t i) const { return i < from_ ? items_[i] : moved(items_[i], by_); }
  T front() const { return (*this)[0]; }
  T back() const { return (*this)[items_.size() - 1]; }
  std::size_t start(std::size_t i) const { return items_[i].start + (i < from_ ? 0 : by_); }
  std::size_t end(std::size_t i) const { return items_[i].end + (i < from_ ? 0 : by_); }

  // Puts `item`, as it stands, in the place of item `i`.
  void set(std::size_t i, const T& item) { items_[i] = i < from_ ? item : moved(item, 0 - by_); }
  void push_back(const T& item) { items_.push_back(moved(item, 0 - by_)); }
  void reserve(std::size_t n) { items_.reserve(n); }
  void clear() {
    items_.clear();
    from_ = by_ = 0;
  }
  // Empties the list and hands over its array, to be filled with items where they stand.
  std::vector<T>& cleared() {
    clear();
    return items_;
  }
  // Keeps the first `n` items.
  void truncate(std::size_t n) {
    if (n >= items_.size()) return;
    items_.resize(n);
    if (from_ > n) from_ = n;
  }

  // Moves the items from the `from`th on by `by` bytes (wrapping: a move back is a move by the offset's complement).
  void shift_from(std::size_t from, std::size_t by) {
    if (by == 0 || from >= items_.size()) return;
    if (from >= from_) {
      settle(from);
    } else if (by_ != 0) {
      // Those between the two places are held where they stand, and are to be read with the moves of both.
      for (std::size_t i = from; i < from_; ++i) items_[i] = moved(items_[i], 0 - by_);
    }
    from_ = from;
    by_ += by;
  }

  // Replaces items [from, to) with those of `middle` (a list of them where they stand), each moved by `middle_by`,
  // and moves the items after them by `tail_by`.
  template <class List>
  void splice(std::size_t from, std::size_t to, const List& middle, std::size_t middle_by, std::size_t tail_by) {
    settle(to);
    const auto at = [&](std::size_t i) { return items_.begin() + static_cast<std::ptrdiff_t>(i); };
    if (middle.size() > to - from) {
      items_.insert(at(to), middle.size() - (to - from), T{});
    } else {
      items_.erase(at(from + middle.size()), at(to));
    }
    from_ = from_ + middle.size() - (to - from);
    for (std::size_t i = 0; i < middle.size(); ++i) items_[from + i] = moved(middle[i], middle_by);
    shift_from(from + middle.size(), tail_by);
  }

  // Every item held where it stands, for a reader that wants them in one array.
  const std::vector<T>& settled() {
    settle(items_.size());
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
  // Holds the items before `to` where they stand.
  void settle(std::size_t to) {
    if (to <= from_) return;
    if (by_ != 0)
      for (std::size_t i = from_; i < to; ++i) items_[i] = moved(items_[i], by_);
    from_ = to;
    if (from_ == items_.size()) by_ = 0;
  }

  std::vector<T> items_;
  // The items from `from_` on stand `by_` bytes further than they are held (wrapping).
  std::size_t from_ = 0;
  std::size_t by_ = 0;
};

}  // namespace document
