/*
 * Builds nested JSON in one pass: each element but the last opens an object as its key, the last
 * becomes the value, and the closing braces follow.
 */
#include "analytics/JsonParams.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Where char is signed, bytes from 0x80 up (as in UTF-8 text) would be negative without
        // the cast and be escaped here.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
}

}  // namespace

std::string analytics::BuildNestedJson(const std::vector<std::string>& data) {
  std::string out;
  // An empty list gives an empty string; past this point data.back() and size() - 1 are valid.
  if (data.empty()) return out;
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    out += "{\"";
    AppendEscaped(out, data[i]);
    out += "\":";
  }
  out += '"';
  AppendEscaped(out, data.back());
  out += '"';
  out.append(data.size() - 1, '}');
  return out;
}
