#pragma once
// The monetization tests' ground: an engine, a fresh in-memory store, a service host (so the
// simulated Android classes have call logs), no activity, and an empty dispatcher queue.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "android/Android.h"
#include "android/ToastQueue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "servicebase/ThreadDispatcher.h"
#include "services/ServiceHost.h"

namespace monetization::testing {

class MonetizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Reset();
    engine::Log::SetConsole(nullptr);
    store = prefs::PreferenceStore::InMemory();
    prefs::PlayerPrefs::Bind(store.get());
    android::Android::StopActivity();
    android::ToastQueue::Clear();
    ThreadDispatcher::SetErrorReport(nullptr);
    ThreadDispatcher::Drain();  // nothing of an earlier test is left waiting
  }
  void TearDown() override {
    ThreadDispatcher::Drain();
    ThreadDispatcher::SetErrorReport(nullptr);
    android::Android::StopActivity();
    android::ToastQueue::Clear();
    prefs::PlayerPrefs::Bind(nullptr);
    engine::Log::Reset();
  }

  std::unique_ptr<prefs::PreferenceStore> store;
  engine::Engine engine;
  services::ServiceHost host;
};

}  // namespace monetization::testing
