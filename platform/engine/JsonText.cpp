#include "engine/JsonText.h"

#include <set>
#include <vector>

namespace engine {

namespace {

struct TooDeep {};
struct DuplicateKey {
  std::string key;
};

// The library's messages start with "[json.exception.parse_error.101] "; the tag helps nobody.
std::string Untagged(const char* what) {
  std::string text = what;
  if (!text.empty() && text[0] == '[') {
    const auto end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error, int maxDepth,
                                        bool refuseDuplicateKeys) {
  auto fail = [&](std::string what) -> std::optional<nlohmann::json> {
    if (error) *error = std::move(what);
    return std::nullopt;
  };
  // The callback sees every container as it opens, with the number of containers around it, so
  // the value is refused before anything deeper is built.
  // The keys seen so far in each object being read, innermost last.
  std::vector<std::set<std::string>> keys;
  using Event = nlohmann::json::parse_event_t;
  const nlohmann::json::parser_callback_t depthGuard = [&](int depth, Event event, nlohmann::json& parsed) {
    if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) throw TooDeep{};
    if (!refuseDuplicateKeys) return true;
    if (event == Event::object_start) keys.emplace_back();
    if (event == Event::object_end && !keys.empty()) keys.pop_back();
    if (event == Event::key && !keys.empty() && parsed.is_string() &&
        !keys.back().insert(parsed.get<std::string>()).second)
      throw DuplicateKey{parsed.get<std::string>()};
    return true;
  };
  try {
    return nlohmann::json::parse(text, depthGuard);
  } catch (const DuplicateKey& d) {
    return fail("not valid JSON: the key " + JsonExcerpt(nlohmann::json(d.key), 60) + " appears twice in one object");
  } catch (const TooDeep&) {
    return fail("not valid JSON: nested deeper than " + std::to_string(maxDepth) + " levels");
  } catch (const nlohmann::json::out_of_range& e) {
    return fail("not valid JSON: a number is beyond the range of a double (" + Untagged(e.what()) + ")");
  } catch (const nlohmann::json::exception& e) {
    return fail("not valid JSON (" + Untagged(e.what()) + ")");
  }
}

std::string TextExcerpt(std::string_view text, std::size_t maxChars) {
  if (text.size() <= maxChars) return std::string(text);
  return std::string(text.substr(0, maxChars)) + "...";
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
  // Large strings are cut before they are quoted, so a 20 MB text is never copied whole.
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (s.size() > maxChars)
      return nlohmann::json(s.substr(0, maxChars)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
             "...";
  }
  return TextExcerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), maxChars);
}

}  // namespace engine
