#pragma once
// The name the views give an editing model.

#include <string_view>

namespace models {
struct LocalModel;
}

namespace view_parts {

// A model's name as the writer sees it: the catalogue row's, or the system model's for none.
std::string_view model_name(const models::LocalModel* row);

}  // namespace view_parts
