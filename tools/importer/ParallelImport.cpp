/*
 * Workers claim file indices from a shared cursor under one mutex, import with the lock released,
 * then store a result or an exception in that index's slot. Take sleeps until its slot is filled
 * and empties it. With one worker or none wanted no threads exist, and Take imports on the
 * caller's thread.
 */
#include "importer/ParallelImport.h"

#include <algorithm>
#include <utility>

namespace importer {

int WorkerCount(int jobs) {
  if (jobs > 0) return jobs;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// `files` is kept by reference, so the caller's vector must outlive this object unchanged.
ParallelImport::ParallelImport(const std::vector<std::string>& files, std::vector<bool> wanted, std::string outDir,
                               const ImportOptions& options)
    : files_(files),
      wanted_(std::move(wanted)),
      outDir_(std::move(outDir)),
      options_(options),
      results_(files.size()),
      failures_(files.size()) {
  const auto wantedCount = static_cast<std::size_t>(std::count(wanted_.begin(), wanted_.end(), true));
  // 8 jobs but 3 wanted pages start 3 threads.
  const std::size_t workers = std::min(static_cast<std::size_t>(WorkerCount(options.jobs)), wantedCount);
  if (workers <= 1) return;
  workers_.reserve(workers);
  for (std::size_t t = 0; t < workers; ++t) workers_.emplace_back([this] { Work(); });
}

ParallelImport::~ParallelImport() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& worker : workers_) worker.join();
}

void ParallelImport::Work() {
  for (;;) {
    std::size_t i = 0;
    {
      const std::lock_guard lock(mutex_);
      while (next_ < files_.size() && !wanted_[next_]) ++next_;
      if (stopping_ || next_ >= files_.size()) return;
      i = next_++;
    }
    std::optional<ImportResult> result;
    std::exception_ptr failure;
    try {
      result = ImportSvgFile(files_[i], outDir_, options_);
    } catch (...) {
      // An exception leaving a thread's function would terminate the process, so Take rethrows it
      // on the caller's thread.
      failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      results_[i] = std::move(result);
      failures_[i] = failure;
    }
    ready_.notify_all();
  }
}

ImportResult ParallelImport::Take(std::size_t i) {
  if (workers_.empty()) return ImportSvgFile(files_[i], outDir_, options_);
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [&] { return results_[i].has_value() || failures_[i] != nullptr; });
  if (failures_[i]) std::rethrow_exception(std::exchange(failures_[i], nullptr));
  ImportResult result = std::move(*results_[i]);
  // The slot is now empty, so a second Take of this index would wait forever.
  results_[i].reset();
  return result;
}

}  // namespace importer
