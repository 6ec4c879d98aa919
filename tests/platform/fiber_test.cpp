#include "platform/fiber.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct PingPong {
  PlatformFiber* main = nullptr;
  int rounds = 0;
  std::vector<int> seen;  // values the fiber reports, one per switch back
};

// Keeps a running total in a local variable: it only survives the switches if
// the fiber's own stack and registers are kept intact.
void ping_pong_fiber(void* parameter) {
  auto* state = static_cast<PingPong*>(parameter);
  int total = 0;
  for (int round = 1; round <= state->rounds; ++round) {
    total += round;
    state->seen.push_back(total);
    platform_fiber_switch(state->main);
  }
  for (;;) platform_fiber_switch(state->main);
}

struct Relay {
  PlatformFiber* main = nullptr;
  PlatformFiber* other = nullptr;
  std::string* log = nullptr;
  char mark = '?';
};

// Two fibers hand control to each other before returning to the thread's fiber.
void relay_fiber(void* parameter) {
  auto* relay = static_cast<Relay*>(parameter);
  for (;;) {
    *relay->log += relay->mark;
    platform_fiber_switch(relay->other != nullptr ? relay->other : relay->main);
  }
}

// Uses most of a 256 KiB stack.
int deep(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == 0) return frame[0];
  return deep(depth - 1) + frame[0];
}

struct DeepState {
  PlatformFiber* back = nullptr;
  int result = -1;
};

void deep_fiber(void* parameter) {
  auto* state = static_cast<DeepState*>(parameter);
  state->result = deep(200);
  for (;;) platform_fiber_switch(state->back);
}

}  // namespace

TEST(PlatformFiber, PingPongKeepsStateAcrossSwitches) {
  std::thread([] {
    PingPong state;
    state.main = platform_fiber_convert_thread();
    ASSERT_NE(state.main, nullptr);
    state.rounds = 5;
    PlatformFiber* fiber = platform_fiber_create(0, ping_pong_fiber, &state);
    ASSERT_NE(fiber, nullptr);
    for (int round = 1; round <= state.rounds; ++round) {
      ASSERT_TRUE(platform_fiber_switch(fiber));
      ASSERT_EQ(platform_fiber_current(), state.main);
      ASSERT_EQ(state.seen.size(), static_cast<size_t>(round));
    }
    EXPECT_EQ(state.seen, (std::vector<int>{1, 3, 6, 10, 15}));
    EXPECT_TRUE(platform_fiber_delete(fiber));
  }).join();
}

TEST(PlatformFiber, FibersSwitchAmongThemselves) {
  std::thread([] {
    std::string log;
    PlatformFiber* main = platform_fiber_convert_thread();
    ASSERT_NE(main, nullptr);
    Relay second{main, nullptr, &log, 'B'};
    PlatformFiber* b = platform_fiber_create(64 * 1024, relay_fiber, &second);
    Relay first{main, b, &log, 'A'};
    PlatformFiber* a = platform_fiber_create(64 * 1024, relay_fiber, &first);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(platform_fiber_switch(a));
      log += 'M';
    }
    EXPECT_EQ(log, "ABMABMABM");
    EXPECT_TRUE(platform_fiber_delete(a));
    EXPECT_TRUE(platform_fiber_delete(b));
  }).join();
}

TEST(PlatformFiber, ConversionAndMisuse) {
  std::thread([] {
    // A thread is no fiber until converted: switching is refused.
    EXPECT_EQ(platform_fiber_current(), nullptr);
    int unused = 0;
    PlatformFiber* fiber = platform_fiber_create(0, ping_pong_fiber, &unused);
    ASSERT_NE(fiber, nullptr);
    EXPECT_FALSE(platform_fiber_switch(fiber));

    PlatformFiber* main = platform_fiber_convert_thread();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(platform_fiber_convert_thread(), main);  // converting again gives the same fiber
    EXPECT_EQ(platform_fiber_current(), main);
    EXPECT_FALSE(platform_fiber_switch(nullptr));
    EXPECT_TRUE(platform_fiber_switch(main));   // switching to oneself changes nothing
    EXPECT_FALSE(platform_fiber_delete(main));  // the running fiber cannot be freed
    EXPECT_TRUE(platform_fiber_delete(nullptr));
    EXPECT_TRUE(platform_fiber_delete(fiber));  // never started: freed all the same
    EXPECT_EQ(platform_fiber_create(0, nullptr, nullptr), nullptr);
  }).join();
}

TEST(PlatformFiber, StackSizeIsHonoured) {
  std::thread([] {
    DeepState state;
    state.back = platform_fiber_convert_thread();
    PlatformFiber* fiber = platform_fiber_create(256 * 1024, deep_fiber, &state);
    ASSERT_NE(fiber, nullptr);
    ASSERT_TRUE(platform_fiber_switch(fiber));
    EXPECT_EQ(state.result, deep(200));
    EXPECT_TRUE(platform_fiber_delete(fiber));
  }).join();
}
