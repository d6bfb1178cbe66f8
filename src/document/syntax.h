#pragma once
// The Markdown document model: the styled stretches of a document for the editor, and the prose the writing
// rules read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/markdown/labels.h"
#include "lib/markdown/node.h"
#include "lib/markdown/parser.h"
#include "lib/text/byte_range.h"
#include "lib/text/shared_ends.h"
#include "src/document/moved_list.h"

namespace keldo_text {
class TextBuffer;
}

namespace document {

// The kinds of styled stretch, one byte.
enum class SpanKind : uint8_t {
  Heading = 0,     // a whole heading, markers included
  Strong = 1,      // a whole strong-emphasis node, markers included
  Emphasis = 2,    // a whole emphasis node, markers included
  Delete = 3,      // a whole strikethrough node, markers included
  Code = 4,        // a whole code span or code block, fences and backticks included
  Link = 5,        // the text of a link; for an autolink or bare address the whole node
  Quote = 6,       // a whole block quote
  Marker = 7,      // Markdown syntax characters, and whole nodes that are not prose
  ListMarker = 8,  // the bullet or number of a list item
};

// A byte range of the document text, end exclusive.
using Range = ::keldo_text::ByteRange;

// An edit of a text: the bytes [start, end) of the new text took the place of [start, old_end) of the old.
using Edit = ::keldo_text::TextEdit;

// What reading an edited text changed in its model: the bytes [start, end) of the new text took the place of
// [start, old_end) of the old; the model before and after them only moved with the text, as the editor moves its
// marks, save a span that ended at `start` and now takes those bytes in.
using Reread = Edit;

struct Span {
  std::size_t start = 0;
  std::size_t end = 0;  // greater than start
  SpanKind kind = SpanKind::Marker;
  bool operator==(const Span&) const = default;
};

// A link reference definition or a footnote definition: its bytes, and the label by which references anywhere in
// the text meet it.
struct Definition {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string identifier;  // the label's normalised form
  bool footnote = false;
  bool operator==(const Definition&) const = default;
};

struct Document {
  // Each list holds the items after the last edit moved by one add for them all (MovedList): its accessors give
  // every item where it stands.
  // In the order of a pre-order walk of the tree; spans may nest and overlap.
  MovedList<Span> spans;
  // One range per text node, in document order, never overlapping.
  MovedList<Range> prose;
  // The top-level blocks, in document order: the pieces an edit's re-reading starts and ends at.
  MovedList<Range> blocks;
  // The definitions, in document order, and their labels: whether "[text][label]", "[label]" or "[^note]" is a
  // reference depends on the labels defined anywhere in the text.
  MovedList<Definition> definitions;
  markdown::Definitions labels;
  // The labels the references asked for, found or not, in document order: a block reads otherwise after a change of
  // the labels defined only when one of its references asked for a label that changed.
  MovedList<markdown::LabelLookup> lookups;
  // The content lines of the paragraphs, in document order: an edit inside one of them that leaves every block where
  // it was reads again only that paragraph.
  MovedList<markdown::ContentLine> paragraph_lines;
  // What the last reading in part read again, where it read stretches apart (the blocks around the edit, and those
  // whose references asked for a label it gained or lost): the one around the edit first, then the others in the
  // new text, which only moved; empty where it read one stretch.
  std::vector<Reread> reread_parts;
  // A stretch of the text known to hold no "[", "]", "<" nor "`", which a plain edit's reading of the paragraph
  // before it looks for: the bytes before the last plain edit and those it made. The next key typed there then
  // need not read that paragraph again, however long. Empty after any other reading.
  Range plain_stretch;

  // The text with everything but prose blanked: one space per byte, line feeds and carriage returns kept, so
  // every offset stays valid. `text` must be the text the document was parsed from.
  std::string prose_view(std::string_view text) const;
  // Makes `view`, the prose view of the text before an edit, that of `text`, the text after it, whose model this is
  // and which `reread` describes: only the bytes read again are blanked and copied anew. Returns the edit of the
  // view: the part of the reread bytes that changed in it.
  Edit update_prose_view(keldo_text::TextBuffer& view, std::string_view text, const Reread& reread) const;

 private:
  // The same for one stretch read again.
  Edit mend_prose_view(keldo_text::TextBuffer& view, std::string_view text, const Reread& reread) const;
};

// The syntax tree with the application's parser options (CommonMark, the GFM extensions with strikethrough by
// one or two tildes, front matter), or nothing when the parser reports an error.
std::optional<markdown::Node> ast(std::string_view text);

// The document model of a text; when the parser fails, the whole text is prose.
Document parse(std::string_view text);

// Lets go of the memory the readings on this thread keep for the next one (the model of the last stretch read
// again, the parser's): for a thread that read a text of megabytes once and goes on to other work.
void free_reading_memory();

// The document model of `text`, an edit of `old_text` whose model is `old`: only the blocks the edit can reach
// are read again, with the labels defined in the rest of the text, the others are kept and moved with the text;
// where the edit changes which labels are defined, so are the blocks whose references asked for a label gained or
// lost. An edit inside one line of a paragraph that leaves every line in the block it was in reads again only that
// paragraph's inlines. Where the edit could change blocks elsewhere (fences, lists and the like), the whole text is
// read. Equals `parse(text)`.
// `reread`, when given, learns what changed.
Document reparse(Document old, std::string_view old_text, std::string_view text, Reread* reread = nullptr);
// The same, told the `edit` that made `text` of the old text instead of comparing the two, and, when known, the
// bytes it `removed` (the old text's from `edit.start` to `edit.old_end`): an edit of a few plain words inside a
// paragraph's text, which changes none of its syntax, then only moves the model, whatever the paragraph's length.
Document reparse(Document old, const Edit& edit, std::string_view text, Reread* reread = nullptr,
                 std::optional<std::string_view> removed = std::nullopt);

// The same, or nothing where the edit needs the whole text read again. `parsed`, when given, learns the stretch of
// the new text handed to the Markdown parser. Internal.
std::optional<Document> reparse_blocks(Document& old, const Edit& edit, std::string_view text, Reread* reread = nullptr,
                                       Range* parsed = nullptr, std::optional<std::string_view> removed = std::nullopt);

// Records the spans and prose ranges of a node and of the nodes below it. Internal.
void visit(const markdown::Node& node, std::string_view text, Document& document);

// Records the syntax characters around a node's content as Marker spans: before and after `inner` when given,
// else over the whole node. Internal.
void edge_markers(std::size_t start, std::size_t end, std::optional<Range> inner, Document& document);

}  // namespace document
