#pragma once
// The settings panel as the root view holds it: the open settings view (the first-run onboarding is the same
// view), the root view's subscription to its events, which ends with it, and whether the onboarding is pending.

#include <optional>

#include "ui/entity.h"
#include "ui/subscription.h"

namespace settings_view {

class SettingsView;

struct SettingsPanel {
  std::optional<ui::Entity<SettingsView>> view;  // none while the panel is closed
  ui::Subscription events;
  // The onboarding has not been finished: it stays open and the writing review waits.
  bool onboarding = false;

  explicit operator bool() const { return view.has_value(); }
};

}  // namespace settings_view
