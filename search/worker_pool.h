#pragma once
// TWorkerPool: a fixed set of threads that share out numbered tasks.
//
// The search decodes the chromosomes of one generation side by side. What a
// task computes depends only on its number, never on the worker that runs
// it or on the order in which tasks finish, so the results are the same for
// every number of workers; the caller folds them in task order afterwards.
// The calling thread is worker 0 and works too, so a pool of one starts no
// thread at all.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace varnest {

class TWorkerPool {
 public:
  using TTask = std::function<void(int32_t worker, int32_t index)>;

  // The caller and up to workers - 1 threads. A thread that cannot be
  // started leaves the pool smaller; the results do not depend on its size.
  explicit TWorkerPool(int32_t workers);
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  int32_t Size() const { return static_cast<int32_t>(FThreads.size()) + 1; }

  // Calls task(worker, index) once for every index below count, spread over
  // the workers, and returns when every call has returned. The first
  // exception a call throws is thrown again here, after all calls ended.
  void Run(int32_t count, const TTask& task);

 private:
  void Work(int32_t worker);
  void Drain(int32_t worker);

  std::vector<std::thread> FThreads;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FDone;
  const TTask* FTask = nullptr;
  int32_t FCount = 0;
  std::atomic<int32_t> FNext{0};
  int32_t FBusy = 0;    // helper threads still in the current round
  uint64_t FRound = 0;  // counts the calls of Run, so a helper sees each once
  bool FQuit = false;
  std::exception_ptr FError;
};

}  // namespace varnest
