/*
 * Tests the rx sources that push values to subscribers, and the handles that stop them. A
 * Subscription runs its release function once, a CompositeDisposable disposes a group of them,
 * Return sends one value and completes, and a Subject passes on what its owner sends until it
 * ends. Recorder writes values, errors and completion as text, so a test can compare everything a
 * subscriber saw in one step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace {

// What one subscriber saw, as text: values, "error:<message>" and "done".
struct Recorder {
  std::vector<std::string> seen;

  // The handlers keep a pointer to this recorder, so it must live as long as the source can still
  // deliver. Tests may drop the returned Subscription: that alone does not unsubscribe.
  template <class T>
  rx::Subscription SubscribeTo(const rx::Observable<T>& source) {
    return source.Subscribe([this](const T& value) { seen.push_back(std::to_string(value)); },
                            [this](std::exception_ptr error) {
                              try {
                                // An exception_ptr gives no direct access to its message, so the
                                // error is rethrown and caught here. Errors sent to a recorder
                                // therefore have to derive from std::exception.
                                std::rethrow_exception(error);
                              } catch (const std::exception& e) {
                                seen.push_back(std::string("error:") + e.what());
                              }
                            },
                            [this] { seen.push_back("done"); });
  }
};

TEST(RxSubscription, DisposeRunsTheReleaseOnceForAllCopies) {
  int releases = 0;
  rx::Subscription first([&releases] { ++releases; });
  // Copies share one state, so disposing any of them marks all as disposed and the release runs a
  // single time.
  rx::Subscription copy = first;
  EXPECT_FALSE(first.IsDisposed());
  copy.Dispose();
  first.Dispose();
  copy.Dispose();
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(first.IsDisposed());
  // A default subscription has nothing to release and counts as already disposed.
  EXPECT_TRUE(rx::Subscription().IsDisposed());
}

TEST(RxSubscription, AThrowingReleaseCountsAsDisposedAndReachesTheCaller) {
  int releases = 0;
  rx::Subscription subscription([&releases] {
    // Counted before the throw, so the failed run shows up in the total; the second Dispose must
    // not try again.
    ++releases;
    throw std::runtime_error("release failed");
  });
  EXPECT_THROW(subscription.Dispose(), std::runtime_error);
  EXPECT_NO_THROW(subscription.Dispose());
  EXPECT_EQ(releases, 1);
}

TEST(RxCompositeDisposable, DisposesInAddOrderAndLateAdditionsAtOnce) {
  std::vector<int> order;
  rx::CompositeDisposable group;
  for (int i = 1; i <= 3; ++i) group.Add(rx::Subscription([&order, i] { order.push_back(i); }));
  EXPECT_EQ(group.Count(), 3u);
  group.Dispose();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(group.Count(), 0u);

  // The group is already disposed, so Add disposes the newcomer straight away instead of storing
  // it.
  group.Add(rx::Subscription([&order] { order.push_back(4); }));
  EXPECT_EQ(order.back(), 4);
  EXPECT_TRUE(group.IsDisposed());
}

TEST(RxReturn, EachSubscriberGetsTheOneValueAtOnceThenCompletion) {
  const auto source = rx::Return(7);
  Recorder first;
  Recorder second;
  first.SubscribeTo(source);
  EXPECT_EQ(first.seen, (std::vector<std::string>{"7", "done"}));
  // The second subscriber gets the full sequence again, as the source keeps no memory of earlier
  // ones.
  second.SubscribeTo(source);
  EXPECT_EQ(second.seen, (std::vector<std::string>{"7", "done"}));
}

TEST(RxReturn, WorksWithOnlyAValueHandler) {
  bool result = false;
  rx::Return(true).Subscribe([&result](bool value) { result = value; });
  EXPECT_TRUE(result);
}

TEST(RxSubject, DeliversToCurrentSubscribersInOrderUntilDisposed) {
  rx::Subject<int> subject;
  std::vector<std::string> order;
  auto a = subject.Subscribe([&order](int v) { order.push_back("a" + std::to_string(v)); });
  subject.OnNext(1);
  auto b = subject.Subscribe([&order](int v) { order.push_back("b" + std::to_string(v)); });
  subject.OnNext(2);
  a.Dispose();
  subject.OnNext(3);
  // The first handler was there for 1 and 2 and left before 3; the second joined after 1 and so
  // starts at 2.
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b2", "b3"}));
  b.Dispose();
  EXPECT_FALSE(subject.HasObservers());
}

TEST(RxSubject, ASubscriberDisposedByAnEarlierOneDuringDeliveryGetsNothingMore) {
  rx::Subject<int> subject;
  // Declared ahead of the first handler, which captures it by reference, and filled in once the
  // second handler is subscribed.
  rx::Subscription second;
  int secondCalls = 0;
  auto first = subject.Subscribe([&second](int) { second.Dispose(); });
  second = subject.Subscribe([&secondCalls](int) { ++secondCalls; });
  subject.OnNext(1);
  subject.OnNext(2);
  // Zero covers the first OnNext as well: the subject checks for disposal before each call, even
  // within a delivery already under way.
  EXPECT_EQ(secondCalls, 0);
}

TEST(RxSubject, EndsAreFinalAndReachLateSubscribers) {
  struct Case {
    const char* name;
    bool fail;
    std::vector<std::string> early;
    // A late subscriber is told only how the subject ended; the earlier value 1 is not repeated.
    std::vector<std::string> late;
  };
  const std::vector<Case> cases = {
      {"completed", false, {"1", "done"}, {"done"}},
      {"failed", true, {"1", "error:broken"}, {"error:broken"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rx::Subject<int> subject;
    Recorder early;
    early.SubscribeTo(subject.AsObservable());
    subject.OnNext(1);
    if (c.fail)
      subject.OnError(std::make_exception_ptr(std::runtime_error("broken")));
    else
      subject.OnCompleted();
    // Both calls come after the end and must have no effect, so the expected lists hold no "2" and
    // no second "done".
    subject.OnNext(2);
    subject.OnCompleted();
    Recorder late;
    late.SubscribeTo(subject.AsObservable());
    EXPECT_EQ(early.seen, c.early);
    EXPECT_EQ(late.seen, c.late);
  }
}

TEST(RxSubject, AnErrorWithoutHandlerIsRaisedToTheSender) {
  rx::Subject<int> subject;
  subject.Subscribe([](int) {});
  // The subscriber gave only a value handler, so the error has nowhere to go and is thrown out of
  // OnError.
  EXPECT_THROW(subject.OnError(std::make_exception_ptr(std::runtime_error("x"))), std::runtime_error);
}

TEST(RxSubject, ASubscriptionMayOutliveItsSubject) {
  rx::Subscription subscription;
  // The subject is destroyed when the lambda returns, and only the observable is left. A later
  // subscriber sees that as completion and gets "done".
  rx::Observable<int> source = [] {
    rx::Subject<int> subject;
    return subject.AsObservable();
  }();
  {
    rx::Subject<int> subject;
    subscription = subject.Subscribe([](int) {});
  }
  // The subject is already gone, so the release has to cope without it.
  EXPECT_NO_THROW(subscription.Dispose());
  Recorder late;
  late.SubscribeTo(source);
  EXPECT_EQ(late.seen, (std::vector<std::string>{"done"}));
}

}  // namespace
