/*
 * Takes a request from its prompts to a validated text. suggest sends the prompts to the catalogue
 * model the request names, or to the system model when it names none, and passes the complete
 * output to validate. Partial snapshots go through display_text on their way to the caller, and a
 * failure at any step returns as a sentence. final_text is the same run with the partial text
 * ignored.
 */
#include "src/rewrite/suggest.h"

#include <nlohmann/json.hpp>

#include "lib/json/compact.h"
#include "src/editing/request.h"
#include "src/models/apple.h"
#include "src/models/local_llm.h"
#include "src/models/local_models.h"
#include "src/review/reply.h"
#include "src/rewrite/display_text.h"
#include "src/rewrite/validation.h"

namespace rewrite {
namespace {

using Output = std::expected<std::string, std::string>;

Output run_system_model(const editing::Request& request, std::string_view system, std::string_view user,
                        const models::Cancellation& cancellation, const models::OnText& partial) {
  if (auto reason = models::system_model_unavailable()) {
    return std::unexpected(*reason + " Pick another model in Settings \u2192 Editing model.");
  }
  // The review call is not given `partial`, so a JSON request on this model reports no partial
  // text.
  if (editing::traits(request.kind).json_reply) return models::system_model_review(system, user, cancellation);
  return models::system_model_stream(system, user, cancellation, partial, false);
}

Output run_local_model(const editing::Request& request, std::string_view system, std::string_view user,
                       const models::Cancellation& cancellation, const models::OnText& partial,
                       models::Runner& runner) {
  // Dereferenced without a test, because suggest comes here only when the request's model is not
  // null.
  const models::LocalModel& model = *request.model;
  if (!model.installed()) {
    return std::unexpected("Download " + std::string(model.name) + " in Settings \u2192 Editing model first.");
  }
  // Stays empty for kinds without a JSON reply, so the runner gets a schema only for those with
  // one.
  std::optional<std::string> schema;
  if (editing::traits(request.kind).json_reply) schema = json_text::compact(review::schema());
  return runner.stream(model, system, user, cancellation, partial, schema);
}

}  // namespace

std::expected<Suggested, std::string> suggest(const editing::Request& request, const models::Cancellation& cancellation,
                                              const OnText& on_text, models::Runner& runner) {
  if (auto running = cancellation.check(); !running) return std::unexpected(running.error());
  const std::string system = request.instructions();
  const std::string user = request.prompt();
  // Holds `on_text` and `request` by reference, so it must not be called after suggest has
  // returned.
  const models::OnText partial = [&](const std::string& snapshot) { on_text(display_text(request, snapshot, false)); };
  const Output output = request.model ? run_local_model(request, system, user, cancellation, partial, runner)
                                      : run_system_model(request, system, user, cancellation, partial);
  if (!output) return std::unexpected(output.error());
  // Checked again because cancellation may come while the model runs; output that still arrives is
  // then dropped before validation.
  if (auto running = cancellation.check(); !running) return std::unexpected(running.error());
  return validate(request, *output);
}

std::expected<std::string, std::string> final_text(const editing::Request& request,
                                                   const models::Cancellation& cancellation) {
  auto suggested = suggest(request, cancellation, [](std::string_view) {});
  if (!suggested) return std::unexpected(std::move(suggested.error()));
  return std::move(suggested->text);
}

}  // namespace rewrite
