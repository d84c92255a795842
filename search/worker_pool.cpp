/*
 * Spreads numbered tasks over the calling thread and helper threads. Run publishes the task and
 * bumps the round under the mutex, which wakes helpers in Work. Every worker then claims indices
 * from the shared atomic counter in Drain. Run returns once all helpers have counted themselves
 * out.
 */
#include "varnest/search/worker_pool.h"

#include <system_error>
#include <utility>

namespace varnest {

TWorkerPool::TWorkerPool(int32_t workers) {
  // Worker numbers start at 1 because the caller is worker 0.
  for (int32_t w = 1; w < workers; ++w) {
    try {
      FThreads.emplace_back([this, w] { Work(w); });
    } catch (const std::system_error&) {
      break;  // the system has no more threads to give: work with fewer
    }
  }
}

TWorkerPool::~TWorkerPool() {
  {
    const std::lock_guard lock(FMutex);
    FQuit = true;
  }
  FWake.notify_all();
  for (std::thread& thread : FThreads) thread.join();
}

void TWorkerPool::Run(int32_t count, const TTask& task) {
  if (count <= 0) return;
  {
    const std::lock_guard lock(FMutex);
    FTask = &task;
    FCount = count;
    FNext.store(0, std::memory_order_relaxed);
    // Only helpers are counted; the caller drains alongside them, then waits for zero.
    FBusy = static_cast<int32_t>(FThreads.size());
    FError = nullptr;
    ++FRound;
  }
  FWake.notify_all();
  Drain(0);
  std::unique_lock lock(FMutex);
  FDone.wait(lock, [this] { return FBusy == 0; });
  FTask = nullptr;
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

void TWorkerPool::Work(int32_t worker) {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(FMutex);
      FWake.wait(lock, [&] { return FQuit || FRound != seen; });
      if (FQuit) return;
      seen = FRound;
    }
    Drain(worker);
    {
      const std::lock_guard lock(FMutex);
      --FBusy;
    }
    FDone.notify_one();
  }
}

void TWorkerPool::Drain(int32_t worker) {
  // fetch_add hands out each index once; with count 2, claims return 0, 1, then 2 and stop.
  for (int32_t index = FNext.fetch_add(1); index < FCount; index = FNext.fetch_add(1)) {
    try {
      (*FTask)(worker, index);
    } catch (...) {
      const std::lock_guard lock(FMutex);
      if (!FError) FError = std::current_exception();
    }
  }
}

}  // namespace varnest
