/*
 * Checks the changelog reader on text written to reach its corner cases, then on the copy compiled
 * into the program. The reader turns headings into notes and the lines below them into items,
 * media and flags. It skips a line that fits nowhere without reporting it, so the expected lists
 * show as much by what they leave out as by what they hold.
 */
#include "src/update/changelog.h"

#include <gtest/gtest.h>

#include "src/program/version.h"

namespace {

using update::notes::Item;
using update::notes::Media;
using update::notes::Note;
using update::notes::parse;

// Item takes its media before the fixed flag; the parameters swap the two so that a call can set
// the flag and leave the media out.
Item item(std::string title, std::string text, bool fixed = false, std::vector<Media> media = {}) {
  return Item{std::move(title), std::move(text), std::move(media), fixed};
}

TEST(Changelog, ReadsTheDialect) {
  const std::string text =
      "# Changelog\n"
      "- before any note\n"
      "## [0.1.6] - 2025-03-05\r\n"
      "   <!-- spotlight -->  \n"
      "### New\n"
      "- **Faster** start-up\n"
      "  - plain item  \n"
      "- **unclosed\n"
      "### Fixed\n"
      "- **Crash**\n"
      "-\n"
      "### Fixed later\n"
      "- not a fix\n"
      "## [0.2.0]\n"
      "- belongs to 0.1.6\n"
      "## [0.1.5] - soon - maybe\n"
      "### Fixed\n"
      "## [0.1.4] -\n"
      "## [0.1.3] - 2024-12-01\n"
      "- fixed flag cleared by the heading";
  // A heading without a date opens no note: the item under 0.2.0 falls to 0.1.6, and 0.1.4, with
  // nothing after its dash, is dropped. The date is whatever follows the first dash, unchecked.
  // "Fixed later" is not "Fixed" and ends the run of fixes, as does the next version's heading.
  const std::vector<Note> expected = {
      {"0.1.6",
       "2025-03-05",
       {item("Faster", "start-up"), item("", "plain item"), item("", "**unclosed"), item("Crash", "", true),
        item("", "not a fix"), item("", "belongs to 0.1.6")},
       true},
      {"0.1.5", "soon - maybe", {}, false},
      {"0.1.3", "2024-12-01", {item("", "fixed flag cleared by the heading")}, false},
  };
  EXPECT_EQ(parse(text), expected);
}

TEST(Changelog, AttachesHttpsImagesToTheLastItem) {
  const std::string text =
      "## [1.0] - 2025-01-01\n"
      "![before any item](https://example.com/a.png)\n"
      "- **One** first\n"
      "![plain http](http://example.com/b.png)\n"
      "### Fixed\n"
      "\n"
      "![kept](https://example.com/c.png)\n"
      "![unclosed](https://example.com/d.png\n"
      "![empty]()\n"
      "![bare](https://)\n"
      "- two\n"
      "![x](https://example.com/e.gif)\n";
  const auto notes = parse(text);
  ASSERT_EQ(notes.size(), 1u);
  ASSERT_EQ(notes[0].items.size(), 2u);
  const std::vector<Media> first = {{"https://example.com/c.png", 0, 0}, {"https://", 0, 0}};
  EXPECT_EQ(notes[0].items[0].media, first);
  const std::vector<Media> second = {{"https://example.com/e.gif", 0, 0}};
  EXPECT_EQ(notes[0].items[1].media, second);
  EXPECT_TRUE(notes[0].items[1].fixed);
}

// The shipped changelog tells only of this version: what the program does, without spotlight or media.
TEST(Changelog, CompiledInCopyHoldsOnlyTheRunningVersion) {
  const auto notes = parse(update::notes::CHANGELOG);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes.front().version, program::VERSION);
  EXPECT_FALSE(notes.front().spotlight);
  EXPECT_FALSE(notes.front().items.empty());
  for (const Item& item : notes.front().items) {
    EXPECT_TRUE(item.media.empty());
    EXPECT_FALSE(item.fixed) << item.title << ": nothing of an earlier version was fixed";
  }
}

}  // namespace
