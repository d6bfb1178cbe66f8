/*
 * Lays refinements over styles by expanding the property list, so a property added there is merged
 * here too. A set property replaces the old value whole: a refined padding replaces all its edges.
 */
#include "ui/style/style.h"

namespace ui {

// For optional properties such as `background`, a refinement holding an empty value clears the one
// here.
void Style::refine(const StyleRefinement& by) {
#define KELDO_FIELD(type, name, initial) \
  if (by.name) name = *by.name;
  KELDO_STYLE_PROPERTIES(KELDO_FIELD)
#undef KELDO_FIELD
  text.refine(by.text);
}

void StyleRefinement::refine(const StyleRefinement& by) {
#define KELDO_FIELD(type, name, initial) \
  if (by.name) name = by.name;
  KELDO_STYLE_PROPERTIES(KELDO_FIELD)
#undef KELDO_FIELD
  text.refine(by.text);
}

std::vector<BoxShadow> small_shadow() { return {{{0, 0, 0, 0.05f}, {0, 1}, 2, 0, false}}; }

std::vector<BoxShadow> large_shadow() {
  return {{{0, 0, 0, 0.1f}, {0, 10}, 15, -3, false}, {{0, 0, 0, 0.1f}, {0, 4}, 6, -4, false}};
}

}  // namespace ui
