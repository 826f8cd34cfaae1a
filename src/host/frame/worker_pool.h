// A few threads kept for the host's work that can be shared out, such as painting the rows of a
// large window. A task is run by the calling thread and by each of the pool's threads that wakes
// in time to join it while the caller works; the task shares its work out itself (blocks taken in
// turn), so it is done whichever threads join, and a thread slow to wake costs the caller nothing.
// The threads start at the first task that wants them and sleep between tasks. Where the build has
// no threads (WebAssembly without them), the pool has none and the caller does it all.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  // A pool of `threads` threads beside the caller (none where the build has no threads).
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The threads beside the caller that pay on this machine: one per core, up to the point where
  // writing memory stops getting faster.
  static int UsefulThreads();

  // The most helpers a task can have: the threads and the caller.
  int Helpers() const { return threads_wanted_ + 1; }

  // Calls task(0) on this thread and task(helper) on the threads that join in time, for helpers
  // 1 to `helpers` - 1 (at most Helpers()), and returns when every call made has returned.
  void Run(int helpers, const std::function<void(int helper)>& task);

 private:
  void StartThreads();
  void Work(int helper);

  int threads_wanted_;
  std::vector<std::thread> threads_;
  // All below is guarded by the mutex. A thread joins a task only while it is open, that is while
  // the caller is still at its own call; the caller then waits for the threads that joined.
  std::mutex mutex_;
  std::condition_variable task_posted_;
  std::condition_variable helpers_left_;
  const std::function<void(int helper)>* task_ = nullptr;
  int helpers_ = 0;
  uint32_t task_number_ = 0;
  bool task_open_ = false;
  int joined_ = 0;
  bool stopping_ = false;
};
