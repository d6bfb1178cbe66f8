// What the desktop's accessibility client sees of a window through Qt's accessibility interfaces on the canvas:
// the input frame's role, a switch with its name and state that the client can flip, the document editor's text
// with its caret and selection, and a token chip whose accessibility click activates its token.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <memory>
#include <string>

#include "base/input/render/input_base.h"
#include "base/input/render/render.h"
#include "base/widgets/switch.h"
#include "tests/support/input_harness.h"
#include "tests/ui_qt/qt_app.h"
#include "ui/element/div.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_text_system.h"

namespace {

using base::input::state::Editor;

// A switch and the editor in its input frame.
struct View {
  ui::Entity<Editor> editor;
  bool checked = false;
  int flips = 0;
  ui::AnyElement render(ui::Window& window, ui::Context<View>& cx) {
    ui::AnyElement field = editor.update(
        cx.app(), [&](Editor& s, ui::Context<Editor>& c) { return base::input::state::render(s, window, c); });
    auto flip = [weak = cx.weak_entity()](bool value, const ui::ClickEvent&, ui::Window&, ui::App& app) {
      (void)weak.update(app, [&](View& v, ui::Context<View>& c) {
        v.checked = value;
        ++v.flips;
        c.notify();
      });
    };
    return ui::AnyElement(
        ui::div()
            .size_full()
            .flex_col()
            .child(base::switch_::Switch("checks")
                       .label("Automatic checks")
                       .checked(checked)
                       .on_click(flip)
                       .into_any_element())
            .child(ui::AnyElement(
                base::input::frame::InputBase("writing").child(std::move(field)).refine([](ui::StyleRefinement& s) {
                  s.flex_grow = 1;
                }))));
  }
};

struct AccessibleWindow : input_test::EditorHarness {
  bool qt_ready = (ensure_qt_app(), true);  // before the text system and the canvas
  std::shared_ptr<ui::QtTextSystem> text_system = std::make_shared<ui::QtTextSystem>();
  std::vector<ui::Subscription> subscriptions;
  ui::Entity<View> view = cx.app().new_entity<View>([this](ui::Context<View>& c) {
    auto redraw = c.observe(input, [](View&, auto&, auto& vc) { vc.notify(); });
    subscriptions.push_back(std::move(redraw));
    return View{input};
  });
  ui::WindowRenderer renderer = ui::WindowRenderer::for_view(window, text_system, view);
  ui::QtWindowBinding binding{&cx.app(), window.id(), [this](ui::Window&, ui::App&) { return renderer.draw(); }};
  std::unique_ptr<ui::QtCanvas> canvas;

  AccessibleWindow() : input_test::EditorHarness(input_test::Start::Bound) {
    canvas = std::make_unique<ui::QtCanvas>(binding, *text_system, nullptr);
    canvas->resize(400, 240);
    window.set_viewport_size({400, 240});
  }
  // Paints the canvas, as the platform does when the window needs a frame.
  void paint() {
    window.invalidate();
    (void)canvas->grab();
  }
  QAccessibleInterface* root() { return QAccessible::queryAccessibleInterface(canvas.get()); }
  // The first interface under `from`, depth first, with this role.
  static QAccessibleInterface* find(QAccessibleInterface* from, QAccessible::Role role) {
    for (int i = 0; i < from->childCount(); ++i) {
      QAccessibleInterface* c = from->child(i);
      if (c == nullptr) continue;
      if (c->role() == role) return c;
      if (QAccessibleInterface* deeper = find(c, role)) return deeper;
    }
    return nullptr;
  }
};

TEST(Accessibility, TheClientSeesTheSwitchTheInputFrameAndTheDocumentText) {
  AccessibleWindow w;
  w.set_text("Dear naïve reader", 0);
  w.focus();
  w.set_selections({input_test::range(w.state().selections.active().id, 5, 11)});
  w.paint();

  QAccessibleInterface* root = w.root();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->childCount(), 2) << "the switch and the input frame";

  QAccessibleInterface* toggle = AccessibleWindow::find(root, QAccessible::CheckBox);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->text(QAccessible::Name), "Automatic checks");
  EXPECT_TRUE(toggle->state().checkable);
  EXPECT_FALSE(toggle->state().checked);
  ASSERT_NE(toggle->actionInterface(), nullptr);
  toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(w.view.read(w.cx.app()).flips, 1);
  w.paint();
  toggle = AccessibleWindow::find(w.root(), QAccessible::CheckBox);
  EXPECT_TRUE(toggle->state().checked) << "the next frame shows the switch on";

  // The input frame carries the text field's role, and the editor's text with it.
  QAccessibleInterface* field = AccessibleWindow::find(w.root(), QAccessible::EditableText);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->parent(), w.root());
  EXPECT_EQ(field->text(QAccessible::Value), QString::fromUtf8("Dear naïve reader"));
  EXPECT_TRUE(field->state().multiLine);
  EXPECT_TRUE(field->state().focused);
  QAccessibleTextInterface* text = field->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 17);
  int start = 0, end = 0;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 10) << "UTF-16 offsets: the two-byte ï is one unit";
  EXPECT_EQ(text->cursorPosition(), 10);
  EXPECT_EQ(text->text(5, 10), QString::fromUtf8("naïve"));
  EXPECT_TRUE(field->rect().width() > 0);
}

TEST(Accessibility, ATokenChipIsAButtonWhoseClickActivatesItsToken) {
  AccessibleWindow w;
  w.set_text("Hi @ann and @bo", 0);
  w.add_token(3, 7);
  int activated = 0;
  base::input::ByteRange range;
  w.update([&](Editor& s, auto&) {
    s.token_presentation.on_click =
        std::make_shared<const base::input::token_presentation::InlineTokenPresentation::OnClick>(
            [&](const base::input::token_presentation::InlineTokenClickEvent& e, ui::Window&, ui::App&) {
              ++activated;
              range = e.range;
            });
  });
  w.paint();
  w.paint();  // the chips are placed from the first frame's layout
  QAccessibleInterface* chip = AccessibleWindow::find(w.root(), QAccessible::Button);
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->text(QAccessible::Name), "@");
  ASSERT_NE(chip->actionInterface(), nullptr);
  const std::size_t caret = w.state().selections.active().head();
  chip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(range, (base::input::ByteRange{3, 7}));
  EXPECT_EQ(w.state().selections.active().head(), caret) << "the selection stays";

  // A disabled input's chip cannot be clicked.
  w.update([](Editor& s, auto&) { s.disabled = true; });
  w.paint();
  chip = AccessibleWindow::find(w.root(), QAccessible::Button);
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->actionInterface(), nullptr);
}

}  // namespace
