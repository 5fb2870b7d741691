/*
 * Tests rx::Event, which keeps a list of handlers and calls them in order with the arguments given
 * to Raise. Subscribe returns a token, and that token is the only means used here to take a
 * handler off again. The cases include empty handlers and tokens, changes made from inside a
 * handler, and subscribing from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/rx/event.h"

namespace {

TEST(RxEvent, RaisesHandlersInSubscriptionOrderWithTheArguments) {
  rx::Event<const std::string&, int> event;
  std::vector<std::string> calls;
  event.Subscribe([&calls](const std::string& name, int n) { calls.push_back("a:" + name + std::to_string(n)); });
  event.Subscribe([&calls](const std::string& name, int n) { calls.push_back("b:" + name + std::to_string(n)); });
  event.Raise("x", 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:x1", "b:x1"}));
}

TEST(RxEvent, UnsubscribeRemovesExactlyTheTokensHandler) {
  rx::Event<> event;
  std::vector<int> calls;
  const auto first = event.Subscribe([&calls] { calls.push_back(1); });
  const auto second = event.Subscribe([&calls] { calls.push_back(2); });
  event.Subscribe([&calls] { calls.push_back(3); });

  EXPECT_TRUE(event.Unsubscribe(second));
  EXPECT_FALSE(event.Unsubscribe(second));
  // A default token stands for no handler, so nothing is removed and the answer is false.
  EXPECT_FALSE(event.Unsubscribe(rx::EventToken()));
  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));

  rx::Event<> other;
  // The token is still valid for the first event, so the refusal comes from asking the wrong
  // event, not from a used-up token.
  EXPECT_FALSE(other.Unsubscribe(first)) << "a token belongs to its own event";
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(RxEvent, AnEventWithoutHandlersIsSkippedAndEmptyHandlersAreNotAdded) {
  rx::Event<int> event;
  EXPECT_NO_THROW(event.Raise(1));
  // An empty handler is not stored, and the token returned for it tests as false.
  EXPECT_FALSE(event.Subscribe(nullptr));
  EXPECT_FALSE(event.HasSubscribers());
  const auto token = event.Subscribe([](int) {});
  EXPECT_TRUE(event.HasSubscribers());
  event.Unsubscribe(token);
  EXPECT_FALSE(event.HasSubscribers());
}

TEST(RxEvent, ChangesDuringRaiseTakeEffectFromTheNextRaise) {
  rx::Event<> event;
  std::vector<std::string> calls;
  rx::EventToken second;
  // The token is captured by reference because it gets its value only after this handler is
  // subscribed.
  event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(second);
    event.Subscribe([&calls] { calls.push_back("added"); });
  });
  second = event.Subscribe([&calls] { calls.push_back("second"); });
  event.Raise();
  // A raise works with the handlers present when it began: the removed one still runs and the
  // added one waits. di::SignalBus and rx::Subject differ here, as they skip a handler removed
  // during delivery.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(RxEvent, ConcurrentSubscribersFromSeveralThreadsAreAllKept) {
  constexpr int THREADS = 8;
  constexpr int PER_THREAD = 200;
  rx::Event<> event;
  std::atomic<int> calls{0};
  // Holds the threads back until all have been started, so that their subscriptions overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  // Sized before the threads start, so each thread writes only to its own inner vector and needs
  // no lock for it.
  std::vector<std::vector<rx::EventToken>> tokens(THREADS);
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < PER_THREAD; ++i) {
        // In odd threads, each odd i then removes the handler before it: i = 1 removes number 0,
        // and i = 199 removes number 198, which makes 100 per thread.
        tokens[t].push_back(event.Subscribe([&calls] { ++calls; }));
        // Half the threads also take every other handler away again.
        if (t % 2 == 1 && i % 2 == 1) event.Unsubscribe(tokens[t][i - 1]);
      }
    });
  go = true;
  for (auto& thread : threads) thread.join();

  // 8 * 200 handlers are added and 4 * 100 removed, which leaves 1200.
  const int expected = THREADS * PER_THREAD - (THREADS / 2) * (PER_THREAD / 2);
  EXPECT_EQ(static_cast<int>(event.SubscriberCount()), expected);
  event.Raise();
  EXPECT_EQ(calls.load(), expected);
}

}  // namespace
