#pragma once

// The component library's start-up entry and the key tables of its widgets.

namespace ui {
class App;
}

namespace base {

// Called once, first, by the application's start-up: installs the library's theme, global record and focus-trap
// registry, applies the system's reduce-motion preference and binds every default key table of the library
// (96 bindings), the text input's among them, before the application binds its own.
void init(ui::App& app);

}  // namespace base

namespace base::time_field {
// The "TimeField" table (8 bindings).
void init(ui::App& app);
}  // namespace base::time_field

namespace base::tree {
// The "Tree" table (4 bindings).
void init(ui::App& app);
}  // namespace base::tree

namespace base::text::state {
// The "TextView" table (2 bindings).
void init(ui::App& app);
}  // namespace base::text::state
