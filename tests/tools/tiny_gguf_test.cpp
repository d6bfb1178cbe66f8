/*
 * Checks that the model file tiny_gguf writes is reproducible and that llama.cpp can load it,
 * tokenize with its vocabulary and decode a few tokens. The suite prepares the backends and one
 * shared file once; the tests read that file, put any further ones beside it, and the teardown
 * removes the whole directory.
 */
#include "tools/tiny_gguf.h"

#include <ggml-backend.h>
#include <gtest/gtest.h>
#include <llama.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  // Binary mode keeps the bytes as they are on disk, so that comparing two files is exact.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TinyModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    llama_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
    // Backends built as dynamic libraries offer no device until they are loaded, so this comes
    // before any model is opened.
    ggml_backend_load_all();
    llama_backend_init();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("keldo-tiny-gguf-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "tiny.gguf").string();
    auto written = tiny_gguf::write(path_);
    ASSERT_TRUE(written.has_value()) << written.error();
  }
  static void TearDownTestSuite() {
    llama_backend_free();
    fs::remove_all(dir_);
  }

  static inline fs::path dir_;
  static inline std::string path_;
};

TEST_F(TinyModel, TheCpuBackendIsLoaded) {
  bool cpu = false;
  for (size_t i = 0; i < ggml_backend_dev_count(); ++i) {
    cpu = cpu || ggml_backend_dev_type(ggml_backend_dev_get(i)) == GGML_BACKEND_DEVICE_TYPE_CPU;
  }
  EXPECT_TRUE(cpu);
}

TEST_F(TinyModel, TheSameSeedWritesTheSameFile) {
  const fs::path again = dir_ / "again.gguf";
  const fs::path other = dir_ / "other.gguf";
  ASSERT_TRUE(tiny_gguf::write(again.string()).has_value());
  ASSERT_TRUE(tiny_gguf::write(other.string(), {.seed = 7}).has_value());
  // Both files were written with the default options, so equality shows that neither the path nor
  // the moment of writing gets into the content.
  EXPECT_EQ(read_file(path_), read_file(again));
  EXPECT_NE(read_file(path_), read_file(other));
}

TEST_F(TinyModel, LlamaLoadsItAndGeneratesTokens) {
  llama_model* model = llama_model_load_from_file(path_.c_str(), llama_model_default_params());
  ASSERT_NE(model, nullptr);
  const llama_vocab* vocab = llama_model_get_vocab(model);
  EXPECT_EQ(llama_vocab_n_tokens(vocab), tiny_gguf::VOCAB_SIZE);
  EXPECT_TRUE(llama_vocab_is_eog(vocab, tiny_gguf::IM_END));

  // Every byte is a token of its own, after the beginning-of-sequence token.
  const std::string prompt = "Hi é";
  std::vector<llama_token> tokens(64);
  // `true` adds the beginning-of-sequence token and `false` leaves special-token text unparsed. A
  // buffer that is too small gives a negative count, which the next assertion catches; the prompt
  // is 5 bytes, as é takes two, against 64 slots.
  const int n = llama_tokenize(vocab, prompt.data(), static_cast<int32_t>(prompt.size()), tokens.data(),
                               static_cast<int32_t>(tokens.size()), true, false);
  ASSERT_GT(n, 1);
  tokens.resize(static_cast<size_t>(n));
  EXPECT_EQ(tokens.front(), tiny_gguf::BOS);

  llama_context_params cparams = llama_context_default_params();
  // Room for the prompt, at most 64 tokens here, and the 3 generated tokens that are fed back.
  cparams.n_ctx = 128;
  cparams.n_batch = 128;
  llama_context* ctx = llama_init_from_model(model, cparams);
  ASSERT_NE(ctx, nullptr);
  llama_sampler* sampler = llama_sampler_chain_init(llama_sampler_chain_default_params());
  // The chain takes ownership of the greedy sampler, so freeing the chain frees both.
  llama_sampler_chain_add(sampler, llama_sampler_init_greedy());

  std::vector<llama_token> generated;
  // The batch points at the caller's tokens without copying them, so `tokens`, and later `next`,
  // must stay alive and unchanged until the decode.
  llama_batch batch = llama_batch_get_one(tokens.data(), static_cast<int32_t>(tokens.size()));
  llama_token next = 0;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(llama_decode(ctx, batch), 0);
    // Index -1 means the logits of the last token in the batch.
    next = llama_sampler_sample(sampler, ctx, -1);
    ASSERT_GE(next, 0);
    ASSERT_LT(next, tiny_gguf::VOCAB_SIZE);
    generated.push_back(next);
    batch = llama_batch_get_one(&next, 1);
  }
  EXPECT_EQ(generated.size(), 4u);

  llama_sampler_free(sampler);
  // The context uses the model, so it is freed first.
  llama_free(ctx);
  llama_model_free(model);
}

}  // namespace
