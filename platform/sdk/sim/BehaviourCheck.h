#pragma once
// The whole behaviour document checked once, when it is loaded, against what the simulated
// services read: each unknown service, key or text, and each value of the wrong type or out of
// range, is reported once with its path in the document ("max.consent.geography: ..."). A bad
// value is taken out, so the service reads its default without a word each time; unknown parts
// stay (they are read by nothing).

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk::sim {

std::vector<std::string> CheckServiceBehaviour(nlohmann::json& document);

}  // namespace sdk::sim
