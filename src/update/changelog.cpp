/*
 * Parses the changelog in one forward pass into notes. A version heading opens a note, and what
 * follows is added to the last note or, for images, to its last item, so the order of lines
 * carries the meaning. The other running state is the current section's fixed flag, which item()
 * copies into the items it builds.
 */
#include "src/update/changelog.h"

#include "lib/unicode/trim.h"

namespace update::notes {

namespace {

// "![alt](address)": the address when the line has that shape and the address is https; the image belongs to
// the note's last item.
void attach_image(std::string_view line, Note& note) {
  const size_t open = line.find("](", 2);
  if (open == std::string_view::npos || open + 2 >= line.size() || !line.ends_with(')')) return;
  // The count leaves out the closing bracket: in "![a](b)" of 7 characters `open` is 3, the
  // address starts at 5 and 7 - 1 - 5 = 1 character remains.
  const std::string_view address = line.substr(open + 2, line.size() - 1 - (open + 2));
  if (address.size() < 8 || !address.starts_with("https://") || note.items.empty()) return;
  note.items.back().media.push_back(Media{std::string(address), 0, 0});
}

Item item(std::string_view rest, bool fixed) {
  Item item;
  item.fixed = fixed;
  if (rest.starts_with("**")) {
    // A lead that is never closed is no title: the whole rest, asterisks included, becomes the
    // text.
    if (const size_t close = rest.find("**", 2); close != std::string_view::npos) {
      item.title = std::string(rest.substr(2, close - 2));
      item.text = std::string(unicode::trim_white_space(rest.substr(close + 2)));
      return item;
    }
  }
  item.text = std::string(rest);
  return item;
}

}  // namespace

std::vector<Note> parse(std::string_view text) {
  std::vector<Note> notes;
  bool fixed = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = unicode::trim_white_space(line);

    if (line.starts_with("## [")) {
      const std::string_view heading = line.substr(4);
      if (const size_t split = heading.find("] - "); split != std::string_view::npos) {
        notes.push_back(Note{std::string(heading.substr(0, split)), std::string(heading.substr(split + 4)), {}, false});
        fixed = false;
      }
      continue;
    }
    if (notes.empty() || line.size() < 2) continue;
    // The reference stays valid because `notes` grows only in the branch above, which ends the
    // turn.
    Note& note = notes.back();
    if (line == "<!-- spotlight -->") {
      note.spotlight = true;
    } else if (line.starts_with("### ")) {
      fixed = line == "### Fixed";
    } else if (line.starts_with("![")) {
      attach_image(line, note);
    } else if (line.starts_with("- ")) {
      note.items.push_back(item(line.substr(2), fixed));
    }
  }
  return notes;
}

}  // namespace update::notes
