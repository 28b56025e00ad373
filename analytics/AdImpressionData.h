#pragma once
// The ad unit and format of a loaded AdMob ad, one per format held by the AdMob adapter.
//
// The paid callback reads it on an SDK thread while the main thread may load the next ad, so
// the adapter publishes each one as an immutable snapshot (AdImpressionSlot) and readers keep
// the snapshot they took: nobody reads a string while it is being rewritten.

#include <memory>
#include <mutex>
#include <string>

#include "servicebase/AdFormat.h"

struct AdImpressionData {
  AdImpressionData(std::string adUnit, AdFormat format) : AdUnit(std::move(adUnit)), Format(format) {}
  const std::string AdUnit;
  const AdFormat Format;
};

// The current impression data of one format: replaced whole on the main thread, read from any.
class AdImpressionSlot {
 public:
  void Publish(std::string adUnit, AdFormat format) {
    auto next = std::make_shared<const AdImpressionData>(std::move(adUnit), format);
    std::lock_guard lock(mutex_);
    current_ = std::move(next);
  }
  std::shared_ptr<const AdImpressionData> Current() const {
    std::lock_guard lock(mutex_);
    return current_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const AdImpressionData> current_;
};
