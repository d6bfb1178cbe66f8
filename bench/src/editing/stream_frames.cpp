// The UI thread's frames while a model's answer streams into the suggestion panel over a document of 10,000 words
// (target: no frame over 16 ms). Each partial message is applied to the root view and the whole window drawn with
// the Qt text system, as the panel receives it; the word diff of each message is made beforehand, since it runs on
// the streaming thread. Two requests: one paragraph in the middle of the document, and the whole document.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/prose_corpus.h"
#include "bench/support/root_window.h"
#include "bench/support/text_page.h"
#include "src/editing/request.h"
#include "src/editing_view/editing_view.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_text_system.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using Clock = std::chrono::steady_clock;
using window::KeldoWriter;

constexpr ui::Size WINDOW{1000, 760};
constexpr std::size_t PARTIALS = 40;

// The answer: the text with every twentieth word replaced.
std::string revised(const std::string& text) {
  std::string out;
  std::size_t word = 0;
  bool in_word = false;
  for (char c : text) {
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
    if (letter && !in_word && ++word % 20 == 0) out += "revised";
    if (!(letter && word % 20 == 0)) out += c;
    in_word = letter;
  }
  return out;
}

// `count` growing prefixes of `answer` that end at a space, the last one the whole answer.
std::vector<std::string> snapshots(const std::string& answer, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= count; ++i) {
    std::size_t end = answer.size() * i / count;
    if (i < count) end = std::min(answer.size(), answer.find(' ', end));
    out.push_back(answer.substr(0, end));
  }
  return out;
}

struct Stream : bench_support::RootWindow {
  explicit Stream(bool whole_document) : RootWindow(WINDOW) {
    const std::string document = bench_support::corpus(10000);
    // The selection: a paragraph from the middle, or a caret for the whole document.
    std::size_t start = 0, end = 0;
    if (!whole_document) {
      start = document.find("\n\n", document.size() / 2) + 2;
      end = document.find("\n\n", start);
    }
    set_document(document, start, end);
    cx.run_until_parked();
    renderer->draw();
    // The panel opens streaming; its model call stays queued, and the messages below stand in for its answer.
    root->update(cx.app(), [&](KeldoWriter& view, KeldoWriter::Cx& c) {
      view.open_editing(window, c);
      view.editing().update(c.app(), [](editing_view::EditingView& edit, editing_view::EditingView::Cx& ec) {
        edit.run_action(editing::EditKind::Polish, ec);
      });
    });
    const editing_view::Rewrite& panel = *root->read(cx.app()).editing().read(cx.app()).rewrite;
    id = panel.cancellation->id();
    request_bytes = panel.request.text.size();
    for (std::string& text : snapshots(revised(panel.request.text), PARTIALS)) {
      rewrite::Changes changes = rewrite::Changes::for_request(panel.request, text);
      messages.push_back(
          {editing_view::Suggestion{editing_view::Suggestion::Streaming{std::move(text)}}, std::move(changes)});
    }
    renderer->draw();
  }

  // One message into the panel and the frame that shows it; how long the UI thread took.
  Clock::duration frame(const editing_view::Progress& message) {
    const Clock::time_point start = Clock::now();
    root->read(cx.app()).editing().update(cx.app(),
                                          [&](editing_view::EditingView& edit, editing_view::EditingView::Cx& c) {
                                            editing_view::apply_progress(edit, message, id, false, c);
                                          });
    renderer->draw();
    return Clock::now() - start;
  }

  std::uint64_t id = 0;
  std::size_t request_bytes = 0;
  std::vector<editing_view::Progress> messages;
};

void BM_StreamIntoPanel(benchmark::State& state) {
  Stream stream(state.range(0) == 1);
  // Each message's frame, at its fastest over the runs: what the frame itself costs on a machine that also runs
  // other work; and the longest any frame took.
  std::vector<Clock::duration> fastest(stream.messages.size(), Clock::duration::max());
  Clock::duration longest{}, total{};
  std::size_t frames = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < stream.messages.size(); ++i) {
      const Clock::duration took = stream.frame(stream.messages[i]);
      fastest[i] = std::min(fastest[i], took);
      longest = std::max(longest, took);
      total += took;
      ++frames;
    }
  }
  using Ms = std::chrono::duration<double, std::milli>;
  state.counters["longest_frame_ms"] = Ms(longest).count();
  state.counters["worst_frame_at_best_ms"] = Ms(*std::max_element(fastest.begin(), fastest.end())).count();
  state.counters["mean_frame_ms"] = Ms(total).count() / static_cast<double>(frames);
  state.counters["request_bytes"] = static_cast<double>(stream.request_bytes);
}
BENCHMARK(BM_StreamIntoPanel)->ArgName("whole_document")->Arg(0)->Arg(1)->MinTime(3)->Unit(benchmark::kMillisecond);

}  // namespace
