/*
 * Exercises entities, their events and notifications, handle lifetimes and app globals against a
 * test app context. Updates change state at once, but emitted events, notifications and deferred
 * closures go into a queue that is delivered when the outermost update ends. The listeners append
 * what they hear to a shared trace, so comparing the trace checks both delivery and order.
 * Subscriptions last as long as their handles are kept, which is why the listeners store them in
 * their own state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/test_platform/test_app_context.h"

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;

struct Source {
  int value = 0;
};

struct Changed {
  int value;
};

// Subscribes to a source during its own creation and records what reaches it.
struct Listener {
  Trace trace;
  std::vector<ui::Subscription> subscriptions;
};

// Builds a listener that logs the source's events and notifications. The callbacks get the
// listener's state as `self` instead of capturing the local `listener`, which is gone by the time
// they run.
ui::Entity<Listener> make_listener(ui::App& app, const ui::Entity<Source>& source, Trace trace) {
  return app.new_entity<Listener>([&](ui::Context<Listener>& cx) {
    Listener listener{trace, {}};
    // Keeping the returned handle is what keeps the subscription alive; discarding it here would
    // end it before the first event.
    listener.subscriptions.push_back(cx.subscribe<Changed>(
        source, [](Listener& self, ui::Entity<Source>&, const Changed& e, ui::Context<Listener>&) {
          self.trace->push_back("event " + std::to_string(e.value));
        }));
    listener.subscriptions.push_back(
        cx.observe(source, [](Listener& self, ui::Entity<Source>& s, ui::Context<Listener>& cx) {
          self.trace->push_back("notified " + std::to_string(s.read(cx).value));
        }));
    return listener;
  });
}

TEST(Entity, UpdateChangesStateAndReadSeesIt) {
  ui::TestAppContext cx;
  auto counter = cx.app().new_entity<Source>([](ui::Context<Source>&) { return Source{1}; });
  // The update passes on the closure's result, so the increment from 1 yields 2 both here and in
  // the later read.
  const int returned = counter.update(cx.app(), [](Source& s, ui::Context<Source>&) { return ++s.value; });
  EXPECT_EQ(returned, 2);
  EXPECT_EQ(counter.read(cx.app()).value, 2);
}

TEST(Entity, EffectsAreDeliveredInOrderWhenTheOutermostUpdateEnds) {
  ui::TestAppContext cx;
  auto trace = std::make_shared<std::vector<std::string>>();
  auto source = cx.app().new_entity<Source>([](ui::Context<Source>&) { return Source{}; });
  auto listener = make_listener(cx.app(), source, trace);

  // This enclosing update holds back delivery: the two inner updates end while it is still
  // running, so their effects stay queued.
  cx.app().update([&](ui::App& app) {
    source.update(app, [&](Source& s, ui::Context<Source>& scx) {
      s.value = 1;
      scx.emit(Changed{1});
      // Captures the trace by value because the closure runs later. It logs 2 rather than 1, since
      // it reads the state at delivery, whereas the event carries the 1 copied into it when it was
      // emitted.
      scx.defer([trace](Source& s, ui::Context<Source>&) { trace->push_back("deferred " + std::to_string(s.value)); });
      scx.notify();
      s.value = 2;
    });
    trace->push_back("inner update ended");
    source.update(app, [&](Source&, ui::Context<Source>& scx) { scx.emit(Changed{2}); });
    trace->push_back("outer update ending");
  });

  // Nothing is delivered inside the update that queued it; afterwards everything, in queue order, and the
  // observer reads the state as it was left.
  EXPECT_EQ(*trace, (std::vector<std::string>{"inner update ended", "outer update ending", "event 1", "deferred 2",
                                              "notified 2", "event 2"}));
}

TEST(Entity, EffectsQueuedWhileDeliveringRunAfterTheQueuedOnes) {
  ui::TestAppContext cx;
  auto trace = std::make_shared<std::vector<std::string>>();
  auto source = cx.app().new_entity<Source>([](ui::Context<Source>&) { return Source{}; });
  // The relay re-emits every event it hears as value + 10.
  auto relay = cx.app().new_entity<Source>([&](ui::Context<Source>&) { return Source{}; });
  // The handle has to stay in a local for the whole test, or the relay would stop hearing the
  // source. Emitting through the relay's own context makes the relay the sender, so only
  // `from_relay` hears the new events.
  auto relay_subscription = relay.update(cx.app(), [&](Source&, ui::Context<Source>& rcx) {
    return rcx.subscribe<Changed>(source, [](Source&, ui::Entity<Source>&, const Changed& e, ui::Context<Source>& rcx) {
      rcx.emit(Changed{e.value + 10});
    });
  });
  auto from_source = make_listener(cx.app(), source, trace);
  auto from_relay = make_listener(cx.app(), relay, trace);

  source.update(cx.app(), [](Source&, ui::Context<Source>& scx) {
    scx.emit(Changed{1});
    scx.emit(Changed{2});
  });
  // Delivering 1 queues 11 behind the waiting 2, and delivering 2 then queues 12. Immediate nested
  // delivery would have given 1, 11, 2, 12.
  EXPECT_EQ(*trace, (std::vector<std::string>{"event 1", "event 2", "event 11", "event 12"}));
}

TEST(Entity, DroppingASubscriptionEndsIt) {
  ui::TestAppContext cx;
  auto trace = std::make_shared<std::vector<std::string>>();
  auto source = cx.app().new_entity<Source>([](ui::Context<Source>&) { return Source{}; });
  auto listener = make_listener(cx.app(), source, trace);
  // Clearing the vector drops the event subscription and the observer together, so neither the
  // emit nor the notify below leaves a trace.
  listener.update(cx.app(), [](Listener& l, ui::Context<Listener>&) { l.subscriptions.clear(); });
  source.update(cx.app(), [](Source&, ui::Context<Source>& scx) {
    scx.emit(Changed{1});
    scx.notify();
  });
  EXPECT_TRUE(trace->empty());
}

TEST(Entity, ReleasingTheLastStrongHandleDestroysTheStateAndFailsWeakHandles) {
  ui::TestAppContext cx;
  auto trace = std::make_shared<std::vector<std::string>>();
  auto source = cx.app().new_entity<Source>([](ui::Context<Source>&) { return Source{}; });
  std::optional<ui::Entity<Listener>> listener = make_listener(cx.app(), source, trace);
  // A second strong handle, so resetting the first one does not yet release the entity.
  auto copy = *listener;
  ui::WeakEntity<Listener> weak = listener->downgrade();

  listener.reset();
  EXPECT_TRUE(weak.upgrade().has_value()) << "a clone still holds it";
  { auto drop = std::move(copy); }

  EXPECT_FALSE(weak.upgrade().has_value());
  // On a released entity the closure is not run, and the call returns an error instead of
  // aborting.
  auto result = weak.update(cx.app(), [](Listener&, ui::Context<Listener>&) { return 1; });
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "entity released");
  // Its subscriptions ended with it.
  source.update(cx.app(), [](Source&, ui::Context<Source>& scx) { scx.emit(Changed{1}); });
  EXPECT_TRUE(trace->empty());
}

TEST(Entity, UpdatingAnotherEntityInsideAnUpdateWorks) {
  ui::TestAppContext cx;
  auto outer = cx.app().new_entity<Source>([](ui::Context<Source>&) { return Source{}; });
  // Created inside the outer's creation, as an input creates its blink cursor.
  std::optional<ui::Entity<Source>> inner;
  // Creating and updating a different entity is allowed while this one is being updated; only
  // re-entry into the same entity is refused.
  outer.update(cx.app(), [&](Source&, ui::Context<Source>& ocx) {
    inner = ocx.app().new_entity<Source>([](ui::Context<Source>&) { return Source{5}; });
    // The state changes immediately, from 5 to 6, without waiting for the outer update to end.
    inner->update(ocx, [](Source& s, ui::Context<Source>&) { s.value = 6; });
  });
  EXPECT_EQ(inner->read(cx.app()).value, 6);
}

TEST(EntityDeathTest, ReentrantUpdateOfTheSameEntityAborts) {
  ui::TestAppContext cx;
  auto entity = cx.app().new_entity<Source>([](ui::Context<Source>&) { return Source{}; });
  auto weak = entity.downgrade();
  // The statement runs in a child process, so the abort does not end the test run. The inner
  // update goes through a weak handle, which shows that the check applies to the entity and not to
  // the handle used.
  EXPECT_DEATH(entity.update(cx.app(),
                             [&](Source&, ui::Context<Source>& ecx) {
                               (void)weak.update(ecx, [](Source&, ui::Context<Source>&) {});
                             }),
               "already being updated");
}

TEST(Globals, InstallReplaceAndDefault) {
  ui::TestAppContext cx;
  struct Theme {
    int accent = 7;
  };
  EXPECT_FALSE(cx.app().has_global<Theme>());
  // Asking for the default installs it when none exists, so the value is 7 here and the global is
  // present afterwards.
  EXPECT_EQ(cx.app().default_global<Theme>().accent, 7);
  EXPECT_TRUE(cx.app().has_global<Theme>());
  // The returned reference gives access to the stored global itself, so the 8 persists until it is
  // replaced below.
  cx.app().global<Theme>().accent = 8;
  EXPECT_EQ(cx.app().default_global<Theme>().accent, 8) << "an installed global is kept";
  cx.app().set_global(Theme{9});
  EXPECT_EQ(cx.app().global<Theme>().accent, 9);
}

}  // namespace
