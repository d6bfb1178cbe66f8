/*
 * Finds the llama.cpp shared library at run time, opens it and fills a table of pointers to its
 * functions. `llama` takes the whole path once: `shipped_llama_path` picks the file, `open_llama`
 * opens it and looks up the symbols, and a failure ends the program. A caller that wants the
 * failure as a value uses `open_llama` directly.
 */
#include "src/models/llama_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <type_traits>

#include "ui/panic.h"

#ifndef KELDO_LLAMA_LIBRARY
#error "KELDO_LLAMA_LIBRARY must name the llama.cpp library file"
#endif

namespace models {

const char* const LLAMA_LIBRARY = KELDO_LLAMA_LIBRARY;

std::string shipped_llama_path() {
  std::error_code error;
  // This link names the running program's own file, so the search does not depend on the working
  // directory or on how the program was started.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // For a program at /opt/app/bin/app the folders are /opt/app/bin, then /opt/app/lib.
    for (const std::filesystem::path& folder : {program.parent_path(), program.parent_path().parent_path() / "lib"}) {
      const std::filesystem::path file = folder / LLAMA_LIBRARY;
      // With an error code passed in, a folder that cannot be read counts as a miss instead of
      // throwing, and the search goes on.
      if (std::filesystem::is_regular_file(file, error)) return file.string();
    }
  }
  return LLAMA_LIBRARY;
}

std::expected<LlamaLibrary, std::string> open_llama(const char* file) {
  // Its own symbols stay out of the program's namespace; ggml's CPU backends find ggml through their own links.
  void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // `dlerror` may return null, from which no std::string may be made, so the file name stands in
    // for the reason.
    const char* reason = ::dlerror();
    return std::unexpected("llama.cpp did not load: " + std::string(reason != nullptr ? reason : file));
  }
  LlamaLibrary library{};
  const char* missing = nullptr;
  auto find = [&](auto& function, const char* name) {
    // The type comes from the field, which is declared from the llama.cpp headers, so the cast
    // follows the headers' signature. The name is a plain string: a misspelt one compiles and
    // shows only when the library is opened.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
    // The first name not found is kept for the message while the lookups go on; the single check
    // after them lets a table out only when all its pointers are set.
    if (function == nullptr && missing == nullptr) missing = name;
  };
  find(library.backend_init, "llama_backend_init");
  find(library.batch_free, "llama_batch_free");
  find(library.batch_init, "llama_batch_init");
  find(library.chat_apply_template, "llama_chat_apply_template");
  find(library.context_default_params, "llama_context_default_params");
  find(library.decode, "llama_decode");
  find(library.free, "llama_free");
  find(library.init_from_model, "llama_init_from_model");
  find(library.set_llama_log, "llama_log_set");
  find(library.model_chat_template, "llama_model_chat_template");
  find(library.model_default_params, "llama_model_default_params");
  find(library.model_free, "llama_model_free");
  find(library.model_get_vocab, "llama_model_get_vocab");
  find(library.model_load_from_file, "llama_model_load_from_file");
  find(library.sampler_chain_add, "llama_sampler_chain_add");
  find(library.sampler_chain_default_params, "llama_sampler_chain_default_params");
  find(library.sampler_chain_init, "llama_sampler_chain_init");
  find(library.sampler_free, "llama_sampler_free");
  find(library.sampler_init_dist, "llama_sampler_init_dist");
  find(library.sampler_init_grammar, "llama_sampler_init_grammar");
  find(library.sampler_init_temp, "llama_sampler_init_temp");
  find(library.sampler_sample, "llama_sampler_sample");
  find(library.token_to_piece, "llama_token_to_piece");
  find(library.tokenize, "llama_tokenize");
  find(library.vocab_is_eog, "llama_vocab_is_eog");
  find(library.backend_dev_count, "ggml_backend_dev_count");
  find(library.backend_load_all, "ggml_backend_load_all");
  find(library.backend_load_all_from_path, "ggml_backend_load_all_from_path");
  find(library.set_ggml_log, "ggml_log_set");
  if (missing != nullptr) {
    return std::unexpected("llama.cpp did not load: " + std::string(file) + " has no " + missing);
  }
  return library;
}

const LlamaLibrary& llama() {
  // A local static is initialised once even when several threads arrive together; the others wait
  // for the first.
  static const LlamaLibrary LIBRARY = [] {
    auto opened = open_llama(shipped_llama_path().c_str());
    if (!opened) ui::panic(opened.error());
    return *opened;
  }();
  return LIBRARY;
}

}  // namespace models
