// The Updates section: the running version, what the updater knows (a build from source, a version ready to
// switch to, the outcome of the last check), "Check now" with its short-lived status, and the loop that redraws
// the section while it is shown, since the updater's state changes on its own thread.

#include <chrono>
#include <string>
#include <utility>

#include "src/program/version.h"
#include "src/settings_view/settings_view.h"
#include "src/update/checker.h"
#include "ui/element/text.h"

namespace settings_view {
namespace {

constexpr auto UPDATES_REFRESH = std::chrono::milliseconds(300);
// How long "✓ Up to date" stays after a check ended.
constexpr auto CHECK_SHOWN = std::chrono::seconds(3);

}  // namespace

void SettingsView::tick(Cx& cx) {
  if (updates.refresh) return;
  updates.refresh = cx.spawn([](ui::WeakEntity<SettingsView> self, ui::App& app) -> ui::Task<void> {
    for (;;) {
      co_await app.timer(UPDATES_REFRESH);
      bool shown = false;
      const bool alive = self.update(app,
                                     [&](SettingsView& view, Cx& cx) {
                                       if (view.updates.check_started) {
                                         const ui::Instant now = cx.app().now();
                                         if (update::CHECKING.load(std::memory_order_relaxed)) {
                                           view.updates.check_started = now;
                                         } else if (now - *view.updates.check_started >= CHECK_SHOWN) {
                                           view.updates.check_started.reset();
                                         }
                                       }
                                       shown = view.section == Section::Updates;
                                       if (shown) {
                                         cx.notify();
                                       } else {
                                         // The loop drops its own handle and ends at its return below.
                                         view.updates.refresh.reset();
                                       }
                                     })
                             .has_value();
      if (!alive || !shown) co_return;
    }
  });
}

void SettingsView::check_now(Cx& cx) {
  updates.check_started = cx.app().now();
  update::check_now();
  cx.notify();
}

ui::Div SettingsView::check_control(std::string text, ui::Hsla color) const {
  using namespace ui;
  return div()
      .padding({zoomed(5), zoomed(12), zoomed(5), zoomed(12)})
      .text([color](TextStyleRefinement& t) {
        t.font_size = zoomed(13), t.color = color, t.white_space = WhiteSpace::Nowrap;
      })
      .child(ui::text(std::move(text)));
}

ui::Div SettingsView::updates_section(Cx& cx) {
  using namespace ui;
  std::string status;
  std::optional<Div> control;
  const bool running = update::RUNNING.load(std::memory_order_relaxed);
  if (!running) {
    status = "A build from source: it updates with git, not here.";
  } else if (const std::optional<std::string> ready = update::ready()) {
    status = "Keldo Writer " + *ready + " is ready. Restart to switch now; it also switches when you quit.";
    control = primary_button("updates-restart", "Restart to update")
                  .text([](TextStyleRefinement& t) { t.font_weight = FONT_WEIGHT_SEMIBOLD; })
                  .on_click(cx.listener([](SettingsView&, const ClickEvent&, Window&, Cx& cx) {
                    cx.emit(SettingsEvent{SettingsEvent::Restart{}});
                  }));
  } else {
    // A failed check says so instead of passing for "Up to date".
    const std::optional<std::string> failure = update::failure();
    if (failure) {
      status = update::failure_text(*failure);
    } else {
      const std::optional<std::string> at = update::checked_at();
      status = "Up to date." + (at ? " Checked at " + *at + "." : std::string());
    }
    const bool checking = update::CHECKING.load(std::memory_order_relaxed);
    if (updates.check_started && checking) {
      control = check_control("Checking\u2026", theme.faint);
    } else if (updates.check_started && !failure && cx.app().now() - *updates.check_started < CHECK_SHOWN) {
      control = check_control("\u2713 Up to date", theme.accent);
    } else {
      control = button("updates-check", "Check now")
                    .on_click(cx.listener(
                        [](SettingsView& view, const ClickEvent&, Window&, Cx& cx) { view.check_now(cx); }));
    }
  }

  auto controls = div().flex_row().items(AlignItems::Center).gap(zoomed(8));
  if (control) std::move(controls).child(std::move(*control));
  std::move(controls).child(button("updates-whats-new", "What's new")
                                .on_click(cx.listener([](SettingsView&, const ClickEvent&, Window&, Cx& cx) {
                                  cx.emit(SettingsEvent{SettingsEvent::WhatsNew{}});
                                })));
  auto section = div()
                     .flex_col()
                     .child(heading("Keldo Writer"))
                     .child(row("Keldo Writer " + std::string(startup::VERSION), std::move(status),
                                AnyElement(std::move(controls))));
  // A build from source never looks for updates, so its source-build line stands alone.
  if (!running) return section;
  auto note_color = theme.faint;
  return std::move(section).child(
      div()
          .margin({zoomed(12), px(0), px(0), px(0)})
          .text([note_color](TextStyleRefinement& t) {
            t.font_size = zoomed(12.5f), t.line_height = zoomed(18), t.color = note_color;
          })
          .child(ui::text("Keldo Writer looks for updates every hour and tells you in the corner.")));
}

}  // namespace settings_view
