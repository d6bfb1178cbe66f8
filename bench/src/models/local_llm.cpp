// Tokens per second of the local runner against a plain decode loop written directly on llama.cpp's C API, on
// a generated model of about 100M parameters that writes a fixed chain of 95 tokens and then ends. Both build a
// fresh context per answer, sample with the same chain (temperature 0.2, seeded distribution) and decode one
// token at a time; the runner adds its prompt building, cancellation checks, UTF-8 checks and callbacks.
#include <benchmark/benchmark.h>
#include <llama.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "src/models/local_llm.h"
#include "tools/tiny_gguf.h"

namespace {

namespace fs = std::filesystem;
using models::LocalModel;

constexpr LocalModel MODEL{
    "bench-100m", "Bench 100M", "", "", "", "", "bench-100m.gguf", "", 0, 0, models::PromptStyle::ChatTemplate};
constexpr size_t CHAIN = 95;  // the printable ASCII characters, each once: the chain's tokens must differ
const char* const SYSTEM = "You are a careful editor.";
const char* const USER = "Polish this sentence: the quick brown fox jumps over the lazy dog.";

// Writes the model once into a temporary home that the runner reads its models from.
const fs::path& model_path() {
  static const fs::path path = [] {
    const fs::path home = fs::temp_directory_path() / ("keldo-bench-llm-" + std::to_string(::getpid()));
    ::setenv("HOME", home.c_str(), 1);
    fs::create_directories(models::models_dir());
    std::vector<int32_t> chain;
    for (unsigned char c = 0x20; c < 0x7F; ++c) chain.push_back(tiny_gguf::byte_token(c));
    tiny_gguf::Options options{.layers = 9,
                               .embedding = 1024,
                               .heads = 16,
                               .kv_heads = 4,
                               .feed_forward = 2816,
                               .context = 4096,
                               .successors = tiny_gguf::Successors::chain(chain)};
    if (auto written = tiny_gguf::write(MODEL.path().string(), options); !written) std::abort();
    std::atexit([] { fs::remove_all(fs::path(std::getenv("HOME"))); });
    return MODEL.path();
  }();
  return path;
}

// One answer of the runner; the number of tokens it generated.
size_t runner_answer(models::Runner& runner) {
  models::Cancellation cancel;
  size_t calls = 0;
  auto answer = runner.stream(MODEL, SYSTEM, USER, cancel, [&calls](const std::string&) { ++calls; });
  if (!answer) std::abort();
  return calls;
}

// One answer of a decode loop written directly on the C API, with a fresh context like the runner's.
size_t plain_answer(llama_model* model, const std::vector<llama_token>& prompt, int32_t threads) {
  const llama_vocab* vocab = llama_model_get_vocab(model);
  llama_context_params params = llama_context_default_params();
  params.n_ctx = params.n_batch = 4096;
  params.n_threads = params.n_threads_batch = threads;
  llama_context* ctx = llama_init_from_model(model, params);
  llama_sampler* chain = llama_sampler_chain_init(llama_sampler_chain_default_params());
  llama_sampler_chain_add(chain, llama_sampler_init_temp(0.2f));
  llama_sampler_chain_add(chain, llama_sampler_init_dist(1234));
  std::vector<llama_token> tokens = prompt;
  llama_batch batch = llama_batch_get_one(tokens.data(), static_cast<int32_t>(tokens.size()));
  std::string out;
  size_t generated = 0;
  llama_token token = 0;
  while (llama_decode(ctx, batch) == 0) {
    token = llama_sampler_sample(chain, ctx, -1);
    if (llama_vocab_is_eog(vocab, token)) break;
    char piece[64];
    const int32_t n = llama_token_to_piece(vocab, token, piece, sizeof piece, 0, false);
    out.append(piece, static_cast<size_t>(std::max(n, 0)));
    ++generated;
    batch = llama_batch_get_one(&token, 1);
  }
  benchmark::DoNotOptimize(out);
  llama_sampler_free(chain);
  llama_free(ctx);
  return generated;
}

// Each iteration answers once with each, alternating which goes first, so that both meet the same machine load.
void BM_RunnerAgainstPlainLoop(benchmark::State& state) {
  model_path();
  const auto threads = static_cast<int32_t>(state.range(0));
  models::Runner runner(models::start_backend, threads);
  runner_answer(runner);  // loads the model
  llama_model* model = llama_model_load_from_file(MODEL.path().c_str(), llama_model_default_params());
  const llama_vocab* vocab = llama_model_get_vocab(model);
  const std::string text = models::prompt(model, MODEL, SYSTEM, USER)->text();
  std::vector<llama_token> prompt(text.size() + 8);
  prompt.resize(static_cast<size_t>(llama_tokenize(vocab, text.data(), static_cast<int32_t>(text.size()), prompt.data(),
                                                   static_cast<int32_t>(prompt.size()), false, true)));

  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double> runner_time{}, plain_time{};
  size_t runner_tokens = 0, plain_tokens = 0;
  bool runner_first = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const auto begun = Clock::now();
      if ((turn == 0) == runner_first) {
        runner_tokens += runner_answer(runner);
        runner_time += Clock::now() - begun;
      } else {
        plain_tokens += plain_answer(model, prompt, threads);
        plain_time += Clock::now() - begun;
      }
    }
    runner_first = !runner_first;
  }
  const double runner_rate = static_cast<double>(runner_tokens) / runner_time.count();
  const double plain_rate = static_cast<double>(plain_tokens) / plain_time.count();
  state.counters["runner_tokens_per_s"] = runner_rate;
  state.counters["plain_tokens_per_s"] = plain_rate;
  state.counters["ratio"] = runner_rate / plain_rate;
  llama_model_free(model);
}

// The argument is the number of CPU threads; llama.cpp's default is 4.
BENCHMARK(BM_RunnerAgainstPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(10.0)->Arg(1)->Arg(4);

}  // namespace
