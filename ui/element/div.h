#pragma once
// The container element: a flex box with decoration, children, hover styles, a key context and focus, and
// pointer listeners. Builder methods return the div itself, so a tree reads as one expression:
//
//   div().id("card").flex().flex_col().gap(px(8)).p(px(12)).bg(panel).rounded(px(6))
//        .hover([](StyleRefinement& s) { s.opacity = 0.9f; })
//        .on_click([](const ClickEvent&, Window&, App&) { … })
//        .child(text("Hello"))
//
// Pointer listeners of a div run in the bubble phase while the pointer is over its hitbox (not covered by an
// element drawn above it); capture listeners run in the capture phase wherever the pointer is. A click is a
// left press and release both on the div; it needs an id, which also keys its hover and press state across frames.
//
// Keyboard. A `focusable` div keeps a focus handle of its own under its id, a tab stop; while it holds the focus,
// its `focus` style is laid over the rest and Enter or Space runs its click listeners, as a press does.
// `tab_group` keeps Tab inside the div while the focus is there (a panel), and `arrow_keys` moves the focus with
// Up and Down among the outermost tab stops inside the div (a list).
//
// Never reassign a div from its own builder (`d = std::move(d).bg(c)`): the method returns the div itself, so the
// assignment moves the div onto itself and empties its lists. Chain on, or use `when` for conditional parts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/accessibility.h"
#include "ui/action.h"
#include "ui/dispatch_tree.h"
#include "ui/element/element.h"
#include "ui/element/element_id.h"
#include "ui/element/hitbox.h"
#include "ui/element/tooltip.h"
#include "ui/focus.h"
#include "ui/input_events.h"
#include "ui/key_context.h"
#include "ui/layout/scroll_handle.h"
#include "ui/style/style.h"

namespace ui {

class App;
class Window;

struct ClickEvent {
  MouseDownEvent down;
  MouseUpEvent up;
  int click_count() const { return up.click_count; }
};

// A move with the press that began on the element still held, wherever the pointer now is.
struct DragMoveEvent {
  MouseMoveEvent event;
  Point start;  // where the press began
};

// The usual focus style: a ring of `color` two pixels wide around the element, outside its box.
inline StyleRefinement focus_ring_style(Hsla color) {
  StyleRefinement s;
  s.box_shadows = std::vector<BoxShadow>{BoxShadow{color, {}, 0, 2}};
  return s;
}
// The ring set off from the element by a gap of `gap` (the colour around it) two pixels wide, so that it shows
// around an element filled with the ring's own colour too.
inline StyleRefinement focus_ring_style(Hsla color, Hsla gap) {
  StyleRefinement s;
  s.box_shadows = std::vector<BoxShadow>{BoxShadow{color, {}, 0, 4}, BoxShadow{gap, {}, 0, 2}};
  return s;
}

template <class E>
using MouseListener = std::function<void(const E&, Window&, App&)>;

class Div : public Element {
 public:
  // ---- identity, keys and focus
  Div&& id(ElementId id) && {
    id_ = std::move(id);
    return self();
  }
  Div&& key_context(std::string_view context) &&;
  Div&& track_focus(const FocusHandle& handle) && {
    focus_ = handle;
    return self();
  }
  Div&& focusable() && {
    focusable_ = true;
    return self();
  }
  Div&& tab_group() && {
    tab_group_ = true;
    return self();
  }
  Div&& arrow_keys() && {
    arrow_keys_ = true;
    return self();
  }
  Div&& on_key_down(KeyDownListener listener) && {
    key_down_.push_back(std::move(listener));
    return self();
  }
  template <ActionType A, class F>
  Div&& on_action(F f) && {
    actions_.push_back([f = std::move(f)](DispatchTree& tree) { tree.on_action<A>(f); });
    return self();
  }
  // A listener of an action known only by its type id, for listener lists built apart from the tree.
  Div&& on_action(ActionTypeId type, ActionListener listener) && {
    actions_.push_back([type, listener = std::move(listener)](DispatchTree& tree) { tree.on_action(type, listener); });
    return self();
  }
  // Several such listeners at once.
  Div&& on_actions(std::vector<std::pair<ActionTypeId, ActionListener>> listeners) && {
    for (auto& [type, listener] : listeners) std::move(*this).on_action(type, std::move(listener));
    return self();
  }
  // Applies `f` only when `condition` holds, keeping the chain one expression. `f` takes the div and returns it
  // from its builders (`[](Div&& d) -> Div&& { return std::move(d).size_full(); }`), never a new div.
  template <class F>
  Div&& when(bool condition, F f) && {
    static_assert(std::is_same_v<std::invoke_result_t<F, Div&&>, Div&&>, "return the div itself");
    if (condition) (void)f(self());
    return self();
  }
  // A group's hitbox is what `group_hover` styles of the div's descendants follow.
  Div&& group(std::string name) && {
    group_ = std::move(name);
    return self();
  }

  // ---- layout
  Div&& flex() && { return self(); }  // every div is a flex container
  Div&& flex_row() && {
    style_.flex_direction = FlexDirection::Row;
    return self();
  }
  Div&& flex_col() && {
    style_.flex_direction = FlexDirection::Column;
    return self();
  }
  Div&& flex_wrap() && {
    style_.flex_wrap = FlexWrap::Wrap;
    return self();
  }
  Div&& flex_1() && {
    style_.flex_1();
    return self();
  }
  Div&& flex_none() && {
    style_.flex_none();
    return self();
  }
  Div&& flex_grow(float v = 1) && {
    style_.flex_grow = v;
    return self();
  }
  Div&& flex_shrink(float v = 1) && {
    style_.flex_shrink = v;
    return self();
  }
  Div&& flex_basis(Length v) && {
    style_.flex_basis = v;
    return self();
  }
  Div&& gap(Length v) && {
    style_.column_gap = v, style_.row_gap = v;
    return self();
  }
  Div&& gap_x(Length v) && {
    style_.column_gap = v;
    return self();
  }
  Div&& gap_y(Length v) && {
    style_.row_gap = v;
    return self();
  }
  Div&& p(Length v) && {
    style_.padding = Edges<Length>::all(v);
    return self();
  }
  Div&& padding(Edges<Length> v) && {
    style_.padding = v;
    return self();
  }
  Div&& margin(Edges<Length> v) && {
    style_.margin = v;
    return self();
  }
  Div&& w(Length v) && {
    style_.width = v;
    return self();
  }
  Div&& h(Length v) && {
    style_.height = v;
    return self();
  }
  Div&& size(Length v) && {
    style_.width = v, style_.height = v;
    return self();
  }
  Div&& size_full() && { return std::move(*this).size(percent(100)); }
  Div&& min_w(Length v) && {
    style_.min_width = v;
    return self();
  }
  Div&& min_h(Length v) && {
    style_.min_height = v;
    return self();
  }
  Div&& max_w(Length v) && {
    style_.max_width = v;
    return self();
  }
  Div&& max_h(Length v) && {
    style_.max_height = v;
    return self();
  }
  Div&& absolute() && {
    style_.position = Position::Absolute;
    return self();
  }
  Div&& relative() && {
    style_.position = Position::Relative;
    return self();
  }
  Div&& inset(Edges<Length> v) && {
    style_.inset = v;
    return self();
  }
  Div&& items(AlignItems v) && {
    style_.align_items = v;
    return self();
  }
  Div&& justify(JustifyContent v) && {
    style_.justify_content = v;
    return self();
  }
  Div&& overflow_hidden() && {
    style_.overflow_x = Overflow::Hidden, style_.overflow_y = Overflow::Hidden;
    return self();
  }
  // Scrolls vertically by the wheel; the offset lives in `handle`, which the owner keeps.
  Div&& overflow_y_scroll(ScrollHandle handle) && {
    style_.overflow_y = Overflow::Scroll;
    scroll_ = std::move(handle);
    return self();
  }
  // Scrolls both ways by the wheel (across only where the content is wider than the box).
  Div&& overflow_scroll(ScrollHandle handle) && {
    style_.overflow_x = Overflow::Scroll;
    return std::move(*this).overflow_y_scroll(std::move(handle));
  }
  // This frame, the scrolling boxes around this one scroll it into view, as they do for an element the keyboard
  // moved the focus to: its start (top, left) first, then as much of it as fits.
  Div&& reveal(bool now = true) && {
    reveal_ = now;
    return self();
  }
  // How far one line of a wheel that counts in lines moves a scrolling div (20 px unless set): a document's own
  // line height, so that it scrolls as an editor of that text does.
  Div&& wheel_line(Pixels height) && {
    wheel_line_ = height;
    return self();
  }

  // ---- decoration
  Div&& bg(Background v) && {
    style_.background = std::move(v);
    return self();
  }
  Div&& border(Edges<Pixels> widths, Hsla color) && {
    style_.border_widths = widths, style_.border_color = color;
    return self();
  }
  Div&& rounded(Length radius) && {
    style_.corner_radii = Corners<Length>::all(radius);
    return self();
  }
  Div&& shadow(std::vector<BoxShadow> shadows) && {
    style_.box_shadows = std::move(shadows);
    return self();
  }
  Div&& opacity(float v) && {
    style_.opacity = v;
    return self();
  }
  Div&& cursor(CursorStyle v) && {
    style_.cursor = v;
    return self();
  }
  // Anything else: f(Style&).
  template <class F>
  Div&& style(F f) && {
    f(style_);
    return self();
  }

  // ---- inherited text style
  Div&& text_style(TextStyleRefinement v) && {
    style_.text.refine(v);
    return self();
  }
  template <class F>
  Div&& text(F f) && {
    f(style_.text);
    return self();
  }

  // ---- styles laid over the base while the pointer is over the div, or over its group
  template <class F>
  Div&& hover(F f) && {
    hover_.emplace();
    f(*hover_);
    return self();
  }
  // Laid over the base (and the hover style) while the div's focus handle is focused.
  template <class F>
  Div&& focus(F f) && {
    focus_style_.emplace();
    f(*focus_style_);
    return self();
  }
  // The usual focus style (focus_ring_style).
  Div&& focus_ring(Hsla color) && {
    focus_style_ = focus_ring_style(color);
    return self();
  }
  Div&& focus_ring(Hsla color, Hsla gap) && {
    focus_style_ = focus_ring_style(color, gap);
    return self();
  }
  template <class F>
  Div&& group_hover(std::string group, F f) && {
    StyleRefinement refinement;
    f(refinement);
    group_hover_ = {std::move(group), std::move(refinement)};
    return self();
  }

  // ---- pointer listeners
  Div&& on_mouse_down(MouseButton button, MouseListener<MouseDownEvent> f) && {
    mouse_down_.push_back({button, std::move(f)});
    return self();
  }
  Div&& on_mouse_up(MouseButton button, MouseListener<MouseUpEvent> f) && {
    mouse_up_.push_back({button, std::move(f)});
    return self();
  }
  Div&& on_mouse_move(MouseListener<MouseMoveEvent> f) && {
    mouse_move_.push_back(std::move(f));
    return self();
  }
  Div&& on_scroll_wheel(MouseListener<ScrollWheelEvent> f) && {
    scroll_wheel_.push_back(std::move(f));
    return self();
  }
  // Touch gestures over the div (where the platform recognises them).
  Div&& on_long_press(MouseListener<LongPressEvent> f) && {
    long_press_.push_back(std::move(f));
    return self();
  }
  Div&& on_touch_drag(MouseListener<TouchDragEvent> f) && {
    touch_drag_.push_back(std::move(f));
    return self();
  }
  Div&& on_click(MouseListener<ClickEvent> f) && {
    click_.push_back(std::move(f));
    return self();
  }
  Div&& on_drag(MouseListener<DragMoveEvent> f) && {
    drag_.push_back(std::move(f));
    return self();
  }
  Div&& on_hover(std::function<void(bool, Window&, App&)> f) && {
    hover_listener_ = std::move(f);
    return self();
  }
  // A tooltip (tooltip.h): `build` makes its view each time it is shown. Needs an id.
  Div&& tooltip(TooltipBuilder build) && {
    tooltip_ = std::move(build);
    return self();
  }
  Div&& capture_any_mouse_down(MouseListener<MouseDownEvent> f) && {
    capture_down_.push_back(std::move(f));
    return self();
  }
  Div&& capture_any_mouse_up(MouseListener<MouseUpEvent> f) && {
    capture_up_.push_back(std::move(f));
    return self();
  }

  // ---- accessibility: a div with a role is a node of the frame's accessibility tree, its descendants' nodes
  // inside it
  Div&& a11y_role(A11yRole role) && {
    a11y_.role = role;
    has_a11y_role_ = true;
    return self();
  }
  Div&& a11y_name(std::string name) && {
    a11y_.name = std::move(name);
    return self();
  }
  Div&& a11y_toggled(bool on) && {
    a11y_.toggled = on;
    return self();
  }
  Div&& a11y_shortcut(std::string shortcut) && {
    a11y_.shortcut = std::move(shortcut);
    return self();
  }
  // What the accessibility client's click does.
  Div&& on_a11y_click(std::function<void(Window&, App&)> f) && {
    a11y_.click = std::move(f);
    return self();
  }

  // ---- children
  template <IntoElement C>
  Div&& child(C c) && {
    children_.emplace_back(std::move(c));
    return self();
  }
  Div&& children(std::vector<AnyElement> cs) && {
    for (auto& c : cs) children_.push_back(std::move(c));
    return self();
  }

  LayoutId request_layout(Frame& frame) override;
  void prepaint(Bounds bounds, Frame& frame) override;
  void paint(Bounds bounds, Frame& frame) override;

  // Pointer state kept by id across frames.
  struct InteractiveState {
    bool hovered = false;
    std::optional<MouseDownEvent> pending_press;
    std::shared_ptr<TooltipState> tooltip = std::make_shared<TooltipState>();
    // The handle of a focusable div.
    std::optional<FocusHandle> focus;
  };

 private:
  Div&& self() { return std::move(*this); }

  template <class E>
  struct ButtonListener {
    MouseButton button;
    MouseListener<E> f;
  };

  bool needs_hitbox() const;
  bool clips() const { return style_.overflow_x != Overflow::Visible || style_.overflow_y != Overflow::Visible; }
  // Runs f with the div's id, its text style and, once placed at `bounds`, its content mask when it clips.
  void with_own_context(Frame& frame, const Style& style, std::optional<Bounds> bounds, const std::function<void()>& f);
  Style painted_style(Frame& frame) const;
  void paint_background(const Style& style, Bounds bounds, Frame& frame) const;
  void paint_border(const Style& style, Bounds bounds, Frame& frame) const;
  void register_listeners(Frame& frame);
  void register_scrolling(Frame& frame);
  void register_keys(DispatchTree& tree, DispatchNodeId node, Window& window);
  bool focused(Frame& frame) const;

  std::optional<ElementId> id_;
  std::optional<KeyContext> key_context_;
  std::optional<FocusHandle> focus_;
  std::vector<std::function<void(DispatchTree&)>> actions_;
  std::vector<KeyDownListener> key_down_;
  std::optional<StyleRefinement> focus_style_;
  bool focusable_ = false;
  bool tab_group_ = false;
  bool arrow_keys_ = false;
  std::optional<std::string> group_;
  Style style_;
  std::optional<StyleRefinement> hover_;
  std::optional<std::pair<std::string, StyleRefinement>> group_hover_;
  std::optional<ScrollHandle> scroll_;
  std::optional<Pixels> wheel_line_;
  bool reveal_ = false;

  std::vector<ButtonListener<MouseDownEvent>> mouse_down_;
  std::vector<ButtonListener<MouseUpEvent>> mouse_up_;
  std::vector<MouseListener<MouseMoveEvent>> mouse_move_;
  std::vector<MouseListener<ScrollWheelEvent>> scroll_wheel_;
  std::vector<MouseListener<LongPressEvent>> long_press_;
  std::vector<MouseListener<TouchDragEvent>> touch_drag_;
  std::vector<MouseListener<ClickEvent>> click_;
  std::vector<MouseListener<DragMoveEvent>> drag_;
  std::function<void(bool, Window&, App&)> hover_listener_;
  TooltipBuilder tooltip_;
  std::vector<MouseListener<MouseDownEvent>> capture_down_;
  std::vector<MouseListener<MouseUpEvent>> capture_up_;

  std::vector<AnyElement> children_;
  A11yNode a11y_;
  bool has_a11y_role_ = false;

  // Per frame.
  GlobalElementId global_id_;
  std::optional<HitboxId> hitbox_;
  std::optional<HitboxId> group_hitbox_;
  std::optional<Anchored> tooltip_overlay_;
  Size content_size_;
  LayoutEngine* engine_ = nullptr;
  LayoutId layout_id_;
};

inline Div div() { return Div(); }

}  // namespace ui
