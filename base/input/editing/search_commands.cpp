/*
 * Opens the search on the text of the active selection and decides what happens to the Search and
 * Replace actions. Both commands run through one helper, which calls open_search where search is
 * enabled and otherwise propagates the action. The query, its matcher and the current match live
 * in the input's search session, so opening again carries on from the state left there.
 */
#include "base/input/editing/search_commands.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "base/input/editing/text_input_client.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

template <kind::InputModeKind M>
void open_search(InputBaseState<M>& self, bool /*replace*/, ui::Context<InputBaseState<M>>& cx) {
  if (!self.search_enabled) return;
  ::base::input::search::SearchSession& session = self.search;
  session.active = true;

  const cursor::Selection& active = self.selections.active();
  const ByteRange selected = range_from_utf16(self, range_to_utf16(self, ByteRange{active.start, active.end}));
  std::string candidate = self.text.slice(selected.start, std::max(selected.start, selected.end));
  if (candidate.empty()) candidate = session.query;

  // Stays empty when the query is unchanged or nothing has been laid out yet; the matcher's
  // current match is then left alone below.
  std::optional<std::size_t> first_visible;
  if (candidate != session.query) {
    if (self.last_layout) first_visible = self.last_layout->visible_range.start;
    session.query = std::move(candidate);
    session.matcher.update_query(session.query, session.ignore_case);
  }
  session.matcher.update(self.text);

  const auto& matches = *session.matcher.matches;
  if (first_visible && !matches.empty()) {
    // The last match is the fallback when every match ends before the view. With matches ending at
    // 5, 20 and 40, a view starting at 18 picks index 1, and one starting at 50 keeps index 2.
    session.matcher.current = matches.size() - 1;
    for (std::size_t i = 0; i < matches.size(); ++i) {
      if (matches[i].end >= *first_visible) {
        session.matcher.current = i;
        break;
      }
    }
  }
  cx.notify();
}

namespace detail {

template <kind::InputModeKind M>
void open_search_or_pass_on(InputBaseState<M>& self, bool replace, ui::Context<InputBaseState<M>>& cx) {
  if (self.search_enabled) {
    open_search(self, replace, cx);
  } else {
    cx.propagate();
  }
}

}  // namespace detail

template <kind::InputModeKind M>
void search(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::open_search_or_pass_on(self, false, cx);
}

template <kind::InputModeKind M>
void open_replace(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::open_search_or_pass_on(self, true, cx);
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(open_search)
KELDO_INSTANTIATE_FOR_INPUT_MODES(search)
KELDO_INSTANTIATE_FOR_INPUT_MODES(open_replace)

}  // namespace base::input::state
