// The review reply reader on any model output: reading never fails, and a reply it reads, written back in the
// reply format, reads as the same reply.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "fuzz/check.h"
#include "src/review/reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto reply = review::Reply::read(fuzz::text_of(data, size));
  if (!reply) {
    KELDO_FUZZ_CHECK(!reply.error().empty());
    return 0;
  }
  nlohmann::ordered_json issues = nlohmann::ordered_json::array();
  for (const review::ReportedIssue& issue : reply->issues) {
    KELDO_FUZZ_CHECK(!review::label(issue.category).empty());
    issues.push_back({{"blockId", issue.block_id},
                      {"quote", issue.quote},
                      {"occurrence", issue.occurrence},
                      {"category", review::json_name(issue.category)},
                      {"reason", issue.reason}});
  }
  const auto again = review::Reply::read(nlohmann::ordered_json{{"issues", issues}}.dump());
  KELDO_FUZZ_CHECK(again.has_value() && again->issues == reply->issues);
  return 0;
}
