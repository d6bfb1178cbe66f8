/*
 * Fills a model source with the build's defaults; rows and recommendation are borrowed, not
 * copied.
 */
#include "src/settings_view/model_source.h"

#include "src/models/local_models.h"
#include "src/models/local_models_download.h"

namespace settings_view {

ModelSource::ModelSource() : rows(models::MODELS), recommended(&models::recommended()), hub(models::HUB) {}

}  // namespace settings_view
