#pragma once
// The UI layer's core in one include: application, entities and contexts, tasks and executors, channels,
// actions and key bindings, focus, windows and dispatch, clipboard and the text-input client.
// Start with the overview in app.h.

#include "ui/action.h"
#include "ui/app.h"
#include "ui/channel.h"
#include "ui/clipboard.h"
#include "ui/context.h"
#include "ui/dispatch_tree.h"
#include "ui/element_input_handler.h"
#include "ui/entity.h"
#include "ui/executor.h"
#include "ui/focus.h"
#include "ui/geometry.h"
#include "ui/input_events.h"
#include "ui/input_handler.h"
#include "ui/key_context.h"
#include "ui/keymap.h"
#include "ui/keystroke.h"
#include "ui/platform.h"
#include "ui/subscription.h"
#include "ui/task.h"
#include "ui/window.h"
