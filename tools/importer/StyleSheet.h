#pragma once
// CSS as colouring pages carry it: the rules of <style> elements and the declarations of `style`
// attributes. The selectors read are the ones drawing programs write: type, class, id, the
// universal selector and compounds of them ("path.cls-1#ear", "*"). Others (combinators,
// pseudo-classes, attribute selectors) and @-rules are kept aside as not read, so the importer
// can say so.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

struct Declaration {
  std::string property;  // lower case
  std::string value;     // trimmed, without "!important"
  bool important = false;
};

// The declarations of a block or a `style` attribute, in order: "fill: red; /* c */ stroke:
// blue !important". Comments are dropped; an entry without a property and a value is skipped.
std::vector<Declaration> ParseDeclarations(std::string_view text);

// The element a rule is matched against.
struct StyledElement {
  std::string_view type;  // the local name: "path", "rect"
  std::string_view id;
  std::vector<std::string> classes;
};

class StyleSheet {
 public:
  // Adds the rules of one style element; sheets added later win over earlier ones at equal
  // specificity, as in the document.
  void Add(std::string_view css);

  // The declarations that apply to `element`, lowest priority first (by specificity, then by
  // order), the important ones separately.
  void Match(const StyledElement& element, std::vector<const Declaration*>& normal,
             std::vector<const Declaration*>& important) const;

  // Every property the rules set, once each, in first-seen order.
  std::vector<std::string> Properties() const;
  // The selectors and @-rules that were not read, once each, in first-seen order.
  const std::vector<std::string>& UnreadSelectors() const { return unread_; }
  bool Empty() const { return rules_.empty(); }

 private:
  struct Selector {
    std::string type;  // empty: any element
    std::string id;
    std::vector<std::string> classes;
    int specificity = 0;
  };
  struct Rule {
    Selector selector;
    std::size_t order = 0;
    std::vector<Declaration> declarations;
  };

  void NotRead(std::string what);

  std::vector<Rule> rules_;
  std::vector<std::string> unread_;
};

}  // namespace importer
