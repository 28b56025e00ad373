#pragma once
// Importing the pages of a folder on several threads while the caller takes the results in file
// order, so what a run prints and writes does not depend on how many threads did the work.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "importer/Importer.h"

namespace importer {

// The number of worker threads `jobs` asks for: itself when positive, else one per core.
int WorkerCount(int jobs);

class ParallelImport {
 public:
  // Starts importing files[i] into `outDir` for each i with wanted[i] (ImportSvgFile), on
  // WorkerCount(options.jobs) threads, lowest index first. With one worker nothing runs ahead:
  // Take imports the file itself.
  ParallelImport(const std::vector<std::string>& files, std::vector<bool> wanted, std::string outDir,
                 const ImportOptions& options);
  // Waits for the imports under way; those not started are dropped.
  ~ParallelImport();
  ParallelImport(const ParallelImport&) = delete;
  ParallelImport& operator=(const ParallelImport&) = delete;

  // The result of files[i] (wanted[i] must be set), waiting for it; each index is taken once.
  ImportResult Take(std::size_t i);

 private:
  void Work();

  const std::vector<std::string>& files_;
  const std::vector<bool> wanted_;
  const std::string outDir_;
  const ImportOptions options_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::size_t next_ = 0;  // the next file a worker starts
  bool stopping_ = false;
  std::vector<std::optional<ImportResult>> results_;
  std::vector<std::exception_ptr> failures_;
  std::vector<std::thread> workers_;
};

}  // namespace importer
