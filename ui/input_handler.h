#pragma once
// The text-input client: what the platform's keyboard and input method call on the focused text input.
// Every range and index is in UTF-16 code units of the input's text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ui/clipboard.h"
#include "ui/geometry.h"
#include "ui/utf16_range.h"

namespace ui {

class Window;
class App;

struct Utf16Selection {
  Utf16Range range;
  bool reversed = false;
  bool operator==(const Utf16Selection&) const = default;
};

class InputHandler {
 public:
  virtual ~InputHandler() = default;

  // The text in `range` (which may come reversed or past the end); `adjusted` receives the range answered.
  virtual std::optional<std::string> text_for_range(Utf16Range range, std::optional<Utf16Range>& adjusted,
                                                    Window& window, App& app) = 0;
  virtual std::optional<Utf16Selection> selected_text_range(bool ignore_disabled_input, Window& window, App& app) = 0;
  virtual std::optional<Utf16Range> marked_text_range(Window& window, App& app) = 0;
  virtual void unmark_text(Window& window, App& app) = 0;
  // Typing and committing a composition; no range means the current selection or marked text.
  virtual void replace_text_in_range(std::optional<Utf16Range> range, std::string_view text, Window& window,
                                     App& app) = 0;
  // One composition step; `new_selected_range` is relative to `text`.
  virtual void replace_and_mark_text_in_range(std::optional<Utf16Range> range, std::string_view text,
                                              std::optional<Utf16Range> new_selected_range, Window& window,
                                              App& app) = 0;
  // Where the input method places its candidate window.
  virtual std::optional<Bounds> bounds_for_range(Utf16Range range, Window& window, App& app) = 0;
  virtual std::optional<std::size_t> character_index_for_point(Point point, Window& window, App& app) = 0;

  // The platform's paste: the item's text typed over the selection; an item without text is ignored.
  void paste(const ClipboardItem& item, Window& window, App& app) {
    if (auto text = item.text()) replace_text_in_range(std::nullopt, *text, window, app);
  }
};

}  // namespace ui
