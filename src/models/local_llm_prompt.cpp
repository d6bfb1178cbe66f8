#include "src/models/local_llm_prompt.h"

#include <array>

#include "src/models/llama_library.h"

namespace models {

std::string Prompt::text() const {
  // The flags are lost here: in the joined string, markers typed by the writer look the same as
  // the template's own.
  std::string out;
  for (const auto& piece : pieces) out += piece.text;
  return out;
}

std::string nul_byte_error(size_t position) {
  return "nul byte found in provided data at position: " + std::to_string(position);
}

namespace {

// The prompt ends inside an open model turn, which the generation then continues. `suffix` joins
// that last special piece, so its markers count as control tokens too.
Prompt turn_prompt(std::string_view system, std::string_view user, std::string_view suffix) {
  return Prompt{{
      {"<|turn>system\n", true},
      {std::string(system), false},
      {"<turn|>\n<|turn>user\n", true},
      {std::string(user), false},
      {"<turn|>\n<|turn>model\n" + std::string(suffix), true},
  }};
}

// Stand-ins for the two texts while the chat template is applied; the template's output is then cut at them, so
// that only the template's own text is parsed for control tokens.
constexpr std::string_view SYSTEM_SLOT = "\x1d\x1ekeldo-system-slot\x1e\x1d";
// The `k` after `\x1e` also ends the escape; a hexadecimal digit there would be read as part of
// it.
constexpr std::string_view USER_SLOT = "\x1d\x1ekeldo-user-slot\x1e\x1d";

std::expected<Prompt, std::string> chat_template_prompt(const llama_model* model, const LocalModel& entry,
                                                        std::string_view system, std::string_view user) {
  const std::string name(entry.name);
  const char* tmpl = model != nullptr ? llama().model_chat_template(model, nullptr) : nullptr;
  if (tmpl == nullptr) return std::unexpected(name + " has no chat template: the model file holds none.");
  for (std::string_view text : {system, user}) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) return std::unexpected(nul_byte_error(nul));
  }

  const std::string system_slot(SYSTEM_SLOT), user_slot(USER_SLOT);
  const std::array<llama_chat_message, 2> messages{{{"system", system_slot.c_str()}, {"user", user_slot.c_str()}}};
  std::string applied(1024, '\0');
  int32_t length = llama().chat_apply_template(tmpl, messages.data(), messages.size(), true, applied.data(),
                                               static_cast<int32_t>(applied.size()));
  // llama.cpp returns the full length even when the buffer is too small: a result of 1500 against
  // 1024 bytes means growing to 1500 and applying the template again.
  if (length > static_cast<int32_t>(applied.size())) {
    applied.resize(static_cast<size_t>(length));
    length = llama().chat_apply_template(tmpl, messages.data(), messages.size(), true, applied.data(),
                                         static_cast<int32_t>(applied.size()));
  }
  if (length < 0) {
    return std::unexpected("Could not prompt " + name + ": llama.cpp does not support its chat template.");
  }
  // Cuts off the unused zero bytes, which would otherwise end up in the last piece.
  applied.resize(static_cast<size_t>(length));

  const size_t s = applied.find(SYSTEM_SLOT);
  const size_t u = applied.find(USER_SLOT);
  if (s == std::string::npos || u == std::string::npos || u < s + SYSTEM_SLOT.size() ||
      applied.find(SYSTEM_SLOT, s + 1) != std::string::npos || applied.find(USER_SLOT, u + 1) != std::string::npos) {
    return std::unexpected("Could not prompt " + name + ": its chat template does not place both messages.");
  }
  Prompt out;
  const auto add = [&out](std::string_view text, bool special) {
    if (!text.empty()) out.pieces.push_back({std::string(text), special});
  };
  const std::string_view whole = applied;
  add(whole.substr(0, s), true);
  add(system, false);
  add(whole.substr(s + SYSTEM_SLOT.size(), u - s - SYSTEM_SLOT.size()), true);
  add(user, false);
  add(whole.substr(u + USER_SLOT.size()), true);
  return out;
}

constexpr std::string_view CHANNEL_OPEN = "<|channel>";
constexpr std::string_view CHANNEL_CLOSE = "<channel|>";

// True when `tail` may be the start of a control marker that has not fully arrived.
bool marker_prefix(std::string_view tail) {
  // Ten is the length of `<|channel>`, the longest marker in the list.
  if (tail.size() > 10) return false;
  for (std::string_view marker :
       {CHANNEL_OPEN, std::string_view("<|"), std::string_view("<channel|"), std::string_view("<turn|")}) {
    // A marker counts as a prefix of itself, so a bare `<|` is held back until the next character
    // shows whether it opens a channel.
    if (marker.starts_with(tail)) return true;
  }
  return false;
}

}  // namespace

std::expected<Prompt, std::string> prompt(const llama_model* model, const LocalModel& entry, std::string_view system,
                                          std::string_view user) {
  switch (entry.prompt_style) {
    case PromptStyle::GemmaTurns:
      return turn_prompt(system, user, "");
    case PromptStyle::GemmaTurnsNoThought:
      return turn_prompt(system, user, NO_THOUGHT_SUFFIX);
    case PromptStyle::ChatTemplate:
      break;
  }
  return chat_template_prompt(model, entry, system, user);
}

std::expected<std::string, std::string> gemma_answer(std::string_view text, bool finished) {
  std::string out;
  out.reserve(text.size());
  while (true) {
    const size_t lt = text.find('<');
    if (lt == std::string_view::npos) {
      out.append(text);
      return out;
    }
    out.append(text.substr(0, lt));
    const std::string_view tail = text.substr(lt);
    // Tested before the general `<|` check below, which would otherwise refuse every thought
    // channel.
    if (tail.starts_with(CHANNEL_OPEN)) {
      const size_t close = tail.find(CHANNEL_CLOSE, CHANNEL_OPEN.size());
      if (close == std::string_view::npos) {
        // While text still arrives, an unclosed channel only hides what follows it; at the end it
        // means the answer never came.
        if (finished) return std::unexpected("The local model did not finish its answer. Try again.");
        return out;
      }
      // In `<|channel>thought\n<channel|>Hi` the close is found at 18, so the scan goes on at 28
      // with `Hi`.
      text = tail.substr(close + CHANNEL_CLOSE.size());
      continue;
    }
    // An unfinished `a <` gives `a `, and once it has grown to `a <b` it gives all of it. With
    // `finished` set, a lone `<` is kept as text.
    if (!finished && marker_prefix(tail)) return out;
    if (tail.starts_with("<|") || tail.starts_with("<channel|") || tail.starts_with("<turn|")) {
      return std::unexpected("The local model returned an unexpected control marker. Try again.");
    }
    // An ordinary `<` moves the scan on by one byte, so a marker right behind it is still found.
    out.push_back('<');
    text = tail.substr(1);
  }
}

}  // namespace models
