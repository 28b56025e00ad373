/*
 * Checks a service behaviour document by walking it beside a tree of known keys and running on
 * each known value the same reader the service would use. Services() builds the tree from the
 * small key helpers. Check descends through document and tree together, gathering the readers'
 * reports, unknown names and unknown words in one list. A value that fails is erased from the
 * caller's document once its object has been walked, so the document is both input and output.
 */
#include "sdk/sim/BehaviourCheck.h"

#include <fmt/format.h>

#include <functional>
#include <memory>

#include "engine/JsonText.h"
#include "sdk/FirebaseApp.h"
#include "services/Behaviour.h"

namespace sdk::sim {

namespace {

using services::BehaviourSection;
using services::Latency;

// One key a service reads: how it is read (the same reading the service makes, so the check
// and the read agree on what is valid), and for texts the words it knows.
struct Key {
  const char* name;
  // Run for the problems it reports; the value it reads is dropped, so the fallbacks given below
  // do not reach the document.
  std::function<void(const BehaviourSection&, const char*)> read;
  std::vector<std::string> words{};  // a text that must be one of these (empty: any text)
  std::vector<Key> keys{};           // a section's own keys
};

Key Number(const char* name, double min, double max) {
  return {name, [min, max](const BehaviourSection& s, const char* k) { s.Number(k, 0.0, min, max); }};
}
Key Millis(const char* name) { return Number(name, 0.0, 600000.0); }
Key Chance(const char* name) { return Number(name, 0.0, 1.0); }
Key LatencyKey(const char* name) {
  return {name, [](const BehaviourSection& s, const char* k) { s.LatencyOf(k, Latency::Fixed(0.0)); }};
}
Key FlagKey(const char* name) {
  return {name, [](const BehaviourSection& s, const char* k) { s.Flag(k, false); }};
}
Key TextKey(const char* name, std::vector<std::string> words = {}) {
  return {name, [](const BehaviourSection& s, const char* k) { s.Text(k, ""); }, std::move(words)};
}
Key SectionKey(const char* name, std::vector<Key> keys) {
  return {name, [](const BehaviourSection& s, const char* k) { s.Section(k); }, {}, std::move(keys)};
}
// Accepts a non-empty array whose elements are all strings; one wrong element, as in ["a", 3],
// fails the array whole. Asking for a text then makes the section report the array, since an array
// is not a text.
Key Names(const char* name) {
  return {name, [](const BehaviourSection& s, const char* k) {
            const nlohmann::json* v = s.Raw(k);
            bool ok = v && v->is_array() && !v->empty();
            if (ok)
              for (const auto& n : *v) ok = ok && n.is_string();
            if (!ok) s.Text(k, "");  // reported as the wrong kind of value
          }};
}

std::vector<Key> FormatKeys(bool admob, const std::string& format) {
  std::vector<Key> keys = {Chance("fill"),
                           LatencyKey("latency_ms"),
                           TextKey("error", {"no_fill", "network", "timeout"}),
                           Millis("timeout_ms"),
                           Number("expiry_s", 0.0, 1e7),
                           Chance("show_fail"),
                           Millis("watch_ms"),
                           Chance("reward"),
                           Chance("click"),
                           Millis("close_after_ms"),
                           Millis("reward_after_ms")};
  if (admob) {
    keys.push_back(Number("revenue_micros", 0.0, 1e12));
    keys.push_back(TextKey("currency"));
    if (format == "banner") {
      keys.push_back(FlagKey("collapsible"));
      keys.push_back(Number("refresh_s", 1.0, 3600.0));
    }
  } else {
    keys.push_back(Number("revenue_usd", 0.0, 1000.0));
  }
  return keys;
}

std::vector<Key> NetworkKeys(bool admob) {
  std::vector<Key> keys = {Millis("initialize_ms")};
  for (const char* f : {"interstitial", "rewarded", "app_open", "banner", "mrec"})
    keys.push_back(SectionKey(f, FormatKeys(admob, f)));
  if (!admob) {
    keys.push_back(SectionKey("consent", {TextKey("geography", {"Gdpr", "Unknown", "Other"}), TextKey("purposes"),
                                          TextKey("flow", {"accept_all", "reject_all", "error"}), Millis("flow_ms"),
                                          FlagKey("flow_at_start")}));
    keys.push_back(FlagKey("tablet"));
    keys.push_back(Names("networks"));
  }
  return keys;
}

std::vector<std::string> DependencyStatusNames() {
  std::vector<std::string> names;
  // Counts from 0 up to UnavailableOther, so that must stay the last enumerator, with no gaps
  // before it. A status added after it would be missing from the words, and its name would be
  // reported as a bad value.
  for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i)
    names.emplace_back(ToString(static_cast<DependencyStatus>(i)));
  return names;
}

// Every service the host runs, with what it reads; the analytics services read nothing.
std::vector<Key> Services() {
  return {SectionKey("admob", NetworkKeys(true)),
          SectionKey("max", NetworkKeys(false)),
          SectionKey("firebase", {LatencyKey("dependency_check_ms"),
                                  TextKey("dependency_status", DependencyStatusNames()), TextKey("dependency_fault")}),
          SectionKey("appmetrica", {}),
          SectionKey("adjust", {}),
          SectionKey("gameanalytics", {})};
}

std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// object lies inside the document that view points to: view is needed to build a section, object
// is what gets changed. path is empty at the root, which is how service names are told from keys.
void Check(nlohmann::json& object, const std::shared_ptr<const nlohmann::json>& view, const std::string& path,
           const std::vector<Key>& keys, std::vector<std::string>& problems) {
  // Names are collected and erased after the loop, because erasing from the object while walking
  // its items would invalidate the iteration.
  std::vector<std::string> bad;
  for (const auto& [name, value] : object.items()) {
    const Key* key = nullptr;
    for (const Key& k : keys)
      if (name == k.name) key = &k;
    if (!key) {
      problems.push_back(
          fmt::format("service behaviour {}: unknown {}; ignored", Join(path, name), path.empty() ? "service" : "key"));
      continue;
    }
    // The service's own reading, on this object alone: a problem it reports is this key's.
    std::vector<std::string> found;
    const BehaviourSection section(view, &object, path, [&found](const std::string& p) { found.push_back(p); });
    key->read(section, key->name);
    // A value the reader refused is not also compared with the words, so it gets no second
    // message.
    if (!found.empty()) {
      problems.insert(problems.end(), found.begin(), found.end());
      bad.push_back(name);
      continue;
    }
    if (!key->words.empty() && value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      bool known = false;
      // The match is exact and case-sensitive: "gdpr" is refused for geography, "Gdpr" passes.
      for (const std::string& w : key->words) known = known || w == text;
      if (!known) {
        problems.push_back(fmt::format("service behaviour {}: expected one of {}, found {}; using the default",
                                       Join(path, name), fmt::join(key->words, ", "), engine::JsonExcerpt(value)));
        bad.push_back(name);
      }
    }
    // At the root an empty key list is still descended into, so {"adjust": {"x": 1}} reports
    // adjust.x as an unknown key. The inner call erases from its own object, which leaves this
    // loop's iteration intact.
    if (value.is_object() && (!key->keys.empty() || path.empty()))
      Check(value, view, Join(path, name), key->keys, problems);
  }
  for (const std::string& name : bad) object.erase(name);
}

}  // namespace

// Changes document in place and returns the problems in the order found. The shared pointer made
// here has an empty deleter: the caller keeps ownership, and nothing holding the view may outlive
// the call. A document that is not an object is left as it is, with no problem listed.
std::vector<std::string> CheckServiceBehaviour(nlohmann::json& document) {
  std::vector<std::string> problems;
  if (!document.is_object()) return problems;
  // The sections' readers keep a document alive; this check reads the one it is changing.
  const auto view = std::shared_ptr<const nlohmann::json>(&document, [](const nlohmann::json*) {});
  Check(document, view, "", Services(), problems);
  return problems;
}

}  // namespace sdk::sim
