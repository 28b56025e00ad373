#pragma once
// Reading a stored or fetched A/B variant as a 32-bit decimal integer: optional ASCII white space
// around it, an optional sign, digits only, the whole text, within range. Anything else is no
// number ("abc", "2.5", "0x1", "3000000000").

#include <optional>
#include <string_view>

namespace remoteconfig {

std::optional<int> ParseVariantNumber(std::string_view text);

}  // namespace remoteconfig
