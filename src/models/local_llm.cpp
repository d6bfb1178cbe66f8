/*
 * Runs prompts on a local llama.cpp model, one request at a time, and keeps the model loaded
 * between requests. `Runner::stream` takes the lock, starts the backend once, loads the wanted
 * model if it is not the loaded one, and gives the built prompt to `generate`, which decodes it,
 * then samples token after token and passes on the text so far. A stop travels through `Watch`,
 * which joins the request's own flag with a counter that `unload` and `shutdown` raise; it is
 * polled between tokens and by llama.cpp's callbacks during loads and decodes.
 */
#include "src/models/local_llm.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "lib/json/schema_grammar.h"
#include "lib/unicode/utf8.h"
#include "src/models/llama_library.h"

namespace models {

// While requests can run, `loaded` is touched only under `loaded_mutex`; the two atomics sit
// outside it, so that a stop can reach a request that is holding the lock.
struct Runner::State {
  State(BackendStart s, int32_t t) : start(std::move(s)), threads(t) {}
  ~State() {
    // `llama` is called only when a model is loaded, so dropping an unused runner does not open
    // the library.
    if (loaded) llama().model_free(loaded->model);
  }

  struct Loaded {
    std::string id;
    llama_model* model;
  };

  BackendStart start;
  int32_t threads;
  std::once_flag backend_once;
  // Written once, inside the `call_once`: a start that returned an error is not tried again, and
  // later requests get the same sentence.
  std::optional<std::string> backend_error;
  std::mutex loaded_mutex;  // held for a whole load and generation
  std::optional<Loaded> loaded;
  std::atomic<uint64_t> cancelled{0};
  // Unlike the counter this stays set, so requests that begin after the quit are refused too.
  std::atomic<bool> shutting_down{false};

  void free_loaded() {
    if (loaded) llama().model_free(loaded->model);
    loaded.reset();
  }
};

namespace {

// The length of the longest valid UTF-8 prefix of `text`; shorter than the text also when it ends inside a
// character that the next token completes.
size_t valid_utf8_prefix(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    const unicode::Decoded d = unicode::decode(text, at);
    // A genuine U+FFFD in the text decodes to the same code point but is three bytes long, so the
    // length tells the two apart.
    if (d.length == 1 && d.code_point == unicode::REPLACEMENT_CHARACTER) break;  // an invalid byte
    at += d.length;
  }
  return at;
}

// Whether the request that noted `snapshot` must stop: its own flag, or any unload or quit since it began.
struct Watch {
  const models::Cancellation& cancel;
  const std::atomic<uint64_t>& counter;
  uint64_t snapshot;

  // With a snapshot of 4, an unload raises the counter to 5 and the requests that noted 4 stop;
  // one that begins afterwards notes 5 and runs, so nothing has to be reset.
  bool stop() const { return cancel.cancelled() || counter.load(std::memory_order_relaxed) != snapshot; }
};

// Called by llama.cpp between the steps of a decode, so that a long prompt can be interrupted too.
bool abort_decode(void* data) { return static_cast<const Watch*>(data)->stop(); }

void silent_log(ggml_log_level, const char*, void*) {}

struct ContextDeleter {
  void operator()(llama_context* c) const { llama().free(c); }
};
struct SamplerDeleter {
  void operator()(llama_sampler* s) const { llama().sampler_free(s); }
};
struct Batch {
  explicit Batch(int32_t size) : batch(llama().batch_init(size, 0, 1)) {}
  ~Batch() { llama().batch_free(batch); }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  void clear() { batch.n_tokens = 0; }
  // The size is not checked here: between two clears, no more tokens may be added than the
  // constructor was given. `logits` asks for output at this token, without which nothing can be
  // sampled after it.
  void add(llama_token token, llama_pos position, bool logits) {
    const int32_t i = batch.n_tokens++;
    batch.token[i] = token;
    batch.pos[i] = position;
    batch.n_seq_id[i] = 1;
    batch.seq_id[i][0] = 0;
    batch.logits[i] = logits;
  }
  llama_batch batch;
};

std::string decode_failure(int32_t code) {
  switch (code) {
    case 1:
      return "The local model failed: the context has no room for the batch.";
    case -1:
      return "The local model failed: the batch is invalid.";
    default:
      return "The local model failed: llama_decode returned " + std::to_string(code) + ".";
  }
}

Result decode(llama_context* ctx, Batch& batch, const Watch& watch) {
  const int32_t code = llama().decode(ctx, batch.batch);
  if (code == 0) return {};
  // An aborted decode counts as a stop only if the watch agrees; otherwise it is reported as a
  // failure with its code.
  if (code == 2 && watch.stop()) return std::unexpected(STOPPED);
  return std::unexpected(decode_failure(code));
}

std::string piece_of(const llama_vocab* vocab, llama_token token, bool special) {
  std::string piece(64, '\0');
  int32_t n = llama().token_to_piece(vocab, token, piece.data(), static_cast<int32_t>(piece.size()), 0, special);
  // A negative result is the size needed: -80 grows the buffer to 80 bytes, and the second call
  // fits.
  if (n < 0) {
    piece.resize(static_cast<size_t>(-n));
    n = llama().token_to_piece(vocab, token, piece.data(), static_cast<int32_t>(piece.size()), 0, special);
  }
  piece.resize(static_cast<size_t>(std::max(n, 0)));
  return piece;
}

uint32_t clock_seed() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return 0;
  // The remainder stays below 1,000,000,000 and so fits in 32 bits: 1.5 seconds after the epoch
  // gives 500,000,000.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() %
                               1'000'000'000);
}

std::expected<std::unique_ptr<llama_sampler, SamplerDeleter>, std::string> make_sampler(
    const llama_vocab* vocab, std::optional<std::string_view> schema) {
  std::unique_ptr<llama_sampler, SamplerDeleter> chain(
      llama().sampler_chain_init(llama().sampler_chain_default_params()));
  // The order of the chain matters: the grammar first rules out tokens the schema does not allow,
  // the temperature then scales what is left, and the last sampler draws the token.
  if (schema) {
    auto grammar = json_schema::to_grammar(*schema);
    if (!grammar) return std::unexpected("The answer format cannot be enforced: " + grammar.error());
    llama_sampler* sampler = llama().sampler_init_grammar(vocab, grammar->c_str(), "root");
    if (sampler == nullptr) return std::unexpected("llama.cpp could not parse the answer's grammar.");
    // The chain takes ownership of what is added and frees it with itself, so the raw pointer is
    // not freed here.
    llama().sampler_chain_add(chain.get(), sampler);
  }
  llama().sampler_chain_add(chain.get(), llama().sampler_init_temp(0.2f));
  llama().sampler_chain_add(chain.get(), llama().sampler_init_dist(clock_seed()));
  return chain;
}

// The answer so far in the form the caller sees, or none while nothing is to be shown.
std::expected<std::optional<std::string>, std::string> visible(const std::string& gathered, PromptStyle style) {
  if (style == PromptStyle::ChatTemplate) return gathered;
  auto cleaned = gemma_answer(gathered, false);
  if (!cleaned) return std::unexpected(cleaned.error());
  if (cleaned->empty()) return std::nullopt;
  return std::move(*cleaned);
}

Result finish(const std::string& gathered, PromptStyle style) {
  // An answer that ends inside a character is an error here, while during the stream it only holds
  // back the next text.
  if (const size_t valid = valid_utf8_prefix(gathered); valid != gathered.size()) {
    return std::unexpected("The local model's answer is not valid UTF-8 from byte " + std::to_string(valid) + ".");
  }
  if (style == PromptStyle::ChatTemplate) return gathered;
  return gemma_answer(gathered, true);
}

Result generate(llama_model* model, const Prompt& prompt, PromptStyle style, const Watch& watch, const OnText& on_text,
                std::optional<std::string_view> schema, int32_t threads) {
  llama_context_params params = llama().context_default_params();
  // Zero or less keeps llama.cpp's own thread counts.
  if (threads > 0) params.n_threads = params.n_threads_batch = threads;
  params.n_ctx = CONTEXT_TOKENS;
  // The batch may be as large as the context, so the whole prompt goes through in a single decode.
  params.n_batch = CONTEXT_TOKENS;
  params.abort_callback = abort_decode;
  // The context keeps this pointer, so the watch must outlive it; the watch belongs to the caller,
  // and the context ends with this function.
  params.abort_callback_data = const_cast<Watch*>(&watch);  // only read
  std::unique_ptr<llama_context, ContextDeleter> ctx(llama().init_from_model(model, params));
  if (!ctx) return std::unexpected("Could not start the local model: llama.cpp could not make a context.");

  const llama_vocab* vocab = llama().model_get_vocab(model);
  const std::vector<llama_token> tokens = tokenize(vocab, prompt, style);
  // `tokenize` also returns an empty list when a piece fails, so a prompt is never run with a part
  // missing.
  if (tokens.empty()) return std::unexpected("The local model got an empty prompt.");
  if (tokens.size() > static_cast<size_t>(MAX_PROMPT_TOKENS)) {
    return std::unexpected("This passage and its context are too long for the local model. Select a shorter passage.");
  }

  Batch batch(CONTEXT_TOKENS);
  const auto n_prompt = static_cast<llama_pos>(tokens.size());
  // Only the last prompt token gets logits, since sampling starts after it: of 5 tokens, the one
  // at position 4.
  for (llama_pos i = 0; i < n_prompt; ++i) batch.add(tokens[static_cast<size_t>(i)], i, i + 1 == n_prompt);
  if (auto decoded = decode(ctx.get(), batch, watch); !decoded) return decoded;

  auto sampler = make_sampler(vocab, schema);
  if (!sampler) return std::unexpected(sampler.error());

  const bool render_special = style != PromptStyle::ChatTemplate;
  std::string gathered;
  for (int32_t i = 0; i < MAX_OUTPUT_TOKENS; ++i) {
    if (watch.stop()) return std::unexpected(STOPPED);
    // Index -1 takes the last output of the latest decode: first the prompt's end, then the token
    // fed back below.
    const llama_token token = llama().sampler_sample(sampler->get(), ctx.get(), -1);
    if (llama().vocab_is_eog(vocab, token)) return finish(gathered, style);

    gathered += piece_of(vocab, token, render_special);
    // A token can end inside a character, say after two of the three bytes of a euro sign. The
    // receiver then hears nothing until a later token completes it.
    if (valid_utf8_prefix(gathered) == gathered.size()) {
      auto shown = visible(gathered, style);
      if (!shown) return std::unexpected(shown.error());
      if (*shown) on_text(**shown);
    }

    batch.clear();
    // Positions go on from the prompt: after 100 prompt tokens the first sampled one takes
    // position 100, the next 101.
    batch.add(token, n_prompt + i, true);
    if (auto decoded = decode(ctx.get(), batch, watch); !decoded) return decoded;
  }
  // Reaching the limit is an error even though the receiver has already been shown the partial
  // text.
  return std::unexpected("The local model reached its output limit. Try a shorter passage.");
}

std::string system_error_text(int error) { return std::strerror(error); }

// Called by llama.cpp while it reads a model file: a load that is no longer wanted (quitting, a stop) ends early.
bool continue_loading(float, void* data) { return !static_cast<const Watch*>(data)->stop(); }

std::expected<llama_model*, std::string> load(const LocalModel& row, const Watch& watch) {
  const std::string failure = "Could not load " + std::string(row.name) + ": ";
  const std::string path = row.path().string();
  if (path.find('\0') != std::string::npos || valid_utf8_prefix(path) != path.size()) {
    return std::unexpected(failure + "its path is not valid UTF-8.");
  }
  // Opened only to learn the system's reason for a failure, such as a missing file; llama.cpp
  // reports no more than a null model.
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
  } else {
    return std::unexpected(failure + system_error_text(errno));
  }
  llama_model_params params = llama().model_default_params();
  params.n_gpu_layers = 999;
  params.progress_callback = continue_loading;
  params.progress_callback_user_data = const_cast<Watch*>(&watch);  // only read
  llama_model* model = llama().model_load_from_file(path.c_str(), params);
  if (model == nullptr) {
    // A load that the progress callback ended also gives a null model, so the watch is asked
    // before the file is blamed.
    if (watch.stop()) return std::unexpected(STOPPED);
    return std::unexpected(failure + "llama.cpp could not read the model file.");
  }
  return model;
}

// ggml's CPU backend variants ship beside the llama.cpp library (shipped_llama_path says where that is); a bare
// library name leaves the search to ggml.
void load_cpu_backends(const LlamaLibrary& library, const std::filesystem::path& file) {
  if (file.has_parent_path()) {
    library.backend_load_all_from_path(file.parent_path().c_str());
  } else {
    library.backend_load_all();
  }
}

}  // namespace

std::expected<void, std::string> start_backend_from(const char* file) {
  // The steps below use this table and not `llama`, which would end the program over a library
  // that does not open; here that becomes an error to return.
  const auto library = open_llama(file);
  if (!library) return std::unexpected(library.error());
  // The logs are silenced before the backends load, so that messages from that step are dropped
  // too.
  library->set_llama_log(silent_log, nullptr);
  library->set_ggml_log(silent_log, nullptr);
  load_cpu_backends(*library, file);
  library->backend_init();
  if (library->backend_dev_count() == 0) return std::unexpected("no compute device was found");
  return {};
}

std::expected<void, std::string> start_backend() {
  // The first outcome is kept, a failure included, and later calls return it without another
  // attempt.
  static const std::expected<void, std::string> STARTED = start_backend_from(shipped_llama_path().c_str());
  return STARTED;
}

std::vector<int32_t> tokenize(const llama_vocab* vocab, const Prompt& prompt, PromptStyle style) {
  std::vector<llama_token> tokens;
  bool first = true;
  for (const auto& piece : prompt.pieces) {
    // Only the first piece may get the tokens the vocabulary adds by itself, so that a start token
    // does not turn up again in the middle of the prompt.
    const bool add_special = first && style != PromptStyle::ChatTemplate;
    first = false;
    const auto length = static_cast<int32_t>(piece.text.size());
    std::vector<llama_token> part(piece.text.size() + 2);
    int32_t n = llama().tokenize(vocab, piece.text.data(), length, part.data(), static_cast<int32_t>(part.size()),
                                 add_special, piece.special);
    // A negative count is the room needed, and the second call has it. INT32_MIN signals an
    // overflow instead and cannot be negated in 32 bits, so it is left to fail below.
    if (n < 0 && n != INT32_MIN) {
      part.resize(static_cast<size_t>(-n));
      n = llama().tokenize(vocab, piece.text.data(), length, part.data(), static_cast<int32_t>(part.size()),
                           add_special, piece.special);
    }
    if (n < 0) return {};
    tokens.insert(tokens.end(), part.begin(), part.begin() + n);
  }
  return tokens;
}

Runner::Runner(BackendStart start, int32_t threads) : state_(std::make_shared<State>(std::move(start), threads)) {}

Runner::~Runner() { shutdown(); }

Result Runner::stream(const LocalModel& model, std::string_view system, std::string_view user,
                      const models::Cancellation& cancel, const OnText& on_text,
                      std::optional<std::string_view> schema) {
  State& s = *state_;
  if (cancel.cancelled()) return std::unexpected(STOPPED);
  // The counter is noted before waiting for the lock, so an unload or quit that comes while this
  // request queues is seen by the check after it.
  const Watch watch{cancel, s.cancelled, s.cancelled.load(std::memory_order_relaxed)};

  std::lock_guard lock(s.loaded_mutex);
  if (watch.stop() || s.shutting_down.load(std::memory_order_acquire)) return std::unexpected(STOPPED);

  std::call_once(s.backend_once, [&s] {
    if (auto started = s.start(); !started) s.backend_error = "Could not start the local model: " + started.error();
  });
  if (s.backend_error) return std::unexpected(*s.backend_error);

  if (!s.loaded || s.loaded->id != model.id) {
    // The old model goes before the new one is read, so the two do not take up memory together. If
    // the load then fails, no model stays loaded.
    s.free_loaded();
    auto loaded = load(model, watch);
    if (!loaded) return std::unexpected(loaded.error());
    s.loaded = State::Loaded{std::string(model.id), *loaded};
  }

  // A stop may come after the last progress callback. The request ends here, but the model stays
  // loaded for the next one.
  if (auto checked = cancel.check(); !checked) return std::unexpected(checked.error());
  if (watch.stop()) return std::unexpected(STOPPED);

  auto built = prompt(s.loaded->model, model, system, user);
  if (!built) return std::unexpected(built.error());
  return generate(s.loaded->model, *built, model.prompt_style, watch, on_text, schema, s.threads);
}

void Runner::unload(const LocalModel& model) {
  // Raised first, so that a running request soon gives up the lock. It stops requests for other
  // models as well, not just this one.
  state_->cancelled.fetch_add(1, std::memory_order_relaxed);
  // Waiting for the lock can take a while, so a thread does it in place of the caller. It shares
  // the state and copies the identifier, so it needs neither the runner nor `model` after this
  // call returns.
  std::thread([state = state_, id = std::string(model.id)] {
    std::lock_guard lock(state->loaded_mutex);
    // Another model may have been loaded in the meantime; that one is kept.
    if (state->loaded && state->loaded->id == id) state->free_loaded();
  }).detach();
}

void Runner::shutdown() {
  state_->shutting_down.store(true, std::memory_order_release);
  state_->cancelled.fetch_add(1, std::memory_order_relaxed);
  // Waits until a running request has seen the stop, so its model is not freed under it. A
  // receiver must not call this from `on_text`, since its thread already holds the mutex. A
  // repeated call, as from the destructor, finds nothing to free.
  std::lock_guard lock(state_->loaded_mutex);
  state_->free_loaded();
}

std::optional<std::string> Runner::loaded_id() {
  // A request holds this lock through its load and generation, so the call can block for that
  // long.
  std::lock_guard lock(state_->loaded_mutex);
  if (!state_->loaded) return std::nullopt;
  return state_->loaded->id;
}

Runner& runner() {
  // Never destroyed: quitting calls `shutdown`, and llama.cpp must not be torn down by static destructors.
  static Runner* const RUNNER = new Runner();
  return *RUNNER;
}

Result stream(const LocalModel& model, std::string_view system, std::string_view user,
              const models::Cancellation& cancel, const OnText& on_text, std::optional<std::string_view> schema) {
  return runner().stream(model, system, user, cancel, on_text, schema);
}

void unload(const LocalModel& model) { runner().unload(model); }

void shutdown() { runner().shutdown(); }

}  // namespace models
