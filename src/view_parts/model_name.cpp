/*
 * Resolves an optional catalogue row to display text; null means the system model.
 */
#include "src/view_parts/model_name.h"

#include "src/models/apple.h"
#include "src/models/local_models.h"

namespace view_parts {

std::string_view model_name(const models::LocalModel* row) { return row ? row->name : models::SYSTEM_MODEL_NAME; }

}  // namespace view_parts
