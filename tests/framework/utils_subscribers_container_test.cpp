/*
 * Exercises a container that groups subscriptions under keys and disposes them by key or all
 * together. Most tests subscribe to observables made by Recorded, whose disposal writes a label to
 * a journal, so the journal shows what was released and in which order. Others use a live subject
 * or property to see when values stop arriving. The later tests cover the awkward moments: a
 * disposal that throws, a subscription made during a release, and one made while another is still
 * being set up.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/utils/subscribers_container.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"

namespace {

using Vesko::Core::Utils::SubscribersContainer;
using Vesko::Core::Utils::SubscriptionKey;

// An observable that delivers nothing and writes its label to a journal when its
// subscription is disposed (or raises instead, when told to).
rx::Observable<int> Recorded(std::vector<std::string>& journal, std::string label, bool fails = false) {
  // The journal is captured by reference and must outlive the subscription; the label and flag are
  // copied because the parameters are gone when disposal runs.
  return rx::Observable<int>([&journal, label, fails](const std::shared_ptr<rx::Observer<int>>&) {
    return rx::Subscription([&journal, label, fails] {
      // Throwing before the entry is written means a failed disposal leaves no trace in the
      // journal.
      if (fails) throw std::runtime_error("release of " + label + " failed");
      journal.push_back(label);
    });
  });
}

void Ignore(const int&) {}

TEST(SubscribersContainerTest, ANewContainerIsEmptyAndFreeingNothingIsHarmlessTest) {
  SubscribersContainer container;
  EXPECT_TRUE(container.IsEmpty());
  container.FreeSubscribers();
  // Freeing a key that was never used is a no-op, not an error.
  container.FreeSubscribers("never used");
  container.FreeAllSubscribers();
  EXPECT_TRUE(container.IsEmpty());
}

TEST(SubscribersContainerTest, TheContainerIsTheDefaultKeyTest) {
  std::vector<std::string> journal;
  SubscribersContainer container;
  container.Subscribe(Recorded(journal, "implicit"), Ignore);
  // Passing the container's own address names the same key that is used when none is given, so one
  // call below frees both.
  container.Subscribe(Recorded(journal, "explicit"), Ignore, &container);
  EXPECT_FALSE(container.IsEmpty());

  container.FreeSubscribers();
  EXPECT_EQ(journal, (std::vector<std::string>{"implicit", "explicit"}));
  EXPECT_TRUE(container.IsEmpty());  // the key remains, with an empty list
}

TEST(SubscribersContainerTest, FreeingOneKeyLeavesTheOthersTest) {
  std::vector<std::string> journal;
  SubscribersContainer container;
  int owner = 0;
  // Here the key is an object's address; the next subscription uses a text.
  container.Subscribe(Recorded(journal, "object"), Ignore, &owner);
  container.Subscribe(Recorded(journal, "text"), Ignore, std::string("panel"));

  container.FreeSubscribers("missing");
  container.FreeSubscribers(&owner);
  EXPECT_EQ(journal, (std::vector<std::string>{"object"}));
  EXPECT_FALSE(container.IsEmpty());

  container.FreeSubscribers(std::string_view("panel"));  // texts compare by value
  EXPECT_EQ(journal, (std::vector<std::string>{"object", "text"}));
  EXPECT_TRUE(container.IsEmpty());
}

TEST(SubscribersContainerTest, FreeAllReleasesByFirstUseOfKeyThenSubscriptionOrderTest) {
  std::vector<std::string> journal;
  SubscribersContainer container;
  container.Subscribe(Recorded(journal, "b1"), Ignore, "b");
  container.Subscribe(Recorded(journal, "a1"), Ignore, "a");
  container.Subscribe(Recorded(journal, "b2"), Ignore, "b");
  container.Subscribe(Recorded(journal, "self"), Ignore);
  container.Subscribe(Recorded(journal, "a2"), Ignore, "a");
  // Empties the list of a but not its place, which was set by its first use after b.
  container.FreeSubscribers("a");
  container.Subscribe(Recorded(journal, "a3"), Ignore, "a");  // "a" keeps its place
  // Drops the entries a1 and a2 just written, leaving the journal for the full release alone.
  journal.clear();

  container.FreeAllSubscribers();
  // Had a lost its place when it was freed, a3 would come after self.
  EXPECT_EQ(journal, (std::vector<std::string>{"b1", "b2", "a3", "self"}));
  EXPECT_TRUE(container.IsEmpty());

  // The keys are gone: a key used again now comes last.
  container.Subscribe(Recorded(journal, "a4"), Ignore, "a");
  container.Subscribe(Recorded(journal, "b3"), Ignore, "b");
  journal.clear();
  container.FreeAllSubscribers();
  // After the full release a was used first, so it now comes before b.
  EXPECT_EQ(journal, (std::vector<std::string>{"a4", "b3"}));
}

TEST(SubscribersContainerTest, CallbacksStopAfterTheirKeyIsFreedTest) {
  rx::Subject<int> subject;
  rx::ReactiveProperty<std::string> name("first");
  SubscribersContainer container;
  std::vector<int> values;
  std::vector<std::string> names;
  container.Subscribe(
      subject.AsObservable(), [&values](const int& v) { values.push_back(v); }, "numbers");
  container.Subscribe(
      name, [&names](const std::string& n) { names.push_back(n); }, "names");

  subject.OnNext(1);
  name.SetValue("second");
  // Only the numbers stop here; the property keeps delivering to its own key until everything is
  // freed.
  container.FreeSubscribers("numbers");
  subject.OnNext(2);
  name.SetValue("third");
  container.FreeAllSubscribers();
  name.SetValue("fourth");

  EXPECT_EQ(values, (std::vector<int>{1}));
  // A reactive property hands over its current value on subscribing, hence the leading first; the
  // subject has no such value.
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_FALSE(subject.HasObservers());
}

TEST(SubscribersContainerTest, AFailingDisposalStopsTheReleaseThereTest) {
  std::vector<std::string> journal;
  SubscribersContainer container;
  container.Subscribe(Recorded(journal, "first"), Ignore, "one");
  container.Subscribe(Recorded(journal, "broken", true), Ignore, "two");
  container.Subscribe(Recorded(journal, "after"), Ignore, "two");
  container.Subscribe(Recorded(journal, "later key"), Ignore, "three");

  // Release runs in order: one succeeds, the first entry of two throws, and the exception leaves
  // the container before the rest is reached.
  EXPECT_THROW(container.FreeAllSubscribers(), std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(container.IsEmpty());  // neither the list nor the keys were cleared

  // A disposed subscription stays disposed, so a second release goes on from there.
  container.FreeAllSubscribers();
  // The label first appears once, so the second pass did not dispose it again, and the broken one
  // did not throw again.
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "after", "later key"}));
  EXPECT_TRUE(container.IsEmpty());
}

TEST(SubscribersContainerTest, ChangingTheContainerWhileItReleasesIsAnErrorTest) {
  SubscribersContainer container;
  bool rejected = false;
  rx::Observable<int> reentrant([&](const std::shared_ptr<rx::Observer<int>>&) {
    return rx::Subscription([&] {
      try {
        // Adding to the container while it walks its lists is refused with a logic_error.
        container.Subscribe(rx::Return(1), Ignore, "new");
      } catch (const std::logic_error&) {
        // Noted before rethrowing, which proves that the error seen outside began in this nested
        // call.
        rejected = true;
        throw;
      }
    });
  });
  container.Subscribe(reentrant, Ignore);

  EXPECT_THROW(container.FreeSubscribers(), std::logic_error);
  EXPECT_TRUE(rejected);
  // The container is usable again once the release has ended.
  container.Subscribe(rx::Return(2), Ignore, "new");
  // The disposal that threw does not run a second time, otherwise this call would throw as well.
  container.FreeAllSubscribers();
  EXPECT_TRUE(container.IsEmpty());
}

TEST(SubscribersContainerTest, AValueDeliveredWhileSubscribingMaySubscribeAgainTest) {
  rx::ReactiveProperty<int> level(3);
  SubscribersContainer container;
  std::vector<std::string> journal;
  // The property delivers 3 before this call returns, so the inner subscription is added while the
  // outer one is still being made. Unlike during a release, that is allowed.
  container.Subscribe(
      level, [&](const int&) { container.Subscribe(Recorded(journal, "inner"), Ignore, "inner"); }, "outer");
  EXPECT_FALSE(container.IsEmpty());
  container.FreeSubscribers("inner");
  EXPECT_EQ(journal, (std::vector<std::string>{"inner"}));
  container.FreeSubscribers("outer");
  // A callback still alive would subscribe inner again, and the container would not be empty.
  level.SetValue(4);  // the outer callback is gone
  EXPECT_TRUE(container.IsEmpty());
}

}  // namespace
