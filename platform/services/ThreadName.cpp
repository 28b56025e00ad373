/*
 * Each thread holds its own name in thread-local storage, so no lock is needed.
 */
#include "services/ThreadName.h"

#include <pthread.h>

#include "engine/MainThread.h"

namespace services {
namespace {
thread_local std::string t_name;
}

void SetThreadName(std::string_view name) {
  t_name = std::string(name);
  // Linux refuses longer names instead of cutting them.
  const std::string shortName = t_name.substr(0, 15);
  pthread_setname_np(pthread_self(), shortName.c_str());
}

std::string ThreadName() {
  if (!t_name.empty()) return t_name;
  return engine::MainThread::IsCurrent() ? "main" : "other";
}

}  // namespace services
