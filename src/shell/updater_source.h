#pragma once
// The root view's notes and update source backed by the real updater: the changelog and "update-notes.json", the
// checker thread's state, and the swap with its relaunch.

#include "src/window/whats_new_source.h"

namespace shell {

window::NotesSource updater_source();

}  // namespace shell
