// The pool's threads sleep until a task is posted and join it while it is open; the caller, done
// with its own call, closes the task and waits only for the threads that joined. The lock is held
// only to post, join, leave and close, never while a task runs, so a thread that wakes late never
// holds the caller up. (A mutex and condition variables rather than atomic waits: the latter can
// miss a wake-up in the C++ library of the Windows cross-build.)
#include "host/frame/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

// Past eight writers the memory of a window is written no faster.
constexpr int kMostHelpers = 8;

}  // namespace

WorkerPool::WorkerPool(int threads) : threads_wanted_(kHasThreads ? std::max(0, threads) : 0) {}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  task_posted_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

int WorkerPool::UsefulThreads() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMostHelpers) - 1;
}

void WorkerPool::Run(int helpers, const std::function<void(int helper)>& task) {
  if (helpers > 1 && threads_.empty()) StartThreads();
  helpers = std::clamp(helpers, 1, Helpers());
  if (helpers == 1) {
    task(0);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    task_ = &task;
    helpers_ = helpers;
    ++task_number_;
    task_open_ = true;
  }
  task_posted_.notify_all();
  task(0);
  std::unique_lock lock(mutex_);
  task_open_ = false;
  helpers_left_.wait(lock, [this] { return joined_ == 0; });
}

// A thread the system refuses (out of threads or memory) leaves the work to those that started,
// down to the caller alone.
void WorkerPool::StartThreads() {
  threads_.reserve(static_cast<size_t>(threads_wanted_));
  try {
    for (int helper = 1; helper <= threads_wanted_; ++helper) {
      threads_.emplace_back([this, helper] { Work(helper); });
    }
  } catch (const std::system_error&) {
    threads_wanted_ = static_cast<int>(threads_.size());
  }
}

void WorkerPool::Work(int helper) {
  uint32_t seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    task_posted_.wait(lock, [&] { return stopping_ || task_number_ != seen; });
    if (stopping_) return;
    seen = task_number_;
    if (!task_open_ || helper >= helpers_) continue;
    ++joined_;
    const std::function<void(int helper)>& task = *task_;
    lock.unlock();
    task(helper);
    lock.lock();
    if (--joined_ == 0 && !task_open_) helpers_left_.notify_one();
  }
}
