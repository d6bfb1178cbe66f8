#include "src/update/root.h"

#include <string>
#include <system_error>

namespace update::root {

namespace fs = std::filesystem;

std::optional<fs::path> find(const fs::path& program) {
  std::error_code error;
  const fs::path canonical = fs::canonical(program, error);
  if (error || canonical.parent_path().filename() != "bin") return std::nullopt;
  fs::path root = canonical.parent_path().parent_path();
  // A shared prefix such as /usr or /usr/local must never be moved aside as if it were ours alone.
  if (!root.filename().string().starts_with("keldo-writer")) return std::nullopt;
  if (!fs::is_regular_file(root / "share/applications/keldo-writer.desktop", error)) return std::nullopt;
  return root;
}

const std::optional<fs::path>& ROOT() {
  static const std::optional<fs::path> root = find("/proc/self/exe");
  return root;
}

}  // namespace update::root
