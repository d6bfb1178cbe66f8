#include "lib/diff/myers.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

namespace diff {
namespace {

using Clock = std::chrono::steady_clock;

// One run of the algorithm over the two sequences.
class Search {
 public:
  Search(std::span<const uint32_t> a, std::span<const uint32_t> b, Clock::time_point deadline, std::size_t most_steps)
      : a_(a), b_(b), deadline_(deadline), most_steps_(most_steps) {}

  // Appends the script between a[a_start, a_end) and b[b_start, b_end).
  void conquer(std::size_t a_start, std::size_t a_end, std::size_t b_start, std::size_t b_end) {
    std::size_t prefix = 0;
    while (a_start + prefix < a_end && b_start + prefix < b_end && a_[a_start + prefix] == b_[b_start + prefix]) {
      ++prefix;
    }
    emit(Tag::Equal, a_start, a_start + prefix, b_start, b_start + prefix);
    a_start += prefix;
    b_start += prefix;
    std::size_t suffix = 0;
    while (a_start < a_end - suffix && b_start < b_end - suffix && a_[a_end - suffix - 1] == b_[b_end - suffix - 1]) {
      ++suffix;
    }
    a_end -= suffix;
    b_end -= suffix;

    if (a_start == a_end || b_start == b_end) {
      emit(Tag::Delete, a_start, a_end, b_start, b_start);
      emit(Tag::Insert, a_end, a_end, b_start, b_end);
    } else if (const auto split = middle_snake(a_start, a_end, b_start, b_end);
               split && *split != std::pair{a_start, b_start} && *split != std::pair{a_end, b_end}) {
      conquer(a_start, split->first, b_start, split->second);
      conquer(split->first, a_end, split->second, b_end);
    } else {
      emit(Tag::Delete, a_start, a_end, b_start, b_start);
      emit(Tag::Insert, a_end, a_end, b_start, b_end);
    }
    emit(Tag::Equal, a_end, a_end + suffix, b_end, b_end + suffix);
  }

  Script take() && { return std::move(script_); }

 private:
  // Appends a step, joined to the last one when it continues it; empty steps are dropped.
  void emit(Tag tag, std::size_t a_start, std::size_t a_end, std::size_t b_start, std::size_t b_end) {
    if (a_start == a_end && b_start == b_end) return;
    if (!script_.ops.empty() && script_.ops.back().tag == tag) {
      script_.ops.back().old_end = a_end;
      script_.ops.back().new_end = b_end;
      return;
    }
    script_.ops.push_back({tag, a_start, a_end, b_start, b_end});
  }

  // A point on a shortest path through the grid of a[a_start, a_end) against b[b_start, b_end), both non-empty,
  // found by searching from both corners at once until the two searches meet on one diagonal. Diagonals whose
  // paths run off the grid are dropped from the search. Nothing once the deadline has passed or the steps are spent.
  std::optional<std::pair<std::size_t, std::size_t>> middle_snake(std::size_t a_start, std::size_t a_end,
                                                                  std::size_t b_start, std::size_t b_end) {
    const auto n = static_cast<std::ptrdiff_t>(a_end - a_start);
    const auto m = static_cast<std::ptrdiff_t>(b_end - b_start);
    const std::ptrdiff_t max_d = (n + m + 1) / 2;
    // Diagonals -max_d to max_d: the search reaches d < max_d and looks one diagonal further on either side.
    const std::ptrdiff_t offset = max_d;
    const std::ptrdiff_t length = 2 * max_d + 1;
    // The furthest x reached on each diagonal k = x - y, forwards from the top-left corner and backwards (x counted
    // from the right) from the bottom-right one; -1 where no path has arrived.
    forward_.assign(static_cast<std::size_t>(length), -1);
    backward_.assign(static_cast<std::size_t>(length), -1);
    const auto f = [&](std::ptrdiff_t k) -> std::ptrdiff_t& { return forward_[static_cast<std::size_t>(offset + k)]; };
    const auto r = [&](std::ptrdiff_t k) -> std::ptrdiff_t& { return backward_[static_cast<std::size_t>(offset + k)]; };
    f(1) = 0;
    r(1) = 0;
    const std::ptrdiff_t delta = n - m;
    // The searches can meet after a forward step when delta is odd, after a backward one when it is even.
    const bool front = delta % 2 != 0;
    const auto a = a_.subspan(a_start, static_cast<std::size_t>(n));
    const auto b = b_.subspan(b_start, static_cast<std::size_t>(m));
    const auto at = [](std::span<const uint32_t> s, std::ptrdiff_t i) { return s[static_cast<std::size_t>(i)]; };
    std::ptrdiff_t f_start = 0, f_end = 0, r_start = 0, r_end = 0;

    for (std::ptrdiff_t d = 0; d < max_d; ++d) {
      if (steps_ > most_steps_ || Clock::now() > deadline_) {
        script_.timed_out = true;
        return std::nullopt;
      }
      for (std::ptrdiff_t k = -d + f_start; k <= d - f_end; k += 2) {
        std::ptrdiff_t x = k == -d || (k != d && f(k - 1) < f(k + 1)) ? f(k + 1) : f(k - 1) + 1;
        std::ptrdiff_t y = x - k;
        const std::ptrdiff_t from = x;
        while (x < n && y < m && at(a, x) == at(b, y)) ++x, ++y;
        steps_ += static_cast<std::size_t>(x - from) + 1;
        f(k) = x;
        if (x > n) {
          f_end += 2;  // off the right edge
        } else if (y > m) {
          f_start += 2;  // off the bottom edge
        } else if (front) {
          const std::ptrdiff_t mirror = delta - k;
          if (offset + mirror >= 0 && offset + mirror < length && r(mirror) != -1 && x >= n - r(mirror)) {
            return std::pair{a_start + static_cast<std::size_t>(x), b_start + static_cast<std::size_t>(y)};
          }
        }
      }
      for (std::ptrdiff_t k = -d + r_start; k <= d - r_end; k += 2) {
        std::ptrdiff_t x = k == -d || (k != d && r(k - 1) < r(k + 1)) ? r(k + 1) : r(k - 1) + 1;
        std::ptrdiff_t y = x - k;
        const std::ptrdiff_t from = x;
        while (x < n && y < m && at(a, n - x - 1) == at(b, m - y - 1)) ++x, ++y;
        steps_ += static_cast<std::size_t>(x - from) + 1;
        r(k) = x;
        if (x > n) {
          r_end += 2;
        } else if (y > m) {
          r_start += 2;
        } else if (!front) {
          const std::ptrdiff_t mirror = delta - k;
          if (offset + mirror >= 0 && offset + mirror < length && f(mirror) != -1) {
            const std::ptrdiff_t fx = f(mirror);
            if (fx >= n - x) {
              return std::pair{a_start + static_cast<std::size_t>(fx), b_start + static_cast<std::size_t>(fx - mirror)};
            }
          }
        }
      }
    }
    return std::nullopt;
  }

  std::span<const uint32_t> a_, b_;
  Clock::time_point deadline_;
  std::size_t most_steps_;
  std::size_t steps_ = 0;
  std::vector<std::ptrdiff_t> forward_, backward_;
  Script script_;
};

}  // namespace

Script myers(std::span<const uint32_t> old_symbols, std::span<const uint32_t> new_symbols,
             std::chrono::steady_clock::time_point deadline) {
  Search search(old_symbols, new_symbols, deadline, std::numeric_limits<std::size_t>::max());
  search.conquer(0, old_symbols.size(), 0, new_symbols.size());
  return std::move(search).take();
}

Script myers(std::span<const uint32_t> old_symbols, std::span<const uint32_t> new_symbols, std::size_t most_steps) {
  Search search(old_symbols, new_symbols, Clock::time_point::max(), most_steps);
  search.conquer(0, old_symbols.size(), 0, new_symbols.size());
  return std::move(search).take();
}

}  // namespace diff
