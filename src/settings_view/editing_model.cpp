// The Editing model section: the model selector, the model list that the onboarding shows too, the download
// control of each catalogue row, and the loop that redraws the view while downloads run. The view keeps no state
// of its own about downloads: every draw reads the model files and the download registry afresh.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "lib/unicode/case_map.h"
#include "src/models/apple.h"
#include "src/models/local_models.h"
#include "src/models/local_models_download.h"
#include "src/settings_view/model_source.h"
#include "src/settings_view/settings_view.h"
#include "ui/element/text.h"

namespace settings_view {
namespace {

using local_models::LocalModel;

// Every turn of the refresh loop waits this long first, so a finished or cancelled download shows
// its outcome up to about 0.3 seconds late.
constexpr auto DOWNLOAD_REFRESH = std::chrono::milliseconds(300);

// What a catalogue row shows, from its files and its download record; the first that holds wins.
struct RowState {
  // Null when the registry has no download for the row. Sharing ownership keeps the record alive
  // for as long as this state is in use, whatever happens to the registry's own reference.
  std::shared_ptr<local_models::Download> record;
  bool downloading = false;
  bool installed = false;
  bool partial = false;    // a partial file is on disk
  std::uint64_t kept = 0;  // bytes in it

  // Each flag rules out the ones after it, so at most one of downloading, installed and partial is
  // true, and the order of these assignments matters. A record that has finished does not count as
  // downloading; the row then goes by its files alone.
  explicit RowState(const LocalModel& row) : record(local_models::download_of(row)) {
    downloading = record && !record->finished.load(std::memory_order_relaxed);
    installed = !downloading && row.installed();
    partial = !downloading && !installed && row.partly_downloaded();
    // The size query takes an error code because the partial file may vanish between the check and
    // the query, and a draw must not throw. On failure file_size returns the largest possible
    // number, which would pass for resumable bytes, so kept goes back to 0.
    std::error_code unreadable;
    if (partial) kept = std::filesystem::file_size(row.partial(), unreadable);
    if (unreadable) kept = 0;
  }
  // Only bytes on disk can be resumed: a download that failed before any arrived starts again.
  bool resumable() const { return partial && kept > 0; }
};

void keep_press(const ui::MouseDownEvent&, ui::Window&, ui::App& app) { app.stop_propagation(); }

// Asks the registry about each row of the source. Finished records may still be registered, so
// finding one is not enough; its finished flag must be unset too.
bool any_download_running(const ModelSource& source) {
  return std::ranges::any_of(source.rows, [](const LocalModel& row) {
    const auto record = local_models::download_of(row);
    return record && !record->finished.load(std::memory_order_relaxed);
  });
}

}  // namespace

// Rounds down so that the percentage never runs ahead: 50 of 200 bytes gives 0.25 and "25%", 199
// of 200 gives "99%". Once the share reaches 1 the bytes have arrived and the text changes to the
// checking message. A total of 0 counts as complete, which avoids a division by zero.
std::string download_progress(std::uint64_t downloaded, std::uint64_t bytes) {
  const float share = bytes == 0 ? 1.0f : static_cast<float>(downloaded) / static_cast<float>(bytes);
  const float percent = std::floor(share * 100.0f);
  if (percent >= 100.0f) return "Checking \u2026";
  return std::to_string(static_cast<int>(percent)) + "%";
}

// The edit is handed to change() as a function on the stored record, not as a finished record. It
// captures the model and the onboarding flag by value, so it depends on nothing in the view when
// it runs.
void SettingsView::choose_model(settings::Model model, Cx& cx) {
  change(
      [model, onboarding = setup.onboarding](settings::Person& record) {
        record.model = model;
        // During the onboarding this also records that the writer chose.
        if (onboarding) record.setup_model_chosen = true;
      },
      cx);
}

// A null row stands for the system model. In the settings, picking a row that isn't installed also
// starts its download; in the onboarding a pick only selects, and the download waits for the row's
// own button or the main button.
void SettingsView::pick_model(const LocalModel* row, Cx& cx) {
  editing_model.list_open = false;
  if (row == nullptr) {
    // The system model can't be chosen here, so the person's model stays as it was. The redraw is
    // still needed because the list has just been closed.
    if (editing_model.apple_unavailable) {
      cx.notify();
      return;
    }
    choose_model(settings::Model::system(), cx);
    return;
  }
  if (!setup.onboarding && !row->installed()) start_download(*row, cx);
  choose_model(settings::Model::local(*row), cx);
}

// In the onboarding, downloading a model also selects it, unless it is selected already. In the
// settings the row's Download button leaves the selected model alone, so a writer can fetch one
// model while working with another.
void SettingsView::start_download(const LocalModel& row, Cx& cx) {
  if (setup.onboarding && !(person.model == settings::Model::local(row))) {
    choose_model(settings::Model::local(row), cx);
  }
  local_models::download(row, cx.app().default_global<ModelSource>().hub);
  watch_downloads(cx);
  // The row shows its progress at once instead of at the loop's first turn.
  cx.notify();
}

// The stored handle doubles as the guard that keeps a single loop running. A second download
// started meanwhile needs no loop of its own, because each turn looks at all the rows of the
// source.
void SettingsView::watch_downloads(Cx& cx) {
  if (editing_model.downloads) return;
  editing_model.downloads = cx.spawn([](ui::WeakEntity<SettingsView> self, ui::App& app) -> ui::Task<void> {
    for (;;) {
      co_await app.timer(DOWNLOAD_REFRESH);
      // Read once per turn and used both for dropping the handle and for ending the loop. Two
      // separate reads could disagree: the loop might end with its handle still set, and no later
      // download would be watched, or go on without a handle while a second loop starts.
      const bool running = any_download_running(app.default_global<ModelSource>());
      const bool alive = self.update(app,
                                     [running](SettingsView& view, Cx& cx) {
                                       // The loop drops its own handle and ends at its return below.
                                       if (!running) view.editing_model.downloads.reset();
                                       // The turn that finds nothing running redraws too, which is
                                       // how a row gets from its last percentage to its final
                                       // buttons. Other sections show no download state, so they
                                       // are spared the redraw; the onboarding view is created in
                                       // this section and so gets it.
                                       if (view.section == Section::EditingModel) cx.notify();
                                     })
                             .has_value();
      if (!alive || !running) co_return;
    }
  });
}

// Chooses the buttons from the state at this draw: progress with Cancel while downloading, Delete
// for an installed model, otherwise Download or Resume, with a second Delete when a partial file
// exists.
ui::Div SettingsView::download_control(const LocalModel& row, Cx& cx) {
  using namespace ui;
  const RowState state(row);
  const std::string id(row.id);
  // The row's buttons: a press on one never reaches the row around it, so it never also picks the row.
  auto row_button = [&](std::string prefix, std::string label, auto effect) {
    // The prefix and the row's id together keep element ids distinct between rows and between
    // buttons of one row. The listener holds the row by reference beyond this draw, which works
    // because the source's rows have static lifetime.
    return small_button(prefix + id, std::move(label))
        .on_mouse_down(MouseButton::Left, keep_press)
        .on_click(cx.listener(
            [&row, effect](SettingsView& view, const ClickEvent&, Window&, Cx& cx) { effect(view, row, cx); }));
  };
  // Shared by the Delete of an installed model and the Delete of a partial file. The redraw is
  // asked for here because no refresh loop need be running when files are removed.
  auto remove_files = [](SettingsView&, const LocalModel& model, Cx& cx) {
    model.delete_files();
    cx.notify();
  };
  // The counter is read with relaxed ordering since it only feeds the label. Cancel looks the
  // record up again at the click instead of keeping the one from this draw, which may be out of
  // date by then.
  if (state.downloading) {
    auto color = theme.muted;
    return div()
        .flex_row()
        .items(AlignItems::Center)
        .gap(zoomed(8))
        .child(div()
                   .text([color](TextStyleRefinement& t) {
                     t.font_size = zoomed(12), t.color = color, t.white_space = WhiteSpace::Nowrap;
                   })
                   .child(ui::text(
                       download_progress(state.record->downloaded.load(std::memory_order_relaxed), row.bytes))))
        .child(row_button("cancel-", "Cancel", [](SettingsView&, const LocalModel& model, Cx&) {
          // The download stops before its next chunk; the refresh loop shows the outcome.
          if (const auto running = local_models::download_of(model)) running->cancel();
        }));
  }
  if (state.installed) return row_button("delete-", "Delete", remove_files);
  auto out = div().flex_row().items(AlignItems::Center).gap(zoomed(6));
  // Both labels start the same download; only the wording depends on the bytes kept. An empty
  // partial file therefore gives "Download", yet still gets the Delete button below. The builder
  // calls change the element in place, so it stays usable after std::move.
  std::move(out).child(
      row_button("download-", state.resumable() ? "Resume" : "Download",
                 [](SettingsView& view, const LocalModel& model, Cx& cx) { view.start_download(model, cx); }));
  if (state.partial) std::move(out).child(row_button("discard-", "Delete", remove_files));
  return out;
}

// Lists the system model first and then the catalogue, for the settings section and the onboarding
// panel alike. Every draw builds the rows anew, so progress, failures and the tick follow the
// current state.
ui::Div SettingsView::model_list(Cx& cx) {
  using namespace ui;
  const ModelSource& source = cx.app().default_global<ModelSource>();
  const LocalModel* chosen = person.model.local_model();

  // The rows in catalogue order; in the onboarding the recommended one comes first.
  std::vector<const LocalModel*> order;
  // Pointers into the source's rows, not copies: the click listeners keep them after this function
  // returns, and the rows live as long as the program.
  for (const LocalModel& row : source.rows) order.push_back(&row);
  if (setup.onboarding && order.size() >= 2) {
    // A stable partition moves the recommended row to the front and leaves the others in catalogue
    // order: A, B, C with C recommended becomes C, A, B.
    std::ranges::stable_partition(order, [&](const LocalModel* row) { return *row == *source.recommended; });
  }

  auto name_color = theme.text;
  auto detail_color = theme.faint;
  auto accent = theme.accent;
  auto surface = theme.surface;
  // A failed download's sentence is an error line, in the palette's colour for errors.
  auto model_row = [&](ElementId id, const LocalModel* row, std::string name, std::string detail, bool failed,
                       std::optional<Div> control) {
    // With no catalogue model chosen, the system model's row, passed as null, gets the tick.
    // Catalogue rows are compared by value, so the chosen model need not be the same object as the
    // one in the source.
    const bool selected = row == nullptr ? chosen == nullptr : chosen != nullptr && *chosen == *row;
    auto first_line = div()
                          .flex_row()
                          .items(AlignItems::Center)
                          .gap(zoomed(8))
                          .child(div()
                                     .text([name_color](TextStyleRefinement& t) {
                                       t.font_size = zoomed(13.5f), t.color = name_color;
                                     })
                                     .child(ui::text(std::move(name))));
    // The system model's row has no catalogue entry to compare, so the null test must come before
    // the dereference.
    if (row != nullptr && *row == *source.recommended) {
      std::move(first_line)
          .child(div()
                     .flex_none()
                     .padding({px(0), zoomed(6), px(0), zoomed(6)})
                     .rounded(zoomed(4))
                     .bg(accent)
                     .text([surface](TextStyleRefinement& t) {
                       t.font_size = zoomed(11), t.color = surface, t.white_space = WhiteSpace::Nowrap;
                     })
                     .child(ui::text("Recommended for this computer")));
    }
    // Takes the width left by the tick and the control. The zero minimum width lets long
    // descriptions shrink and wrap instead of pushing the control out of the row.
    auto words = div()
                     .flex_1()
                     .min_w(px(0))
                     .flex_col()
                     .gap(zoomed(2))
                     .child(std::move(first_line))
                     .child(div()
                                .text([color = failed ? theme.danger : detail_color](TextStyleRefinement& t) {
                                  t.font_size = zoomed(12.5f), t.color = color;
                                })
                                .child(ui::text(std::move(detail))));
    if (row != nullptr) {
      std::move(words).child(
          div()
              .text([detail_color](TextStyleRefinement& t) { t.font_size = zoomed(12), t.color = detail_color; })
              .child(ui::text("(" + std::string(row->size_label) + ")")));
    }
    // The tick's column has a fixed width and is there even when empty, so names line up whether
    // or not their row is selected.
    auto out = div()
                   .id(std::move(id))
                   .flex_row()
                   .items(AlignItems::Start)
                   .gap(zoomed(10))
                   .padding({zoomed(6), zoomed(10), zoomed(6), zoomed(10)})
                   .rounded(zoomed(6))
                   .cursor(CursorStyle::PointingHand)
                   .hover([fill = theme.hover](StyleRefinement& s) { s.background = Background(fill); })
                   .focusable()
                   .focus_ring(theme.accent, theme.surface)
                   .on_click(cx.listener(
                       [row](SettingsView& view, const ClickEvent&, Window&, Cx& cx) { view.pick_model(row, cx); }))
                   .child(div()
                              .w(zoomed(14))
                              .flex_none()
                              .text([accent](TextStyleRefinement& t) { t.font_size = zoomed(13), t.color = accent; })
                              .when(selected, [](Div&& d) -> Div&& { return std::move(d).child(ui::text("\u2713")); }))
                   .child(std::move(words));
    if (selected) std::move(out).bg(theme.raised);
    if (control) std::move(out).child(std::move(*control).flex_none());
    return out;
  };

  auto label_color = theme.faint;
  // The system model's row is added here, ahead of the catalogue. Its detail line is the reason it
  // is unavailable, or empty when it can be used; the reason is drawn in the ordinary detail
  // colour, not as an error, and the row has no download control.
  auto list = div()
                  .w(percent(100))
                  .flex_col()
                  .arrow_keys()
                  .p(zoomed(4))
                  .rounded(zoomed(8))
                  .border(Edges<Pixels>::all(1), theme.border)
                  .bg(theme.background)
                  .child(div()
                             .padding({zoomed(8), zoomed(10), zoomed(4), zoomed(10)})
                             .text([label_color](TextStyleRefinement& t) {
                               t.font_size = zoomed(11), t.font_weight = FONT_WEIGHT_SEMIBOLD, t.color = label_color;
                             })
                             .child(ui::text(unicode::uppercase("On device \u00b7 nothing leaves this machine"))))
                  .child(model_row("model-apple", nullptr, std::string(apple::SYSTEM_MODEL_NAME),
                                   editing_model.apple_unavailable.value_or(std::string()), false, std::nullopt));
  auto ready = [color = theme.muted] {
    return div()
        .text([color](TextStyleRefinement& t) { t.font_size = zoomed(12), t.color = color; })
        .child(ui::text("Ready"));
  };
  for (const LocalModel* row : order) {
    // This reading settles only the "Ready" label and the failure text. The download control takes
    // its own reading of the row's state when it is built.
    const RowState state(*row);
    // In the onboarding a model on disk is simply ready; there is nothing to delete there.
    Div control = setup.onboarding && state.installed ? ready() : download_control(*row, cx);
    // A failure sentence takes the place of the model's description and switches its colour. With
    // no record, or a record without an error, the description is shown.
    std::optional<std::string> failure = state.record ? state.record->error() : std::nullopt;
    const bool failed = failure.has_value();
    std::move(list).child(model_row(std::string(row->id), row, std::string(row->name),
                                    failure.value_or(std::string(row->description)), failed, std::move(control)));
  }
  return list;
}

ui::Div SettingsView::editing_model_section(Cx& cx) {
  using namespace ui;
  const LocalModel* chosen = person.model.local_model();
  // The wording follows the files on disk at this draw, so it changes from "once it's downloaded"
  // to the present tense as soon as a redraw finds the model installed.
  std::string description;
  if (chosen == nullptr) {
    description = "The on-device system model checks and edits your writing on this computer.";
  } else if (chosen->installed()) {
    description = std::string(chosen->name) + " checks and edits your writing on this machine.";
  } else {
    description = std::string(chosen->name) + " checks and edits your writing once it's downloaded.";
  }
  const bool open = editing_model.list_open;
  auto color = theme.text;
  auto model =
      selector("model", 240, open)
          .flex_row()
          .items(AlignItems::Center)
          .justify(JustifyContent::SpaceBetween)
          .text([color](TextStyleRefinement& t) { t.color = color; })
          .on_click(cx.listener([open](SettingsView& view, const ClickEvent&, Window&, Cx& cx) {
            // Sets the opposite of what was drawn, not of the current value, so a click does what
            // the arrow on the button showed.
            view.editing_model.list_open = !open;
            cx.notify();
          }))
          .child(div()
                     .flex_1()
                     .min_w(px(0))
                     .overflow_hidden()
                     .text([](TextStyleRefinement& t) {
                       t.font_size = zoomed(13.5f), t.white_space = WhiteSpace::Nowrap;
                       t.text_overflow = TextOverflow::Ellipsis;
                     })
                     .child(ui::text(chosen ? std::string(chosen->name) : std::string(apple::SYSTEM_MODEL_NAME))))
          .child(div()
                     .flex_none()
                     .text([](TextStyleRefinement& t) { t.font_size = zoomed(11); })
                     .child(ui::text(open ? "\u25b2" : "\u25bc")));
  auto out = div()
                 .flex_col()
                 .child(heading("Writing model"))
                 .child(row("Editing model", std::move(description), AnyElement(std::move(model))));
  if (open) std::move(out).child(model_list(cx));
  return out;
}

}  // namespace settings_view
