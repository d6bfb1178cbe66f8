// The first-run onboarding: the same view in its onboarding mode, which asks for a writing model and cannot be
// closed until the setup is stored. The model list and the download that the setup can start live with the
// editing model; here are the mode, its panel, its main button and the end of the setup.

#include <utility>

#include "src/models/apple.h"
#include "src/models/local_models.h"
#include "src/models/local_models_download.h"
#include "src/settings_view/model_source.h"
#include "src/settings_view/settings_view.h"
#include "ui/element/text.h"

namespace settings_view {

// Unless the writer has already chosen during an earlier, unfinished setup, the recommendation
// replaces whatever model the record holds.
ui::Entity<SettingsView> SettingsView::create_onboarding(settings::Person person, theme::Theme theme,
                                                         base::SharedString default_font,
                                                         std::vector<std::string> font_names, ui::Window& window,
                                                         ui::App& app) {
  // The recommended model is preselected in the copy only; the file changes once the writer chooses.
  if (!person.setup_model_chosen) person.model = settings::Model::local(*app.default_global<ModelSource>().recommended);
  // The section matters beyond the first view: the download loop redraws only while the editing
  // model section is current. The onboarding flag is set straight after creation, because create()
  // takes no such argument.
  ui::Entity<SettingsView> view = create(std::move(person), theme, std::move(default_font), Section::EditingModel,
                                         std::move(font_names), window, app);
  view.update(app, [](SettingsView& state, Cx&) { state.setup.onboarding = true; });
  return view;
}

// Starts from the settings as they are on disk and takes only the model from the view, so the
// preselected copy can't overwrite other stored values. The mark that a model was chosen is
// cleared, as it only serves a setup still under way.
void SettingsView::finish_setup(Cx& cx) {
  settings::Person stored = settings::load();
  stored.model = person.model;
  stored.automatic_feedback = true;
  stored.onboarding_complete = true;
  stored.setup_model_chosen = false;
  // The event that ends the setup is sent only after a successful write. On failure the panel
  // stays open with the reason, and pressing the button again retries the whole save.
  if (auto written = settings::write(stored); !written) {
    setup.error = "Could not save your setup: " + written.error().message() + ". Try again.";
    cx.notify();
    return;
  }
  setup.error.reset();
  cx.emit(SettingsEvent{SettingsEvent::SetupDone{std::move(stored)}});
}

namespace {

// What the main button offers for the chosen model.
struct MainButton {
  std::string label;
  bool acts;
};

// Its cases must match those of setup_step(), which carries out what the label promises. A
// download that has finished without leaving the model installed, say after a failure or a cancel,
// falls through to "Download model", so the writer can try again.
MainButton main_button(const settings::Model& chosen, const std::optional<std::string>& apple_unavailable) {
  const local_models::LocalModel* row = chosen.local_model();
  if (row == nullptr) {
    if (apple_unavailable) return {"Not available on this computer", false};
    return {"Start writing", true};
  }
  if (row->installed()) return {"Start writing", true};
  const auto record = local_models::download_of(*row);
  if (record && !record->finished.load(std::memory_order_relaxed)) return {"Downloading\u2026", false};
  return {"Download model", true};
}

}  // namespace

// Looks at the files again at the click instead of relying on the label: if the model was
// installed since the last draw, the press finishes the setup directly.
void SettingsView::setup_step(Cx& cx) {
  setup.error.reset();
  const local_models::LocalModel* row = person.model.local_model();
  // Choosing comes first because the recommended model may be selected only in the view's copy.
  // start_download() would find it selected already and record nothing, so accepting the
  // recommendation would leave no trace in the settings.
  if (row != nullptr && !row->installed()) {
    // Onboarding stays open; once the download has finished the button offers to start writing.
    choose_model(person.model, cx);
    start_download(*row, cx);
    return;
  }
  // Repeats the main button's condition, so an unavailable system model can't complete the setup
  // by this route.
  if (row == nullptr && editing_model.apple_unavailable) return;
  finish_setup(cx);
}

ui::Div SettingsView::onboarding_panel(Cx& cx) {
  using namespace ui;
  const local_models::LocalModel* chosen = person.model.local_model();
  const std::string name = std::string(chosen ? chosen->name : apple::SYSTEM_MODEL_NAME);
  auto text = theme.text;
  auto muted = theme.muted;
  auto header =
      div()
          .flex_none()
          .flex_col()
          .gap(zoomed(8))
          .padding({zoomed(24), zoomed(28), zoomed(16), zoomed(28)})
          .child(div()
                     .text([text](TextStyleRefinement& t) {
                       t.font_size = zoomed(24), t.font_weight = FONT_WEIGHT_SEMIBOLD, t.color = text;
                     })
                     .child(ui::text("Choose your writing model")))
          .child(div()
                     .text([muted](TextStyleRefinement& t) {
                       t.font_size = zoomed(14), t.line_height = zoomed(21), t.color = muted;
                     })
                     .child(ui::text("We\u2019ve selected the recommended model for this computer\u2019s memory. "
                                     "Your writing is checked and edited on this device.")));
  // Worked out afresh at each draw, so the refresh loop's redraws also carry the button from
  // "Downloading…" to "Start writing".
  const MainButton main = main_button(person.model, editing_model.apple_unavailable);
  auto start = primary_button("setup-start", main.label);
  // Without a listener the faded button does nothing when clicked. The opacity is set for hovering
  // as well, so that pointing at the button doesn't make it look active.
  if (main.acts) {
    std::move(start).on_click(
        cx.listener([](SettingsView& view, const ClickEvent&, Window&, Cx& cx) { view.setup_step(cx); }));
  } else {
    // A button that cannot act now is drawn faded and takes no click.
    std::move(start).opacity(0.5f).hover([](StyleRefinement& s) { s.opacity = 0.5f; });
  }
  auto footer = div()
                    .flex_none()
                    .flex_col()
                    .gap(zoomed(10))
                    .padding({zoomed(18), zoomed(28), zoomed(18), zoomed(28)})
                    .border({1, 0, 0, 0}, theme.border)
                    .text([text](TextStyleRefinement& t) { t.font_size = zoomed(13), t.color = text; })
                    .child(ui::text("Selected: " + name + ". You can change it later in Settings."));
  // The message stays until the next press of the main button or a successful save clears it.
  if (setup.error) {
    auto danger = theme.danger;
    std::move(footer).child(
        div().text([danger](TextStyleRefinement& t) { t.color = danger; }).child(ui::text(*setup.error)));
  }
  // Setting up later goes straight to finish_setup(), without the checks of the main button: the
  // selected model is stored even if it isn't downloaded yet, and no download is started.
  std::move(footer).child(div()
                              .flex_row()
                              .items(AlignItems::Center)
                              .justify(JustifyContent::SpaceBetween)
                              .gap(zoomed(12))
                              .child(button("setup-later", "Set up model later")
                                         .on_click(cx.listener([](SettingsView& view, const ClickEvent&, Window&,
                                                                  Cx& cx) { view.finish_setup(cx); })))
                              .child(std::move(start)));
  // Header and footer keep their size and only the list scrolls. The zero minimum height allows
  // the list to become shorter than its content; otherwise it could push the footer's buttons out
  // of a low window.
  return div()
      .size_full()
      .flex_col()
      .child(std::move(header))
      .child(div()
                 .id("setup-models")
                 .flex_1()
                 .min_h(px(0))
                 .overflow_y_scroll(scroll_handle)
                 .padding({px(0), zoomed(24), px(0), zoomed(24)})
                 .child(model_list(cx)))
      .child(std::move(footer));
}

}  // namespace settings_view
