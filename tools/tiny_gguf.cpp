/*
 * Builds a tiny llama model in memory and saves it as a GGUF file. write() checks the sizes, sets
 * the metadata and a byte-level vocabulary, then fills the tensors through TensorMaker and writes
 * them out. Without successors the weights are random, drawn from one seeded generator; with them,
 * construct() turns the table into sparse matrices that make the current token decide the next.
 * Token ids follow from the order in make_vocabulary(), and the tensor data stays in the ggml
 * context, which must live until the file is written.
 */
#include "tools/tiny_gguf.h"

#include <ggml.h>
#include <gguf.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace tiny_gguf {
namespace {

// ChatML, which llama.cpp recognises by its markers.
constexpr const char* CHAT_TEMPLATE =
    "{% for message in messages %}{{'<|im_start|>' + message['role'] + '\\n' + message['content'] + "
    "'<|im_end|>' + '\\n'}}{% endfor %}{% if add_generation_prompt %}{{ '<|im_start|>assistant\\n' }}{% endif %}";

// Three parallel arrays indexed by token id; they must stay the same length.
struct Vocabulary {
  std::vector<std::string> tokens;
  std::vector<float> scores;
  std::vector<int32_t> types;
};

// The order of the calls fixes the ids, so it must agree with the id constants that write()
// stores. Nine named tokens take ids 0 to 8 and byte b gets 9 + b, for 265 in all: 'A', 0x41 or
// 65, is token 74.
Vocabulary make_vocabulary() {
  enum : int32_t { UNKNOWN = 2, CONTROL = 3, BYTE = 6 };
  Vocabulary v;
  auto add = [&v](std::string text, int32_t type) {
    v.tokens.push_back(std::move(text));
    v.scores.push_back(0.0f);
    v.types.push_back(type);
  };
  add("<unk>", UNKNOWN);
  add("<s>", CONTROL);
  add("</s>", CONTROL);
  add("<|im_start|>", CONTROL);
  add("<|im_end|>", CONTROL);
  add("<|turn>", CONTROL);
  add("<turn|>", CONTROL);
  add("<|channel>", CONTROL);
  add("<channel|>", CONTROL);
  for (int b = 0; b < 256; ++b) {
    // A name such as <0x41> takes six characters and the terminator, so eight bytes are enough.
    char name[8];
    std::snprintf(name, sizeof name, "<0x%02X>", b);
    add(name, BYTE);
  }
  return v;
}

struct GgmlContextDeleter {
  void operator()(ggml_context* c) const { ggml_free(c); }
};
struct GgufContextDeleter {
  void operator()(gguf_context* c) const { gguf_free(c); }
};

// Creates named F32 tensors in the ggml context and registers each with the GGUF context. The
// random tensors share one generator, so adding or reordering a random() call changes the weights
// of those after it, even with the same seed.
class TensorMaker {
 public:
  TensorMaker(ggml_context* ctx, gguf_context* gguf, uint32_t seed) : ctx_(ctx), gguf_(gguf), rng_(seed) {}

  void random(const std::string& name, int64_t ne0, int64_t ne1 = 0, float deviation = 0.5f) {
    ggml_tensor* t = make(name, ne0, ne1);
    std::normal_distribution<float> normal(0.0f, deviation);
    float* data = static_cast<float*>(t->data);
    for (int64_t i = 0; i < ggml_nelements(t); ++i) data[i] = normal(rng_);
  }

  void ones(const std::string& name, int64_t ne0) {
    ggml_tensor* t = make(name, ne0, 0);
    float* data = static_cast<float*>(t->data);
    for (int64_t i = 0; i < ne0; ++i) data[i] = 1.0f;
  }

  // Row r of the matrix (ne0 columns) gets `value` in column c for every (r, c) that `cells` lists.
  void sparse(const std::string& name, int64_t ne0, int64_t ne1, const std::vector<std::pair<int64_t, int64_t>>& cells,
              float value) {
    ggml_tensor* t = make(name, ne0, ne1);
    float* data = static_cast<float*>(t->data);
    std::fill(data, data + ggml_nelements(t), 0.0f);
    // ne0 is the length of a row in memory, so with ne0 = 272 the cell (2, 5) is element 2 * 272 +
    // 5 = 549.
    for (const auto& [row, column] : cells) data[row * ne0 + column] = value;
  }

 private:
  // An ne1 of 0 asks for a one-dimensional tensor.
  ggml_tensor* make(const std::string& name, int64_t ne0, int64_t ne1) {
    ggml_tensor* t =
        ne1 == 0 ? ggml_new_tensor_1d(ctx_, GGML_TYPE_F32, ne0) : ggml_new_tensor_2d(ctx_, GGML_TYPE_F32, ne0, ne1);
    // The name has to be set before the tensor is added, as GGUF records it under the name it has
    // at that moment.
    ggml_set_name(t, name.c_str());
    gguf_add_tensor(gguf_, t);
    return t;
  }

  ggml_context* ctx_;
  gguf_context* gguf_;
  std::mt19937 rng_;
};

// The (row, column) cells of the embedding and output matrices of a constructed model.
struct Construction {
  std::vector<std::pair<int64_t, int64_t>> embedding;  // token t → its one-hot dimension t
  std::vector<std::pair<int64_t, int64_t>> output;     // logit of successor(t) ← dimension t
};

Construction construct(const Successors& successors) {
  std::vector<int32_t> next(VOCAB_SIZE, successors.otherwise);
  // Tokens index `next` directly, so they must lie in 0 to VOCAB_SIZE - 1. If a token is listed
  // twice, its last pair wins.
  for (const auto& [token, successor] : successors.after) next[static_cast<size_t>(token)] = successor;
  Construction c;
  for (int32_t t = 0; t < VOCAB_SIZE; ++t) {
    c.embedding.emplace_back(t, t);
    // The successor is the row and the current token the column, so tokens that share a successor
    // simply put several cells in one row.
    c.output.emplace_back(next[static_cast<size_t>(t)], t);
  }
  return c;
}

}  // namespace

// chain({5, 7}, 2) gives 5 → 7 and 7 → 2, with 5 after any other token, so whatever ends the
// prompt starts the chain. An empty list makes `end` follow everything. The table sees only the
// current token, so one that repeats in the list cannot have two different successors.
Successors Successors::chain(const std::vector<int32_t>& tokens, int32_t end) {
  Successors s;
  if (tokens.empty()) {
    s.otherwise = end;
    return s;
  }
  s.otherwise = tokens.front();
  for (size_t i = 0; i < tokens.size(); ++i) {
    s.after.emplace_back(tokens[i], i + 1 < tokens.size() ? tokens[i + 1] : end);
  }
  return s;
}

std::vector<int32_t> Successors::bytes(std::string_view text) {
  std::vector<int32_t> tokens;
  // Reading the text as unsigned char keeps bytes above 127 from turning negative.
  for (unsigned char c : text) tokens.push_back(byte_token(c));
  return tokens;
}

std::expected<void, std::string> write(const std::string& path, const Options& options) {
  Options o = options;
  if (o.successors) {
    // One-hot embeddings need a dimension per token; keep the head size even for the rotary embedding.
    const uint32_t step = 2 * o.heads;
    // Rounds the vocabulary size up to a multiple of 2 * heads: 265 tokens and 4 heads give (265 +
    // 7) / 8 * 8 = 272, so each head gets 68. A larger requested embedding is kept.
    o.embedding = std::max(o.embedding, (static_cast<uint32_t>(VOCAB_SIZE) + step - 1) / step * step);
  }
  if (o.heads == 0 || o.kv_heads == 0 || o.embedding % o.heads != 0 || o.heads % o.kv_heads != 0) {
    return std::unexpected("the head counts must divide the embedding length and each other");
  }
  const int64_t head_dim = o.embedding / o.heads;
  // With fewer key/value heads than heads, the key and value matrices get narrower: 272 with 4
  // heads and 2 key/value heads gives 2 * 68 = 136.
  const int64_t kv_dim = head_dim * o.kv_heads;

  std::unique_ptr<gguf_context, GgufContextDeleter> gguf(gguf_init_empty());
  gguf_set_val_str(gguf.get(), "general.architecture", "llama");
  gguf_set_val_str(gguf.get(), "general.name", "keldo tiny test model");
  gguf_set_val_u32(gguf.get(), "general.file_type", 0);  // all F32
  gguf_set_val_u32(gguf.get(), "llama.context_length", o.context);
  gguf_set_val_u32(gguf.get(), "llama.embedding_length", o.embedding);
  gguf_set_val_u32(gguf.get(), "llama.block_count", o.layers);
  gguf_set_val_u32(gguf.get(), "llama.feed_forward_length", o.feed_forward);
  gguf_set_val_u32(gguf.get(), "llama.attention.head_count", o.heads);
  gguf_set_val_u32(gguf.get(), "llama.attention.head_count_kv", o.kv_heads);
  gguf_set_val_u32(gguf.get(), "llama.rope.dimension_count", static_cast<uint32_t>(head_dim));
  gguf_set_val_f32(gguf.get(), "llama.rope.freq_base", 10000.0f);
  gguf_set_val_f32(gguf.get(), "llama.attention.layer_norm_rms_epsilon", 1e-5f);
  gguf_set_val_u32(gguf.get(), "llama.vocab_size", VOCAB_SIZE);

  const Vocabulary vocab = make_vocabulary();
  // These pointers reach into vocab's strings, so vocab must stay alive and unchanged until the
  // array has been set.
  std::vector<const char*> token_texts;
  for (const auto& t : vocab.tokens) token_texts.push_back(t.c_str());
  gguf_set_val_str(gguf.get(), "tokenizer.ggml.model", "llama");
  gguf_set_arr_str(gguf.get(), "tokenizer.ggml.tokens", token_texts.data(), token_texts.size());
  gguf_set_arr_data(gguf.get(), "tokenizer.ggml.scores", GGUF_TYPE_FLOAT32, vocab.scores.data(), vocab.scores.size());
  gguf_set_arr_data(gguf.get(), "tokenizer.ggml.token_type", GGUF_TYPE_INT32, vocab.types.data(), vocab.types.size());
  gguf_set_val_u32(gguf.get(), "tokenizer.ggml.unknown_token_id", UNK);
  gguf_set_val_u32(gguf.get(), "tokenizer.ggml.bos_token_id", BOS);
  gguf_set_val_u32(gguf.get(), "tokenizer.ggml.eos_token_id", EOS);
  gguf_set_val_u32(gguf.get(), "tokenizer.ggml.eot_token_id", IM_END);
  gguf_set_val_bool(gguf.get(), "tokenizer.ggml.add_bos_token", true);
  gguf_set_val_bool(gguf.get(), "tokenizer.ggml.add_eos_token", false);
  // Otherwise the tokenizer would put a space in front of the text and so add to the prompt's
  // tokens.
  gguf_set_val_bool(gguf.get(), "tokenizer.ggml.add_space_prefix", false);
  if (o.chat_template) gguf_set_val_str(gguf.get(), "tokenizer.chat_template", CHAT_TEMPLATE);

  // Room for every tensor's data plus ggml's per-tensor bookkeeping.
  const int64_t per_layer = 2 * o.embedding + 2 * o.embedding * o.embedding + 2 * o.embedding * kv_dim +
                            3 * int64_t{o.embedding} * o.feed_forward;
  // These sums must match the tensors made below: the embedding and output matrices and the output
  // norm here; per layer, two norms, the square q and output matrices, k and v, and three
  // feed-forward matrices. A new tensor needs its floats added here and its place in the count of
  // 3 + 9 per layer.
  const int64_t floats = 2 * int64_t{VOCAB_SIZE} * o.embedding + o.embedding + per_layer * o.layers;
  const size_t tensors = 3 + 9 * size_t{o.layers};
  // The last field, no_alloc, is false so that the context also allocates the data TensorMaker
  // writes to.
  ggml_init_params params{static_cast<size_t>(floats) * sizeof(float) + tensors * ggml_tensor_overhead() + 1024,
                          nullptr, false};
  std::unique_ptr<ggml_context, GgmlContextDeleter> ctx(ggml_init(params));
  if (!ctx) return std::unexpected("could not allocate the tensors");

  TensorMaker make(ctx.get(), gguf.get(), o.seed);
  // A constructed model's layers only add noise far below the one-hot signal, so its choice stays fixed.
  const float layer_deviation = o.successors ? 0.001f : 0.5f;
  if (o.successors) {
    const Construction c = construct(*o.successors);
    make.sparse("token_embd.weight", o.embedding, VOCAB_SIZE, c.embedding, 1.0f);
    make.ones("output_norm.weight", o.embedding);
    // RMS normalisation scales a one-hot vector of n dimensions to about sqrt(n), 16.5 for 272, so
    // the successor's logit comes to about 165 while the others stay near 0.
    make.sparse("output.weight", o.embedding, VOCAB_SIZE, c.output, 10.0f);
  } else {
    make.random("token_embd.weight", o.embedding, VOCAB_SIZE);
    make.ones("output_norm.weight", o.embedding);
    make.random("output.weight", o.embedding, VOCAB_SIZE);
  }
  for (uint32_t i = 0; i < o.layers; ++i) {
    const std::string blk = "blk." + std::to_string(i) + ".";
    make.ones(blk + "attn_norm.weight", o.embedding);
    make.random(blk + "attn_q.weight", o.embedding, o.embedding, layer_deviation);
    make.random(blk + "attn_k.weight", o.embedding, kv_dim, layer_deviation);
    make.random(blk + "attn_v.weight", o.embedding, kv_dim, layer_deviation);
    make.random(blk + "attn_output.weight", o.embedding, o.embedding, layer_deviation);
    make.ones(blk + "ffn_norm.weight", o.embedding);
    make.random(blk + "ffn_gate.weight", o.embedding, o.feed_forward, layer_deviation);
    // ne0 is the input width and ne1 the output width, so this matrix, which leads back to the
    // embedding, has them the other way round from gate and up.
    make.random(blk + "ffn_down.weight", o.feed_forward, o.embedding, layer_deviation);
    make.random(blk + "ffn_up.weight", o.embedding, o.feed_forward, layer_deviation);
  }

  // The false asks for the tensor data as well as the metadata, so the ggml context must still be
  // alive here.
  if (!gguf_write_to_file(gguf.get(), path.c_str(), false)) {
    return std::unexpected("could not write " + path);
  }
  return {};
}

}  // namespace tiny_gguf
