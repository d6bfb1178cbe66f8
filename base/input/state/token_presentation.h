#pragma once

// How an input's inline tokens present themselves: the owner's look for a token, and what a click (activation)
// or the pointer passing over a token tells the owner. The records here are what the owner's callbacks receive;
// the callbacks are shared, so an event can carry a reference out of the update that produced it.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/input/model/inline_tokens.h"
#include "base/input/model/range.h"
#include "ui/element/element.h"
#include "ui/geometry.h"
#include "ui/keystroke.h"

namespace ui {
class App;
class Window;
}  // namespace ui

namespace base::input::token_presentation {

// What the text element needs to draw one visible token.
struct InlineTokenContext {
  inline_tokens::InlineToken token;
  ByteRange range;
  // Two values the text element passes in and reads back.
  float layout_values[2] = {0, 0};
  // The active selection overlaps the token.
  bool selected = false;
  bool disabled = false;
  bool read_only = false;
};

// How an activation came about: a pointer click (where and with which modifiers), the activation key, or
// neither (an accessibility client's click carries no pointer data); each with the token's rectangle.
struct InlineTokenTrigger {
  enum class Kind : std::uint8_t { None, Mouse, Keyboard };
  Kind kind = Kind::None;
  ui::Bounds bounds;
  // Only for a pointer click: its window position and the modifiers held at its release.
  ui::Point position;
  ui::Modifiers modifiers;
};

struct InlineTokenClickEvent {
  ui::Bounds bounds;
  inline_tokens::InlineToken token;
  ByteRange range;
  InlineTokenTrigger trigger;
};

// A token under the pointer, with where it was drawn.
struct HoverSnapshot {
  inline_tokens::InlineTokenSpan span;
  ui::Bounds bounds;
  Utf16Range utf16_range;
};

struct InlineTokenHoverEvent {
  HoverSnapshot snapshot;
  // True when the pointer entered the token, false when it left or the token went away.
  bool entering = false;
};

// The owner's hooks; an unset hook is an empty pointer.
struct InlineTokenPresentation {
  using Render = std::function<ui::AnyElement(const InlineTokenContext&, ui::Window&, ui::App&)>;
  using OnClick = std::function<void(const InlineTokenClickEvent&, ui::Window&, ui::App&)>;
  using OnHover = std::function<void(const InlineTokenHoverEvent&, ui::Window&, ui::App&)>;

  // The element that stands for a token; without it the token shows its label.
  std::shared_ptr<const Render> render;
  std::shared_ptr<const OnClick> on_click;
  std::shared_ptr<const OnHover> on_hover;
  // Tokens are neither activated nor hovered.
  bool interactions_disabled = false;
};

}  // namespace base::input::token_presentation
