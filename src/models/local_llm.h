#pragma once
// The local generation runner: one catalogue model at a time in memory through llama.cpp, a fresh context per
// request, the answer streamed to a callback, and prompt cancellation by flag, by unload and at quit.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/models/cancellation.h"
#include "src/models/local_llm_prompt.h"
#include "src/models/local_models.h"

struct llama_vocab;

namespace models {

inline constexpr int32_t CONTEXT_TOKENS = 4096;
inline constexpr int32_t MAX_PROMPT_TOKENS = 2696;
inline constexpr int32_t MAX_OUTPUT_TOKENS = 1400;

using OnText = std::function<void(const std::string&)>;
using Result = std::expected<std::string, std::string>;

// Opens and starts llama.cpp once per process with its logging switched off; the error is the library's reason.
using BackendStart = std::function<std::expected<void, std::string>()>;
std::expected<void, std::string> start_backend();
// The same from the library `file`, at every call: `start_backend` is this once for the library the program ships.
std::expected<void, std::string> start_backend_from(const char* file);

// The runner's state: the loaded model, the cancel counter, the quit flag and the started backend. The
// application uses one for the whole process (`runner()`); tests make their own.
class Runner {
 public:
  // `threads` is the number of CPU threads a generation computes with; 0 keeps llama.cpp's default.
  explicit Runner(BackendStart start = start_backend, int32_t threads = 0);
  ~Runner();  // shuts down
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Generates an answer to `system` and `user` with `model`, calling `on_text` with the whole answer so far
  // (never a delta) on the calling thread; `schema`, a JSON Schema text, constrains the answer. Blocks.
  Result stream(const LocalModel& model, std::string_view system, std::string_view user,
                const models::Cancellation& cancel, const OnText& on_text,
                std::optional<std::string_view> schema = std::nullopt);
  // Stops any running generation and frees `model` soon after, if it is the loaded one. Never blocks.
  void unload(const LocalModel& model);
  // Stops everything for good and frees the loaded model; returns once no generation runs.
  void shutdown();
  // The id of the loaded model, after any running generation or load.
  std::optional<std::string> loaded_id();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

Runner& runner();

// The process-wide runner's entry points.
Result stream(const LocalModel& model, std::string_view system, std::string_view user,
              const models::Cancellation& cancel, const OnText& on_text,
              std::optional<std::string_view> schema = std::nullopt);
void unload(const LocalModel& model);
void shutdown();

// The prompt's tokens: the template's pieces with control tokens parsed, the writer's texts without, and the
// beginning-of-sequence token first for every style but the model's own chat template. Empty on failure.
std::vector<int32_t> tokenize(const llama_vocab* vocab, const Prompt& prompt, PromptStyle style);

}  // namespace models
