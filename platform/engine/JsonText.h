#pragma once
// Reading JSON that comes from outside the program (remote documents, behaviour files, settings,
// content, stored values). Every fault the JSON library can raise (bad syntax, a number beyond
// double range, a bad escape) and a nesting deeper than a small fixed depth come back as one
// error text: a hostile document can neither throw past the caller nor make a later recursive
// walk (printing, copying) overflow the stack.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any document the game reads; far below what a recursive walk can survive.
inline constexpr int kMaxJsonDepth = 64;

// Parses `text`; on any fault returns nullopt and, when `error` is given, says what was wrong.
// Every such text starts "not valid JSON" (a syntax fault, a number beyond double range, a
// nesting deeper than `maxDepth`).
// With `refuseDuplicateKeys`, an object that names a key twice is a fault too (the library would
// silently keep the last value).
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr,
                                        int maxDepth = kMaxJsonDepth, bool refuseDuplicateKeys = false);

// A bounded quotation of `value` for error messages: its compact text, cut to about `maxChars`
// characters with "..." when longer.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 80);

// The same cut for a text that is already JSON or a quoted payload.
std::string TextExcerpt(std::string_view text, std::size_t maxChars = 80);

}  // namespace engine
