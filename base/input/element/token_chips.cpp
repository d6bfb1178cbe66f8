/*
 * Turns an input's inline tokens into chip elements: contexts are gathered for the tokens a frame
 * needs, and each context then becomes one element. The element's handlers keep a weak handle to
 * the input and the token's start offset, so they do nothing once the input is gone. A click or
 * hover first takes the owner's callback out of the input's state and calls it only when the
 * update has ended, so the owner's code never runs inside it. Presses and moves go to the input's
 * state functions alone.
 */
#include "base/input/element/token_chips.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/input/state/instantiate_modes.h"
#include "base/input/tokens/token_chip_input.h"
#include "ui/element/text.h"

namespace base::input::element {

template <kind::InputModeKind M>
InlineTokenContext token_context(const state::InputBaseState<M>& self, const inline_tokens::InlineTokenSpan& span,
                                 float line_height, float text_width) {
  const cursor::Selection& active = self.selections.active();
  InlineTokenContext context;
  context.token = span.token;
  context.range = span.range;
  // The order matters: `token_element` reads index 0 as the chip's height and index 1 as its
  // greatest width.
  context.layout_values[0] = line_height;
  context.layout_values[1] = text_width;
  // Both ranges are half-open, so touching ends don't count: a token at 5..9 is selected by 3..7
  // but not by 3..5. A bare caret inside the token, such as 6..6, does select it; one at 5 or 9
  // doesn't.
  context.selected = active.start < span.range.end && span.range.start < active.end;
  context.disabled = self.disabled;
  context.read_only = self.read_only;
  return context;
}

template <kind::InputModeKind M>
std::vector<InlineTokenContext> collect_token_contexts(const state::InputBaseState<M>& self,
                                                       const inline_tokens::InlineTokenStore& store, ByteRange visible,
                                                       std::optional<std::size_t> limit, float line_height,
                                                       float text_width,
                                                       const token_presentation::TokenLayoutCache* cache,
                                                       const token_presentation::TokenStyleKey& style) {
  // False without a cache too, which keeps the lookup below from dereferencing a null pointer.
  // Every token up to the limit then counts as unmeasured.
  const bool same_style = cache != nullptr && cache->style_key() == style;
  std::vector<InlineTokenContext> out;
  for (const inline_tokens::InlineTokenSpan& span : store.spans()) {
    // Stopping here, not skipping, gives the right tokens only while the store yields its spans by
    // ascending start.
    if (limit && span.range.start > *limit) break;
    // For visible bytes 10..20, tokens at 6..10 and 20..24 both touch, while one at 21..24
    // doesn't.
    const bool touches = span.range.start <= visible.end && span.range.end >= visible.start;
    const bool unmeasured = !same_style || !cache->width_of(span.token);
    if (touches || unmeasured) out.push_back(token_context(self, span, line_height, text_width));
  }
  return out;
}

ui::AnyElement render_token(const token_presentation::InlineTokenPresentation& presentation,
                            const InlineTokenContext& context, ui::Window& window, ui::App& app) {
  if (presentation.render) return (*presentation.render)(context, window, app);
  // The label is copied into a string of its own, so the text element doesn't lean on the
  // context's lifetime.
  return ui::AnyElement(ui::div().child(ui::Text(std::string(context.token.label.view()))));
}

template <kind::InputModeKind M>
ui::Div token_element(const ui::Entity<state::InputBaseState<M>>& input, const InlineTokenContext& context,
                      ui::Window& window, ui::App& app) {
  using State = state::InputBaseState<M>;
  using Cx = ui::Context<State>;
  const State& self = input.read(app);
  // Copied, as are the flags below, because the owner's render callback gets `app` mutably and
  // could change the input while this chip is being built.
  const token_presentation::InlineTokenPresentation presentation = self.token_presentation;
  const bool disabled = self.disabled;
  const std::size_t start = context.range.start;
  const bool reports_hover = presentation.on_hover && !disabled;
  std::string name = "inline-token/";
  // A token with key "k", data "d" and label "L" that reports hover is named
  // "inline-token/k/d/L/hover-enabled"; the start joins the name as the number in the element id.
  for (const SharedString* part : {&context.token.key, &context.token.data, &context.token.label}) {
    name.append(part->view()).push_back('/');
  }
  name += reports_hover ? "hover-enabled" : "hover-disabled";

  const ui::WeakEntity<State> weak = input.downgrade();
  // On a disabled input a press over the chip stops here: neither the chip nor the input sees it.
  auto swallow_when_disabled = [weak, start](ui::Point position, ui::Window& w, ui::App& a) {
    const auto held = weak.upgrade();
    if (!held) return;
    const State& s = held->read(a);
    // The bounds are looked up when the event comes, not captured with the handler. A chip without
    // recorded bounds, or a press outside them, lets the event go on.
    const auto bounds = s.token_chip_bounds.find(start);
    if (!s.disabled || bounds == s.token_chip_bounds.end() || !bounds->second.contains(position)) return;
    w.prevent_default();
    a.stop_propagation();
  };
  const float line_height = context.layout_values[0];
  const float text_width = context.layout_values[1];
  ui::Div chip = ui::div()
                     .id(ui::ElementId(std::move(name), static_cast<std::int64_t>(start)))
                     .a11y_role(ui::A11yRole::Button)
                     .a11y_name(std::string(context.token.label.view()));
  // An accessibility click brings no mouse event, so it skips the press and click steps below and
  // asks `activate_token_chip` directly. It is offered only when there is a click callback to run
  // and the input is enabled.
  if (presentation.on_click && !disabled) {
    std::move(chip).on_a11y_click([weak, start](ui::Window& w, ui::App& a) {
      const auto held = weak.upgrade();
      if (!held) return;
      // Held by value, so nothing borrowed from the input is in use when the owner's code receives
      // `a` mutably.
      const state::ClickCallback owner = state::activate_token_chip(held->read(a), start);
      if (owner) (*owner->first)(owner->second, w, a);
    });
  }
  return std::move(chip)
      .h(ui::px(line_height))
      .max_w(ui::px(text_width))
      .capture_any_mouse_down([swallow_when_disabled](const ui::MouseDownEvent& e, ui::Window& w, ui::App& a) {
        swallow_when_disabled(e.position, w, a);
      })
      .capture_any_mouse_up([swallow_when_disabled](const ui::MouseUpEvent& e, ui::Window& w, ui::App& a) {
        swallow_when_disabled(e.position, w, a);
      })
      // A key aimed at something inside the chip of a disabled input ends there, before the input hears it.
      .on_key_down([weak](const ui::KeyDownEvent&, ui::DispatchPhase phase, ui::Window&, ui::App& a) {
        if (phase != ui::DispatchPhase::Capture) return;
        const auto held = weak.upgrade();
        if (held && held->read(a).disabled) a.stop_propagation();
      })
      .on_mouse_down(ui::MouseButton::Left,
                     [weak, start](const ui::MouseDownEvent& e, ui::Window& w, ui::App& a) {
                       // A press whose default an earlier handler prevented starts nothing on the
                       // chip.
                       if (w.default_prevented()) return;
                       (void)weak.update(a, [&](State& s, Cx& cx) { state::press_token(s, start, e, w, cx); });
                     })
      .on_mouse_move([weak](const ui::MouseMoveEvent& e, ui::Window&, ui::App& a) {
        (void)weak.update(a, [&](State& s, Cx&) { state::move_over_token(s, e.position); });
      })
      .on_click([weak, start](const ui::ClickEvent& e, ui::Window& w, ui::App& a) {
        // Stays empty when the input is gone, so the test after the update covers that case as
        // well.
        state::ClickCallback owner;
        (void)weak.update(a, [&](State& s, Cx& cx) { owner = state::click_token(s, start, e, cx); });
        if (owner) (*owner->first)(owner->second, w, a);
      })
      .on_hover([weak, start, token = context.token](bool hovered, ui::Window& w, ui::App& a) {
        state::HoverCallback owner;
        (void)weak.update(a, [&](State& s, Cx&) {
          // Leaving is reported with empty bounds, so it needs no entry in the map and isn't lost
          // when the chip's bounds have been dropped. Entering needs the real bounds and is passed
          // over without them.
          if (!hovered) {
            owner = state::token_hover(s, start, ui::Bounds{}, false, token);
            return;
          }
          if (const auto found = s.token_chip_bounds.find(start); found != s.token_chip_bounds.end()) {
            owner = state::token_hover(s, start, found->second, true, token);
          }
        });
        if (owner) (*owner->first)(owner->second, w, a);
      })
      .child(render_token(presentation, context, window, app));
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(token_context)
KELDO_INSTANTIATE_FOR_INPUT_MODES(collect_token_contexts)
KELDO_INSTANTIATE_FOR_INPUT_MODES(token_element)

}  // namespace base::input::element
