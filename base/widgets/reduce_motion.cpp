#include "base/widgets/reduce_motion.h"

namespace base::reduce_motion {

void apply_system_reduce_motion(ui::App& app) {
  const bool preference = app.platform().reduce_motion();
  const bool flag = app.reduce_motion();
  const ReduceMotionRecord* record = app.try_global<ReduceMotionRecord>();
  // An owner who set the flag after the last apply keeps it.
  const bool untouched = record == nullptr || !record->system_value ? !flag : *record->system_value == flag;
  ReduceMotionRecord& kept = app.default_global<ReduceMotionRecord>();
  if (untouched) {
    app.set_reduce_motion(preference);
    kept.system_value = preference;
  }
  kept.initialised = true;
}

}  // namespace base::reduce_motion
