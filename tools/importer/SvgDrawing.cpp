/*
 * Turns SVG text into a flat list of shapes with their styles and transforms resolved.
 * ReadSvgDrawing parses the XML with pugixml and hands the root to a Reader, which reads the style
 * sheets first because later style lookups match against them, then settles the page box, then
 * walks the tree recursively. Each element works on its own copy of the inherited state, so what
 * it sets reaches its descendants but not its siblings. A value that cannot be read throws a
 * Fault, which ReadSvgDrawing turns into the error text, so one bad element rejects the whole
 * drawing. Skipped elements of unknown kinds just add a warning.
 */
#include "importer/SvgDrawing.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "engine/Printable.h"
#include "importer/StyleSheet.h"
#include "importer/SvgColor.h"
#include "importer/SvgNumbers.h"

namespace importer {

namespace {

// Carries a finished message from deep in the tree walk to ReadSvgDrawing, the one place that
// catches it. It does not derive from std::exception, so library exceptions such as std::bad_alloc
// are not mistaken for a bad drawing.
struct Fault {
  std::string what;
};

// Does not return, so callers may use an optional straight after "if (!v) Fail(...)" without an
// else branch.
[[noreturn]] void Fail(std::string what) { throw Fault{std::move(what)}; }

// Cuts the namespace prefix at the last colon, so "svg:path" gives "path". The pointer leads into
// the document's own name and is valid as long as the document is.
const char* LocalName(const pugi::xml_node& node) {
  const char* name = node.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// The properties the importer reads, as presentation attributes or as CSS.
constexpr std::string_view kReadProperties[] = {"fill",  "stroke",  "stroke-width", "fill-rule",
                                                "color", "display", "visibility",   "transform"};

bool IsRead(std::string_view property) {
  return std::find(std::begin(kReadProperties), std::end(kReadProperties), property) != std::end(kReadProperties);
}

// An element's own properties after the cascade.
struct OwnStyle {
  // The transparent comparator std::less<> lets Get search with a string_view without building a
  // std::string for the lookup.
  std::map<std::string, std::string, std::less<>> values;
  bool cssTransform = false;  // the transform is CSS's, which writes units on its numbers

  std::optional<std::string> Get(std::string_view name) const {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

// The text of every <style> element of the document, in document order (a sheet applies to
// the whole document wherever it stands).
std::vector<std::string> StyleElementTexts(const pugi::xml_node& root) {
  struct Collector : pugi::xml_tree_walker {
    std::vector<std::string> texts;
    bool for_each(pugi::xml_node& node) override {
      // Returning true lets the walk go on; false would end the traversal and lose the style
      // elements that follow.
      if (node.type() != pugi::node_element || std::strcmp(LocalName(node), "style") != 0) return true;
      const std::string_view type = node.attribute("type").value();
      // pugixml gives an empty string for a missing attribute, so a style element without a type
      // counts as CSS.
      if (!type.empty() && type != "text/css") return true;
      std::string text;
      // The text can be split over several nodes, for instance plain text around a CDATA section,
      // so the pieces are joined before parsing.
      for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
      }
      texts.push_back(std::move(text));
      return true;
    }
  } collector;
  // The walker is iterative, so a deeply nested document cannot exhaust the stack here.
  pugi::xml_node(root).traverse(collector);
  if (std::strcmp(LocalName(root), "style") == 0) collector.texts.insert(collector.texts.begin(), root.child_value());
  // The member of a local object is not moved implicitly on return; without std::move the vector
  // would be copied.
  return std::move(collector.texts);
}

// "a", "b" and 3 more: a bounded list for a warning.
std::string QuotedList(const std::vector<std::string>& items) {
  // With 11 items the list shows the first eight in quotes and ends in " and 3 more".
  constexpr std::size_t kShown = 8;
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < kShown; ++i) {
    if (i > 0) out += ", ";
    out += fmt::format("\"{}\"", engine::Printable(items[i]));
  }
  if (items.size() > kShown) out += fmt::format(" and {} more", items.size() - kShown);
  return out;
}

// The properties a child takes from its parent unless it sets them.
struct Inherited {
  // These are the values SVG starts from: a black fill, no stroke and a width of 1. An empty
  // optional means the paint is "none", not that it is unknown.
  std::optional<engine::Color> fill = engine::Color::Black();
  std::optional<engine::Color> stroke;
  FillRule fillRule = FillRule::NonZero;
  double strokeWidth = 1.0;
  engine::Color color = engine::Color::Black();
  bool visible = true;
  Layer layer = Layer::Other;
  Affine transform;
  // The size of the nearest viewport in its user units, which percentages refer to (0: none).
  double viewportWidth = 0.0, viewportHeight = 0.0;
};

// Holds the state of reading one document. Read moves the drawing out at the end, so a Reader
// serves for one call. The text must be the buffer the nodes were parsed from, because LineOf
// turns their offsets into line numbers by counting in it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  SvgDrawing Read(const pugi::xml_node& root) {
    if (std::strcmp(LocalName(root), "svg") != 0) Fail(fmt::format("the root element is <{}>, not <svg>", root.name()));
    ReadStyleSheets(root);
    // The viewBox takes precedence over width and height. If neither gives a usable box,
    // drawing_.viewBox stays empty and the caller sees that the page has no size.
    if (const auto box = ViewBox(root)) {
      drawing_.viewBox = *box;
    } else {
      const auto width = root.attribute("width"), height = root.attribute("height");
      // A size relative to a window the page does not have leaves the drawing's own extent.
      const auto relative = [](const pugi::xml_attribute& a) { return std::strchr(a.value(), '%') != nullptr; };
      // Both sizes are needed. For example, width="210mm" and height="297mm" give the box 0, 0,
      // 793.7, 1122.5 in px.
      if (width && height && !relative(width) && !relative(height)) {
        const double w = Length(root, "width", 0.0), h = Length(root, "height", 0.0);
        if (w > 0 && h > 0) drawing_.viewBox = std::array<double, 4>{0, 0, w, h};
      }
    }
    Inherited top;
    // Without a page box these stay 0, which ViewportLength and EnterViewport test before they
    // rely on the size.
    if (drawing_.viewBox) top.viewportWidth = (*drawing_.viewBox)[2], top.viewportHeight = (*drawing_.viewBox)[3];
    // The root is applied here and not through Element, so its viewBox adds no transform: page
    // coordinates are the viewBox's own units.
    Apply(root, Style(root), top);
    Children(root, top);
    return std::move(drawing_);
  }

 private:
  // Fills sheet_ and warns once for the whole document about what the sheets contain but the
  // importer does not read. It must run before the first call of Style, which would otherwise find
  // no rules.
  void ReadStyleSheets(const pugi::xml_node& root) {
    for (const std::string& text : StyleElementTexts(root)) sheet_.Add(text);
    std::vector<std::string> unreadProperties;
    for (const std::string& p : sheet_.Properties()) {
      if (!IsRead(p)) unreadProperties.push_back(p);
    }
    if (!sheet_.UnreadSelectors().empty()) {
      drawing_.warnings.push_back(fmt::format("style sheet: the selectors {} are not read (their rules are skipped)",
                                              QuotedList(sheet_.UnreadSelectors())));
    }
    if (!unreadProperties.empty()) {
      drawing_.warnings.push_back(
          fmt::format("style sheet: the properties {} are not read", QuotedList(unreadProperties)));
    }
  }

  // The viewBox attribute's four numbers; nullopt when the element has none.
  std::optional<std::array<double, 4>> ViewBox(const pugi::xml_node& node) const {
    const auto vb = node.attribute("viewBox");
    if (!vb) return std::nullopt;
    std::array<double, 4> box{};
    NumberScanner scan(vb.value());
    for (double& v : box) {
      // Separators are skipped before each number, so "0 0 100 50" and "0,0,100,50" read alike.
      scan.SkipSeparators();
      const auto n = scan.Number();
      if (!n) Fail(fmt::format("{}: viewBox {}", Label(node), scan.Error()));
      v = *n;
    }
    scan.SkipSpaces();
    if (!scan.AtEnd())
      Fail(fmt::format("{}: viewBox \"{}\" has more than four numbers", Label(node), engine::Printable(vb.value())));
    // EnterViewport divides by this width and height, so a zero must not get past this point.
    if (box[2] <= 0 || box[3] <= 0)
      Fail(fmt::format("{}: viewBox \"{}\" has no area", Label(node), engine::Printable(vb.value())));
    return box;
  }

  std::size_t LineOf(const pugi::xml_node& node) const {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug()));
    return 1 + static_cast<std::size_t>(std::count(
                   text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text_.size())), '\n'));
  }

  std::string Label(const pugi::xml_node& node) const {
    const auto id = node.attribute("id");
    return id ? fmt::format("<{} id=\"{}\"> (line {})", engine::Printable(node.name()), engine::Printable(id.value()),
                            LineOf(node))
              : fmt::format("<{}> (line {})", node.name(), LineOf(node));
  }

  // The element's own properties: presentation attributes, then the style sheets' rules by
  // specificity and order, then the style attribute; important declarations over all of those.
  OwnStyle Style(const pugi::xml_node& node) const {
    // Later writes replace earlier ones in the map, so the order of the steps below is the cascade
    // itself.
    OwnStyle style;
    for (std::string_view name : kReadProperties) {
      if (const auto attr = node.attribute(std::string(name).c_str())) style.values[std::string(name)] = attr.value();
    }
    const auto set = [&](const Declaration& d) {
      if (!IsRead(d.property)) return;
      style.values[d.property] = d.value;
      // Presentation attributes were stored before the first call of set, so once a declaration
      // has supplied the transform, the final value comes from CSS and Apply must parse it by
      // CSS's rules.
      if (d.property == "transform") style.cssTransform = true;
    };
    std::vector<const Declaration*> normal, important;
    if (!sheet_.Empty()) {
      StyledElement element{LocalName(node), node.attribute("id").value(), {}};
      std::string_view classes = node.attribute("class").value();
      // Splits the class attribute at white space, so " cls-1  cls-2" gives "cls-1" and "cls-2".
      // Runs of spaces yield no empty names.
      while (!classes.empty()) {
        const auto start = classes.find_first_not_of(" \t\r\n\f");
        if (start == std::string_view::npos) break;
        classes.remove_prefix(start);
        // The last name has no space after it; find_first_of then returns npos, which min brings
        // down to the length of the rest.
        const auto end = std::min(classes.find_first_of(" \t\r\n\f"), classes.size());
        element.classes.emplace_back(classes.substr(0, end));
        classes.remove_prefix(end);
      }
      sheet_.Match(element, normal, important);
    }
    const std::vector<Declaration> inlineStyle = ParseDeclarations(node.attribute("style").value());
    // The style attribute is applied in two passes, with the sheets' important declarations in
    // between. A sheet's "fill: red !important" thus beats style="fill: blue", while style="fill:
    // blue !important" beats both.
    for (const Declaration* d : normal) set(*d);
    for (const Declaration& d : inlineStyle) {
      if (!d.important) set(d);
    }
    for (const Declaration* d : important) set(*d);
    for (const Declaration& d : inlineStyle) {
      if (d.important) set(d);
    }
    return style;
  }

  static std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
  }

  // Resolves a fill or stroke value. An empty result means "none"; a value that is not a paint
  // does not return but fails with the element's label.
  std::optional<engine::Color> Paint(const pugi::xml_node& node, const char* name, const std::string& value,
                                     const Inherited& state) const {
    std::string text = Trimmed(value);
    // "url(#gradient) fallback": gradients are not read; the fallback colour stands in.
    if (text.starts_with("url(")) {
      // For "url(#g) #fff" the text after the bracket gives "#fff". A missing closing bracket
      // counts as having no fallback.
      const auto close = text.find(')');
      const std::string fallback = close == std::string::npos ? "" : Trimmed(text.substr(close + 1));
      if (fallback.empty())
        Fail(fmt::format("{}: {} \"{}\" is a paint server, which is not supported (give a plain colour)", Label(node),
                         name, engine::Printable(value)));
      text = fallback;
    }
    const auto paint = ParseSvgPaint(text, state.color);
    if (!paint) Fail(fmt::format("{}: {} \"{}\" is not a colour", Label(node), name, engine::Printable(value)));
    if (paint->isNone) return std::nullopt;
    return paint->color;
  }

  // The fallback covers a missing attribute alone; one that is present but does not parse fails.
  double Length(const pugi::xml_node& node, const char* name, double fallback) const {
    const auto attr = node.attribute(name);
    if (!attr) return fallback;
    std::string error;
    const auto v = ParseLength(attr.value(), &error);
    if (!v) Fail(fmt::format("{}: {} {}", Label(node), name, error));
    return *v;
  }

  // The node's own properties over the inherited ones.
  void Apply(const pugi::xml_node& node, const OwnStyle& style, Inherited& state) const {
    // The color property comes first because "currentColor" in fill or stroke refers to the
    // element's own color, which Paint takes from state.
    if (const auto v = style.Get("color")) {
      const std::string t = Trimmed(*v);
      // The state arrives holding the parent's values, so "inherit" is honoured by leaving it
      // alone, here and for the properties below.
      if (t != "inherit") {
        const auto c = ParseSvgColor(t);
        if (!c) Fail(fmt::format("{}: color \"{}\" is not a colour", Label(node), engine::Printable(*v)));
        state.color = *c;
      }
    }
    if (const auto v = style.Get("fill"); v && Trimmed(*v) != "inherit") state.fill = Paint(node, "fill", *v, state);
    if (const auto v = style.Get("stroke"); v && Trimmed(*v) != "inherit")
      state.stroke = Paint(node, "stroke", *v, state);
    if (const auto v = style.Get("fill-rule")) {
      const std::string t = Trimmed(*v);
      if (t == "evenodd")
        state.fillRule = FillRule::EvenOdd;
      else if (t == "nonzero")
        state.fillRule = FillRule::NonZero;
      else if (t != "inherit")
        Fail(fmt::format("{}: fill-rule \"{}\" is neither nonzero nor evenodd", Label(node), engine::Printable(*v)));
    }
    if (const auto v = style.Get("stroke-width"); v && Trimmed(*v) != "inherit") {
      std::string error;
      const auto w = ParseLength(*v, &error);
      if (!w || *w < 0) Fail(fmt::format("{}: stroke-width {}", Label(node), w ? "is negative" : error));
      state.strokeWidth = *w;
    }
    // An unknown value leaves the inherited visibility in place, where an unknown fill-rule fails.
    if (const auto v = style.Get("visibility")) {
      const std::string t = Trimmed(*v);
      if (t == "hidden" || t == "collapse")
        state.visible = false;
      else if (t == "visible")
        state.visible = true;
    }
    if (const auto t = style.Get("transform")) {
      std::string error;
      const auto m = style.cssTransform ? ParseCssTransform(*t, &error) : ParseTransform(*t, &error);
      if (!m) Fail(fmt::format("{}: {}", Label(node), error));
      // The element's own transform stands on the right and so acts on a point first. Under a
      // parent translate(10, 0), a child scale(2) takes x = 3 to 6 and then to 16.
      state.transform = state.transform * *m;
    }
  }

  // A length that may be a percentage of the nearest viewport's width or height.
  double ViewportLength(const pugi::xml_node& node, const char* name, double reference, double fallback) const {
    const auto attr = node.attribute(name);
    if (!attr) return fallback;
    std::string text = Trimmed(attr.value());
    // Values without a percent sign need no viewport, so they work on a page without a size.
    if (!text.ends_with('%')) return Length(node, name, fallback);
    if (!(reference > 0))
      Fail(fmt::format("{}: {} \"{}\" is a percentage of a viewport without a size", Label(node), name,
                       engine::Printable(attr.value())));
    text.pop_back();
    std::string error;
    const auto v = ParseLength(text, &error);
    if (!v) Fail(fmt::format("{}: {} {}", Label(node), name, error));
    // With a reference of 400, "25%" gives 25 * 400 / 100 = 100.
    return *v * reference / 100.0;
  }

  // A nested <svg>: its content placed in the box x, y, width, height, its viewBox fitted into
  // that box as preserveAspectRatio says. False when the box is empty (nothing is drawn).
  bool EnterViewport(const pugi::xml_node& node, Inherited& state) const {
    // These are still the enclosing viewport's sizes, which x, y, width and height refer to; the
    // state is overwritten further down for the content.
    const double pw = state.viewportWidth, ph = state.viewportHeight;
    const double x = ViewportLength(node, "x", pw, 0.0), y = ViewportLength(node, "y", ph, 0.0);
    // A missing size means the full size of the enclosing viewport, which is why the checks below
    // demand that one is known.
    const double w = node.attribute("width") ? ViewportLength(node, "width", pw, 0.0) : pw;
    const double h = node.attribute("height") ? ViewportLength(node, "height", ph, 0.0) : ph;
    if (!node.attribute("width") && !(pw > 0))
      Fail(fmt::format("{}: a nested <svg> needs a width when the page has no size", Label(node)));
    if (!node.attribute("height") && !(ph > 0))
      Fail(fmt::format("{}: a nested <svg> needs a height when the page has no size", Label(node)));
    if (w < 0 || h < 0) Fail(fmt::format("{}: a negative size", Label(node)));
    if (w == 0 || h == 0) return false;
    const auto box = ViewBox(node);
    if (!box) {
      // Without a viewBox the units keep their size and just the origin moves.
      state.transform = state.transform * Affine::Translate(x, y);
      state.viewportWidth = w, state.viewportHeight = h;
      return true;
    }
    const auto [vx, vy, vw, vh] = *box;
    // The factors start out separate for each axis, as "none" wants them. The shares of 0.5 centre
    // the content, which is the default when the attribute is missing.
    double sx = w / vw, sy = h / vh, ax = 0.5, ay = 0.5;
    std::string aspect = Trimmed(node.attribute("preserveAspectRatio").value());
    if (aspect.starts_with("defer")) aspect = Trimmed(aspect.substr(5));
    const std::string align = aspect.substr(0, aspect.find(' '));
    const bool slice = aspect.find("slice") != std::string::npos;
    if (align != "none") {
      if (!align.empty()) {
        // An alignment such as "xMidYMax" has eight characters: x, three letters, Y and three
        // letters, which are cut out below at positions 1 and 5.
        if (align.size() != 8 || !align.starts_with('x') || align[4] != 'Y')
          Fail(fmt::format("{}: preserveAspectRatio \"{}\" is not an alignment", Label(node),
                           engine::Printable(node.attribute("preserveAspectRatio").value())));
        const auto part = [](std::string_view p) {
          return p == "Min" ? 0.0 : p == "Mid" ? 0.5 : p == "Max" ? 1.0 : -1.0;
        };
        ax = part(std::string_view(align).substr(1, 3));
        ay = part(std::string_view(align).substr(5, 3));
        if (ax < 0 || ay < 0)
          Fail(fmt::format("{}: preserveAspectRatio \"{}\" is not an alignment", Label(node),
                           engine::Printable(node.attribute("preserveAspectRatio").value())));
      }
      // The smaller factor fits the whole viewBox into the box; the larger one, for "slice",
      // covers the box and lets the content stick out.
      sx = sy = slice ? std::max(sx, sy) : std::min(sx, sy);
    }
    // The space left over is shared out by the alignment. A viewBox of 0 0 50 50 in a box of 200
    // by 100 has factors 4 and 2, so 2 is used; the content is 100 wide and moves right by (200 -
    // 100) * 0.5 = 50, and ty equals y.
    const double tx = x + (w - vw * sx) * (align == "none" ? 0.0 : ax);
    const double ty = y + (h - vh * sy) * (align == "none" ? 0.0 : ay);
    // Read from the right: the viewBox corner goes to the origin, is scaled, then moves to its
    // place in the box.
    state.transform = state.transform * Affine::Translate(tx, ty) * Affine::Scale(sx, sy) * Affine::Translate(-vx, -vy);
    // Percentages inside the content refer to the viewBox's units, not to the size of the box
    // outside.
    state.viewportWidth = vw, state.viewportHeight = vh;
    return true;
  }

  void Children(const pugi::xml_node& parent, const Inherited& state) {
    // Drawings nest a few groups deep; thousands is a broken or hostile file that would
    // otherwise exhaust the stack.
    if (++depth_ > kMaxDepth) Fail(fmt::format("{}: elements are nested more than {} deep", Label(parent), kMaxDepth));
    for (const pugi::xml_node& child : parent.children()) {
      if (child.type() == pugi::node_element) Element(child, state);
    }
    --depth_;
  }

  // Reads one element and, for containers, its children. The state is taken by const reference and
  // copied, so siblings start from the same values.
  void Element(const pugi::xml_node& node, const Inherited& parent) {
    const std::string name = LocalName(node);
    // Definitions and metadata are left out with their whole subtree and without a warning, before
    // their styles are read.
    static const char* const kNotDrawn[] = {"defs",     "clipPath",       "mask",           "symbol", "marker",
                                            "pattern",  "linearGradient", "radialGradient", "title",  "desc",
                                            "metadata", "style",          "script",         "filter", "namedview"};
    for (const char* skip : kNotDrawn) {
      if (name == skip) return;
    }
    const OwnStyle style = Style(node);
    // This drops the whole subtree, unlike visibility, which a descendant can turn back on; that
    // is why Apply just records visibility in the state.
    if (const auto display = style.Get("display"); display && Trimmed(*display) == "none") return;
    const std::string id = node.attribute("id").value();
    if (id == "grid") return;
    Inherited state = parent;
    // The layer is passed down, so the nearest enclosing element with one of these ids decides;
    // groups with other ids in between do not reset it.
    if (id == "line") state.layer = Layer::Line;
    if (id == "color") state.layer = Layer::Color;
    Apply(node, style, state);
    // Comes after Apply, so that the element's own transform lies outside the placement of its
    // viewport.
    if (name == "svg" && !EnterViewport(node, state)) return;
    if (name == "g" || name == "svg" || name == "a" || name == "switch") {
      Children(node, state);
      return;
    }
    SvgShape shape;
    shape.label = Label(node);
    shape.id = id;
    shape.layer = state.layer;
    shape.transform = state.transform;
    shape.fill = state.fill;
    shape.fillRule = state.fillRule;
    shape.stroke = state.stroke;
    shape.strokeWidth = state.strokeWidth;
    shape.dataColors = node.attribute("data-colors").value();
    shape.dataMaxRatio = node.attribute("data-max-ratio").value();
    shape.dataCamera = node.attribute("data-camera").value();
    shape.dataZoom = node.attribute("data-zoom").value();
    // Runs for hidden elements too, so faulty path data fails and an unknown element is warned
    // about whether or not it is visible.
    if (!Geometry(node, name, shape)) {
      drawing_.warnings.push_back(fmt::format("{}: <{}> is not imported", shape.label, engine::Printable(name)));
      return;
    }
    if (state.visible) drawing_.shapes.push_back(std::move(shape));
  }

  std::vector<Point> PointList(const pugi::xml_node& node) const {
    NumberScanner scan(node.attribute("points").value());
    std::vector<Point> points;
    scan.SkipSeparators();
    while (!scan.AtEnd()) {
      const auto x = scan.Number();
      scan.SkipSeparators();
      // When x failed, y is not tried, so scan.Error() still tells of the first fault. An odd
      // count such as "0,0 10" fails here, since the second point has no y.
      const auto y = x ? scan.Number() : std::nullopt;
      if (!x || !y) Fail(fmt::format("{}: points {}", Label(node), scan.Error()));
      points.push_back({*x, *y});
      scan.SkipSeparators();
    }
    return points;
  }

  // The element's outline; false for an element that draws nothing the importer reads (text,
  // images, references).
  bool Geometry(const pugi::xml_node& node, const std::string& name, SvgShape& shape) const {
    if (name == "path") {
      std::string error;
      auto contours = ParsePathData(node.attribute("d").value(), &error);
      if (!contours) Fail(fmt::format("{}: {}", shape.label, error));
      shape.contours = std::move(*contours);
    } else if (name == "rect") {
      const double w = Length(node, "width", 0), h = Length(node, "height", 0);
      double rx = Length(node, "rx", -1), ry = Length(node, "ry", -1);
      // A missing or negative radius is "auto": the other one, else none.
      if (rx < 0) rx = ry;
      // Together with the line above, rx = 5 alone gives 5 and 5; with neither set, both stay -1
      // and the next line makes them 0, which means square corners.
      if (ry < 0) ry = rx;
      rx = std::max(rx, 0.0), ry = std::max(ry, 0.0);
      if (w < 0 || h < 0) Fail(fmt::format("{}: a negative size", shape.label));
      // A rectangle without area adds no contour but still counts as read, so no warning follows.
      if (w > 0 && h > 0)
        shape.contours.push_back(RectContour(Length(node, "x", 0), Length(node, "y", 0), w, h, rx, ry));
    } else if (name == "circle" || name == "ellipse") {
      const double rx = Length(node, name == "circle" ? "r" : "rx", 0);
      const double ry = Length(node, name == "circle" ? "r" : "ry", 0);
      if (rx < 0 || ry < 0) Fail(fmt::format("{}: a negative radius", shape.label));
      if (rx > 0 && ry > 0)
        shape.contours.push_back(EllipseContour(Length(node, "cx", 0), Length(node, "cy", 0), rx, ry));
    } else if (name == "line") {
      Contour c;
      c.start = {Length(node, "x1", 0), Length(node, "y1", 0)};
      c.segments.push_back({false, {}, {}, {Length(node, "x2", 0), Length(node, "y2", 0)}});
      shape.contours.push_back(c);
      shape.canFill = false;
    } else if (name == "polyline" || name == "polygon") {
      const std::vector<Point> points = PointList(node);
      if (!points.empty()) {
        Contour c;
        c.start = points.front();
        // The first point is already the start, so segments begin with the second; a single point
        // gives a contour without segments.
        for (std::size_t i = 1; i < points.size(); ++i) c.segments.push_back({false, {}, {}, points[i]});
        c.closed = name == "polygon";
        shape.contours.push_back(c);
      }
    } else {
      return false;
    }
    return true;
  }

  static constexpr int kMaxDepth = 256;

  std::string_view text_;
  StyleSheet sheet_;
  SvgDrawing drawing_;
  int depth_ = 0;
};

}  // namespace

std::optional<SvgDrawing> ReadSvgDrawing(std::string_view text, std::string* error) {
  pugi::xml_document doc;
  // load_buffer parses a copy, so the caller's text stays unchanged and can still be used for
  // counting lines.
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset));
    const auto line =
        1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n');
    if (error) *error = fmt::format("not XML ({} at line {})", parsed.description(), line);
    return std::nullopt;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root) {
    if (error) *error = "not XML (no root element)";
    return std::nullopt;
  }
  try {
    // The drawing holds its own strings and values, so it can outlive doc, which is destroyed on
    // return.
    return Reader(text).Read(root);
  } catch (const Fault& fault) {
    if (error) *error = fault.what;
    return std::nullopt;
  }
}

}  // namespace importer
