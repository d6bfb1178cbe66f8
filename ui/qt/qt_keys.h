#pragma once
// Qt's keys and modifiers in the UI layer's terms. Qt's ControlModifier (the Ctrl key on Linux) is "cmd" and
// MetaModifier (Super) is "ctrl", so the key strings read the same on every platform.

#include <QKeySequence>
#include <QString>
#include <Qt>
#include <optional>

#include "ui/keystroke.h"

namespace ui {

Modifiers modifiers_from_qt(Qt::KeyboardModifiers modifiers);

// The keystroke of a key press; absent for a modifier key pressed alone and for keys the layer has no name for.
// A shifted symbol comes as its symbol without shift (Ctrl+Shift+= is "cmd-+"); a shifted letter keeps shift.
// `text` is what Qt says the press types; it becomes the keystroke's text unless cmd, ctrl or fn is held.
std::optional<Keystroke> keystroke_from_qt(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// The keystroke as Qt writes a shortcut on this platform ("Ctrl+Shift+E"); empty for a key Qt cannot name.
QString qt_shortcut_text(const Keystroke& keystroke);

}  // namespace ui
