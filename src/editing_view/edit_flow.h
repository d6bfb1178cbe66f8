#pragma once
// The state of one model-backed edit and the road of a model call into it. The editing menu (`EditingMenu`)
// remembers the document and the selection it was opened on; the suggestion panel (`Rewrite`) holds the request,
// the document it was built from and where its answer goes, the answer as it streams in (`Suggestion`) and the call
// that feeds it. A call runs on the background executor and sends `Progress` messages over a channel of its own
// to a foreground task, which applies them to the `EditingView` only while its panel is still fed by that very
// call.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/input/state/state.h"
#include "lib/text/byte_range.h"
#include "src/editing/request.h"
#include "src/editing/source.h"
#include "src/models/cancellation.h"
#include "src/rewrite/changes.h"
#include "src/rewrite/suggest.h"
#include "src/rewrite/suggested.h"
#include "ui/channel.h"
#include "ui/clock.h"
#include "ui/entity.h"
#include "ui/layout/scroll_handle.h"
#include "ui/task.h"

namespace editing_view {

class EditingView;

// The open editing menu: its instruction field and the document and selection it was opened on.
struct EditingMenu {
  ui::Entity<base::input::state::InputBaseState<base::input::kind::TextareaMode>> input;
  std::string text;
  std::optional<std::string> error;  // why the last action was refused
  keldo_text::ByteRange selection;   // into `text`; empty for a caret
  ui::ScrollHandle scroll;           // of the whole card, in a window too short for its field and buttons
  ui::ScrollHandle across;           // of the whole card, in a window too narrow for its longest words
  ui::ScrollHandle actions;          // of the action rows, between the card's title and its field
  std::uint64_t version = 0;         // the editor's `text_version` when `text` was read
  // Where the last frame drew the action rows' box, whether it scrolled them or the whole card did.
  std::shared_ptr<ui::Bounds> rows_drawn = std::make_shared<ui::Bounds>();
};

// One model answer as the panel shows it: the text so far, the finished suggestion, or why there is none.
struct Suggestion {
  struct Streaming {
    std::string text;
    bool operator==(const Streaming&) const = default;
  };
  struct Ready {
    rewrite::Suggested suggested;
    bool operator==(const Ready&) const = default;
  };
  struct Failed {
    std::string message;
    bool operator==(const Failed&) const = default;
  };
  std::variant<Streaming, Ready, Failed> state;

  bool operator==(const Suggestion&) const = default;

  bool streaming() const { return std::holds_alternative<Streaming>(state); }
  const rewrite::Suggested* ready() const;
  const std::string* failed() const;
  // The text drawn for it: the text so far, the suggestion's text or the failure sentence.
  const std::string& shown_text() const;
};

// The open suggestion panel. Dropping it stops the call that feeds it, so no model call outlives its panel.
struct Rewrite {
  editing::Request request;
  editing::Source source;
  std::string document;   // the whole text the request was built from
  std::uint64_t version;  // the editor's `text_version` when `document` was read
  Suggestion suggestion;
  rewrite::Changes changes;                            // for the current `suggestion`
  std::optional<Suggestion> explanation;               // absent until asked for
  ui::ScrollHandle scroll;                             // of the panel's content, "rewrite-content"
  std::shared_ptr<models::Cancellation> cancellation;  // of the call feeding the panel now
  ui::Task<void> task;                                 // receives that call's messages

  Rewrite(editing::Request request, editing::Source source, std::string document, std::uint64_t version);
  Rewrite(const Rewrite&) = delete;
  Rewrite& operator=(const Rewrite&) = delete;
  ~Rewrite();
};

// The 40 ms between two partial messages of a call.
inline constexpr std::chrono::milliseconds PARTIAL_INTERVAL{40};

// One message of a call: a partial text, or the call's final answer, with its word changes (none for a failure).
struct Progress {
  Suggestion suggestion;
  rewrite::Changes changes;
};

// The model as the edit reaches it: `rewrite::suggest` on the process-wide runner unless a test scripts it.
// Called on a background thread; `on_text` may be called on any thread.
struct Suggester {
  using Suggest = std::function<std::expected<rewrite::Suggested, std::string>(
      const editing::Request&, const models::Cancellation&, const rewrite::OnText&)>;
  Suggest suggest = [](const editing::Request& request, const models::Cancellation& cancellation,
                       const rewrite::OnText& on_text) { return rewrite::suggest(request, cancellation, on_text); };
};

// Tells a call to stop: its flag, then the system model's bridge by its identifier.
void stop(models::Cancellation& cancellation);

using Clock = std::function<ui::Instant()>;

// The partial-text callback of one call: sends the first text at once, then at most one every 40 ms (snapshots
// are cumulative, so a skipped one loses nothing), and nothing once the call was cancelled. Thread-safe.
class PartialSender {
 public:
  PartialSender(const editing::Request& request, const models::Cancellation& cancellation, ui::Sender<Progress> sender,
                Clock now);
  void operator()(std::string_view text);

 private:
  const editing::Request& request_;
  const models::Cancellation& cancellation_;
  ui::Sender<Progress> sender_;
  Clock now_;
  std::mutex mutex_;
  std::optional<ui::Instant> last_sent_;  // none before the first send
};

// The background half of a call: runs `request` to its end, streaming through a `PartialSender`, then sends the
// final message. Blocks its thread for the whole call; the sender goes when it returns, which ends the channel.
void run_suggestion(editing::Request request, std::shared_ptr<const models::Cancellation> cancellation,
                    ui::Sender<Progress> sender, const Suggester& suggester, const Clock& now);

// The foreground half: applies each message to the view until the final one, the end of the channel, or the
// view's release.
ui::Task<void> receive_progress(ui::WeakEntity<EditingView> view, ui::App& app, ui::Receiver<Progress> receiver,
                                std::uint64_t id, bool explain);

// One message into the open panel, when the panel is still fed by call `id` and that call was not cancelled;
// otherwise it is dropped without a redraw. Whether it was applied.
bool apply_progress(EditingView& view, Progress message, std::uint64_t id, bool explain, ui::Context<EditingView>& cx);

}  // namespace editing_view
