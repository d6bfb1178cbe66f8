#include "src/view_parts/model_name.h"

#include "src/models/apple.h"
#include "src/models/local_models.h"

namespace view_parts {

std::string_view model_name(const local_models::LocalModel* row) { return row ? row->name : apple::SYSTEM_MODEL_NAME; }

}  // namespace view_parts
