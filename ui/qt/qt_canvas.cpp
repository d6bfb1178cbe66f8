/*
 * Paints a window's scenes in a Qt widget, paced by the screen's refresh rate, and passes Qt's
 * input on to that window. schedule_frame() arms a one-shot timer; its timeout calls draw_frame(),
 * which brings `frame_` up to date and returns the region to repaint, and paintEvent() paints from
 * `frame_`. Size, scale, palette and activation reach the window through sync_window_state(),
 * which also asks for a new frame. Mouse and key events are translated and dispatched, while input
 * method events go to the window's input handler. The binding may have no window, so its users
 * check for null first.
 */
#include "ui/qt/qt_canvas.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QWheelEvent>
#include <cstdint>

#include "ui/accessibility.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_accessibility.h"
#include "ui/qt/qt_appearance.h"
#include "ui/qt/qt_keys.h"

namespace ui {

namespace {

Point point_from_qt(QPointF p) { return {static_cast<Pixels>(p.x()), static_cast<Pixels>(p.y())}; }

Instant steady_now() { return std::chrono::steady_clock::now(); }

}  // namespace

QtCanvas::QtCanvas(const QtWindowBinding& binding, const QtTextSystem& text_system, QWidget* parent)
    : QWidget(parent),
      binding_(binding),
      painter_(text_system),
      clicks_(std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()),
              static_cast<Pixels>(QGuiApplication::styleHints()->startDragDistance())) {
  setAttribute(Qt::WA_InputMethodEnabled, true);
  // Qt then does not clear the background before painting, so paintEvent() has to cover the whole
  // region itself.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt reports moves only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  frame_timer_.setSingleShot(true);
  // Qt's default coarse timer may be off by some percent of the interval, which would make frames
  // uneven.
  frame_timer_.setTimerType(Qt::PreciseTimer);
  connect(&frame_timer_, &QTimer::timeout, this, [this] {
    // Painted at once: the frame is not left waiting for the event loop's next turn.
    if (QRegion changed = draw_frame(); !changed.isEmpty()) repaint(changed);
  });
  install_canvas_accessibility();
}

void QtCanvas::accessibility_click(std::size_t index) {
  Window* window = binding_.window();
  const std::shared_ptr<const A11yTree>& tree = frame_.accessibility();
  // The index comes from an accessibility client and may belong to an earlier frame with more
  // nodes.
  if (window == nullptr || !tree || index >= tree->nodes().size()) return;
  // A copy: the click may draw a new frame.
  const std::function<void(Window&, App&)> click = tree->nodes()[index].click;
  if (click) binding_.app->update([&](App& app) { click(*window, app); });
}

Duration QtCanvas::refresh_interval() const {
  constexpr qreal FALLBACK_HZ = 60;
  const QScreen* on = screen();
  qreal hz = on != nullptr ? on->refreshRate() : FALLBACK_HZ;
  // Written as a negation so that NaN is caught along with zero, negative and tiny rates, which
  // would spoil the division below. At 60 Hz the result is 16,666,666 ns.
  if (!(hz >= 1)) hz = FALLBACK_HZ;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / hz));
}

void QtCanvas::schedule_frame() {
  // Requests made while a frame is pending share that frame.
  if (frame_timer_.isActive()) return;
  // Rounded up, as the timer counts whole milliseconds and rounding down would fire too early: 5
  // ms after a frame at 60 Hz, 11.67 ms remain and the wait is 12. An overdue frame gives a
  // negative wait, taken as 0.
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(last_frame_ + refresh_interval() - steady_now()).count();
  frame_timer_.start(static_cast<int>(wait < 0 ? 0 : wait));
}

// Does not paint: it returns what changed, and the caller must see that it gets repainted. Empty
// means there is nothing new to show.
QRegion QtCanvas::draw_frame() {
  Window* window = binding_.window();
  if (window == nullptr || !binding_.draw) return {};
  if (!window->needs_frame()) {
    // Only a caret blinked: it shows or hides in the frame painted last, and only its rectangle is painted again.
    if (!window->needs_blink()) return {};
    // A blink counts as a frame for the pacing too.
    last_frame_ = steady_now();
    return damage_region(show_blink_changes(*window, frame_), rect(), static_cast<float>(devicePixelRatioF()));
  }
  last_frame_ = steady_now();
  Scene next = binding_.app->update([&](App& app) { return binding_.draw(*window, app); });
  // Must come before the move below, while `frame_` still holds the old scene to compare with.
  const Damage damage = scene_damage(frame_, next);
  frame_ = std::move(next);
  // The focused input and its caret may have moved with the frame.
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
  // The window's colour shows wherever the scene paints nothing.
  const QColor background = palette().color(QPalette::Window);
  // A changed background is not part of either scene, so the damage would miss it; the whole
  // widget is repainted.
  if (background != background_) {
    background_ = background;
    return rect();
  }
  return damage_region(damage, rect(), static_cast<float>(devicePixelRatioF()));
}

void QtCanvas::sync_window_state() {
  Window* window = binding_.window();
  if (window == nullptr) return;
  // All values are set in one update together with the invalidation, so the next frame is drawn
  // from a consistent set.
  binding_.app->update([&](App&) {
    window->set_viewport_size({static_cast<Pixels>(width()), static_cast<Pixels>(height())});
    window->set_scale_factor(static_cast<float>(devicePixelRatioF()));
    window->set_appearance(appearance_from_palette(palette()));
    window->set_active(isActiveWindow());
    window->invalidate();
  });
  // The window may have been waiting for its first frame, which asks for no other.
  schedule_frame();
}

bool QtCanvas::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ThemeChange:
      sync_window_state();
      break;
    default:
      break;
  }
  // The base class still gets each event, including those handled above.
  return QWidget::event(event);
}

void QtCanvas::paintEvent(QPaintEvent* event) {
  // Shown, resized or uncovered before the frame it waits for was drawn: drawn now, and what changed outside
  // this event's region repainted next.
  QRegion changed = draw_frame();
  // If Qt asks for the left half and the new frame changed everything, the right half is queued
  // here for a later paint event.
  if (QRegion rest = changed - event->region(); !rest.isEmpty()) update(rest);
  QPainter painter(this);
  // Goes first, since the scene is painted over it and may leave parts uncovered.
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  painter_.paint(painter, frame_, event->region());
}

void QtCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  sync_window_state();
}

void QtCanvas::dispatch(const WindowEvent& event) {
  if (Window* window = binding_.window()) window->dispatch_window_event(event);
}

void QtCanvas::keyPressEvent(QKeyEvent* event) {
  Window* window = binding_.window();
  if (window == nullptr) return;
  // A key that makes no keystroke is reported as a change of modifiers instead.
  if (auto keystroke = keystroke_from_qt(event->key(), event->modifiers(), event->text())) {
    window->dispatch_keystroke(*keystroke);
  } else {
    window->dispatch_window_event(ModifiersChangedEvent{modifiers_from_qt(event->modifiers())});
  }
}

void QtCanvas::keyReleaseEvent(QKeyEvent* event) {
  // The release of a key that makes a keystroke is not passed on.
  if (!keystroke_from_qt(event->key(), event->modifiers(), event->text())) {
    dispatch(ModifiersChangedEvent{modifiers_from_qt(event->modifiers())});
  }
}

void QtCanvas::mousePressEvent(QMouseEvent* event) {
  auto button = mouse_button_from_qt(event->button());
  if (!button) return;
  Point position = point_from_qt(event->position());
  // The count is kept so that the release can carry the same number as its press.
  click_count_ = clicks_.press(*button, position, steady_now());
  dispatch(MouseDownEvent{*button, position, modifiers_from_qt(event->modifiers()), click_count_});
}

// Qt sends this instead of the second press of a double click.
void QtCanvas::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void QtCanvas::mouseReleaseEvent(QMouseEvent* event) {
  auto button = mouse_button_from_qt(event->button());
  if (!button) return;
  dispatch(
      MouseUpEvent{*button, point_from_qt(event->position()), modifiers_from_qt(event->modifiers()), click_count_});
}

void QtCanvas::mouseMoveEvent(QMouseEvent* event) {
  // Qt names no single button for a move, so the one held is taken from the set of pressed
  // buttons.
  dispatch(MouseMoveEvent{point_from_qt(event->position()), pressed_button_from_qt(event->buttons()),
                          modifiers_from_qt(event->modifiers())});
}

void QtCanvas::wheelEvent(QWheelEvent* event) {
  dispatch(ScrollWheelEvent{point_from_qt(event->position()),
                            scroll_delta_from_qt(event->pixelDelta(), event->angleDelta()),
                            modifiers_from_qt(event->modifiers()), touch_phase_from_qt(event->phase())});
}

void QtCanvas::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // Qt may tell no move for where the pointer came in; what lies there is hovered at once.
  dispatch(MouseMoveEvent{point_from_qt(event->position()), pressed_button_from_qt(QGuiApplication::mouseButtons()),
                          modifiers_from_qt(QGuiApplication::keyboardModifiers())});
}

void QtCanvas::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // A leave event carries no modifiers, so they are read from the application.
  dispatch(MouseExitEvent{modifiers_from_qt(QGuiApplication::keyboardModifiers())});
}

// Runs `f` inside an app update, and only if there is a window with an input handler. Nothing is
// returned: callers capture a result variable, whose initial value stands when `f` is not run.
template <class F>
void QtCanvas::with_input_handler(F&& f) const {
  Window* window = binding_.window();
  if (window == nullptr) return;
  binding_.app->update([&](App& app) {
    if (InputHandler* handler = window->input_handler()) f(*handler, *window, app);
  });
}

void QtCanvas::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  const QString preedit = event->preeditString();
  with_input_handler([&](InputHandler& handler, Window& window, App& app) {
    // One event may carry both texts, and the commit goes first: with commit "ab" and preedit "c",
    // "ab" is inserted before "c" is marked as the new composition.
    if (!commit.isEmpty()) handler.replace_text_in_range(std::nullopt, commit.toStdString(), window, app);
    if (!preedit.isEmpty()) {
      std::optional<Utf16Range> caret;
      for (const auto& attribute : event->attributes()) {
        if (attribute.type != QInputMethodEvent::Cursor) continue;
        auto at = static_cast<std::size_t>(attribute.start);
        // An empty range, a bare caret, counted in UTF-16 units from the start of the preedit
        // text. Without a Cursor attribute the handler gets no caret.
        caret = Utf16Range{at, at};
      }
      handler.replace_and_mark_text_in_range(std::nullopt, preedit.toStdString(), caret, window, app);
    } else if (commit.isEmpty() && handler.marked_text_range(window, app)) {
      // The input method dropped its composition.
      handler.replace_text_in_range(std::nullopt, "", window, app);
    }
  });
  event->accept();
}

QVariant QtCanvas::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) {
    // Stays false unless an input handler is there to run the lambda.
    bool enabled = false;
    with_input_handler([&](InputHandler&, Window&, App&) { enabled = true; });
    return enabled;
  }
  if (query == Qt::ImCursorRectangle) {
    // Stays null when there is no selection or the handler gives no bounds.
    QRectF rectangle;
    with_input_handler([&](InputHandler& handler, Window& window, App& app) {
      // The candidate window goes by the composition, or else by the caret.
      std::optional<Utf16Range> range = handler.marked_text_range(window, app);
      if (!range) {
        auto selection = handler.selected_text_range(false, window, app);
        if (!selection) return;
        // The caret is at the end that moves: for a selection from 3 to 8 that is 8, or 3 when it
        // is reversed.
        std::size_t head = selection->reversed ? selection->range.start : selection->range.end;
        range = Utf16Range{head, head};
      }
      if (auto bounds = handler.bounds_for_range(*range, window, app)) {
        rectangle = QRectF(bounds->origin.x, bounds->origin.y, bounds->size.width, bounds->size.height);
      }
    });
    return rectangle;
  }
  return QWidget::inputMethodQuery(query);
}

}  // namespace ui
