#pragma once
// TwoEndedList: a list held in one piece, as a vector is, with spare room before its items as well as after them.
// Making or taking away items inside it moves the items on the shorter side of that place, so a change near either
// end of a list of hundreds of thousands of items (a document's findings, after a key near the text's start or end)
// moves a few of them, and one in its middle at most half. A list grows at its end as a vector does; room before
// its items is asked for (`reserve`), or made when a change on that side has used up what there was: the list is
// then laid out anew with room at both ends, in proportion to its length.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

namespace keldo_memory {

template <class T>
class TwoEndedList {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = T*;
  using const_iterator = const T*;

  TwoEndedList() = default;
  TwoEndedList(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
  template <std::input_iterator It>
  TwoEndedList(It first, It last) {
    assign(first, last);
  }
  TwoEndedList(const TwoEndedList& other) { assign(other.begin(), other.end()); }
  TwoEndedList(TwoEndedList&& other) noexcept
      : store_(std::exchange(other.store_, nullptr)),
        capacity_(std::exchange(other.capacity_, 0)),
        begin_(std::exchange(other.begin_, 0)),
        size_(std::exchange(other.size_, 0)) {}
  TwoEndedList& operator=(const TwoEndedList& other) {
    if (this != &other) {
      clear();
      assign(other.begin(), other.end());
    }
    return *this;
  }
  TwoEndedList& operator=(TwoEndedList&& other) noexcept {
    if (this != &other) {
      release();
      store_ = std::exchange(other.store_, nullptr);
      capacity_ = std::exchange(other.capacity_, 0);
      begin_ = std::exchange(other.begin_, 0);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~TwoEndedList() { release(); }

  T* data() { return store_ + begin_; }
  const T* data() const { return store_ + begin_; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The items the list holds room for after its first, as a vector's capacity.
  std::size_t capacity() const { return capacity_ - begin_; }
  T& operator[](std::size_t k) { return data()[k]; }
  const T& operator[](std::size_t k) const { return data()[k]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[size_ - 1]; }
  const T& back() const { return data()[size_ - 1]; }

  // Room for `count` items from the first on, without moving them again, and when the list is laid out anew for it,
  // `room_before` slots before them: for a list that changes near its start too.
  void reserve(std::size_t count, std::size_t room_before = 0) {
    if (count > capacity()) lay_out(size_, 0, room_before, count - size_);
  }
  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(std::move(item)); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (begin_ + size_ == capacity_) reserve(std::max<std::size_t>(2 * size_, 4));
    T* made = std::construct_at(end(), std::forward<Args>(args)...);
    ++size_;
    return *made;
  }
  void pop_back() {
    std::destroy_at(end() - 1);
    --size_;
  }
  // Takes every item away; the room stays.
  void clear() {
    std::destroy(begin(), end());
    begin_ = 0;
    size_ = 0;
  }
  iterator erase(const_iterator first, const_iterator last) {
    const auto at = static_cast<std::size_t>(first - begin());
    resize_stretch(at, static_cast<std::size_t>(last - first), 0);
    return begin() + at;
  }
  template <std::forward_iterator It>
  iterator insert(const_iterator where, It first, It last) {
    const auto at = static_cast<std::size_t>(where - begin());
    resize_stretch(at, 0, static_cast<std::size_t>(std::distance(first, last)));
    std::copy(first, last, begin() + at);
    return begin() + at;
  }

  // Makes the `removed` items from `at` on `added` items: those that stay keep their place (to be overwritten), the
  // ones made are made empty, and the items on the shorter side of the stretch move to give or take the difference.
  void resize_stretch(std::size_t at, std::size_t removed, std::size_t added) {
    if (added > removed) open(at + removed, added - removed);
    if (removed > added) close(at + added, removed - added);
  }

  void swap(TwoEndedList& other) noexcept {
    std::swap(store_, other.store_);
    std::swap(capacity_, other.capacity_);
    std::swap(begin_, other.begin_);
    std::swap(size_, other.size_);
  }

  friend bool operator==(const TwoEndedList& a, const TwoEndedList& b) { return std::ranges::equal(a, b); }

 private:
  // Makes `count` empty items before the item at `at`.
  void open(std::size_t at, std::size_t count) {
    if (at <= size_ - at && count <= begin_) {
      // The items before `at` move back into the room before them.
      T* const from = begin();
      T* const to = from - count;
      for (std::size_t i = 0; i < at; ++i) {
        if (to + i < from) {
          std::construct_at(to + i, std::move(from[i]));
        } else {
          to[i] = std::move(from[i]);
        }
      }
      for (T* made = to + at; made != from + at; ++made) {
        if (made < from) {
          std::construct_at(made);
        } else {
          *made = T();
        }
      }
      begin_ -= count;
      size_ += count;
    } else if (at > size_ - at && count <= capacity_ - begin_ - size_) {
      // The items from `at` on move on into the room after them.
      T* const from = begin() + at;
      T* const past = end();
      for (std::size_t i = size_ - at; i-- > 0;) {
        if (from + i + count >= past) {
          std::construct_at(from + i + count, std::move(from[i]));
        } else {
          from[i + count] = std::move(from[i]);
        }
      }
      for (T* made = from; made != from + count; ++made) {
        if (made >= past) {
          std::construct_at(made);
        } else {
          *made = T();
        }
      }
      size_ += count;
    } else if (at == size_) {
      // Items added at the end: it grows as a vector does, keeping the room before it.
      lay_out(at, count, begin_, std::max<std::size_t>(size_, 4));
    } else {
      // The side to move has no room enough: the list is laid out anew with room at both ends, in proportion to it.
      const std::size_t room = (size_ + count) / ROOM_SHARE + 4;
      lay_out(at, count, room, room);
    }
  }

  // Takes away the `count` items from `at` on.
  void close(std::size_t at, std::size_t count) {
    T* const first = begin();
    if (at <= size_ - at - count) {
      for (std::size_t i = at; i-- > 0;) first[i + count] = std::move(first[i]);
      std::destroy(first, first + count);
      begin_ += count;
    } else {
      std::move(first + at + count, end(), first + at);
      std::destroy(end() - count, end());
    }
    size_ -= count;
    if (size_ == 0) begin_ = 0;
  }

  // Moves the items to a new store with `front` slots of room before them and `back` after them, with `count`
  // empty items made before the item at `at`.
  void lay_out(std::size_t at, std::size_t count, std::size_t front, std::size_t back) {
    const std::size_t size = size_ + count;
    const std::size_t capacity = front + size + back;
    T* const store = std::allocator<T>().allocate(capacity);
    T* const first = store + front;
    std::uninitialized_move(begin(), begin() + at, first);
    std::uninitialized_value_construct(first + at, first + at + count);
    std::uninitialized_move(begin() + at, end(), first + at + count);
    release();
    store_ = store;
    capacity_ = capacity;
    begin_ = front;
    size_ = size;
  }

  template <class It>
  void assign(It first, It last) {
    if constexpr (std::forward_iterator<It>) reserve(size_ + static_cast<std::size_t>(std::distance(first, last)));
    for (; first != last; ++first) emplace_back(*first);
  }

  void release() {
    if (store_ == nullptr) return;
    std::destroy(begin(), end());
    std::allocator<T>().deallocate(store_, capacity_);
    store_ = nullptr;
    capacity_ = begin_ = size_ = 0;
  }

  // The share of a list's length held as room at each end when it is laid out anew for a change inside it.
  static constexpr std::size_t ROOM_SHARE = 16;

  // The items are store_[begin_, begin_ + size_); the slots around them are raw room.
  T* store_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;
  std::size_t size_ = 0;
};

}  // namespace keldo_memory
