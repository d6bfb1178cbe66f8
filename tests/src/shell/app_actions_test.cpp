#include "src/shell/app_actions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/shell/startup.h"
#include "ui/test_platform/test_app_context.h"

namespace {

TEST(AppActions, KeyTableBindsSixteenKeysInOrder) {
    // Key strings read back in their normal form, modifiers in a fixed order.
    // The context a binding needs, by name.
    auto context_name = [](const ui::KeyBinding& binding) -> std::string {
        if (!binding.predicate()) return "";
        for (std::string_view name : {"Editing", "EditingMenu", "Preview", "Rewrite", "WhatsNew", "Settings"}) {
            if (*binding.predicate() == *ui::KeyContext::parse(name)) return " in " + std::string(name);
        }
        return " in ?";
    };
    std::vector<std::string> rows;
    for (const ui::KeyBinding& binding : app_actions::key_table()) {
        rows.push_back(binding.keystroke().to_string() + " " + std::string(binding.action().name()) +
                       context_name(binding));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "cmd-q keldo_writer::Quit",
                        "shift-cmd-p keldo_writer::TogglePreview",
                        "shift-cmd-e keldo_writer::OpenEditing in Editing",
                        "shift-cmd-w keldo_writer::ToggleWritingMode in Editing",
                        "escape keldo_writer::CloseEditing in EditingMenu",
                        "escape keldo_writer::ClosePreview in Preview",
                        "escape keldo_writer::CloseRewrite in Rewrite",
                        "enter keldo_writer::UseSuggestion in Rewrite",
                        "escape keldo_writer::CloseWhatsNew in WhatsNew",
                        "enter keldo_writer::CloseWhatsNew in WhatsNew",
                        "cmd-, keldo_writer::OpenSettings",
                        "cmd-= keldo_writer::ZoomIn",
                        "cmd-+ keldo_writer::ZoomIn",
                        "cmd-- keldo_writer::ZoomOut",
                        "cmd-0 keldo_writer::ZoomReset",
                        "escape settings::CloseSettings in Settings",
                    }));
}

TEST(AppActions, EveryActionBuildsFromAnyJsonValue) {
    ui::TestAppContext cx;
    for (const char* name : {"keldo_writer::Quit", "keldo_writer::WhatsNew", "keldo_writer::CheckForUpdates",
                             "keldo_writer::ZoomReset", "settings::CloseSettings"}) {
        for (const nlohmann::json& value : {nlohmann::json::object(), nlohmann::json(3), nlohmann::json()}) {
            auto built = cx.app().build_action(name, value);
            ASSERT_TRUE(built.has_value()) << name;
            EXPECT_EQ((*built)->name(), name);
        }
    }
}

TEST(AppActions, StartAppSetsTheMenuAndQuitsByKeyOrWhenTheLastWindowCloses) {
    ui::TestAppContext cx;
    startup::start_app(cx.app());
    EXPECT_EQ(cx.platform().menu_rows(), (std::vector<std::string>{
                                             "Keldo Writer/What's New in Keldo Writer\t",
                                             "Keldo Writer/Check for Updates…\t",
                                             "Keldo Writer/-",
                                             "Keldo Writer/Settings\tcmd-,",
                                             "Keldo Writer/-",
                                             "Keldo Writer/Quit Keldo Writer\tcmd-q",
                                         }));
    ui::Window& window = cx.open_window();
    cx.simulate_keystrokes(window, "cmd-q");
    EXPECT_EQ(cx.platform().quit_requests(), 1);

    ui::TestAppContext other;
    startup::start_app(other.app());
    ui::Window& first = other.open_window();
    ui::Window& second = other.open_window();
    other.app().close_window(first.id());
    other.run_until_parked();
    EXPECT_EQ(other.platform().quit_requests(), 0);
    other.app().close_window(second.id());
    other.run_until_parked();
    EXPECT_EQ(other.platform().quit_requests(), 1);
}

}  // namespace
