#pragma once
// The successful result of a model call: the validated text, and the synonyms of a synonym request.

#include <string>
#include <vector>

namespace rewrite {

struct Suggested {
  std::string text;
  std::vector<std::string> synonyms;  // at most six, for a synonym request only

  bool operator==(const Suggested&) const = default;
};

}  // namespace rewrite
