/*
 * Carries the answer of a model call from the background thread that runs it to the panel that
 * shows it. Partial texts are thinned out on their way, while the final message is sent without
 * regard to the interval. Panel and call share one cancellation: its flag stops partial texts from
 * being sent and messages from being applied, and its identifier tells the current call's messages
 * from those of a call it replaced.
 */
#include "src/editing_view/edit_flow.h"

#include <utility>

#include "bridge/keldo_bridge.h"
#include "src/editing_view/editing_view.h"
#include "ui/context.h"

namespace editing_view {

// The pointer leads into `state`, so it is valid only until the state is assigned again or the
// suggestion goes.
const rewrite::Suggested* Suggestion::ready() const {
  const auto* ready = std::get_if<Ready>(&state);
  return ready ? &ready->suggested : nullptr;
}

const std::string* Suggestion::failed() const {
  const auto* failed = std::get_if<Failed>(&state);
  return failed ? &failed->message : nullptr;
}

const std::string& Suggestion::shown_text() const {
  if (const auto* streaming = std::get_if<Streaming>(&state)) return streaming->text;
  if (const auto* suggested = ready()) return suggested->text;
  // Neither streaming nor ready leaves only Failed, so the pointer is not null; a further
  // alternative in `state` would need its own branch above.
  return *failed();
}

// The cancellation belongs to no call yet, but it must exist: fetch_output stops the panel's
// current one before it makes another, and the destructor dereferences it.
Rewrite::Rewrite(editing::Request request, editing::Source source, std::string document, std::uint64_t version)
    : request(std::move(request)),
      source(source),
      document(std::move(document)),
      version(version),
      suggestion{Suggestion::Streaming{}},
      cancellation(std::make_shared<models::Cancellation>()) {}

Rewrite::~Rewrite() { stop(*cancellation); }

void stop(models::Cancellation& cancellation) {
  // The flag goes first, so a text that arrives while the bridge is still stopping is already
  // dropped by PartialSender.
  cancellation.cancel();
  keldo_apple_cancel(cancellation.id());
}

PartialSender::PartialSender(const editing::Request& request, const models::Cancellation& cancellation,
                             ui::Sender<Progress> sender, Clock now)
    : request_(request), cancellation_(cancellation), sender_(std::move(sender)), now_(std::move(now)) {}

void PartialSender::operator()(std::string_view text) {
  // Held for the whole callback, so two streaming threads never both send inside one interval.
  std::lock_guard lock(mutex_);
  if (cancellation_.cancelled()) return;
  const ui::Instant now = now_();
  // After a send at 0 ms, texts at 15 and 39 ms are skipped and one at 40 ms goes out. The time is
  // taken before the diff, so the diff's own duration counts towards the interval.
  if (last_sent_ && now - *last_sent_ < PARTIAL_INTERVAL) return;
  // The word diff runs here, on the streaming thread; the UI thread only moves the result into the panel.
  (void)sender_.send(
      {Suggestion{Suggestion::Streaming{std::string(text)}}, rewrite::Changes::for_request(request_, text)});
  last_sent_ = now;
}

void run_suggestion(editing::Request request, std::shared_ptr<const models::Cancellation> cancellation,
                    ui::Sender<Progress> sender, const Suggester& suggester, const Clock& now) {
  Progress final_message;
  {
    // Keeps references to the request and the cancellation, which this function's parameters hold
    // alive, and a sender of its own, so the final message can still use `sender`.
    PartialSender partial(request, *cancellation, sender, now);
    auto suggested = suggester.suggest(request, *cancellation, [&](std::string_view text) { partial(text); });
    if (suggested) {
      // The changes come first because the next line moves the text away.
      final_message.changes = rewrite::Changes::for_request(request, suggested->text);
      final_message.suggestion.state = Suggestion::Ready{std::move(*suggested)};
    } else {
      final_message.suggestion.state = Suggestion::Failed{std::move(suggested.error())};
    }
  }
  // After every partial text: the channel keeps the order of sends.
  (void)sender.send(std::move(final_message));
}

ui::Task<void> receive_progress(ui::WeakEntity<EditingView> view, ui::App& app, ui::Receiver<Progress> receiver,
                                std::uint64_t id, bool explain) {
  for (;;) {
    std::optional<Progress> message = co_await receiver.next();
    if (!message) co_return;
    // Read before the message is moved into the update below.
    const bool streaming = message->suggestion.streaming();
    const bool alive =
        view.update(app, [&](EditingView& state,
                             EditingView::Cx& cx) { apply_progress(state, std::move(*message), id, explain, cx); })
            .has_value();
    // Only a released view or a final message ends the loop. The result of apply_progress is not
    // looked at, so a dropped partial text keeps it waiting for the next message.
    if (!alive || !streaming) co_return;
  }
}

bool apply_progress(EditingView& view, Progress message, std::uint64_t id, bool explain, ui::Context<EditingView>& cx) {
  Rewrite* panel = view.rewrite.get();
  // A panel can outlive several calls, as a retry or an explanation starts a new one, so an open
  // panel alone does not prove that the message is meant for it.
  if (panel == nullptr || panel->cancellation->id() != id || panel->cancellation->cancelled()) return false;
  if (explain) {
    // The message's changes are left out here, since the panel's `changes` belong to the
    // suggestion, which stays on show.
    panel->explanation = std::move(message.suggestion);
  } else {
    panel->suggestion = std::move(message.suggestion);
    panel->changes = std::move(message.changes);
  }
  cx.notify();
  return true;
}

}  // namespace editing_view
