#pragma once

// The input's templates are defined in .cpp files and instantiated there, once for each of the three modes an
// input is built with; every other file sees only their declarations. Include this in those .cpp files only.
//
// KELDO_INSTANTIATE_FOR_INPUT_MODES(f) instantiates the function template `f`, whose one template parameter is
// the mode, for every mode; `f` is named as the .cpp file's namespace sees it (for example `detail::wrap_row_at`).
// KELDO_FOR_INPUT_MODES(X) expands X(mode) for every mode: the state's members defined outside state.cpp are
// instantiated through it.

#include "base/input/state/state_mode.h"

#define KELDO_INSTANTIATE_FOR_INPUT_MODE(f, M) template decltype(f<M>) f<M>;

#define KELDO_INSTANTIATE_FOR_INPUT_MODES(f)                             \
  KELDO_INSTANTIATE_FOR_INPUT_MODE(f, ::base::input::kind::InputMode)    \
  KELDO_INSTANTIATE_FOR_INPUT_MODE(f, ::base::input::kind::TextareaMode) \
  KELDO_INSTANTIATE_FOR_INPUT_MODE(f, ::base::input::kind::EditorMode)

#define KELDO_FOR_INPUT_MODES(X)       \
  X(::base::input::kind::InputMode)    \
  X(::base::input::kind::TextareaMode) \
  X(::base::input::kind::EditorMode)
