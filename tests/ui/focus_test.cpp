/*
 * Checks how focus moves between handles, which listeners hear about it and how focus relates to
 * the drawn frame. Field entities turn focus, blur and window activation into events, and an owner
 * entity logs those events with the field's index, so a trace shows the whole chain. Questions
 * about containment are answered from the dispatch tree of the last presented frame, so that test
 * draws one before it asks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/test_platform/test_app_context.h"

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;

struct InputEvent {
  std::string what;
};

// A text field's focus wiring: on focus and blur it emits, and it restarts on window activation while focused.
struct Field {
  ui::FocusHandle focus;
  std::vector<ui::Subscription> subscriptions;
};

// The handle is created first because the focus and blur listeners are registered on it. All three
// subscriptions are then stored in the field, so they end with it.
ui::Entity<Field> make_field(ui::App& app, ui::Window& window) {
  return app.new_entity<Field>([&](ui::Context<Field>& cx) {
    Field field{cx.focus_handle().tab_stop(true), {}};
    field.subscriptions.push_back(cx.on_focus(
        field.focus, window, [](Field&, ui::Window&, ui::Context<Field>& cx) { cx.emit(InputEvent{"focus"}); }));
    field.subscriptions.push_back(cx.on_blur(
        field.focus, window, [](Field&, ui::Window&, ui::Context<Field>& cx) { cx.emit(InputEvent{"blur"}); }));
    field.subscriptions.push_back(
        cx.observe_window_activation(window, [](Field& self, ui::Window& w, ui::Context<Field>& cx) {
          // The observer also runs when the window is deactivated, and it runs in each field. The
          // first condition drops deactivations and the second lets only the focused field report.
          if (w.is_window_active() && self.focus.is_focused(w)) cx.emit(InputEvent{"activated"});
        }));
    return field;
  });
}

struct Owner {
  Trace trace;
  std::vector<ui::Subscription> subscriptions;
};

ui::Entity<Owner> make_owner(ui::App& app, const std::vector<ui::Entity<Field>>& fields, Trace trace) {
  return app.new_entity<Owner>([&](ui::Context<Owner>& cx) {
    Owner owner{trace, {}};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // The index is captured by value, because the callback runs long after the loop has
      // finished.
      owner.subscriptions.push_back(cx.subscribe<InputEvent>(
          fields[i], [i](Owner& self, ui::Entity<Field>&, const InputEvent& e, ui::Context<Owner>&) {
            self.trace->push_back("field " + std::to_string(i) + " " + e.what);
          }));
    }
    return owner;
  });
}

// Two fields in one window and an owner that logs their events.
struct Fixture {
  // Members initialise in declaration order, and each later one uses those above it: the window
  // needs the context, the fields need the window, and the owner needs the fields and the trace.
  // Reordering them would read members that are not yet built.
  ui::TestAppContext cx;
  Trace trace = std::make_shared<std::vector<std::string>>();
  ui::Window& window = cx.open_window();
  std::vector<ui::Entity<Field>> fields{make_field(cx.app(), window), make_field(cx.app(), window)};
  ui::Entity<Owner> owner = make_owner(cx.app(), fields, trace);

  ui::FocusHandle focus_of(std::size_t i) { return fields[i].read(cx.app()).focus; }
};

// Draws `outer` containing `fields[0]`, and `fields[1]` beside it.
void draw(ui::Window& window, const ui::FocusHandle& outer, const std::vector<ui::FocusHandle>& fields) {
  // Builds a root with two children, `outer` holding the first field, and the second field. A
  // focus id applies to the node pushed last, so it has to be set before the next push, and each
  // push needs its pop.
  ui::DispatchTree& tree = window.next_dispatch_tree();
  tree.push_node();
  tree.push_node();
  tree.set_focus_id(outer.id());
  tree.push_node();
  tree.set_focus_id(fields[0].id());
  tree.pop_node();
  tree.pop_node();
  tree.push_node();
  tree.set_focus_id(fields[1].id());
  tree.pop_node();
  tree.pop_node();
  // Makes the finished tree the current frame; containment and focus paths are looked up there.
  window.present_frame();
}

TEST(Focus, FocusAndBlurFireOnlyOnTransitionsOfTheHandleItself) {
  Fixture f;
  ui::FocusHandle outer = f.cx.app().new_focus_handle();
  ui::FocusHandle other = f.cx.app().new_focus_handle();

  f.focus_of(0).focus(f.window);
  EXPECT_EQ(*f.trace, (std::vector<std::string>{"field 0 focus"}));
  f.focus_of(0).focus(f.window);
  f.focus_of(1).focus(f.window);
  other.focus(f.window);
  outer.focus(f.window);
  f.window.blur();
  // Focusing field 0 again adds nothing. Moving to field 1 logs the blur before the focus, and
  // after field 1 loses focus to `other`, the later moves concern neither field.
  EXPECT_EQ(*f.trace, (std::vector<std::string>{"field 0 focus", "field 0 blur", "field 1 focus", "field 1 blur"}));
}

TEST(Focus, ListenersRunAfterTheUpdateThatMovedTheFocus) {
  Fixture f;
  f.cx.app().update([&](ui::App&) {
    f.focus_of(0).focus(f.window);
    f.trace->push_back("focused inside the update");
  });
  EXPECT_EQ(*f.trace, (std::vector<std::string>{"focused inside the update", "field 0 focus"}));
}

TEST(Focus, ContainsFocusedFollowsTheLastFrameAndWeakHandlesExpire) {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  ui::FocusHandle outer = cx.app().new_focus_handle();
  std::vector<ui::FocusHandle> fields{cx.app().new_focus_handle(), cx.app().new_focus_handle()};
  draw(window, outer, fields);

  fields[0].focus(window);
  EXPECT_TRUE(fields[0].is_focused(window));
  EXPECT_TRUE(outer.contains_focused(window));
  EXPECT_FALSE(outer.is_focused(window));
  // The path runs from the outermost node inwards and leaves out the root, which has no focus id.
  EXPECT_EQ(window.focus_path(), (std::vector<ui::FocusId>{outer.id(), fields[0].id()}));
  fields[1].focus(window);
  EXPECT_FALSE(outer.contains_focused(window));
  EXPECT_TRUE(fields[1].contains_focused(window));

  ui::WeakFocusHandle weak = fields[1].downgrade();
  EXPECT_EQ(weak.upgrade(), fields[1]);
  // Releases the last strong handle, since `weak` does not keep the focus id alive.
  fields.pop_back();
  EXPECT_FALSE(weak.upgrade().has_value());
  EXPECT_FALSE(window.focused().has_value()) << "a released handle no longer holds the focus";
}

TEST(Focus, ActivationObserversSeeEachChangeOnce) {
  Fixture f;
  f.focus_of(1).focus(f.window);
  // Removes the focus event from the setup, so only activation remains to be compared.
  f.trace->clear();

  f.window.set_active(false);
  f.window.set_active(true);
  // The window is already active, so this call is no change and notifies nobody.
  f.window.set_active(true);
  EXPECT_EQ(*f.trace, (std::vector<std::string>{"field 1 activated"}));
}

}  // namespace
