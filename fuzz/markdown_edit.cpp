// The document model read again after an edit: for any text and any edit of it, reading only the blocks the edit
// can reach gives the model and the prose view that reading the whole edited text gives.
//
// The input is the edit, then the text: two bytes for where the edit starts, one for how many bytes it removes,
// one for how many of the following bytes it inserts, those bytes, and the text before the edit.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/check.h"
#include "fuzz/reading_check.h"
#include "lib/text/text_buffer.h"
#include "src/document/syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::size_t at_seed = static_cast<std::size_t>(data[0]) << 8 | data[1];
  const std::size_t removed_seed = data[2];
  const std::size_t inserted = std::min<std::size_t>(data[3], size - 4);
  const std::string_view insert = fuzz::text_of(data + 4, inserted);
  const std::string old_text(fuzz::text_of(data + 4 + inserted, size - 4 - inserted));

  const std::size_t at = at_seed % (old_text.size() + 1);
  std::string text = old_text;
  text.replace(at, std::min(removed_seed, old_text.size() - at), insert);

  const document::Document old = document::parse(old_text);
  keldo_text::TextBuffer view(old.prose_view(old_text));
  document::Reread reread;
  const document::Document read_in_part = document::reparse(old, old_text, text, &reread);
  const document::Document whole = document::parse(text);
  fuzz::check_read_as_whole(read_in_part, whole, reread, old_text.size(), text.size());
  read_in_part.update_prose_view(view, text, reread);
  KELDO_FUZZ_CHECK(view.view() == whole.prose_view(text));
  return 0;
}
