/*
 * Pins down what an Event does when its list of handlers changes, above all while it is being
 * raised. Subscribe hands back a Subscription that keeps the handler connected; Reset, its
 * destruction or the event's Clear ends that. The tests note calls in counters or lists and
 * compare them after one or more raises.
 */
#include "platform/core/Event.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Platform::Event;
using Platform::Subscription;

TEST(Event, RaisesEveryHandlerInOrder)
{
    Event<int> event;
    std::vector<int> seen;
    auto a = event.Subscribe([&](int v) { seen.push_back(v); });
    auto b = event.Subscribe([&](int v) { seen.push_back(v * 10); });
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(Event, SubscriptionDisconnectsWhenDestroyed)
{
    Event<> event;
    int calls = 0;
    {
        auto s = event.Subscribe([&] { calls++; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, HandlerMayUnsubscribeItselfAndOthersDuringRaise)
{
    Event<> event;
    int first = 0;
    int second = 0;
    // Both are declared before the handlers exist, so that the first handler can reach them by
    // reference. It resets the second before its turn, which therefore is not called even in the
    // running raise.
    Subscription a;
    Subscription b;
    a = event.Subscribe([&] {
        first++;
        a.Reset();
        b.Reset();
    });
    b = event.Subscribe([&] { second++; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(Event, HandlerAddedDuringRaiseWaitsForNextRaise)
{
    Event<> event;
    int late = 0;
    std::optional<Subscription> added;
    auto s = event.Subscribe([&] {
        // Subscribes on the first raise only; otherwise the second raise would add one more
        // handler.
        if (!added)
        {
            added = event.Subscribe([&] { late++; });
        }
    });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, SubscriptionOutlivingEventIsHarmless)
{
    Subscription s;
    {
        Event<> event;
        s = event.Subscribe([] {});
    }
    // The event is already destroyed here, so Reset must not reach into it.
    s.Reset();
    SUCCEED();
}

TEST(Event, ClearDropsHandlersDuringRaise)
{
    Event<> event;
    int calls = 0;
    // Clear also drops the handler that is running; the second raise finds nobody to call.
    auto a = event.Subscribe([&] { event.Clear(); });
    auto b = event.Subscribe([&] { calls++; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 0);
}

TEST(Event, HandlerRemovedInANestedRaiseIsSkippedByTheOuterOne)
{
    // The inner raise must not erase entries under the outer raise's feet: the outer one goes on
    // with the entries after the raising handler and skips the removed one.
    Event<int> event;
    std::vector<std::string> seen;
    Subscription b;
    auto a = event.Subscribe([&](int depth) {
        seen.push_back("a" + std::to_string(depth));
        // Only the outer raise goes in here, or the handler would raise itself without end. The
        // order is a0, then the inner a1 and c1, then c0 as the outer raise goes on.
        if (depth == 0)
        {
            b.Reset();
            event.Raise(1);
        }
    });
    b = event.Subscribe([&](int depth) { seen.push_back("b" + std::to_string(depth)); });
    auto c = event.Subscribe([&](int depth) { seen.push_back("c" + std::to_string(depth)); });
    event.Raise(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"a0", "a1", "c1", "c0"}));
    EXPECT_EQ(event.Count(), 2u);
}
