// A small RGBA float canvas with anti-aliased shapes drawn from signed distances,
// gradients, text through SDL_ttf, blur-based glows, and PNG/JPEG output.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace gen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static Color Rgb(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    Color WithAlpha(float na) const { return {r, g, b, na}; }
    Color Scaled(float k) const { return {r * k, g * k, b * k, a}; }
};
Color Mix(const Color& a, const Color& b, float t);

// The palette shared by all art.
namespace pal {
extern const Color kDeepGreen, kGreen, kLeaf, kLightGreen, kGold, kDarkGold, kPaleGold, kCream, kBlack,
    kWhite, kRed, kDarkRed, kBrown, kOrange, kSilver, kGrey;
}

// Paint: colour at a pixel (x, y are canvas coordinates of the pixel centre).
using Paint = std::function<Color(float x, float y)>;
Paint Solid(Color c);
Paint VGradient(float y0, Color c0, float y1, Color c1);
Paint VGradient3(float y0, Color c0, float ym, Color cm, float y1, Color c1);
Paint HGradient(float x0, Color c0, float x1, Color c1);
Paint Radial(float cx, float cy, float r, Color inner, Color outer);

// Signed distance of a point to a shape (negative inside).
using Sdf = std::function<float(float x, float y)>;
Sdf RoundRect(float x, float y, float w, float h, float radius);
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf Ring(float cx, float cy, float r, float thickness);
Sdf Capsule(float x0, float y0, float x1, float y1, float radius);
Sdf Polygon(std::vector<float> xy);
Sdf Star(float cx, float cy, float rOuter, float rInner, int points, float rotation = 0);
Sdf Heart(float cx, float cy, float size);
Sdf Shamrock(float cx, float cy, float size);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Inflate(Sdf a, float by);

struct Box {
    float x0, y0, x1, y1;
};

// Art is drawn in its own units: a canvas of w x h units has w x h pixels in the 1x art set and
// twice as many each way in the 2x one (ArtScale), and every drawing operation takes units, so one
// recipe draws both sets. The scale is the calling thread's when the canvas is made.
void SetArtScale(int scale);
int ArtScale();

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, Color fill = {0, 0, 0, 0});
    // A canvas of exactly pw x ph pixels, drawn at `scale` pixels a unit.
    static Canvas WithPixels(int pw, int ph, int scale = 1, Color fill = {0, 0, 0, 0});
    int width() const { return w_ / s_; }
    int height() const { return h_ / s_; }
    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }
    int scale() const { return s_; }
    // A unit of the canvas (a block of scale x scale pixels); at() reads its top-left pixel.
    Color at(int x, int y) const;
    void set(int x, int y, Color c);
    // One pixel.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);

    // Composite paint over the shape, inside the box (the shape's bounds).
    void Fill(const Sdf& shape, const Paint& paint, Box bounds, float opacity = 1);
    void FillRect(float x, float y, float w, float h, const Paint& paint);
    // Whole-canvas helpers.
    void Clear(Color c);
    void Over(const Canvas& src, float dx, float dy, float opacity = 1);
    // Draw src scaled about its centre, centred at (cx, cy).
    void OverScaled(const Canvas& src, float cx, float cy, float scale, float opacity = 1,
                    float rotationDeg = 0);
    // Tint every pixel's colour with paint, keeping alpha (used for shine bands).
    void Multiply(Color c);
    Canvas AlphaBlurred(int radius, int passes = 2) const;
    // A glow: the blurred alpha of this canvas painted in a colour.
    Canvas Glow(Color c, int radius, float strength) const;
    void Desaturate(float amount, float darken);
    // Adds a soft diagonal shine band at t in [0, 1], only where this canvas is opaque.
    void Shine(float t, float width, float strength);

    bool SavePng(const std::string& path) const;
    // The canvas shrunk to fit a w x h canvas, centred, its aspect kept: every target pixel the
    // average of the source pixels it covers (colours weighted by their alpha).
    Canvas FittedInto(int w, int h) const;
    bool SaveJpg(const std::string& path, int quality) const;

private:
    int w_ = 0, h_ = 0;  // pixels
    int s_ = 1;          // pixels a unit
    std::vector<Color> px_;
};

// Text drawn with a TrueType font.
enum class FontFace {
    Bold,
    Condensed,
    Serif,
    Regular
};
struct TextStyle {
    FontFace face = FontFace::Bold;
    int size = 24;
    Paint fill = Solid(pal::kWhite);
    Color outline = {0, 0, 0, 0};
    int outlineWidth = 0;
    Color shadow = {0, 0, 0, 0};
    float shadowDx = 0, shadowDy = 0;
};
// Draws text centred at (cx, cy) (the middle of the text's box); '\n' breaks lines.
void DrawText(Canvas& c, const std::string& text, float cx, float cy, const TextStyle& style);
// The largest size (up to maxSize) at which text fits in w x h.
int FitTextSize(const std::string& text, FontFace face, int maxSize, float w, float h);

bool InitText(const std::string& fontDir);
// Guards every use of the TrueType library, which is not thread-safe.
std::mutex& TextMutex();
void ShutdownText();
std::string FontFile(FontFace face);

}  // namespace gen
