#include "src/settings_view/model_source.h"

#include "src/models/local_models.h"
#include "src/models/local_models_download.h"

namespace settings_view {

ModelSource::ModelSource()
    : rows(local_models::MODELS), recommended(&local_models::recommended()), hub(local_models::HUB) {}

}  // namespace settings_view
