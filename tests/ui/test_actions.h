#pragma once
// Action types shared by the UI tests.

#include "ui/action.h"

namespace ui_test {

struct Backspace {
    static constexpr std::string_view action_name = "input::Backspace";
    bool operator==(const Backspace&) const = default;
};
KELDO_UI_REGISTER_ACTION(Backspace);

struct MoveUp {
    static constexpr std::string_view action_name = "input::MoveUp";
    bool operator==(const MoveUp&) const = default;
};
KELDO_UI_REGISTER_ACTION(MoveUp);

struct Enter {
    static constexpr std::string_view action_name = "input::Enter";
    bool secondary = false;
    bool shift = false;
    bool operator==(const Enter&) const = default;
};
KELDO_UI_REGISTER_ACTION(Enter);

// Registered, and never constructed by any test before the registry is read.
struct SelectFirst {
    static constexpr std::string_view action_name = "ui::SelectFirst";
    bool operator==(const SelectFirst&) const = default;
};
KELDO_UI_REGISTER_ACTION(SelectFirst);

}  // namespace ui_test
