/*
 * Exercises the life of an action value: its registration record, building it by name from JSON,
 * comparing it with others and cloning it behind the type-erased ui::Action. The sample actions
 * come from test_actions.h, and the registry is reached through the app of a test context.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/ui/test_actions.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using ui_test::Backspace;
using ui_test::Enter;
using ui_test::MoveUp;

TEST(Action, RegistryIsFilledBeforeMainWithAllSevenFields) {
  ui::TestAppContext cx;
  const ui::ActionRegistration* record = cx.app().actions().by_name("ui::SelectFirst");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->type_id, ui::action_type_id<ui_test::SelectFirst>());
  // Looking up by name and then by the type found there must lead to the very same record, not to
  // an equal copy.
  EXPECT_EQ(cx.app().actions().by_type(record->type_id), record);
  EXPECT_FALSE(record->json_schema().has_value());
  EXPECT_TRUE(record->deprecated_aliases.empty());
  EXPECT_FALSE(record->deprecation_message || record->documentation);
}

TEST(Action, UnitTypesBuildFromAnyJsonAndTypesWithFieldsRefuse) {
  ui::TestAppContext cx;
  // Null, a number and an object all do, because an action without fields has nothing to read from
  // the value.
  for (const nlohmann::json& value : {nlohmann::json(nullptr), nlohmann::json(42), nlohmann::json::object()}) {
    auto built = cx.app().build_action("input::Backspace", value);
    ASSERT_TRUE(built.has_value()) << value.dump() << ": " << built.error();
    EXPECT_TRUE((*built)->equals(Backspace{}));
  }
  // The JSON names Enter's real fields and is refused all the same.
  auto enter = cx.app().build_action("input::Enter", {{"secondary", true}, {"shift", true}});
  ASSERT_FALSE(enter.has_value());
  EXPECT_EQ(enter.error(), "input::Enter cannot be built from JSON");
  EXPECT_FALSE(cx.app().build_action("input::Nothing").has_value());
}

TEST(Action, EqualityComparesTypeThenFieldsAndClonesKeepFields) {
  const auto secondary = ui::make_action(Enter{.secondary = true, .shift = false});
  EXPECT_TRUE(secondary->partial_eq(*ui::make_action(Enter{.secondary = true, .shift = false})));
  EXPECT_FALSE(secondary->partial_eq(*ui::make_action(Enter{.secondary = true, .shift = true})));
  // Enter{} keeps the default fields, which must differ from secondary = true with shift = false.
  EXPECT_FALSE(secondary->partial_eq(*ui::make_action(Enter{})));
  EXPECT_TRUE(ui::make_action(Backspace{})->partial_eq(*ui::make_action(Backspace{})));
  EXPECT_FALSE(ui::make_action(Backspace{})->partial_eq(*ui::make_action(MoveUp{})));

  std::unique_ptr<ui::Action> clone = secondary->boxed_clone();
  EXPECT_EQ(clone->name(), "input::Enter");
  // as<T>() gives null for another type, so this is asserted before the next line dereferences it.
  ASSERT_NE(clone->as<Enter>(), nullptr);
  EXPECT_TRUE(clone->as<Enter>()->secondary);
  EXPECT_EQ(clone->as<Backspace>(), nullptr);
}

}  // namespace
