/*
 * Parses the XML and walks the element tree from the root down, handing each child a copy of the
 * inherited properties and adding a shape for each visible drawn element. Control goes from Read
 * to Children to Element, which calls Apply for the properties and then either Children again for
 * a container or Geometry for an outline. A fault found on the way is thrown and ends the whole
 * read, so the caller gets a complete drawing or a message. Elements the importer cannot draw only
 * leave a warning or are passed over.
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
#include "importer/SvgColor.h"
#include "importer/SvgNumbers.h"

namespace importer {

namespace {

// Carries a message from any depth of the walk up to ReadSvgDrawing, which catches it and turns it
// into the error text.
struct Fault {
  std::string what;
};

[[noreturn]] void Fail(std::string what) { throw Fault{std::move(what)}; }

// The properties a child takes from its parent unless it sets them.
struct Inherited {
  // SVG's initial values: an element that sets nothing, inside parents that set nothing, is filled
  // black and not stroked.
  std::optional<engine::Color> fill = engine::Color::Black();
  std::optional<engine::Color> stroke;
  FillRule fillRule = FillRule::NonZero;
  double strokeWidth = 1.0;
  engine::Color color = engine::Color::Black();
  bool visible = true;
  Layer layer = Layer::Other;
  // The product of the transforms from the root down to this element.
  Affine transform;
};

// Serves one document and one Read call, since Read moves the drawing out. The text must be the
// buffer that pugixml parsed, because line numbers come from node offsets into it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  SvgDrawing Read(const pugi::xml_node& root) {
    if (std::strcmp(LocalName(root), "svg") != 0) Fail(fmt::format("the root element is <{}>, not <svg>", root.name()));
    // The viewBox wins. Width and height stand in only when it is absent and both are given and
    // positive; otherwise the page box stays unset, which the caller has to expect.
    if (const auto vb = root.attribute("viewBox")) {
      std::array<double, 4> box{};
      NumberScanner scan(vb.value());
      for (double& v : box) {
        scan.SkipSeparators();
        const auto n = scan.Number();
        if (!n) Fail(fmt::format("{}: viewBox {}", Label(root), scan.Error()));
        v = *n;
      }
      scan.SkipSpaces();
      if (!scan.AtEnd())
        Fail(fmt::format("{}: viewBox \"{}\" has more than four numbers", Label(root), engine::Printable(vb.value())));
      if (box[2] <= 0 || box[3] <= 0)
        Fail(fmt::format("{}: viewBox \"{}\" has no area", Label(root), engine::Printable(vb.value())));
      drawing_.viewBox = box;
    } else {
      const auto width = root.attribute("width"), height = root.attribute("height");
      if (width && height) {
        const double w = Length(root, "width", 0.0), h = Length(root, "height", 0.0);
        if (w > 0 && h > 0) drawing_.viewBox = std::array<double, 4>{0, 0, w, h};
      }
    }
    Inherited top;
    // The root's own properties and transform apply to everything below it, so they are read
    // before the walk.
    Apply(root, top);
    Children(root, top);
    return std::move(drawing_);
  }

 private:
  // Drops a namespace prefix, so svg:rect is handled as rect. The result points into the node's
  // own name and owns nothing.
  static const char* LocalName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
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

  // A property from the style attribute (which wins) or the presentation attribute.
  static std::optional<std::string> Property(const pugi::xml_node& node, const char* name) {
    // A later declaration overwrites an earlier one: "fill:red; fill:blue" gives blue. Only the
    // first colon splits, so a value may itself hold colons, and a piece without one is skipped.
    // The value keeps its outer spaces, which is why callers trim it.
    if (const auto style = node.attribute("style")) {
      std::string_view s = style.value();
      std::optional<std::string> found;
      while (!s.empty()) {
        const auto semi = s.find(';');
        const std::string_view decl = s.substr(0, semi);
        const auto colon = decl.find(':');
        if (colon != std::string_view::npos) {
          std::string key(decl.substr(0, colon));
          std::erase_if(key, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
          if (key == name) found = std::string(decl.substr(colon + 1));
        }
        if (semi == std::string_view::npos) break;
        s.remove_prefix(semi + 1);
      }
      // A style attribute that lacks the property falls through to the presentation attribute.
      if (found) return found;
    }
    if (const auto attr = node.attribute(name)) return std::string(attr.value());
    return std::nullopt;
  }

  static std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
  }

  // An empty result means no paint; text that cannot be read throws instead.
  std::optional<engine::Color> Paint(const pugi::xml_node& node, const char* name, const std::string& value,
                                     const Inherited& state) const {
    std::string text = Trimmed(value);
    // "url(#gradient) fallback": gradients are not read; the fallback colour stands in.
    if (text.starts_with("url(")) {
      // "url(#g) #fff" leaves "#fff", while "url(#g)" alone leaves nothing and fails.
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

  // The fallback covers a missing attribute only; one that is present but malformed fails the
  // read.
  double Length(const pugi::xml_node& node, const char* name, double fallback) const {
    const auto attr = node.attribute(name);
    if (!attr) return fallback;
    std::string error;
    const auto v = ParseLength(attr.value(), &error);
    if (!v) Fail(fmt::format("{}: {} {}", Label(node), name, error));
    return *v;
  }

  // The node's own properties over the inherited ones.
  void Apply(const pugi::xml_node& node, Inherited& state) const {
    // Must come before fill and stroke, whose currentColor refers to the color this element itself
    // ends up with.
    if (const auto v = Property(node, "color")) {
      const std::string t = Trimmed(*v);
      if (t != "inherit") {
        const auto c = ParseSvgColor(t);
        if (!c) Fail(fmt::format("{}: color \"{}\" is not a colour", Label(node), engine::Printable(*v)));
        state.color = *c;
      }
    }
    // "inherit" needs no work, as the state already holds the parent's value.
    if (const auto v = Property(node, "fill"); v && Trimmed(*v) != "inherit")
      state.fill = Paint(node, "fill", *v, state);
    if (const auto v = Property(node, "stroke"); v && Trimmed(*v) != "inherit")
      state.stroke = Paint(node, "stroke", *v, state);
    if (const auto v = Property(node, "fill-rule")) {
      const std::string t = Trimmed(*v);
      if (t == "evenodd")
        state.fillRule = FillRule::EvenOdd;
      else if (t == "nonzero")
        state.fillRule = FillRule::NonZero;
      else if (t != "inherit")
        Fail(fmt::format("{}: fill-rule \"{}\" is neither nonzero nor evenodd", Label(node), engine::Printable(*v)));
    }
    if (const auto v = Property(node, "stroke-width"); v && Trimmed(*v) != "inherit") {
      std::string error;
      const auto w = ParseLength(*v, &error);
      if (!w || *w < 0) Fail(fmt::format("{}: stroke-width {}", Label(node), w ? "is negative" : error));
      state.strokeWidth = *w;
    }
    // Unlike display, visibility can be turned back on by a descendant, so it is only recorded
    // here and tested once a shape is complete.
    if (const auto v = Property(node, "visibility")) {
      const std::string t = Trimmed(*v);
      if (t == "hidden" || t == "collapse")
        state.visible = false;
      else if (t == "visible")
        state.visible = true;
    }
    if (const auto t = node.attribute("transform")) {
      std::string error;
      const auto m = ParseTransform(t.value(), &error);
      if (!m) Fail(fmt::format("{}: {}", Label(node), error));
      // Order matters: the enclosing transform stays on the left and the element's own on the
      // right, since translating and then scaling differs from scaling and then translating.
      state.transform = state.transform * *m;
    }
  }

  // A display of none removes the whole subtree, and no descendant can bring itself back.
  static bool IsHidden(const pugi::xml_node& node) {
    const auto v = Property(node, "display");
    return v && Trimmed(*v) == "none";
  }

  void Children(const pugi::xml_node& parent, const Inherited& state) {
    // Drawings nest a few groups deep; thousands is a broken or hostile file that would
    // otherwise exhaust the stack.
    if (++depth_ > kMaxDepth) Fail(fmt::format("{}: elements are nested more than {} deep", Label(parent), kMaxDepth));
    for (const pugi::xml_node& child : parent.children()) {
      if (child.type() == pugi::node_element) Element(child, state);
    }
    // A throw skips this, but then the Reader is given up as well.
    --depth_;
  }

  void Element(const pugi::xml_node& node, const Inherited& parent) {
    const std::string name = LocalName(node);
    // These are passed over together with their contents and without a warning, even where they
    // hold shapes.
    static const char* const kNotDrawn[] = {"defs",     "clipPath",       "mask",           "symbol", "marker",
                                            "pattern",  "linearGradient", "radialGradient", "title",  "desc",
                                            "metadata", "style",          "script",         "filter", "namedview"};
    for (const char* skip : kNotDrawn) {
      if (name == skip) return;
    }
    // Tested before Apply, so a malformed property on a hidden element does not fail the read.
    if (IsHidden(node)) return;
    const std::string id = node.attribute("id").value();
    if (id == "grid") return;
    // A copy, so what this element sets reaches its descendants but not its siblings.
    Inherited state = parent;
    // The innermost id decides: a "line" group inside the "color" group belongs to the line layer.
    if (id == "line") state.layer = Layer::Line;
    if (id == "color") state.layer = Layer::Color;
    Apply(node, state);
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
    // Runs for invisible shapes too, so their outline is still checked and unknown elements still
    // warn.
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
      // y is not tried once x has failed, so the scanner keeps the first error. "0,0 10" reads one
      // point and then fails, because the second has no y.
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
      const auto rxAttr = node.attribute("rx"), ryAttr = node.attribute("ry");
      double rx = Length(node, "rx", 0), ry = Length(node, "ry", 0);
      // One given radius serves for both: rx 4 without ry rounds the corners 4 by 4.
      if (rxAttr && !ryAttr) ry = rx;
      if (ryAttr && !rxAttr) rx = ry;
      if (w < 0 || h < 0 || rx < 0 || ry < 0) Fail(fmt::format("{}: a negative size", shape.label));
      // A zero width or height is no fault: the shape goes on with no contours.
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
      // The shape may still carry an inherited fill, so this flag is what says not to use it.
      shape.canFill = false;
    } else if (name == "polyline" || name == "polygon") {
      const std::vector<Point> points = PointList(node);
      if (!points.empty()) {
        Contour c;
        c.start = points.front();
        // Closing is a flag, not a repeated point: a triangle has a start, two segments and closed
        // set.
        for (std::size_t i = 1; i < points.size(); ++i) c.segments.push_back({false, {}, {}, points[i]});
        c.closed = name == "polygon";
        shape.contours.push_back(c);
      }
    } else {
      return false;
    }
    return true;
  }

  // Counts nested Children calls, the one for the root included.
  static constexpr int kMaxDepth = 256;

  std::string_view text_;
  SvgDrawing drawing_;
  int depth_ = 0;
};

}  // namespace

// Turns the reader's exceptions into the return value. On a fault the shapes gathered so far go
// away with the Reader, so no partial drawing gets out.
std::optional<SvgDrawing> ReadSvgDrawing(std::string_view text, std::string* error) {
  pugi::xml_document doc;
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
    return Reader(text).Read(root);
  } catch (const Fault& fault) {
    if (error) *error = fault.what;
    return std::nullopt;
  }
}

}  // namespace importer
