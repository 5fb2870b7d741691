/*
 * Tests rx::ReactiveProperty, which gives a new subscriber its current value at once and then each
 * change, and the read-only view made from it. The harder cases set the property from inside a
 * handler, during a change or during the first value, and read a view whose property has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rx/reactive_property.h"

namespace {

TEST(RxReactiveProperty, SubscribersGetTheCurrentValueAtOnceThenEachChange) {
  rx::ReactiveProperty<bool> property(false);
  std::vector<bool> seen;
  auto subscription = property.Subscribe([&seen](bool value) { seen.push_back(value); });
  EXPECT_EQ(seen, (std::vector<bool>{false}));

  property.SetValue(true);
  property.SetValue(true);  // equal: no notification
  property.SetValue(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(property.Value());

  subscription.Dispose();
  property.SetValue(true);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(RxReactiveProperty, TheReadOnlyViewSharesValueAndNotifications) {
  rx::ReactiveProperty<int> property(1);
  // The view is not a snapshot: it shares the property's state, so the later 5 shows in both its
  // value and its notifications.
  const rx::ReadOnlyReactiveProperty<int> view = property;
  std::vector<int> seen;
  view.Subscribe([&seen](int value) { seen.push_back(value); });
  property.SetValue(5);
  EXPECT_EQ(view.Value(), 5);
  EXPECT_EQ(seen, (std::vector<int>{1, 5}));
}

TEST(RxReactiveProperty, AChangeMadeByAHandlerReachesEverySubscriberLast) {
  rx::ReactiveProperty<int> property(0);
  std::vector<int> first;
  std::vector<int> second;
  property.Subscribe([&](int value) {
    first.push_back(value);
    // The condition stops the handler from setting the value again when 2 arrives. The checks look
    // at the last value seen, so they leave open whether the second subscriber also sees 1.
    if (value == 1) property.SetValue(2);
  });
  property.Subscribe([&](int value) { second.push_back(value); });
  property.SetValue(1);
  EXPECT_EQ(first.back(), 2);
  EXPECT_EQ(second.back(), 2);
  EXPECT_EQ(property.Value(), 2);
}

TEST(RxReactiveProperty, AChangeDuringTheFirstValueStillReachesThatSubscriber) {
  rx::ReactiveProperty<int> property(0);
  std::vector<int> seen;
  property.Subscribe([&](int value) {
    seen.push_back(value);
    // Runs while Subscribe is still delivering the first value, so the change to 3 must not be
    // lost for a subscriber still being added.
    if (value == 0) property.SetValue(3);
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 3}));
}

TEST(RxReactiveProperty, AViewKeepsTheLastValueAfterThePropertyIsGone) {
  // Held by pointer so that the property can be destroyed while the view and subscription remain.
  auto property = std::make_unique<rx::ReactiveProperty<int>>(4);
  const rx::ReadOnlyReactiveProperty<int> view = *property;
  auto subscription = view.Subscribe([](int) {});
  property.reset();
  EXPECT_EQ(view.Value(), 4);
  EXPECT_NO_THROW(subscription.Dispose());
}

}  // namespace
