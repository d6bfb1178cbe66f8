// The input's views drawn in a headless window as an owner draws them: the element tree each leaves (root id, key
// context, tracked focus), the token presentation the field views carry into their state, the styled frame, the
// editor's pointer cursor and the activation key of inline tokens.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/input/dispatch/key_bindings.h"
#include "base/input/editing/text_input_client.h"
#include "base/input/field/editor.h"
#include "base/input/field/input.h"
#include "base/input/render/input_base.h"
#include "base/input/state/actions.h"
#include "base/input/textarea/textarea.h"
#include "ui/element/window_renderer.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace {

using base::input::kind::EditorMode;
using base::input::kind::InputMode;
using base::input::kind::TextareaMode;
using base::input::token_presentation::InlineTokenClickEvent;
using base::input::token_presentation::InlineTokenPresentation;
template <class M>
using State = base::input::state::InputBaseState<M>;

// The owner: its render builds the view under test afresh each frame.
struct Owner {
  // Empty until the first show(). Calling an empty std::function throws, so nothing may be drawn
  // before that, and the constructor of `Views` does not draw.
  std::function<ui::AnyElement()> build;
  ui::AnyElement render(ui::Window&, ui::Context<Owner>&) { return ui::div().id("top").size_full().child(build()); }
};

// The members build on one another in this order: window from `cx`, then the owner, then the
// renderer that draws the owner's view.
struct Views {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window([](ui::Window& w, ui::App&) { w.set_viewport_size({400, 200}); });
  ui::Entity<Owner> owner = cx.app().new_entity<Owner>([](ui::Context<Owner>&) { return Owner{}; });
  ui::WindowRenderer renderer =
      ui::WindowRenderer::for_view(window, std::make_shared<ui::MonospaceTextSystem>(10), owner);

  Views() {
    base::input::state::init(cx.app());
    window.set_active(true);
  }
  template <class M>
  ui::Entity<State<M>> input() {
    return State<M>::create(window, cx.app());
  }
  // The builder is stored and runs again for every later frame, not just once here. Whatever it
  // captures by reference must live as long as frames are drawn with it.
  void show(std::function<ui::AnyElement()> build) {
    owner.update(cx.app(), [&](Owner& o, ui::Context<Owner>& c) {
      o.build = std::move(build);
      c.notify();
    });
    draw();
  }
  void draw() {
    renderer.draw();
    while (renderer.draw_if_needed()) {
    }
  }
  // The key context of the node that tracks `focus` in the last frame.
  std::optional<ui::KeyContext> context_of(ui::FocusId focus) const {
    const ui::DispatchTree& tree = window.rendered_dispatch_tree();
    const auto node = tree.focusable_node(focus);
    if (!node) return std::nullopt;
    return tree.node(*node).context;
  }
};

TEST(InputViews, EachViewShowsItsStateRootWithTheModesKeyContext) {
  Views v;
  const auto field = v.input<InputMode>();
  const auto area = v.input<TextareaMode>();
  const auto editor = v.input<EditorMode>();
  v.show([&] {
    return ui::div()
        .child(ui::div().id("field").child(base::input::input::Input(field)))
        .child(ui::div().id("area").child(base::input::textarea::Textarea(area)))
        .child(ui::div().id("editor").h(ui::px(100)).child(base::input::editor::Editor(editor)));
  });
  struct Case {
    const char* name;
    ui::FocusId focus;
    bool editor;
  };
  // Only the editor adds the pair mode=editor. The text area has the same plain context as the
  // one-line field, although it is a mode of its own.
  for (const Case& c : {Case{"field", field.read(v.cx.app()).focus_handle.id(), false},
                        Case{"area", area.read(v.cx.app()).focus_handle.id(), false},
                        Case{"editor", editor.read(v.cx.app()).focus_handle.id(), true}}) {
    SCOPED_TRACE(c.name);
    // The path names only elements with an id, from the root down: "top" comes from the owner, and
    // the anonymous div around the three views is left out.
    EXPECT_TRUE(v.renderer.bounds_of({"top", c.name, "input-state"})) << "the state's root sits in the view's place";
    const std::optional<ui::KeyContext> context = v.context_of(c.focus);
    ASSERT_TRUE(context) << "the root tracks the state's focus";
    EXPECT_TRUE(context->contains("Input"));
    EXPECT_EQ(context->has_pair("mode", "editor"), c.editor);
  }
}

TEST(InputViews, FieldViewsInstallTheirTokenPresentationEveryRender) {
  Views v;
  const auto field = v.input<InputMode>();
  const auto area = v.input<TextareaMode>();
  auto clicks = std::make_shared<int>(0);
  // One shared hook for both views, so that the checks can compare pointers and see that the state
  // holds this very object.
  const auto on_click = std::make_shared<const InlineTokenPresentation::OnClick>(
      [clicks](const InlineTokenClickEvent&, ui::Window&, ui::App&) { ++*clicks; });
  // An earlier view over the same states left hooks and disabled interactions.
  v.show([&] {
    base::input::input::Input f(field);
    f.token_presentation.on_click = on_click;
    f.token_presentation.interactions_disabled = true;
    base::input::textarea::Textarea a(area);
    a.token_presentation.on_click = on_click;
    return ui::div().child(std::move(f)).child(std::move(a));
  });
  EXPECT_EQ(field.read(v.cx.app()).token_presentation.on_click, on_click);
  EXPECT_TRUE(field.read(v.cx.app()).token_presentation.interactions_disabled);
  EXPECT_EQ(area.read(v.cx.app()).token_presentation.on_click, on_click);

  // These views leave their presentation at its defaults. The render has to write those defaults
  // into the state as well; if it copied only hooks that are set, the ones from the earlier view
  // would survive.
  v.show(
      [&] { return ui::div().child(base::input::input::Input(field)).child(base::input::textarea::Textarea(area)); });
  for (const InlineTokenPresentation* p :
       {&field.read(v.cx.app()).token_presentation, &area.read(v.cx.app()).token_presentation}) {
    EXPECT_FALSE(p->on_click) << "a plain view resets the hooks";
    EXPECT_FALSE(p->interactions_disabled);
  }
}

TEST(InputViews, InputBaseLaysItsStylesOverTheOwnersInFlagOrder) {
  struct Case {
    bool first;
    bool second;
    float width;
  };
  // The later layer wins: 50 from the base, 100 from refine, 200 from the first style if enabled,
  // 300 from the second if enabled. With both flags on the result is therefore 300, and with none
  // it is 100.
  const Case cases[] = {{false, false, 100}, {true, false, 200}, {false, true, 300}, {true, true, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first " << c.first << ", second " << c.second);
    // A fresh window for each case, so no layout carries over from the one before.
    Views v;
    v.show([&] {
      base::input::frame::InputBase frame =
          base::input::frame::InputBase("text")
              .with_base([](ui::Div&& d) -> ui::Div&& { return std::move(d).w(ui::px(50)); })
              .refine([](ui::StyleRefinement& s) { s.width = ui::px(100); })
              .child(ui::div().id("one").size(ui::px(10)))
              .child(ui::div().id("two").size(ui::px(10)));
      // Both styles are set in every case, so the flags alone decide which of them take effect.
      frame.styles.first.width = ui::px(200);
      frame.styles.second.width = ui::px(300);
      frame.first_enabled = c.first;
      frame.second_enabled = c.second;
      return frame;
    });
    const std::optional<ui::Bounds> frame = v.renderer.bounds_of({"top", "text"});
    ASSERT_TRUE(frame);
    EXPECT_FLOAT_EQ(frame->size.width, c.width);
    const auto one = v.renderer.bounds_of({"top", "text", "one"});
    const auto two = v.renderer.bounds_of({"top", "text", "two"});
    ASSERT_TRUE(one && two) << "the children are inside, in order";
    EXPECT_LT(one->origin.x, two->origin.x);
  }
  // Needs no window, as the role is read from the element itself: 17 stands in until a role is
  // set, and then the set value is returned.
  base::input::frame::InputBase plain("text");
  EXPECT_EQ(plain.role(), 17) << "no role set";
  plain.a11y_role = 3;
  EXPECT_EQ(plain.role(), 3);
}

TEST(InputViews, EditorShowsTheCrosshairWhileAltIsHeld) {
  Views v;
  const auto editor = v.input<EditorMode>();
  const auto field = v.input<InputMode>();
  v.show([&] {
    return ui::div()
        .flex_col()
        .size_full()
        .child(ui::div().id("editor").w(ui::percent(100)).h(ui::px(100)).child(base::input::editor::Editor(editor)))
        .child(ui::div().id("field").w(ui::percent(100)).child(base::input::input::Input(field)));
  });
  const ui::Bounds editor_area = *v.renderer.bounds_of({"top", "editor"});
  const ui::Bounds field_area = *v.renderer.bounds_of({"top", "field"});
  // Sends a pointer move and a modifier change with the same modifiers, then draws, because the
  // cursor style is read from the renderer after a frame. The point lies 5 px inside the area's
  // corner, so repeated calls over one area differ only in Alt.
  auto cursor_over = [&](ui::Bounds area, bool alt) {
    ui::Modifiers modifiers;
    modifiers.alt = alt;
    const ui::Point inside{area.origin.x + 5, area.origin.y + 5};
    v.cx.simulate_event(v.window, ui::MouseMoveEvent{inside, std::nullopt, modifiers});
    v.cx.simulate_event(v.window, ui::ModifiersChangedEvent{modifiers});
    v.draw();
    return v.renderer.cursor_style();
  };
  EXPECT_EQ(cursor_over(editor_area, false), ui::CursorStyle::IBeam);
  EXPECT_EQ(cursor_over(editor_area, true), ui::CursorStyle::Crosshair);
  EXPECT_EQ(cursor_over(editor_area, false), ui::CursorStyle::IBeam) << "releasing Alt alone redraws the editor";
  // Alt is held here as it was for the crosshair, so the field's mode makes the difference.
  EXPECT_EQ(cursor_over(field_area, true), ui::CursorStyle::IBeam) << "a one-line field has no column selection";
}

// A painted editor with the token "@ann" over 4..8 of "Hi, @ann!" whose clicks the owner counts.
struct TokenEditor {
  // Declared before `editor`, whose initialiser creates the state in this window.
  Views v;
  ui::Entity<State<EditorMode>> editor = v.input<EditorMode>();
  std::vector<InlineTokenClickEvent> clicks;

  TokenEditor() {
    update([&](State<EditorMode>& s, ui::Context<State<EditorMode>>& c) {
      s.mode.kind().emplace<base::input::mode::Plain>();
      // The text is built in two edits because the token is attached to an insertion: first the
      // plain "Hi, !", then "@ann" at offset 4.
      s.replace_text_in_ranges({{{0, 0}, "Hi, !"}}, v.window, c);
      // The span counts from the start of the inserted text, so 0..4 put in at offset 4 becomes
      // 4..8 in the document. It must be set before the replacement that it describes.
      s.pending_token_delta = base::input::inline_tokens::InlineTokenSpan{{"k", "d", "@ann"}, {0, 4}};
      s.replace_text_in_ranges({{{4, 4}, "@ann"}}, v.window, c);
      // Set on the state itself, not on a view. The field views overwrite the state's presentation
      // on each render, whereas this fixture relies on the editor view leaving the hook in place.
      s.token_presentation.on_click = std::make_shared<const InlineTokenPresentation::OnClick>(
          [this](const InlineTokenClickEvent& e, ui::Window&, ui::App&) { clicks.push_back(e); });
    });
    v.show([this] { return ui::div().id("editor").h(ui::px(100)).child(base::input::editor::Editor(editor)); });
    // The action is dispatched to the focused element, so the editor needs the focus and a frame
    // drawn with it before activate() is called.
    v.window.focus(editor.read(v.cx.app()).focus_handle);
    v.draw();
  }
  template <class F>
  void update(F f) {
    editor.update(v.cx.app(), [&](State<EditorMode>& s, ui::Context<State<EditorMode>>& c) { f(s, c); });
  }
  // Selects start..end and sends the activation key; whether it ended at the editor.
  bool activate(std::size_t start, std::size_t end) {
    update([&](State<EditorMode>& s, auto&) {
      s.selections.replace_all({base::input::cursor::Selection{std::nullopt, 0, start, end, false}});
    });
    // The click reports the token's rectangle from the last paint, so the new selection is drawn
    // before the action goes out.
    v.draw();
    return v.window.dispatch_action(*ui::make_action(base::input::state::ActivateToken{}));
  }
};

TEST(InputViews, ActivationKeyActivatesTheTokenTheSelectionCoversExactly) {
  TokenEditor t;
  ASSERT_EQ(t.editor.read(t.v.cx.app()).text.to_string(), "Hi, @ann!");
  ASSERT_EQ(t.editor.read(t.v.cx.app()).inline_tokens->spans().size(), 1u);

  struct Case {
    const char* name;
    std::size_t start;
    std::size_t end;
  };
  // The token covers 4..8. The caret at 6 is inside it, the caret at 8 touches its end, and 4..9
  // also takes in the "!". None of them equals the token's range, so no click is reported, yet the
  // action still counts as handled.
  for (const Case& c : {Case{"a caret inside", 6, 6}, Case{"a caret next to it", 8, 8}, Case{"one more char", 4, 9}}) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(t.activate(c.start, c.end)) << "the key ends at the editor all the same";
    EXPECT_TRUE(t.clicks.empty());
  }

  t.activate(4, 8);
  ASSERT_EQ(t.clicks.size(), 1u);
  const InlineTokenClickEvent& click = t.clicks.front();
  EXPECT_EQ(click.token.label.view(), "@ann");
  EXPECT_EQ(click.range, (base::input::ByteRange{4, 8}));
  EXPECT_EQ(click.bounds, base::input::state::range_to_bounds(t.editor.read(t.v.cx.app()), click.range))
      << "the token's window rectangle as the last paint laid it out";
  EXPECT_EQ(click.trigger.kind, base::input::token_presentation::InlineTokenTrigger::Kind::Keyboard);
  // A key press has no pointer position, so the trigger carries the token's own rectangle.
  EXPECT_EQ(click.trigger.bounds, click.bounds);

  // Clicks are never cleared, so the count of 1 below is the click from before the editor was
  // disabled.
  t.update([](State<EditorMode>& s, auto&) { s.disabled = true; });
  t.activate(4, 8);
  EXPECT_EQ(t.clicks.size(), 1u) << "a disabled editor keeps its listener but activates nothing";
}

}  // namespace

TEST(InputViews, APlainFieldTakesTheKeysOnAPressAndScrollsSidewaysToKeepTheCaretInView) {
  Views v;
  const auto field = v.input<InputMode>();
  const auto area = v.input<TextareaMode>();
  // One field per frame: a frame hands the platform's text input to one field.
  auto check = [&](auto& state, const char* name, auto view) {
    // Runs the same steps for both modes. `view` wraps the state in its element, and `name` serves
    // as the id of the box as well as the label in failures.
    SCOPED_TRACE(name);
    v.show([&] { return ui::div().child(ui::div().id(name).w(ui::px(100)).child(view(state))); });
    const ui::Bounds box = *v.renderer.bounds_of({"top", name, "input-state"});
    const ui::Point inside{box.origin.x + 5, box.origin.y + box.size.height / 2};
    // A press and release inside the box is what gives the field its focus; the test never focuses
    // the handle directly.
    v.cx.simulate_event(v.window, ui::MouseDownEvent{ui::MouseButton::Left, inside, {}, 1});
    v.cx.simulate_event(v.window, ui::MouseUpEvent{ui::MouseButton::Left, inside, {}, 1});
    v.draw();
    ASSERT_TRUE(state.read(v.cx.app()).focus_handle.is_focused(v.window));
    // Thirty 10-px characters in a field 100 wide: the text moves left so that the caret stays inside.
    v.cx.simulate_input(v.window, std::string(30, 'w'));
    v.draw();
    EXPECT_EQ(state.read(v.cx.app()).text.to_string(), std::string(30, 'w'));
    const float offset = state.read(v.cx.app()).scroll_handle.offset().x;
    // The text is 300 px wide in a box of 100, so its end comes into view at -200. The lower limit
    // leaves up to 20 px more for the caret and any space beside it.
    EXPECT_LE(offset, -200);
    EXPECT_GE(offset, -220);
    EXPECT_EQ(state.read(v.cx.app()).scroll_handle.offset().y, 0) << "one row never scrolls up";
    // Emptied, the field shows its placeholder from the start again.
    v.cx.simulate_keystrokes(v.window, "cmd-a backspace");
    v.draw();
    EXPECT_EQ(state.read(v.cx.app()).scroll_handle.offset().x, 0);
  };
  check(field, "field", [](const auto& s) { return base::input::input::Input(s); });
  check(area, "area", [](const auto& s) { return base::input::textarea::Textarea(s); });
}

// Forty 10-px letters pasted into a field or text area 100 wide, empty or over thirty selected letters: the text
// moves left so that the caret after them stands inside, as it does when the same letters are typed.
TEST(InputViews, APasteKeepsTheCaretInViewAsTypingDoes) {
  const std::string pasted(40, 'W');
  struct Result {
    float scroll_x;
    ui::Bounds box;
    std::optional<ui::Bounds> caret;
  };
  // Enters the forty letters once, typed or pasted, and reports where the field ended up. `mode`
  // is passed only for its type. Each call has its own window and state, so the typed and the
  // pasted run cannot affect each other.
  const auto enter = [&](auto mode, bool over_selection, bool paste) {
    using M = decltype(mode);
    Views v;
    const auto state = v.input<M>();
    v.show([&] {
      const auto view = [&] {
        // The two views are different types, so the branch must be chosen at compile time; with an
        // ordinary `if` the lambda would have two return types.
        if constexpr (std::is_same_v<M, InputMode>) {
          return base::input::input::Input(state);
        } else {
          return base::input::textarea::Textarea(state);
        }
      };
      return ui::div().child(ui::div().id("box").w(ui::px(100)).child(view()));
    });
    const ui::Bounds box = *v.renderer.bounds_of({"top", "box", "input-state"});
    const ui::Point inside{box.origin.x + 5, box.origin.y + box.size.height / 2};
    v.cx.simulate_event(v.window, ui::MouseDownEvent{ui::MouseButton::Left, inside, {}, 1});
    v.cx.simulate_event(v.window, ui::MouseUpEvent{ui::MouseButton::Left, inside, {}, 1});
    v.draw();
    // Thirty letters are 300 px wide, so the field has already scrolled when the new text replaces
    // them. This covers a start from a shifted position, while the empty case starts from 0.
    if (over_selection) {
      v.cx.simulate_input(v.window, std::string(30, 'a'));
      v.draw();
      v.cx.simulate_keystrokes(v.window, "cmd-a");
      v.draw();
    }
    if (paste) {
      v.cx.clipboard().write(ui::ClipboardItem::new_string(pasted));
      v.cx.simulate_keystrokes(v.window, "cmd-v");
    } else {
      v.cx.simulate_input(v.window, pasted);
    }
    // The scroll offset and the caret's bounds are read from the state after this draw has laid
    // out the new text.
    v.draw();
    const auto& s = state.read(v.cx.app());
    EXPECT_EQ(s.text.to_string(), pasted);
    // Everything is copied out, because the window and the state are gone once the call returns.
    return Result{s.scroll_handle.offset().x, box, s.last_layout->cursor_bounds};
  };
  const auto check = [&](auto mode, const char* name) {
    for (const bool over_selection : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (over_selection ? " over a selection" : " empty"));
      const Result typed = enter(mode, over_selection, false);
      const Result pasted_in = enter(mode, over_selection, true);
      // Forty letters take 400 px, so showing the end in a box of 100 needs an offset of about
      // -300. The limit also keeps the comparison below from passing with two fields that never
      // scrolled.
      EXPECT_LT(typed.scroll_x, -290);
      EXPECT_EQ(pasted_in.scroll_x, typed.scroll_x);
      for (const Result& r : {typed, pasted_in}) {
        ASSERT_TRUE(r.caret.has_value());
        // The whole caret has to fit, so its right edge is checked against the box as well as its
        // left one.
        EXPECT_GE(r.caret->origin.x, r.box.origin.x);
        EXPECT_LE(r.caret->origin.x + r.caret->size.width, r.box.origin.x + r.box.size.width);
      }
    }
  };
  check(InputMode{}, "field");
  check(TextareaMode{}, "area");
}
