#pragma once
// The custom-event value built from a list of strings: one element is a JSON string, each
// further element one level of nesting, the last the innermost value:
//   ["A"] -> "A"     ["A","B","C"] -> {"A":{"B":"C"}}
// Quotes, backslashes and control characters inside the elements are escaped, so the value is
// always valid JSON; no element the package sends holds one, so its values read as they always did.

#include <string>
#include <vector>

std::string BuildNestedJson(const std::vector<std::string>& data);
