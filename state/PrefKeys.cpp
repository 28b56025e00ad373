/*
 * Builds family keys: "PenIndex_Status" with 12 gives "PenIndex_Status12".
 */
#include "state/PrefKeys.h"

namespace PrefKeys {

std::string Family(std::string_view prefix, int number) {
  std::string key(prefix);
  key += std::to_string(number);
  return key;
}

}  // namespace PrefKeys
