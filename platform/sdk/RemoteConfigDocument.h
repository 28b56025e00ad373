#pragma once
// The document a remote-configuration backend serves (docs/settings.md shows an example):
//   { "parameters":  { "<key>": "<text>" | number | boolean | object, ... },
//     "experiments": [ { "parameter": "Variant", "salt": "<experiment name>",
//                        "variants": [ { "value": "0", "weight": 50 }, ... ] } ],
//     "behaviour":   { "latency_ms": 300, "outcome": "success|error|throttled|hang",
//                      "throttle_seconds": 3600 } }
// Every part is optional. An object parameter stands for its compact JSON text. An experiment
// gives its parameter the variant picked for the installation, as the service would: a weighted
// pick by a hash of the salt and the installation id, so one device always lands in one variant
// while the experiment is unchanged. "behaviour" is for trying the failure paths by hand with a
// file backend; an HTTP backend gets its behaviour from the server itself and ignores it.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct RemoteConfigBehaviour {
  enum class Outcome { Success, Error, Throttled, Hang };
  int latencyMs = 0;
  Outcome outcome = Outcome::Success;
  int throttleSeconds = 3600;
};

struct RemoteConfigExperiment {
  struct Arm {
    std::string value;
    int weight = 0;
  };
  std::string parameter;
  std::string salt;
  std::vector<Arm> variants;
};

struct RemoteConfigDocument {
  std::map<std::string, std::string> parameters;
  std::vector<RemoteConfigExperiment> experiments;
  RemoteConfigBehaviour behaviour;
};

// Reads a document; on any fault returns nothing and sets `error` to what was wrong (`origin`
// names the source). Unknown keys are faults: a misspelt key would otherwise be ignored silently.
std::optional<RemoteConfigDocument> ParseRemoteConfigDocument(const std::string& text, const std::string& origin,
                                                              std::string* error);

// The parameters the service gives the installation `installationId`: the plain parameters with
// each experiment's pick on top.
std::map<std::string, std::string> ParametersFor(const RemoteConfigDocument& document,
                                                 const std::string& installationId);

// The index of the arm picked for `installationId` (weights must add up to more than 0).
std::size_t PickVariant(const RemoteConfigExperiment& experiment, const std::string& installationId);

}  // namespace sdk
