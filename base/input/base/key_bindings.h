#pragma once

namespace ui {
class App;
}

namespace base::input::state {

// Adds the text input's 59 default key bindings, all in the key context "Input", to the application's key map
// in one batch.
void init(ui::App& app);

}  // namespace base::input::state
