#include "lib/markdown/node.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <sanitizer/asan_interface.h>

#include "lib/markdown/arena.h"

namespace markdown {

const Attributes& Node::attributes() const {
  static const Attributes none;
  return extra ? *extra : none;
}

void ArenaDeleter::operator()(Arena* arena) const noexcept { delete arena; }

namespace {

// The blocks of the trees last freed on this thread, up to a bound, for the next trees to take: a text parsed again
// and again (as an editor does) then reuses memory already mapped instead of asking the system for it each time.
struct SpareBlocks {
  static constexpr std::size_t MAX_BYTES = std::size_t{32} << 20;
  static constexpr std::size_t MAX_COUNT = 64;
  std::vector<Arena::Block> blocks;
  std::size_t bytes = 0;
  ~SpareBlocks();
};
// Set once the thread's spare blocks are gone: a tree freed after them (a static one, at exit) frees its own.
thread_local bool spare_closed = false;
thread_local SpareBlocks spare;
SpareBlocks::~SpareBlocks() {
  spare_closed = true;
  for (Arena::Block& block : blocks) ASAN_UNPOISON_MEMORY_REGION(block.memory.get(), block.size);
}

// The smallest of the thread's spare blocks that holds `size` bytes, taken out of them; none once they are gone.
std::optional<Arena::Block> take_spare(std::size_t size) {
  if (spare_closed) return std::nullopt;
  auto best = spare.blocks.end();
  for (auto it = spare.blocks.begin(); it != spare.blocks.end(); ++it)
    if (it->size >= size && (best == spare.blocks.end() || it->size < best->size)) best = it;
  if (best == spare.blocks.end()) return std::nullopt;
  spare.bytes -= best->size;
  ASAN_UNPOISON_MEMORY_REGION(best->memory.get(), best->size);
  Arena::Block block = std::move(*best);
  spare.blocks.erase(best);
  return block;
}

}  // namespace

void Arena::free_spare_blocks() {
  if (spare_closed) return;
  for (Block& block : spare.blocks) ASAN_UNPOISON_MEMORY_REGION(block.memory.get(), block.size);
  std::vector<Block>().swap(spare.blocks);
  spare.bytes = 0;
}

Arena::Arena(std::size_t expected_bytes) : next_block_size_(std::max<std::size_t>(expected_bytes, 4096)) {}

Arena::~Arena() {
  if (spare_closed) return;
  for (Block& block : blocks_) {
    if (spare.bytes + block.size > SpareBlocks::MAX_BYTES || spare.blocks.size() == SpareBlocks::MAX_COUNT) break;
    spare.bytes += block.size;
    // Under the address sanitizer, a view kept from the freed tree fails when read, as into freed memory.
    ASAN_POISON_MEMORY_REGION(block.memory.get(), block.size);
    spare.blocks.push_back(std::move(block));
  }
}

void* Arena::allocate_in_new_block(std::size_t size, std::size_t alignment) {
  const std::size_t block_size = std::max(next_block_size_, size + alignment);
  next_block_size_ = 2 * block_size;
  std::optional<Block> spare_block = take_spare(block_size);
  blocks_.push_back(spare_block ? std::move(*spare_block)
                                : Block{std::make_unique_for_overwrite<char[]>(block_size), block_size});
  next_ = blocks_.back().memory.get();
  limit_ = next_ + blocks_.back().size;
  return allocate(size, alignment);
}

}  // namespace markdown
