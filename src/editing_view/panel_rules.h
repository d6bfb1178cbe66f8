#pragma once
// What the editing menu and the suggestion panel show, as plain functions of the edit kind and the answer's state:
// the menu's rows of actions, the groups of kinds that decide the panel's parts, and its button row.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "src/editing/edit_kind.h"
#include "src/editing/reprompt.h"

namespace editing_view {

struct Suggestion;

using editing::EditKind;

// The menu's first row, then its "Tone and style" row; the custom instruction has a button of its own.
inline constexpr std::array<EditKind, 6> FIRST_ROW = {EditKind::Simplify,         EditKind::Proofread,
                                                      EditKind::ContinueWriting,  EditKind::FindSynonyms,
                                                      EditKind::DocumentFeedback, EditKind::WritingFeedback};
inline constexpr std::array<EditKind, 10> TONE_ROW = {
    EditKind::Polish,    EditKind::Shorten,    EditKind::Formal,    EditKind::Casual,   EditKind::Friendly,
    EditKind::Confident, EditKind::Persuasive, EditKind::AddDetail, EditKind::Rephrase, EditKind::Format};

// The answer is commentary, drawn as Markdown under "Feedback".
bool is_feedback_kind(EditKind kind);
// The answer replaces the request's source range: a replacement or a continuation (the edit kind's table says
// which; every kind but synonyms and the feedback kinds).
bool is_rewrite_kind(EditKind kind);
// Whether a suggestion may go into the document: its kind replaces text, it has finished (`finished` holds its
// text; absent while it streams or after a failure) and it differs from the text the request worked on.
bool may_accept(EditKind kind, const std::optional<std::string>& finished, std::string_view original);
// Simplifications, which offer the follow-up goals once finished.
bool offers_follow_ups(EditKind kind);

// A follow-up button: the goal, its element id and its text.
struct FollowUp {
  editing::Reprompt goal;
  std::string_view id;
  std::string_view label;
};
inline constexpr std::array<FollowUp, 4> FOLLOW_UPS = {{
    {editing::Reprompt::ReduceReadingLevel, "reduce-reading-level", "Make it easier"},
    {editing::Reprompt::RestoreMissingDetails, "restore-missing-details", "Restore details"},
    {editing::Reprompt::RestoreOriginalWording, "restore-original-wording", "Keep my wording"},
    {editing::Reprompt::FixChoppySentences, "fix-choppy-sentences", "Improve flow"},
}};

// The panel's button row for one state of the answer. A button without a label is not drawn.
struct RewriteButtons {
  std::string_view close;                   // "Cancel" while the answer streams, else "Close"
  bool try_again = false;                   // enabled
  std::optional<std::string_view> explain;  // "Explain changes" or "Retry explanation"
  bool copy = false;
  std::optional<std::string_view> use;  // "Use suggestion" or "Insert continuation"
  bool use_enabled = false;
  bool operator==(const RewriteButtons&) const = default;
};
RewriteButtons rewrite_buttons(EditKind kind, const Suggestion& suggestion,
                               const std::optional<Suggestion>& explanation, std::string_view request_text);

}  // namespace editing_view
