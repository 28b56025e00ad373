#pragma once
// Firebase Analytics as the analytics layer calls it: named events with string or double
// parameters, the four consent types, and the collection switch. LogEvent may be called from
// any thread (the ad-revenue event comes from SDK threads).

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

struct FirebaseParameter {
  FirebaseParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  FirebaseParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  FirebaseParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  std::string name;
  std::variant<std::string, double> value;
  bool operator==(const FirebaseParameter&) const = default;
};

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };
const char* ToString(ConsentType type);
const char* ToString(ConsentStatus status);

class FirebaseAnalytics {
 public:
  virtual ~FirebaseAnalytics() = default;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
  virtual void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;

  static std::shared_ptr<FirebaseAnalytics> Get();
  static void Install(std::shared_ptr<FirebaseAnalytics> service);
};

}  // namespace sdk
