#pragma once
// The text-input client of a view entity: forwards each platform call into an update of the entity, within
// the window, so the view implements the operations with its own state and context:
//
//   std::optional<std::string> text_for_range(Utf16Range, std::optional<Utf16Range>& adjusted, Window&, Context<V>&);
//   std::optional<Utf16Selection> selected_text_range(bool ignore_disabled_input, Window&, Context<V>&);
//   std::optional<Utf16Range> marked_text_range(Window&, Context<V>&);
//   void unmark_text(Window&, Context<V>&);
//   void replace_text_in_range(std::optional<Utf16Range>, std::string_view, Window&, Context<V>&);
//   void replace_and_mark_text_in_range(std::optional<Utf16Range>, std::string_view,
//                                       std::optional<Utf16Range> new_selected, Window&, Context<V>&);
//   std::optional<Bounds> bounds_for_range(Utf16Range, Bounds element_bounds, Window&, Context<V>&);
//   std::optional<std::size_t> character_index_for_point(Point, Window&, Context<V>&);
//
// Registered for a frame with window.handle_input(focus, std::make_shared<ElementInputHandler<V>>(entity, bounds)).
// A released entity answers nothing and ignores edits.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/context.h"
#include "ui/input_handler.h"

namespace ui {

template <class V>
class ElementInputHandler : public InputHandler {
 public:
  ElementInputHandler(const Entity<V>& view, Bounds element_bounds)
      : view_(view.downgrade()), element_bounds_(element_bounds) {}

  std::optional<std::string> text_for_range(Utf16Range range, std::optional<Utf16Range>& adjusted, Window& window,
                                            App& app) override {
    return ask(app, [&](V& v, Context<V>& cx) { return v.text_for_range(range, adjusted, window, cx); });
  }
  std::optional<Utf16Selection> selected_text_range(bool ignore_disabled_input, Window& window, App& app) override {
    return ask(app, [&](V& v, Context<V>& cx) { return v.selected_text_range(ignore_disabled_input, window, cx); });
  }
  std::optional<Utf16Range> marked_text_range(Window& window, App& app) override {
    return ask(app, [&](V& v, Context<V>& cx) { return v.marked_text_range(window, cx); });
  }
  void unmark_text(Window& window, App& app) override {
    (void)view_.update(app, [&](V& v, Context<V>& cx) { v.unmark_text(window, cx); });
  }
  void replace_text_in_range(std::optional<Utf16Range> range, std::string_view text, Window& window,
                             App& app) override {
    (void)view_.update(app, [&](V& v, Context<V>& cx) { v.replace_text_in_range(range, text, window, cx); });
  }
  void replace_and_mark_text_in_range(std::optional<Utf16Range> range, std::string_view text,
                                      std::optional<Utf16Range> new_selected_range, Window& window, App& app) override {
    (void)view_.update(app, [&](V& v, Context<V>& cx) {
      v.replace_and_mark_text_in_range(range, text, new_selected_range, window, cx);
    });
  }
  std::optional<Bounds> bounds_for_range(Utf16Range range, Window& window, App& app) override {
    return ask(app, [&](V& v, Context<V>& cx) { return v.bounds_for_range(range, element_bounds_, window, cx); });
  }
  std::optional<std::size_t> character_index_for_point(Point point, Window& window, App& app) override {
    return ask(app, [&](V& v, Context<V>& cx) { return v.character_index_for_point(point, window, cx); });
  }

 private:
  template <class F>
  auto ask(App& app, F&& f) -> std::invoke_result_t<F&, V&, Context<V>&> {
    auto answer = view_.update(app, f);
    return answer ? std::move(*answer) : std::nullopt;
  }

  WeakEntity<V> view_;
  Bounds element_bounds_;
};

}  // namespace ui
