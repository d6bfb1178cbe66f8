#pragma once
// llama.cpp's functions that the model runner calls, looked up when a model first runs. The library and ggml
// under it are opened then instead of being loaded and relocated before the window's first frame of every start.

#include <ggml-backend.h>
#include <ggml.h>
#include <llama.h>

#include <expected>
#include <string>

namespace models {

struct LlamaLibrary {
  decltype(&llama_backend_init) backend_init;
  decltype(&llama_batch_free) batch_free;
  decltype(&llama_batch_init) batch_init;
  decltype(&llama_chat_apply_template) chat_apply_template;
  decltype(&llama_context_default_params) context_default_params;
  decltype(&llama_decode) decode;
  decltype(&llama_free) free;
  decltype(&llama_init_from_model) init_from_model;
  decltype(&llama_log_set) set_llama_log;
  decltype(&llama_model_chat_template) model_chat_template;
  decltype(&llama_model_default_params) model_default_params;
  decltype(&llama_model_free) model_free;
  decltype(&llama_model_get_vocab) model_get_vocab;
  decltype(&llama_model_load_from_file) model_load_from_file;
  decltype(&llama_sampler_chain_add) sampler_chain_add;
  decltype(&llama_sampler_chain_default_params) sampler_chain_default_params;
  decltype(&llama_sampler_chain_init) sampler_chain_init;
  decltype(&llama_sampler_free) sampler_free;
  decltype(&llama_sampler_init_dist) sampler_init_dist;
  decltype(&llama_sampler_init_grammar) sampler_init_grammar;
  decltype(&llama_sampler_init_temp) sampler_init_temp;
  decltype(&llama_sampler_sample) sampler_sample;
  decltype(&llama_token_to_piece) token_to_piece;
  decltype(&llama_tokenize) tokenize;
  decltype(&llama_vocab_is_eog) vocab_is_eog;
  decltype(&ggml_backend_dev_count) backend_dev_count;
  decltype(&ggml_backend_load_all) backend_load_all;
  decltype(&ggml_backend_load_all_from_path) backend_load_all_from_path;
  decltype(&ggml_log_set) set_ggml_log;
};

// The file name of the llama.cpp library the program ships.
extern const char* const LLAMA_LIBRARY;

// Where the shipped library is: beside the program in a build, in lib/ beside its bin/ once installed, as the
// program's run path says; the bare file name when neither holds it. Opened by its full path, because a dlopen
// that an interposer answers (the address sanitizer's) does not read the program's run path.
std::string shipped_llama_path();

// Opens the llama.cpp library `file` and finds its functions; the error says which step failed. Never closed.
std::expected<LlamaLibrary, std::string> open_llama(const char* file);

// The shipped library (shipped_llama_path), opened at the first call. Called only where a model, a vocabulary or a
// started backend of it is at hand, so it has been opened before; a program without it stops with a message.
const LlamaLibrary& llama();

}  // namespace models
