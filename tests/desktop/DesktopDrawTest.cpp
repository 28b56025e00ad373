#include <SDL_image.h>

#include <fstream>

#include "DesktopTestSupport.h"
#include "desktop/Gui.h"
#include "desktop/PictureRenderer.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"

namespace desktop::testing {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Rgba8;
using engine::Vector2;
using engine::Vector3;

constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255}, kGreen{0, 255, 0, 255};
constexpr Rgba8 kGrey{128, 128, 128, 255}, kWhite{255, 255, 255, 255}, kCyan{0, 255, 255, 255};

// Draws a box over the top-right corner from the overlay pass.
class OverlayBox : public engine::Component {
 public:
  // The box covers x 180 to 200 and y 380 to 400, with y counted from the bottom as in At, so
  // (190, 390) is its middle.
  void OnGUI() override { Gui::Box({180.0f, 380.0f, 20.0f, 20.0f}, Color{0.0f, 1.0f, 1.0f, 1.0f}); }
};

class DesktopDrawTest : public OffscreenTest {
 protected:
  // A camera at the origin seeing 5 units up and down: on 200 × 400 pixels one unit is 40 pixels
  // and the world origin is the screen's centre (100, 200).
  engine::Camera& MakeCamera() {
    auto& go = GameObject::Create("camera");
    go.tag = "MainCamera";
    go.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = go.AddComponent<engine::Camera>();
    camera.orthographicSize = 5.0f;
    // The same grey as kGrey, which the tests take to mean that nothing was drawn there.
    camera.backgroundColor = Color::FromRGBA8(128, 128, 128);
    return camera;
  }
  // At 100 picture pixels to a unit, a size of 100 gives one unit or 40 screen pixels, and 200
  // gives 80.
  engine::SpriteRenderer& MakeSprite(const std::string& name, const std::string& texture, Vector3 at, float pixels,
                                     Color color, int order) {
    auto& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.sprite = engine::Sprite::Make(texture, {pixels, pixels}, 100.0f);
    r.color = color;
    r.sortingOrder = order;
    return r;
  }
  // A quad from world (-2, -1) to (2, 1), texture coordinates 0..1 over it.
  engine::MeshRenderer& MakeQuad(std::shared_ptr<engine::Texture2D> texture) {
    auto& go = GameObject::Create("region");
    auto& r = go.AddComponent<engine::MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    // Four by two units come to 160 x 80 pixels, from (20, 160) to (180, 240) on the screen.
    mesh->vertices = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    r.mesh = mesh;
    r.texture = std::move(texture);
    return r;
  }
  // A canvas whose scaler keeps canvas units equal to pixels on this 200 × 400 surface.
  engine::Canvas& MakeCanvas(int order) {
    auto& go = GameObject::Create("canvas" + std::to_string(order));
    go.AddComponent<engine::RectTransform>();
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.sortingOrder = order;
    go.AddComponent<engine::CanvasScaler>().referenceResolution = {200.0f, 400.0f};
    return canvas;
  }
  // Pinning both anchors to the parent's bottom-left corner makes the position count from there.
  // With canvas units equal to pixels, centre and size can be read as screen pixels.
  GameObject& Place(engine::Canvas& canvas, const std::string& name, Vector2 centre, Vector2 size) {
    auto& go = GameObject::Create(name, &canvas.transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = Vector2{0.0f, 0.0f};
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return go;
  }
  // The picture has a single colour, so stretching its 8 x 8 pixels to another size leaves the
  // colour to compare unchanged. A failed ASSERT returns from this helper but not from the test
  // that called it.
  void WritePng(const std::string& name, Rgba8 colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
    ASSERT_EQ(IMG_SavePNG(s, (dir / (name + ".png")).string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
};

TEST_F(DesktopDrawTest, AWholeSceneLandsOnTheExpectedPixels) {
  WritePng("box", kBlue);
  Open();
  MakeCamera();
  // A picture from the art folder, drawn over a larger placeholder made later with a lower order.
  MakeSprite("box", "box", {-1.5f, 3.0f, 0.0f}, 100.0f, Color::White(), 1);
  // World (-1.5, 3) is pixel (40, 320). The picture spans x 20 to 60 and this sprite 0 to 80, so
  // (70, 320) shows the lower one alone.
  MakeSprite("under", "", {-1.5f, 3.0f, 0.0f}, 200.0f, Color::FromRGBA8(255, 255, 0), 0);
  // A sprite whose picture does not exist yet: a rounded rectangle of its colour.
  MakeSprite("missing", "no_such_picture", {1.5f, 3.0f, 0.0f}, 100.0f, Color::FromRGBA8(0, 255, 0), 0);
  // Stretched over the quad, a texel covers 80 x 40 pixels. The checks below read the texels at
  // their middles, such as (60, 180) for texel (0, 0).
  auto paint = std::make_shared<engine::Texture2D>(2, 2);
  paint->Set(0, 0, kRed);
  paint->Set(1, 0, kBlue);
  paint->Set(0, 1, kYellow);
  paint->Set(1, 1, kGreen);
  MakeQuad(paint);
  engine::Canvas& canvas = MakeCanvas(0);
  // The veil covers x 50 to 150 and y 20 to 60, so (40, 40) is 10 pixels outside it.
  Place(canvas, "veil", {100.0f, 40.0f}, {100.0f, 40.0f}).AddComponent<engine::Image>().color =
      Color{1.0f, 0.0f, 1.0f, 0.5f};
  auto& label = Place(canvas, "label", {100.0f, 130.0f}, {200.0f, 50.0f}).AddComponent<engine::Text>();
  label.text = "HELLO";
  label.fontSize = 40.0f;
  label.color = Color::Black();
  GameObject::Create("overlay").AddComponent<OverlayBox>();
  Frame();

  EXPECT_EQ(engine.screenWidth, kWidth);
  EXPECT_EQ(engine.screenHeight, kHeight);
  EXPECT_THAT(At(5, 5 + 100), IsRgb(kGrey, 0)) << "background of the camera";
  EXPECT_THAT(At(40, 320), IsRgb(kBlue, 0)) << "the picture";
  EXPECT_THAT(At(40 + 30, 320), IsRgb(kYellow, 0)) << "the larger sprite under it";
  EXPECT_THAT(At(160, 320), IsRgb(kGreen, 0)) << "placeholder centre";
  EXPECT_THAT(At(160 + 18, 320), IsRgb(kGreen, 0)) << "placeholder edge middle";
  EXPECT_THAT(At(160 - 19, 320 - 19), IsRgb(kGrey, 0)) << "placeholder corners are rounded";
  // Texture row 0 is the bottom (v = 0), column 0 the left.
  EXPECT_THAT(At(60, 180), IsRgb(kRed, 0));
  EXPECT_THAT(At(140, 180), IsRgb(kBlue, 0));
  EXPECT_THAT(At(60, 220), IsRgb(kYellow, 0));
  EXPECT_THAT(At(140, 220), IsRgb(kGreen, 0));
  // Magenta at half alpha over grey 128: 255 * 0.5 + 128 * 0.5 = 191.5 for red and blue, and 128 *
  // 0.5 = 64 for green. The last argument leaves room for rounding.
  EXPECT_THAT(At(100, 40), IsRgb((Rgba8{191, 64, 191, 255}), 3)) << "half-transparent image over the background";
  EXPECT_THAT(At(40, 40), IsRgb(kGrey, 0)) << "outside the image";
  EXPECT_THAT(At(190, 390), IsRgb(kCyan, 0)) << "overlay box";

  // The label's box takes rows 105 to 155. The veil ends at 60 and the quad starts at 160, so dark
  // pixels in between come from the text. Counting them keeps the test independent of the exact
  // shapes of the letters.
  int dark = 0, left = 0, right = 0;
  for (int y = 105; y < 155; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (At(x, y).r < 60) {
        ++dark;
        (x < 100 ? left : right) += 1;
      }
  EXPECT_GT(dark, 100) << "the text is drawn";
  // Asking for a third on either side, and not a half, leaves room for letters of unequal weight.
  EXPECT_GT(left, dark / 3) << "and centred";
  EXPECT_GT(right, dark / 3);

  const std::string shot = (dir / "shot.png").string();
  std::string error;
  ASSERT_TRUE(backend.SaveScreenshot(shot, &error)) << error;
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  // The loaded picture may have another pixel format, and px is read below as bytes in the order
  // red, green, blue, alpha.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, kWidth);
  EXPECT_EQ(rgba->h, kHeight);
  // The picture's rows count from the top and At from the bottom, so y 320 is row 400 - 1 - 320 =
  // 79. Rows are pitch bytes apart, which can be more than their pixels need.
  const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + (kHeight - 1 - 320) * rgba->pitch + 40 * 4;
  EXPECT_THAT((Rgba8{px[0], px[1], px[2], px[3]}), IsRgb(kBlue, 0)) << "the screenshot holds the frame";
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
}

// A text too long for its box stays inside it: a little too wide shrinks to one centred line, far
// too wide wraps and shrinks until its lines fit the box's height, never spilling over what lies
// above and below it (a long name under the top bar's buttons).
TEST_F(DesktopDrawTest, TextTooLongForItsBoxStaysInsideIt) {
  Open();
  MakeCamera();
  engine::Canvas& canvas = MakeCanvas(0);
  struct Case {
    const char* words;
    float size;
  } cases[] = {{"Trace & Paint", 40.0f}, {"A very long character name that goes on and on", 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // A box 160 x 40 pixels, its centre at (100, 200).
    auto& label = Place(canvas, c.words, {100.0f, 200.0f}, {160.0f, 40.0f}).AddComponent<engine::Text>();
    label.text = c.words;
    label.fontSize = c.size;
    label.color = Color::Black();
    Frame();
    int inside = 0, outside = 0, left = 0, right = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (At(x, y).r >= 60) continue;
        const bool in = x >= 20 && x < 180 && y >= 180 && y < 220;
        (in ? inside : outside) += 1;
        (x < 100 ? left : right) += 1;
      }
    EXPECT_GT(inside, 50) << "the text is drawn";
    EXPECT_EQ(outside, 0) << "nothing of it outside its box";
    EXPECT_GT(left, inside / 3) << "centred";
    EXPECT_GT(right, inside / 3);
    label.gameObject().SetActive(false);
  }
}

TEST_F(DesktopDrawTest, OnlyTheDirtyPartOfAPaintTextureIsUploaded) {
  Open();
  MakeCamera();
  // 8 × 4 texels over 160 × 80 pixels: each texel is a 20-pixel square, the quad starts at (20, 160).
  auto paint = std::make_shared<engine::Texture2D>(8, 4, kWhite);
  engine::MeshRenderer& region = MakeQuad(paint);
  Frame();
  // The counters add up from the start, so this copy is the base for the differences below.
  const auto first = backend.uploadStats();
  EXPECT_EQ(first.rows, 4u);
  // 8 x 4 texels at 4 bytes each are 128 bytes.
  EXPECT_EQ(first.bytes, 8u * 4u * 4u);
  EXPECT_TRUE(paint->dirty().empty());

  Frame();
  EXPECT_EQ(backend.uploadStats().bytes, first.bytes) << "nothing changed, nothing sent";

  // The two texels touch just at a corner. The rectangle around them is columns 2 and 3 of rows 1
  // and 2, so 2 rows and 16 bytes go up although only two texels changed.
  paint->Set(2, 1, kRed);
  paint->Set(3, 2, kRed);
  Frame();
  const auto second = backend.uploadStats();
  EXPECT_EQ(second.rows - first.rows, 2u);
  EXPECT_EQ(second.bytes - first.bytes, 2u * 2u * 4u) << "the 2 × 2 rectangle around both texels";
  // Reads the middle of a texel: column 2, row 1 is (20 + 40 + 10, 160 + 20 + 10) = (70, 190).
  EXPECT_THAT(At(20 + 2 * 20 + 10, 160 + 1 * 20 + 10), IsRgb(kRed, 0));
  EXPECT_THAT(At(20 + 3 * 20 + 10, 160 + 2 * 20 + 10), IsRgb(kRed, 0));
  // Texel (2, 2) lies in the uploaded rectangle but was not painted, so it must still be white.
  EXPECT_THAT(At(20 + 2 * 20 + 10, 160 + 2 * 20 + 10), IsRgb(kWhite, 0));

  // A new texture in the same renderer goes up whole.
  region.texture = std::make_shared<engine::Texture2D>(8, 4, kBlue);
  Frame();
  // Nothing was painted on the new texture after it was made, yet its full 128 bytes are due,
  // because the earlier upload belonged to another texture.
  EXPECT_EQ(backend.uploadStats().bytes - second.bytes, 8u * 4u * 4u);
  EXPECT_THAT(At(60, 190), IsRgb(kBlue, 0));
}

// A picture taken beside the frame (the kept picture, the time-lapse) sees the paint as it is and
// leaves the dirty mark to the frame's own drawing, which still sends the change.
TEST_F(DesktopDrawTest, APictureBesideTheFrameShowsThePaintAndLeavesItsUploadToTheFrame) {
  Open();
  MakeCamera();
  auto paint = std::make_shared<engine::Texture2D>(8, 4, kWhite);
  engine::MeshRenderer& region = MakeQuad(paint);
  Frame();
  paint->Set(2, 1, kRed);

  desktop::PictureRenderer pictures({dir.string()});
  const auto frame = desktop::PictureRenderer::FrameOf(region.gameObject(), 432);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 432);  // 4 × 2 world units and their margin
  EXPECT_EQ(frame->height, 232);
  const auto picture = pictures.Render(region.gameObject(), *frame, Color::FromRGBA8(128, 128, 128));
  ASSERT_TRUE(picture);
  // Texel (2, 1) is centred at world (-0.75, -0.25); pictures are stored top row first.
  const auto pixelAt = [&](float wx, float wy) {
    const int x = static_cast<int>((wx - frame->world.x) / frame->world.width * static_cast<float>(frame->width));
    const int y = static_cast<int>((frame->world.y + frame->world.height - wy) / frame->world.height *
                                   static_cast<float>(frame->height));
    const auto* p = &picture->pixels[static_cast<std::size_t>((y * frame->width + x) * 4)];
    return Rgba8{p[0], p[1], p[2], p[3]};
  };
  EXPECT_THAT(pixelAt(-0.75f, -0.25f), IsRgb(kRed, 0));
  EXPECT_THAT(pixelAt(0.75f, 0.25f), IsRgb(kWhite, 0));
  EXPECT_THAT(pixelAt(frame->world.x + 0.05f, frame->world.y + 0.05f), IsRgb(kGrey, 0)) << "the margin";
  EXPECT_FALSE(paint->dirty().empty()) << "the frame's drawing has not sent the change yet";

  Frame();
  EXPECT_THAT(At(20 + 2 * 20 + 10, 160 + 1 * 20 + 10), IsRgb(kRed, 0));
  EXPECT_TRUE(paint->dirty().empty());
}

TEST_F(DesktopDrawTest, FilledImagesAndSlidersShowTheirAmount) {
  struct Case {
    const char* what;
    engine::FillMethod method;
    float amount;
    std::vector<Vector2> filled;  // points inside the 100 × 100 image, relative to its bottom-left
    std::vector<Vector2> empty;
  };
  // The points lie close to where the fill ends: 0.3 across fills x 25 but not 35. A radial 0.9
  // stops at 324 degrees clockwise from the top. Seen from the centre, (5, 95) is at 315 degrees
  // and filled, while (45, 95) is at about 354 and empty.
  const Case cases[] = {
      {"horizontal", engine::FillMethod::Horizontal, 0.3f, {{5, 50}, {25, 95}}, {{35, 50}, {90, 5}}},
      {"vertical", engine::FillMethod::Vertical, 0.6f, {{50, 5}, {95, 55}}, {{50, 65}, {5, 95}}},
      // Clockwise from the top: a quarter is the top-right quadrant.
      {"radial quarter", engine::FillMethod::Radial360, 0.25f, {{75, 75}, {95, 55}}, {{25, 75}, {25, 25}, {75, 25}}},
      {"radial most", engine::FillMethod::Radial360, 0.9f, {{75, 75}, {75, 25}, {25, 25}, {5, 95}}, {{45, 95}}},
      {"none", engine::FillMethod::Horizontal, 0.0f, {}, {{5, 5}, {50, 50}}},
  };
  Open();
  engine::Canvas& canvas = MakeCanvas(0);
  GameObject& go = Place(canvas, "fill", {100.0f, 200.0f}, {100.0f, 100.0f});
  auto& image = go.AddComponent<engine::Image>();
  image.type = engine::ImageType::Filled;
  image.color = Color::White();
  // The bar spans x 50 to 150, so a value of 0.25 fills it up to x = 75, and the checks at 55 and
  // 90 fall on either side.
  GameObject& bar = Place(canvas, "bar", {100.0f, 50.0f}, {100.0f, 20.0f});
  bar.AddComponent<engine::Image>().color = Color::Black();
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.SetValue(0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    // One image goes through the whole table, so a frame has to start from a cleared surface; a
    // fill left from the case before could show in this one's empty points. Adding 50 and 150
    // below moves a point from the image's corner to the screen.
    Frame();
    // No camera: the frame is cleared to black.
    for (Vector2 p : c.filled)
      EXPECT_THAT(At(50 + static_cast<int>(p.x), 150 + static_cast<int>(p.y)), IsRgb(kWhite, 0)) << p.x << "," << p.y;
    for (Vector2 p : c.empty)
      EXPECT_THAT(At(50 + static_cast<int>(p.x), 150 + static_cast<int>(p.y)), IsRgb((Rgba8{0, 0, 0, 255}), 0))
          << p.x << "," << p.y;
  }
  // The fill's exact colour is not fixed here: enough green tells it from the black track.
  const Rgba8 fill = At(55, 50), track = At(90, 50);
  EXPECT_GT(fill.g, 100) << "the slider's fill covers its first quarter";
  EXPECT_THAT(track, IsRgb((Rgba8{0, 0, 0, 255}), 0)) << "and leaves the rest of the track";
}

TEST_F(DesktopDrawTest, CanvasesDrawBySortingOrderAndChildrenOverParents) {
  Open();
  engine::Canvas& top = MakeCanvas(2);  // made first, drawn last
  engine::Canvas& bottom = MakeCanvas(1);
  // Around (50, 50) this square spans 30 to 70, the child 20 to 80 and the parent 10 to 90. Going
  // up, y 75 is past the red square but on the child, and y 85 is past the child but on the
  // parent.
  Place(top, "top", {50.0f, 50.0f}, {40.0f, 40.0f}).AddComponent<engine::Image>().color = Color{1, 0, 0, 1};
  GameObject& parent = Place(bottom, "parent", {50.0f, 50.0f}, {80.0f, 80.0f});
  parent.AddComponent<engine::Image>().color = Color{0, 0, 1, 1};
  // Made without Place, so the anchors keep their defaults, and the child lands in the middle of
  // its parent.
  auto& child = GameObject::Create("child", &parent.transform());
  auto& rt = child.AddComponent<engine::RectTransform>();
  rt.sizeDelta = {60.0f, 60.0f};
  child.AddComponent<engine::Image>().color = Color{0, 1, 0, 1};
  // A button that cannot be pressed shows dimmed.
  GameObject& off = Place(bottom, "off", {150.0f, 50.0f}, {40.0f, 40.0f});
  off.AddComponent<engine::Image>().color = Color::White();
  off.AddComponent<engine::Button>().interactable = false;
  Frame();
  EXPECT_THAT(At(50, 50), IsRgb(kRed, 0));
  EXPECT_THAT(At(50, 50 + 25), IsRgb(kGreen, 0));
  EXPECT_THAT(At(50, 50 + 35), IsRgb(kBlue, 0));
  EXPECT_THAT(At(150, 50), IsRgb((Rgba8{100, 100, 100, 255}), 3));

  // Switching off the parent alone must take the child with it, so (50, 75) falls back to the
  // black background.
  parent.SetActive(false);
  Frame();
  EXPECT_THAT(At(50, 50 + 25), IsRgb((Rgba8{0, 0, 0, 255}), 0)) << "inactive subtrees are not drawn";
}

// The pen is a world sprite with a high order, made after the HUD: it still passes under the HUD.
TEST_F(DesktopDrawTest, WorldSpritesOfAnyOrderDrawUnderEveryCanvas) {
  Open();
  MakeCamera();
  engine::Canvas& hud = MakeCanvas(0);
  Place(hud, "button", {100.0f, 200.0f}, {40.0f, 40.0f}).AddComponent<engine::Image>().color = Color{1, 0, 0, 1};
  // 200 picture pixels are 80 on the screen, so the pen spans 60 to 140 around the centre and the
  // button 80 to 120. An order of 100 does not lift the pen over a canvas of order 0.
  MakeSprite("pen", "", {0.0f, 0.0f, 0.0f}, 200.0f, Color::FromRGBA8(0, 255, 0), 100);
  Frame();
  EXPECT_THAT(At(100, 200), IsRgb(kRed, 0)) << "the button over the pen";
  EXPECT_THAT(At(130, 200), IsRgb(kGreen, 0)) << "the pen beside it";
}

TEST_F(DesktopDrawTest, VectorPicturesAreRasterisedAtTheirDrawnSize) {
  // Left half red, right half transparent: the image's own colour tints it, the background shows
  // through the transparent half.
  std::ofstream(dir / "flag.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
         R"(<rect x="0" y="0" width="5" height="10" fill="#ffffff"/></svg>)";
  // The temporary stream closes at the end of the statement, so the file is complete before Open.
  std::ofstream(dir / "broken.svg") << "<svg this is not";
  Open();
  engine::Canvas& canvas = MakeCanvas(0);
  auto& flag = Place(canvas, "flag", {100.0f, 200.0f}, {160.0f, 160.0f}).AddComponent<engine::Image>();
  flag.sprite = engine::Sprite::Make("flag", {10.0f, 10.0f});
  // The drawn half is white in the file, so multiplying it by this colour gives pure green.
  flag.color = Color{0.0f, 1.0f, 0.0f, 1.0f};
  auto& broken = Place(canvas, "broken", {100.0f, 50.0f}, {60.0f, 60.0f}).AddComponent<engine::Image>();
  broken.sprite = engine::Sprite::Make("broken", {10.0f, 10.0f});
  broken.color = Color{0.0f, 0.0f, 1.0f, 1.0f};
  Frame();
  EXPECT_THAT(At(25, 200), IsRgb(kGreen, 0));
  // The image runs from x 20 to 180, so the colour ends at 100. A raster at the file's own 10 x 10
  // would have pixels 16 wide on the screen, and smoothing between them would already blur the
  // colour 5 pixels from the edge.
  EXPECT_THAT(At(95, 200), IsRgb(kGreen, 0)) << "sharp up to the middle at 160 pixels";
  EXPECT_THAT(At(105, 200), IsRgb((Rgba8{0, 0, 0, 255}), 0));
  EXPECT_THAT(At(100, 50), IsRgb(kBlue, 0)) << "an unreadable picture draws as its placeholder";
  EXPECT_TRUE(engine::Log::Contains("broken.svg")) << "and says which file";
}

TEST_F(DesktopDrawTest, OneVectorPictureDrawnAtTwoShapesFillsEachToItsEdges) {
  // A wide bar: drawn into a tall box it fits as a thin band (its own aspect is kept); that raster
  // must not be stretched onto a wide box drawn later, or the wide one comes out squashed.
  std::ofstream(dir / "bar.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10" viewBox="0 0 40 10">)"
         R"(<rect x="0" y="0" width="40" height="10" fill="#ffffff"/></svg>)";
  Open();
  engine::Canvas& canvas = MakeCanvas(0);
  // At the bar's 4:1 shape a width of 120 leaves a band 30 high, from y 275 to 305, in a box that
  // runs from 190 to 390.
  auto& tall = Place(canvas, "tall", {100.0f, 290.0f}, {120.0f, 200.0f}).AddComponent<engine::Image>();
  tall.sprite = engine::Sprite::Make("bar", {40.0f, 10.0f});
  tall.color = Color{0.0f, 1.0f, 0.0f, 1.0f};
  // Drawn once before the wide box exists, so the picture has already been rasterised for the tall
  // shape when the wide one asks for it.
  Frame();
  // 148 x 37 is exactly 4:1 and spans x 26 to 174 and y 81.5 to 118.5. If the tall raster were
  // stretched onto it, the band would be 37 * 30 / 200, under 6 pixels high, and the checks at y
  // 116 and 84 would miss it.
  auto& wide = Place(canvas, "wide", {100.0f, 100.0f}, {148.0f, 37.0f}).AddComponent<engine::Image>();
  wide.sprite = engine::Sprite::Make("bar", {40.0f, 10.0f});
  wide.color = Color{0.0f, 1.0f, 0.0f, 1.0f};
  Frame();
  EXPECT_THAT(At(100, 290), IsRgb(kGreen, 0)) << "the tall box shows the bar in its middle";
  EXPECT_THAT(At(100, 340), IsRgb((Rgba8{0, 0, 0, 255}), 0)) << "and nothing above it";
  EXPECT_THAT(At(100, 100 + 16), IsRgb(kGreen, 0)) << "the wide box (the bar's own shape) is filled up to its top edge";
  EXPECT_THAT(At(100, 100 - 16), IsRgb(kGreen, 0)) << "and down to its bottom edge";
  EXPECT_THAT(At(30, 100), IsRgb(kGreen, 0)) << "and across its whole width";
}

TEST_F(DesktopDrawTest, AStripOfTrianglesSharingEdgesLeavesNoSeams) {
  Open();
  MakeCamera();
  // A vertical stroke like the spline package makes: many short quads at fractional positions.
  auto& r = GameObject::Create("stroke").AddComponent<engine::MeshRenderer>();
  auto mesh = std::make_shared<engine::Mesh>();
  // 41 pairs of points, 0.0527 units or about 2.1 pixels apart, so the quads meet at fractional
  // rows. They run from y 0.108 down to 0.108 - 40 * 0.0527 = -2.
  for (int i = 0; i <= 40; ++i) {
    const float y = 0.108f - static_cast<float>(i) * 0.0527f;  // top down, as SDL counts rows
    mesh->vertices.push_back({0.0071f, y, 0.0f});
    mesh->vertices.push_back({0.2133f, y, 0.0f});
  }
  // Points 2i and 2i + 1 are the upper edge of quad i, 2i + 2 and 2i + 3 the lower one, which the
  // next quad takes as its upper edge. The quad's two triangles share the diagonal from 2i to 2i +
  // 3.
  for (int i = 0; i < 40; ++i)
    mesh->triangles.insert(mesh->triangles.end(), {2 * i, 2 * i + 1, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 2});
  r.mesh = mesh;
  r.materialColor = Color::Black();
  // Black on the grey background with an exact match makes a single missed row show up. The rows
  // read below stay about two pixels clear of both ends, where a row may be partly covered.
  Frame();
  // World y -2 .. 0.108 is screen y 120 .. 204; x 0.0071 .. 0.2133 is 100.3 .. 108.5.
  for (int y = 122; y < 202; ++y) EXPECT_THAT(At(104, y), IsRgb((Rgba8{0, 0, 0, 255}), 0)) << "row " << y;
}

TEST_F(DesktopDrawTest, ParticlesDrawWhereTheEngineMovedThem) {
  Open();
  MakeCamera();
  auto& go = GameObject::Create("sparks");
  go.transform().SetPosition({1.0f, -2.0f, 0.0f});  // screen (140, 120)
  auto& ps = go.AddComponent<engine::ParticleSystem>();
  // With speed 0 and no further emission the three particles stay at the emitter, and a lifetime
  // of 10 seconds is meant to outlast the few frames drawn here.
  ps.burstCount = 3;
  ps.startSpeed = 0.0f;
  ps.startSize = 0.5f;  // 20 pixels
  ps.startLifetime = 10.0f;
  ps.emissionRate = 0.0f;
  ps.startColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
  ps.Play();
  Frame();
  EXPECT_THAT(At(140, 120), IsRgb(kRed, 0));
  // A particle 20 pixels wide reaches 10 from its middle, up to y 130, so 135 must show the
  // background.
  EXPECT_THAT(At(140, 120 + 15), IsRgb(kGrey, 0)) << "a particle is its size, no larger";
  ps.Clear();
  Frame();
  EXPECT_THAT(At(140, 120), IsRgb(kGrey, 0)) << "gone with the particles";
}

}  // namespace
}  // namespace desktop::testing
