#pragma once
// The writing check: sends the document's prose to the editing model batch by batch, reads each reply, and
// places the quoted problems on the document's bytes. A pure function of its snapshot, run off the UI thread.

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/review/batches.h"
#include "src/review/issue.h"

namespace editing {
struct Request;
}
namespace models {
class Cancellation;
}

namespace review {

inline constexpr const char* UNREADABLE =
    "The model returned an unreadable writing check. The next text change will try again.";
inline constexpr const char* UNMATCHED =
    "The model's findings did not match this text. The next text change will try again.";

// Runs one request to its final text, or the sentence that says why there is none.
using Ask =
    std::function<std::expected<std::string, std::string>(const editing::Request&, const models::Cancellation&)>;

// The issues of the snapshot's text sorted by range, or the sentence that ends the check ("Stopped." once
// `cancellation` is set). Blocks while the model runs; the model is asked through `ask` (the application passes
// `rewrite::final_text`).
std::expected<std::vector<Issue>, std::string> check(const Snapshot& snapshot, const models::Cancellation& cancellation,
                                                     const Ask& ask);

// The reply inside a model's text: trimmed, and unwrapped from a fence of three backquotes (optionally followed
// by "json") when the fence is closed.
std::string_view unfenced(std::string_view output);

// The issues of one batch's reply found in the document: `prose` is the document's prose view. Fails with
// UNMATCHED when the reply lists issues and none of them is found.
std::expected<std::vector<Issue>, std::string> locate(const Reply& reply, const Batch& batch, std::string_view text,
                                                      std::string_view prose);

}  // namespace review
