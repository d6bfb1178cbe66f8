#pragma once
// A window of the test platform that draws one text input through its text element.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/input/element/text_element.h"
#include "tests/support/input_harness.h"
#include "ui/element/window_renderer.h"
#include "ui/text/monospace_text_system.h"

namespace base::input::element::testing {

inline const ui::Hsla TEXT{0, 0, 0, 1};
inline const ui::Hsla MUTED{0, 0, 0.5f, 1};
inline const ui::Hsla CARET{0.6f, 1, 0.5f, 1};
inline const ui::Hsla SELECTION{0.6f, 1, 0.5f, 0.4f};

// Renders the input's text element as the window's whole tree.
template <class Mode>
struct InputView {
  ui::Entity<state::InputBaseState<Mode>> input;
  SharedString placeholder;
  ui::Subscription redraw_on_notify;  // stands in for the input being a view of its own
  ui::AnyElement render(ui::Window&, ui::Context<InputView>&) { return TextElement<Mode>(placeholder, input); }
};

// The input of the shared harness, drawn by a window renderer with its caret and selection colours set.
template <class Mode>
struct InputFixture : input_test::InputHarness<Mode> {
  using Harness = input_test::InputHarness<Mode>;
  using State = typename Harness::State;
  using Harness::cx;
  using Harness::input;
  using Harness::state;
  using Harness::update;
  using Harness::window;

  explicit InputFixture(
      ui::Size size,
      std::shared_ptr<ui::PlatformTextSystem> text_system = std::make_shared<ui::MonospaceTextSystem>(10),
      SharedString placeholder = {})
      : Harness(input_test::Start::Bare),
        root(cx.app().template new_entity<InputView<Mode>>([&](ui::Context<InputView<Mode>>& c) {
          auto redraw = c.observe(input, [](InputView<Mode>&, auto&, auto& c) { c.notify(); });
          return InputView<Mode>{input, std::move(placeholder), std::move(redraw)};
        })),
        renderer(ui::WindowRenderer::for_view(window, std::move(text_system), root)) {
    window.set_viewport_size(size);
    window.set_active(true);
    update([](State& s, auto&) {
      s.mode.kind()
          .template emplace<mode::Plain>();  // in place: assigning a whole layout warns falsely under the sanitizers
      s.editor_style.foreground = TEXT;
      s.editor_style.muted_foreground = MUTED;
      s.editor_style.cursor = CARET;
      s.editor_style.selection = SELECTION;
    });
  }

  // The text with the caret at its start.
  void set_text(std::string_view text) { Harness::set_text(text, 0); }
  void select(std::size_t start, std::size_t end, bool reversed = false) {
    this->set_selections({cursor::Selection{std::nullopt, state().selections.active().id, start, end, reversed}});
  }
  // Focuses the input with its caret shown.
  void focus() {
    Harness::focus();
    state().blink_cursor.update(cx.app(), [](auto& blink, auto&) { blink.visible = true; });
  }
  // Draws until no frame is asked for (a commit that changed the scroll offset asks for one more).
  int settle() {
    int frames = 0;
    renderer.draw();
    ++frames;
    while (renderer.draw_if_needed() && frames < 10) ++frames;
    return frames;
  }
  template <class P>
  std::vector<P> primitives() const {
    std::vector<P> out;
    for (const auto& entry : renderer.scene().entries()) {
      if (auto p = std::get_if<P>(&entry.primitive)) out.push_back(*p);
    }
    return out;
  }

  ui::Entity<InputView<Mode>> root;
  ui::WindowRenderer renderer;
};

}  // namespace base::input::element::testing
