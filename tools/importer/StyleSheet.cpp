/*
 * Reads a small part of CSS: rules whose selectors combine a type, classes and an id on one
 * element. Add strips comments, walks the text block by block and stores one rule per
 * comma-separated selector, while at-rules and other selectors are noted as unread and skipped.
 * Match then collects the declarations that apply to an element in cascade order, weakest first.
 * ParseDeclarations reads the inside of a block and also works on its own for a bare declaration
 * list.
 */
#include "importer/StyleSheet.h"

#include <algorithm>
#include <cctype>

namespace importer {

namespace {

// The cast matters: std::isspace is undefined for negative values, which bytes above 0x7F can be
// where char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The text with its comments turned into spaces (an unclosed one runs to the end, as in CSS),
// and the HTML comment markers old pages wrap their sheets in dropped.
std::string WithoutComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 2;
      out += ' ';
    } else if (text.compare(i, 4, "<!--") == 0) {
      i += 4;
    } else if (text.compare(i, 3, "-->") == 0) {
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Splits at `separator` where it is not inside parentheses or quotes.
std::vector<std::string_view> SplitTopLevel(std::string_view text, char separator) {
  // The parts are views into `text`, so its storage must outlive them. With ';',
  // "fill:url(a;b);stroke:red" gives two parts, as the first semicolon is inside parentheses.
  // Empty text gives one empty part.
  std::vector<std::string_view> parts;
  int depth = 0;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // A stray ')' must not take the depth below zero, or no later separator would count as top
      // level.
      depth = std::max(0, depth - 1);
    } else if (c == separator && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

bool IsNameChar(char c) {
  // Bytes from 0x80 up belong to UTF-8 sequences, so names outside ASCII are kept whole.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The end of the block that opens at `open` (the index of its '{'), braces balanced; the
// text's end when it never closes.
std::size_t BlockEnd(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    // The scan starts on the opening brace, so depth is 1 before any '}' can be met and returns to
    // 0 only at its partner.
    if (text[i] == '}' && --depth == 0) return i;
  }
  return text.size();
}

}  // namespace

std::vector<Declaration> ParseDeclarations(std::string_view text) {
  std::vector<Declaration> out;
  const std::string clean = WithoutComments(text);
  for (std::string_view entry : SplitTopLevel(clean, ';')) {
    // Only the first colon separates, so a value may hold more of them. An entry without one, such
    // as the empty text after a final ';', is skipped.
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos) continue;
    Declaration d;
    d.property = Lower(Trim(entry.substr(0, colon)));
    std::string_view value = Trim(entry.substr(colon + 1));
    // "!important" may be written with spaces after the '!' and in any case.
    if (const std::size_t bang = value.rfind('!'); bang != std::string_view::npos) {
      // "red ! Important" gives the value "red" with the flag set; a '!' followed by any other
      // word stays in the value.
      if (Lower(Trim(value.substr(bang + 1))) == "important") {
        d.important = true;
        value = Trim(value.substr(0, bang));
      }
    }
    d.value = std::string(value);
    // Tested after the flag is removed, so a value of just "!important" is dropped as well.
    if (d.property.empty() || d.value.empty()) continue;
    out.push_back(std::move(d));
  }
  return out;
}

// Each distinct text is kept once, in the order first met, however often the sheet repeats it.
void StyleSheet::NotRead(std::string what) {
  if (std::find(unread_.begin(), unread_.end(), what) == unread_.end()) unread_.push_back(std::move(what));
}

void StyleSheet::Add(std::string_view css) {
  const std::string text = WithoutComments(css);
  // The views taken below point into `text`, the local copy without comments.
  const std::string_view all = text;
  std::size_t i = 0;
  while (i < all.size()) {
    while (i < all.size() && IsSpace(all[i])) ++i;
    if (i >= all.size()) break;
    const std::size_t open = all.find('{', i);
    if (all[i] == '@') {
      // @media, @font-face, @import...: their rules do not describe shapes the importer reads.
      const std::size_t semi = all.find(';', i);
      std::size_t nameEnd = i + 1;
      while (nameEnd < all.size() && IsNameChar(all[nameEnd])) ++nameEnd;
      NotRead(std::string(all.substr(i, nameEnd - i)));
      // Whichever comes first ends the at-rule: "@import 'a';" stops at the semicolon, while
      // "@media print { .a { fill: red } }" is skipped to its balanced closing brace. With
      // neither, the rest of the sheet is skipped.
      if (semi != std::string_view::npos && (open == std::string_view::npos || semi < open)) {
        i = semi + 1;
      } else {
        i = open == std::string_view::npos ? all.size() : BlockEnd(all, open) + 1;
      }
      continue;
    }
    if (open == std::string_view::npos) break;  // a selector with no block sets nothing
    const std::size_t close = BlockEnd(all, open);
    const std::string_view prelude = all.substr(i, open - i);
    // An unclosed block runs to the end of the text, where `close` equals the size, so its
    // declarations are still read.
    const std::vector<Declaration> declarations =
        ParseDeclarations(all.substr(open + 1, std::min(close, all.size()) - open - 1));
    // "path, .a { ... }" stores two rules with the same declarations, since each selector needs
    // its own specificity. One that cannot be read does not discard the others.
    for (std::string_view one : SplitTopLevel(prelude, ',')) {
      one = Trim(one);
      if (one.empty()) continue;
      Selector selector;
      std::size_t k = 0;
      bool read = true;
      int ids = 0, classes = 0, types = 0;
      // '*' leaves the type empty, which Match takes as any type, and adds nothing to the
      // specificity.
      if (one[k] == '*') {
        ++k;
      } else if (IsNameChar(one[k])) {
        while (k < one.size() && IsNameChar(one[k])) selector.type += one[k++];
        ++types;
      }
      while (read && k < one.size()) {
        const char kind = one[k++];
        std::string name;
        while (k < one.size() && IsNameChar(one[k])) name += one[k++];
        // A space, '>', ':' or '[' ends up here, so "g .a" and "path:hover" are recorded as unread
        // rather than matched too widely.
        if (name.empty() || (kind != '.' && kind != '#')) {
          read = false;
        } else if (kind == '.') {
          selector.classes.push_back(std::move(name));
          ++classes;
        } else {
          // Two different ids can never match one element; the same one twice is harmless.
          if (!selector.id.empty() && selector.id != name) read = false;
          selector.id = std::move(name);
          ++ids;
        }
      }
      if (!read) {
        NotRead(std::string(one));
        continue;
      }
      // The weights rank ids over classes over types: "path.a.b#c" scores 10000 + 200 + 1 = 10201.
      selector.specificity = ids * 10000 + classes * 100 + types;
      // The rule's index serves as its source order and keeps rising across calls to Add, so a
      // later sheet wins a tie.
      rules_.push_back({std::move(selector), rules_.size(), declarations});
    }
    i = close + 1;
  }
}

// Appends to both lists without clearing them. The pointers refer to declarations held by this
// sheet, so they must not outlive it.
void StyleSheet::Match(const StyledElement& element, std::vector<const Declaration*>& normal,
                       std::vector<const Declaration*>& important) const {
  std::vector<const Rule*> matched;
  for (const Rule& rule : rules_) {
    const Selector& s = rule.selector;
    // An empty type or id in the selector places no condition; names are compared with their case.
    if (!s.type.empty() && s.type != element.type) continue;
    if (!s.id.empty() && s.id != element.id) continue;
    const bool allClasses = std::all_of(s.classes.begin(), s.classes.end(), [&](const std::string& c) {
      return std::find(element.classes.begin(), element.classes.end(), c) != element.classes.end();
    });
    if (allClasses) matched.push_back(&rule);
  }
  // Ascending order puts the stronger rule later: ".a" (100) comes after "path" (1) even if
  // written first, and equal scores keep source order.
  std::stable_sort(matched.begin(), matched.end(), [](const Rule* a, const Rule* b) {
    return a->selector.specificity != b->selector.specificity ? a->selector.specificity < b->selector.specificity
                                                              : a->order < b->order;
  });
  for (const Rule* rule : matched) {
    for (const Declaration& d : rule->declarations) (d.important ? important : normal).push_back(&d);
  }
}

// Lists each property once, in the order first met, including those of rules that match no
// element.
std::vector<std::string> StyleSheet::Properties() const {
  std::vector<std::string> out;
  for (const Rule& rule : rules_) {
    for (const Declaration& d : rule.declarations) {
      if (std::find(out.begin(), out.end(), d.property) == out.end()) out.push_back(d.property);
    }
  }
  return out;
}

}  // namespace importer
