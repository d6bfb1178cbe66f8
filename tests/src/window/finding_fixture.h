#pragma once
// A finding of `kind` over `range` with the given fixes, for the tests of the window's plain decisions.

#include <optional>
#include <utility>
#include <vector>

#include "src/analysis/result.h"

namespace window {

inline analysis::Finding finding(analysis::Kind kind, analysis::ByteRange range,
                                 std::optional<analysis::Fix> fix = std::nullopt,
                                 std::vector<analysis::Fix> fixes = {}) {
  return {std::move(fixes), std::move(fix), std::nullopt, range, range, kind};
}

}  // namespace window
