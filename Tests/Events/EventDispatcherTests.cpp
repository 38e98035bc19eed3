/*
 * Drives the process-wide event dispatcher through subscribing, triggering and unsubscribing, and
 * checks who is reached, in what order, and when handlers are deleted. Listeners append to one
 * shared log, so a test compares a whole sequence of strings; ownership is checked with a handler
 * type that counts its live instances. Subscriptions live in a singleton and would outlast a test,
 * so the fixture resets it on both sides of each one. The last two tests change the subscriptions
 * from inside a running delivery: the delivery goes on with the handlers it began with, and the
 * change shows in the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/World.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"

using namespace Orvax;
using namespace Orvax::Engine::Events;
using namespace Orvax::Eventlist;

namespace {

// Records every call as "<listener>:<event>", so one log shows both who was reached and in which order.
struct Listener {
    std::string id;
    std::vector<std::string>* log;

    void OnStarted(const OnCollisionStartedEvent&) { log->push_back(id + ":started"); }
    void OnPersisted(const OnCollisionPersistedEvent&) { log->push_back(id + ":persisted"); }
    void OnEnded(const OnCollisionEndedEvent&) { log->push_back(id + ":ended"); }
    void OnAny(const Event&) { log->push_back(id + ":event"); }
    void OnClean(const CleanAll&) { log->push_back(id + ":clean"); }
};

// Counts live instances, to prove which operations delete the handlers they own.
struct CountingHandler : HandlerFunction {
    // Shared by the whole process, while the tests compare it with absolute numbers, so it has to
    // be back at 0 when a test starts.
    static inline int alive = 0;
    CountingHandler() { ++alive; }
    ~CountingHandler() override { --alive; }
    void call(const Event&) override {}
};

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { EventDispatcher::get_instance().Reset(); }
    // Subscriptions refer to listeners on the test's stack, so none may survive into a later test,
    // where a trigger would call through a dead pointer.
    void TearDown() override { EventDispatcher::get_instance().Reset(); }

    EventDispatcher& dispatcher = EventDispatcher::get_instance();
    std::vector<std::string> log;
    // The dispatcher keys tables by address only and never follows the pointer.
    GameObject* const objectA = reinterpret_cast<GameObject*>(0x1000);
    GameObject* const objectB = reinterpret_cast<GameObject*>(0x2000);
};

}  // namespace

TEST_F(EventDispatcherTest, SingletonIsTheExportedInstance)
{
    EXPECT_EQ(EventDispatcher::instance, &EventDispatcher::get_instance());
}

TEST_F(EventDispatcherTest, DeliversOnlyTheExactDynamicType)
{
    Listener l{"l", &log};
    subscribe(objectA, &l, &Listener::OnPersisted);
    subscribe(objectA, &l, &Listener::OnAny);

    dispatcher.trigger_event(OnCollisionStartedEvent(objectB), objectA);  // nobody listens for started
    dispatcher.trigger_event(OnCollisionEndedEvent(), objectA);           // a handler for Event is no catch-all
    const OnCollisionPersistedEvent persisted(objectB);
    const Event& asBase = persisted;
    dispatcher.trigger_event(asBase, objectA);  // the dynamic type counts, not the static one
    // A plain Event is the exact type OnAny was registered for, so this call adds "l:event". Of
    // the four triggers only the last two reach a handler.
    dispatcher.trigger_event(Event(), objectA);

    EXPECT_EQ(log, (std::vector<std::string>{"l:persisted", "l:event"}));
}

TEST_F(EventDispatcherTest, HandlersRunInSubscriptionOrderDuplicatesIncluded)
{
    // Short and long lists (the delivery copies them differently).
    for (int count : {3, 11}) {
        log.clear();
        // The listeners of the previous round are gone by now, so its handlers must be dropped
        // before anything is triggered again.
        dispatcher.Reset();
        Listener first{"1", &log}, second{"2", &log};
        std::vector<std::string> expected;
        // Alternating two listeners on the same method creates duplicates: for count 3 the order
        // is 1, 2, 1. Grouping by listener would give 1, 1, 2, and merging duplicates would give
        // 1, 2, so either would fail the comparison.
        for (int i = 0; i < count; ++i) {
            subscribe(objectA, i % 2 == 0 ? &first : &second, &Listener::OnStarted);
            expected.push_back(i % 2 == 0 ? "1:started" : "2:started");
        }

        dispatcher.trigger_event(OnCollisionStartedEvent(objectB), objectA);

        EXPECT_EQ(log, expected) << count << " handlers";
    }
}

TEST_F(EventDispatcherTest, EventsGoOnlyToTheAddressedObjectNullIncluded)
{
    Listener onA{"a", &log}, onNull{"null", &log};
    subscribe(objectA, &onA, &Listener::OnClean);
    // Null is an address with its own table, not a broadcast: the trigger for null reaches onNull
    // and leaves the listener on objectA alone.
    subscribe<Listener, CleanAll>(nullptr, &onNull, &Listener::OnClean);

    dispatcher.trigger_event(CleanAll(), nullptr);
    dispatcher.trigger_event(CleanAll(), objectB);

    EXPECT_EQ(log, (std::vector<std::string>{"null:clean"}));
    // FindHandler only looks an entry up. GetHandler makes one on demand, so asking through it
    // would create the very entry this line checks for.
    EXPECT_EQ(dispatcher.FindHandler(objectB), nullptr) << "sending must not create an entry";
}

TEST_F(EventDispatcherTest, UnsubscribeAllRemovesEveryComponentsHandlersOfThatTypeOnly)
{
    Listener one{"1", &log}, two{"2", &log};
    subscribe(objectA, &one, &Listener::OnStarted);
    subscribe(objectA, &two, &Listener::OnStarted);
    subscribe(objectA, &two, &Listener::OnEnded);
    subscribe(objectB, &one, &Listener::OnStarted);

    // Drops the first two of the four subscriptions, one from each listener. The ended handler on
    // objectA and the started handler on objectB stay, so the three triggers below leave two log
    // lines.
    unsubscribe_all<OnCollisionStartedEvent>(objectA);
    dispatcher.trigger_event(OnCollisionStartedEvent(objectB), objectA);
    dispatcher.trigger_event(OnCollisionEndedEvent(), objectA);
    dispatcher.trigger_event(OnCollisionStartedEvent(objectA), objectB);

    EXPECT_EQ(log, (std::vector<std::string>{"2:ended", "1:started"}));
}

TEST_F(EventDispatcherTest, ResetAndUnsubscribeDeleteTheHandlersTheyOwn)
{
    // AddHandler takes over the raw pointer: the test deletes none of these itself. Two event
    // types on one object and one on null spread the three handlers over separate lists, so Reset
    // has to reach them all.
    dispatcher.GetHandler(objectA).AddHandler(EventKey<CleanAll>(), new CountingHandler);
    dispatcher.GetHandler(objectA).AddHandler(EventKey<OnCollisionEndedEvent>(), new CountingHandler);
    dispatcher.GetHandler(nullptr).AddHandler(EventKey<CleanAll>(), new CountingHandler);
    ASSERT_EQ(CountingHandler::alive, 3);

    // No delivery is running, so the handler is deleted at once and the count falls from 3 to 2.
    unsubscribe_all<OnCollisionEndedEvent>(objectA);
    EXPECT_EQ(CountingHandler::alive, 2);

    dispatcher.Reset();
    EXPECT_EQ(CountingHandler::alive, 0);
    EXPECT_EQ(dispatcher.FindHandler(objectA), nullptr);
    EXPECT_EQ(dispatcher.FindHandler(nullptr), nullptr);

    // Reset left nothing alive, so a new handler brings the count to 1 before the level is
    // cleared; without it the 0 below would prove nothing.
    dispatcher.GetHandler(objectB).AddHandler(EventKey<CleanAll>(), new CountingHandler);
    World::GetInstance().ClearLevel(false);
    EXPECT_EQ(CountingHandler::alive, 0) << "clearing the level drops every subscription";
    EXPECT_EQ(dispatcher.FindHandler(objectB), nullptr);
}

namespace {

// A handler that changes the subscriptions of the list being delivered while it runs.
struct Meddler {
    enum class Action { SubscribeAnother, UnsubscribeAll, ResetDispatcher };
    Action action;
    GameObject* object;
    std::vector<std::string>* log;
    Listener* late;
    int calls = 0;

    void OnStarted(const OnCollisionStartedEvent&)
    {
        ++calls;
        log->push_back("meddler");
        switch (action) {
            case Action::SubscribeAnother:
                subscribe(object, late, &Listener::OnStarted);
                break;
            case Action::UnsubscribeAll:
                // This removes the handler that is running right now, along with the ones after
                // it. The "meddler done" line below shows that the call still returns normally.
                unsubscribe_all<OnCollisionStartedEvent>(object);
                break;
            case Action::ResetDispatcher:
                EventDispatcher::get_instance().Reset();
                break;
        }
        log->push_back("meddler done");
    }
};

}  // namespace

TEST_F(EventDispatcherTest, ChangingSubscriptionsDuringDeliveryHoldsFromTheNextDelivery)
{
    struct Case {
        Meddler::Action action;
        std::vector<std::string> first, second;
    };
    // In the first case "late" joins behind "after" and is first heard in the second delivery; the
    // meddler then subscribes it once more, which only a third delivery would show. In the two
    // removing cases "after" is still reached the first time, because it was subscribed when that
    // delivery began, and the second delivery finds nobody.
    const Case cases[] = {
        {Meddler::Action::SubscribeAnother,
         {"meddler", "meddler done", "after:started"},
         {"meddler", "meddler done", "after:started", "late:started"}},
        {Meddler::Action::UnsubscribeAll, {"meddler", "meddler done", "after:started"}, {}},
        {Meddler::Action::ResetDispatcher, {"meddler", "meddler done", "after:started"}, {}},
    };
    for (const Case& c : cases) {
        dispatcher.Reset();
        log.clear();
        Listener after{"after", &log}, late{"late", &log};
        Meddler meddler{c.action, objectA, &log, &late};
        subscribe(objectA, &meddler, &Meddler::OnStarted);
        subscribe(objectA, &after, &Listener::OnStarted);

        dispatcher.trigger_event(OnCollisionStartedEvent(objectB), objectA);
        EXPECT_EQ(log, c.first) << "first delivery, case " << static_cast<int>(c.action);
        log.clear();
        dispatcher.trigger_event(OnCollisionStartedEvent(objectB), objectA);
        EXPECT_EQ(log, c.second) << "second delivery, case " << static_cast<int>(c.action);
    }
}

TEST_F(EventDispatcherTest, HandlersRemovedDuringDeliveryAreFreedWhenItEnds)
{
    struct Remover : HandlerFunction {
        GameObject* object;
        explicit Remover(GameObject* o) : object(o) {}
        void call(const Event&) override
        {
            unsubscribe_all<CleanAll>(object);
            EXPECT_EQ(CountingHandler::alive, 1) << "still alive while the delivery runs";
        }
    };
    // The remover goes in first, so the counting handler is still waiting for its turn when its
    // subscription is taken away.
    dispatcher.GetHandler(objectA).AddHandler(EventKey<CleanAll>(), new Remover(objectA));
    dispatcher.GetHandler(objectA).AddHandler(EventKey<CleanAll>(), new CountingHandler);

    dispatcher.trigger_event(CleanAll(), objectA);

    EXPECT_EQ(CountingHandler::alive, 0);
    EXPECT_EQ(dispatcher.GetHandler(objectA).GetHandlerCount(EventKey<CleanAll>()), 0u);
}
