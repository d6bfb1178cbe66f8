#include "src/rewrite/display_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/editing/request.h"

namespace {

using editing::EditKind;

TEST(DisplayText, RemovesWrappingQuotationMarks) {
  struct Case {
    EditKind kind;
    std::string_view request_text, text;
    bool final;
    std::string_view shown;
  };
  const Case cases[] = {
      // A quoted rewrite is unwrapped and trimmed, in either mode.
      {EditKind::Polish, "Hello there.", "\" Hi there. \"", true, "Hi there."},
      {EditKind::Polish, "Hello there.", "\" Hi there. \"", false, "Hi there."},
      {EditKind::Polish, "Hallo.", "  \u201EHallo!\u201C\n", true, "Hallo!"},
      {EditKind::Polish, "Salut.", "\u00ABSalut !\u00BB", true, "Salut !"},
      {EditKind::Polish, "Yes.", "\u300C\u306F\u3044\u300D", true, "\u306F\u3044"},
      {EditKind::Polish, "Yes.", "\"\"", true, ""},
      // The writer's own text begins with a quotation: nothing is removed.
      {EditKind::Polish, " \u201CHello,\u201D she said.", "\" Hi there. \"", true, "\" Hi there. \""},
      // Marks of different pairs, or a lone mark, are no pair in the final mode; the text stays untrimmed.
      {EditKind::Polish, "Hi.", " \u201CHi.\" ", true, " \u201CHi.\" "},
      {EditKind::Polish, "Hi.", "\"", true, "\""},
      {EditKind::Polish, "Hi.", "\u201C\u201D", true, ""},
      {EditKind::Polish, "Hi.", "  Hi.  ", true, "  Hi.  "},
      // While streaming, an opening mark disappears as soon as it arrives.
      {EditKind::Polish, "Hi.", "\"", false, ""},
      {EditKind::Polish, "Hi.", " \u201CHel", false, "Hel"},
      {EditKind::Polish, "Hi.", "\u201CHi \u201D", false, "Hi"},
      {EditKind::Polish, "Hi.", "\u00AB\u00BB", false, ""},
      {EditKind::Polish, "Hi.", "  Hel", false, "  Hel"},
      // Kinds whose output is not a rewrite keep it as it is.
      {EditKind::Custom, "Hi.", "\"Hi.\"", true, "\"Hi.\""},
      {EditKind::ContinueWriting, "", "\"Then", false, "\"Then"},
      {EditKind::FindSynonyms, "big", "\"large\"", true, "\"large\""},
      {EditKind::ExplainChanges, "Hi.", "\u201CHi.\u201D", true, "\u201CHi.\u201D"},
  };
  for (const Case& c : cases) {
    const editing::Request request(c.kind, c.request_text, nlohmann::ordered_json::object(), nullptr, {});
    EXPECT_EQ(rewrite::display_text(request, c.text, c.final), c.shown)
        << static_cast<int>(c.kind) << " [" << c.request_text << "] [" << c.text << "] final " << c.final;
  }
}

}  // namespace
