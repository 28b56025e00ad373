// Pages as drawing programs write them (style sheets, comments in styles, CSS transforms, nested
// viewports, absolute units): each imports to the geometry and colours librsvg draws for it. The
// regions' triangles are rasterised in their own colour and compared pixel by pixel with
// librsvg's picture of the same page.

#include <cairo.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "importer/Affine.h"
#include "importer/Importer.h"
#include "importer/SvgNumbers.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;
using Context = std::unique_ptr<cairo_t, void (*)(cairo_t*)>;

constexpr int kSize = 400;  // pixels across the 200-unit pages below

Surface NewSurface() { return {cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize), cairo_surface_destroy}; }

Surface RenderWithLibrsvg(const std::string& svg) {
  Surface surface = NewSurface();
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    ADD_FAILURE() << "librsvg cannot read the page: " << (error ? error->message : "?");
    if (error) g_error_free(error);
    return surface;
  }
  // CSS's 96 px to the inch (librsvg's own default is 90).
  rsvg_handle_set_dpi(handle, 96.0);
  const Context cr(cairo_create(surface.get()), cairo_destroy);
  const RsvgRectangle viewport{0, 0, kSize, kSize};
  if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &error)) {
    ADD_FAILURE() << "librsvg cannot render the page: " << (error ? error->message : "?");
    if (error) g_error_free(error);
  }
  g_object_unref(handle);
  cairo_surface_flush(surface.get());
  return surface;
}

// The template's regions (then its line art) filled in their own colour, the square page box
// mapped onto the picture as librsvg maps the viewBox.
Surface RenderTemplate(const assets::CharacterAsset& asset) {
  Surface surface = NewSurface();
  const Context cr(cairo_create(surface.get()), cairo_destroy);
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
  const double w = asset.picture.width, h = asset.picture.height;  // world units
  const auto fill = [&](const std::vector<engine::Vector3>& v, const std::vector<int>& triangles, engine::Color c) {
    cairo_set_source_rgba(cr.get(), c.r, c.g, c.b, c.a);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      for (int k = 0; k < 3; ++k) {
        const engine::Vector3& p = v[static_cast<std::size_t>(triangles[t + static_cast<std::size_t>(k)])];
        const double x = (static_cast<double>(p.x) / w + 0.5) * kSize;
        const double y = (0.5 - static_cast<double>(p.y) / h) * kSize;
        k == 0 ? cairo_move_to(cr.get(), x, y) : cairo_line_to(cr.get(), x, y);
      }
      cairo_close_path(cr.get());
    }
    cairo_fill(cr.get());
  };
  for (const auto& r : asset.regions) fill(r.vertices, r.triangles, r.colors.front());
  for (const auto& art : asset.lineArt) fill(art.vertices, art.triangles, art.color);
  cairo_surface_flush(surface.get());
  return surface;
}

struct Agreement {
  double iou = 0;         // filled pixels in both over filled pixels in either
  double sameColour = 0;  // of the pixels filled in both, those of the same colour
};

Agreement Compare(cairo_surface_t* expected, cairo_surface_t* actual) {
  const int stride = cairo_image_surface_get_stride(expected);
  const unsigned char* e = cairo_image_surface_get_data(expected);
  const unsigned char* a = cairo_image_surface_get_data(actual);
  long both = 0, either = 0, same = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::uint32_t pe = 0, pa = 0;
      std::memcpy(&pe, e + y * stride + x * 4, 4);
      std::memcpy(&pa, a + y * stride + x * 4, 4);
      const bool fe = (pe >> 24) >= 128, fa = (pa >> 24) >= 128;
      either += fe || fa;
      if (!(fe && fa)) continue;
      ++both;
      bool close = true;
      for (int shift : {0, 8, 16}) {
        // Premultiplied; a fully covered pixel of both carries its plain colour.
        const int ce = static_cast<int>((pe >> shift) & 0xff) * 255 / static_cast<int>(pe >> 24);
        const int ca = static_cast<int>((pa >> shift) & 0xff) * 255 / static_cast<int>(pa >> 24);
        close = close && std::abs(ce - ca) <= 12;
      }
      same += close;
    }
  }
  return {either ? static_cast<double>(both) / static_cast<double>(either) : 0.0,
          both ? static_cast<double>(same) / static_cast<double>(both) : 0.0};
}

struct PageCase {
  const char* name;
  const char* body;  // inside <svg viewBox="0 0 200 200">
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class DrawingProgramPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(DrawingProgramPageTest, ImportsAsLibrsvgDrawsIt) {
  const std::string svg =
      fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">{}</svg>)", GetParam().body);
  importer::ImportOptions options;
  options.mural = true;  // regions only: nothing to trace is needed
  options.renderPicture = false;
  const importer::ImportResult result = importer::ImportSvgText(svg, "page.svg", "page", options);
  ASSERT_TRUE(result.asset) << result.error;
  const Surface expected = RenderWithLibrsvg(svg), actual = RenderTemplate(*result.asset);
  const Agreement agreement = Compare(expected.get(), actual.get());
  EXPECT_GE(agreement.iou, 0.98);
  EXPECT_GE(agreement.sameColour, 0.98);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DrawingProgramPageTest,
    ::testing::Values(
        // Style sheets: type, class, id and compounds; later rules win; the style attribute over
        // the sheet over the presentation attribute; !important over the style attribute.
        PageCase{"TypeRuleOverPresentationAttribute",
                 R"(<style>rect { fill: green }</style><rect fill="red" x="20" y="20" width="160" height="160"/>)"},
        PageCase{"ClassRulesOfAnExport", R"(<defs><style>.cls-1{fill:#f4c20d;}.cls-2{fill:#1a73e8;}</style></defs>
                 <path class="cls-2" d="M20 20 H100 V180 H20 Z"/><path class="cls-1" d="M100 20 H180 V180 H100 Z"/>)"},
        PageCase{"IdOverClassOverType",
                 R"(<style>#a { fill: blue } .c { fill: red } rect { fill: black }</style>
                 <rect id="a" class="c" x="20" y="20" width="70" height="160"/>
                 <rect class="c" x="110" y="20" width="70" height="160"/>)"},
        PageCase{"LaterRuleAndCompoundSelector",
                 R"(<style>rect.c.d { fill: teal } .c { fill: red } .c { fill: orange }</style>
                 <rect class="c d" x="20" y="20" width="70" height="160"/>
                 <rect class=" c " x="110" y="20" width="70" height="160"/>)"},
        PageCase{"StyleAttributeOverSheetAndImportantOverBoth",
                 R"(<style>.c { fill: red } .i { fill: purple !important }</style>
                 <rect class="c" style="fill: green" x="20" y="20" width="70" height="160"/>
                 <rect class="i" style="fill: green" x="110" y="20" width="70" height="160"/>)"},
        PageCase{"CdataSheetAndGroupsInheriting",
                 R"(<style><![CDATA[ g.warm { fill: #e8710a } ]]></style>
                 <g class="warm"><circle cx="100" cy="100" r="70"/></g>)"},
        // Comments and !important in the style attribute.
        PageCase{"CommentInsideStyle",
                 R"(<rect style="/*c*/fill:green; /* another */" x="20" y="20" width="160" height="160"/>)"},
        PageCase{"ImportantInsideStyle",
                 R"(<rect style="fill: green !important" x="20" y="20" width="160" height="160"/>)"},
        // A CSS transform (with units) in the style attribute and in a sheet.
        PageCase{"CssTransformInStyle",
                 R"~(<rect style="transform: translate(80px, 80px)" fill="green" width="60" height="60"/>)~"},
        PageCase{"CssTransformInSheet",
                 R"(<style>#r { transform: translate(20px, 30px) rotate(45deg) scale(1.5) }</style>
                 <rect id="r" x="40" fill="navy" width="60" height="40"/>)"},
        // Nested viewports: position, size, viewBox fitted (meet, centred), aligned, stretched.
        PageCase{"NestedViewport", R"(<svg x="100" y="100" width="100" height="100" viewBox="0 0 10 10">
                 <rect fill="green" x="1" y="1" width="8" height="8"/></svg>
                 <rect fill="red" x="10" y="10" width="50" height="50"/>)"},
        PageCase{"NestedViewportMeetAndSlice",
                 R"(<svg x="0" y="0" width="200" height="100" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMid meet">
                 <circle fill="blue" cx="5" cy="5" r="4"/></svg>
                 <svg x="0" y="100" width="200" height="100" viewBox="0 0 10 10" preserveAspectRatio="none">
                 <circle fill="orange" cx="5" cy="5" r="4"/></svg>)"},
        PageCase{"NestedViewportInPercent", R"(<svg x="50%" y="0" width="50%" height="50%">
                 <rect fill="green" x="10" y="10" width="80" height="80"/></svg>)"},
        // Absolute units, and a negative radius taken as auto.
        PageCase{"AbsoluteUnits", R"(<rect fill="green" x="5mm" y="0.5in" width="72pt" height="3pc"/>
                 <circle fill="blue" cx="4cm" cy="4cm" r="10mm"/>)"},
        PageCase{"NegativeRadiusIsAuto",
                 R"(<rect fill="green" x="20" y="20" width="160" height="160" rx="-5" ry="40"/>)"},
        // Shapes that fill nothing are left out and the page stands: a stroked line with SVG's
        // default fill (its stroke drawn as line art), an empty path, a rect of no width.
        PageCase{"StrokedLineEmptyPathAndZeroWidthRectInTheColourGroup",
                 R"(<g id="color"><rect fill="green" x="20" y="20" width="160" height="160"/>
                 <path d="M30 30 L170 170" stroke="black" stroke-width="8"/><path d=""/>
                 <rect fill="red" x="10" y="10" width="0" height="50"/></g>)"}));

importer::ImportResult ImportMural(const std::string& body) {
  importer::ImportOptions options;
  options.mural = true;
  options.renderPicture = false;
  return importer::ImportSvgText(
      fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">{}</svg>)", body), "page.svg",
      "page", options);
}

// The transform attribute is a presentation attribute, so CSS replaces it, as browsers do
// (librsvg 2.54 lets the attribute win, so this is not compared with its picture).
TEST(DrawingProgramPagesTest, ACssTransformReplacesTheTransformAttribute) {
  const auto both = ImportMural(
      R"~(<rect style="transform: translate(20px, 30px)" transform="translate(100 100)" width="60" height="40"/>)~");
  const auto css = ImportMural(R"~(<rect style="transform: translate(20px, 30px)" width="60" height="40"/>)~");
  ASSERT_TRUE(both.asset && css.asset) << both.error << css.error;
  EXPECT_EQ(both.asset->regions[0].vertices, css.asset->regions[0].vertices);
}

TEST(DrawingProgramPagesTest, ShapesThatFillNothingAreLeftOutWithAWarning) {
  const importer::ImportResult result = ImportMural(R"(<g id="color"><path d="M30 30 L170 170" stroke="black"/>
    <path d=""/><rect x="10" y="10" width="0" height="50"/><rect x="20" y="20" width="160" height="160"/></g>)");
  ASSERT_TRUE(result.asset) << result.error;
  EXPECT_EQ(result.asset->regions.size(), 1u);
  EXPECT_EQ(result.shapesDropped, 3);
  // Nothing but such shapes: no region is left, and the page is refused.
  EXPECT_FALSE(ImportMural(R"(<path d="M30 30 L170 170" stroke="black"/><path d=""/>)").asset);
}

TEST(DrawingProgramPagesTest, UnreadSelectorsAndPropertiesAreEachNamedOnce) {
  const importer::ImportResult result = ImportMural(
      R"(<style>@media print { rect { fill: red } } g > rect { fill: red } rect:hover { fill: red }
      rect { fill: green; opacity: 0.5; stroke-miterlimit: 4 } .x { opacity: 1 }</style>
    <rect x="20" y="20" width="160" height="160"/>)");
  ASSERT_TRUE(result.asset) << result.error;
  ASSERT_EQ(result.asset->regions.size(), 1u);
  EXPECT_EQ(result.asset->regions[0].colors.front().g, engine::Color::FromRGBA8(0, 128, 0).g);
  std::string selectors, properties;
  for (const std::string& w : result.warnings) {
    if (w.find("selectors") != std::string::npos) selectors += w;
    if (w.find("properties") != std::string::npos) properties += w;
  }
  EXPECT_EQ(selectors,
            "page.svg: style sheet: the selectors \"@media\", \"g > rect\", \"rect:hover\" are not read "
            "(their rules are skipped)");
  EXPECT_EQ(properties, "page.svg: style sheet: the properties \"opacity\", \"stroke-miterlimit\" are not read");
}

TEST(DrawingProgramPagesTest, RelativeUnitsAreRefusedNamingTheUnit) {
  for (const char* length : {"2em", "50%", "10vw"}) {
    const importer::ImportResult result = ImportMural(fmt::format(R"(<rect width="{}" height="20"/>)", length));
    EXPECT_FALSE(result.asset) << length;
    EXPECT_NE(result.error.find("is relative"), std::string::npos) << result.error;
  }
}

TEST(CssTransformTest, UnitsAndOneAxisFormsReadAsTheirSvgEquivalents) {
  struct Case {
    const char* css;
    const char* svg;
  };
  for (const Case& c : {Case{"translate(80px, 80px)", "translate(80 80)"}, Case{"translateX(1in)", "translate(96 0)"},
                        Case{"translateY(-5px)", "translate(0 -5)"}, Case{"rotate(0.25turn)", "rotate(90)"},
                        Case{"rotate(3.14159265358979rad)", "rotate(180)"}, Case{"scaleX(2) scaleY(3)", "scale(2 3)"},
                        Case{"skewX(45deg)", "skewX(45)"}, Case{"none", "scale(1)"}}) {
    std::string error;
    const auto css = importer::ParseCssTransform(c.css, &error);
    ASSERT_TRUE(css) << c.css << ": " << error;
    const auto svg = importer::ParseTransform(c.svg, &error);
    ASSERT_TRUE(svg) << c.svg;
    for (const auto& [got, want] : {std::pair{css->a, svg->a},
                                    {css->b, svg->b},
                                    {css->c, svg->c},
                                    {css->d, svg->d},
                                    {css->e, svg->e},
                                    {css->f, svg->f}}) {
      EXPECT_NEAR(got, want, 1e-9) << c.css;
    }
  }
  std::string error;
  EXPECT_FALSE(importer::ParseCssTransform("translate(2em, 0)", &error));
  EXPECT_NE(error.find("\"em\""), std::string::npos) << error;
  EXPECT_FALSE(importer::ParseCssTransform("rotate(10px)", &error));
}

}  // namespace
