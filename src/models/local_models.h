#pragma once
// The closed catalogue of downloadable language models, where their files live, and which one suits this
// machine's memory.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace models {

enum class PromptStyle : uint8_t { ChatTemplate = 0, GemmaTurns = 1, GemmaTurnsNoThought = 2 };

// One catalogue row. Rows have static lifetime; everything refers to them by reference and compares them by value.
struct LocalModel {
  std::string_view id;
  std::string_view name;
  std::string_view description;
  std::string_view size_label;
  std::string_view repo;
  std::string_view revision;
  std::string_view file;
  std::string_view sha256;
  uint64_t min_memory_gb;
  uint64_t bytes;
  PromptStyle prompt_style;

  bool operator==(const LocalModel&) const = default;

  std::filesystem::path path() const;
  std::filesystem::path partial() const;
  // The complete file is present with exactly `bytes` bytes; its digest is not checked here.
  bool installed() const;
  // A partial download exists, whatever its length.
  bool partly_downloaded() const;
  // Unloads this model from the runner, then removes its file and its partial file, ignoring errors.
  void delete_files() const;
};

extern const std::array<LocalModel, 4> MODELS;

// "models" in the writer's data folder (keldo_bridge::data_folder); never created here.
std::filesystem::path models_dir();

// Installed memory in whole GiB, rounded down; 0 when unknown. Probed once per process.
uint64_t memory_gb();

// The row meant for this machine's memory.
const LocalModel& recommended();
// The row meant for `gb` GiB of memory (0 means unknown and gives the smallest row).
const LocalModel& recommended_for(uint64_t gb);

// Installed memory in bytes from a Linux memory-block folder (such as /sys/devices/system/memory): the online
// blocks times the block size. None when the folder does not tell.
std::optional<uint64_t> memory_from_blocks(const std::filesystem::path& dir);

}  // namespace models
