// The worker pool: a task shared out in blocks is done whole whichever threads join it, every call
// made has returned when Run returns, and a pool ends without a hang whether its threads ever
// started or not.
#include "host/frame/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Runs tasks of `blocks` blocks taken in turn, each block counted once, many times over: every
// block is done exactly once in every task, whatever helpers took them.
void ExpectEveryBlockDoneOnce(WorkerPool& pool, int helpers, int blocks) {
  std::vector<int> done(static_cast<size_t>(blocks));
  std::vector<int> helpers_seen(static_cast<size_t>(pool.Helpers()));
  for (int task = 1; task <= 200; ++task) {
    std::atomic<int> next = 0;
    pool.Run(helpers, [&](int helper) {
      ++helpers_seen[static_cast<size_t>(helper)];
      for (int block = next++; block < blocks; block = next++) ++done[static_cast<size_t>(block)];
    });
    for (int block = 0; block < blocks; ++block) {
      ASSERT_EQ(done[static_cast<size_t>(block)], task) << "block " << block << ", task " << task;
    }
  }
  EXPECT_EQ(helpers_seen[0], 200) << "the caller helps in every task";
  for (size_t helper = static_cast<size_t>(std::max(helpers, 1)); helper < helpers_seen.size();
       ++helper) {
    EXPECT_EQ(helpers_seen[helper], 0) << "helper " << helper << " beyond the task's helpers";
  }
}

TEST(WorkerPool, DoesEveryBlockOnceWhicheverThreadsJoin) {
  WorkerPool pool(3);
  ExpectEveryBlockDoneOnce(pool, pool.Helpers(), 37);
  ExpectEveryBlockDoneOnce(pool, 2, 5);
  ExpectEveryBlockDoneOnce(pool, 1, 3);
  ExpectEveryBlockDoneOnce(pool, 9, 64);  // more helpers than it has: as many as it has
}

TEST(WorkerPool, WithoutThreadsDoesItAllOnTheCallingThread) {
  WorkerPool pool(0);
  EXPECT_EQ(pool.Helpers(), 1);
  ExpectEveryBlockDoneOnce(pool, 4, 10);
}

TEST(WorkerPool, EndsWhetherItsThreadsStartedOrNot) {
  { WorkerPool never_used(4); }
  WorkerPool used(4);
  std::atomic<int> calls = 0;
  used.Run(used.Helpers(), [&calls](int) { ++calls; });
  EXPECT_GE(calls, 1);
}

}  // namespace
