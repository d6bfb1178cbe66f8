#pragma once
// Which models the panel offers and where it downloads them from: the catalogue, the row recommended for this
// machine and the model hub of the build. An application global, so that a test or a smoke run can point a row at
// a small file of its own and the hub at a server on this machine.

#include <span>
#include <string>

namespace models {
struct LocalModel;
}

namespace settings_view {

struct ModelSource {
  // The catalogue, the recommended row and the hub of the build.
  ModelSource();

  // Rows of static lifetime, in the order the panel lists them.
  std::span<const models::LocalModel> rows;
  // One of `rows`.
  const models::LocalModel* recommended;
  // Scheme and host that serve "/{repo}/resolve/{revision}/{file}".
  std::string hub;
};

}  // namespace settings_view
