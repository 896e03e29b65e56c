// Recipes for every single image, chosen by file name.
#include "tools/assetgen/Emblems.h"
#include "tools/assetgen/Generator.h"

#include "app/assets/AssetManifest.h"
#include "data/state/ProgressionBonus.h"

#include <cmath>
#include <map>

namespace gen {
namespace {

// Asking rfind to start at position 0 makes it test the front of the string alone, so a long name
// is not searched. An empty prefix matches every string.
bool StartsWith(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}
bool Contains(const std::string& s, const std::string& p) {
    return s.find(p) != std::string::npos;
}
// The box is in canvas units, not pixels: width() and height() already divide by the scale, so the
// same bounds cover the whole picture in both the 1x and 2x art sets.
Box All(const Canvas& c) {
    return {0, 0, float(c.width()), float(c.height())};
}

// Small deterministic hash-based sparkle positions.
float Hash01(int i, int salt) {
    // Multiplication binds tighter than ^, so the index and the salt are each spread out by their
    // own multiplier and then combined. The arithmetic is unsigned and so wraps without undefined
    // behaviour. It holds no state: the same i and salt give the same value on every run, which
    // keeps the generated art repeatable.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The low 16 bits divided by 65536 give a value from 0 up to but not including 1, so a
    // position scaled by the canvas width stays left of the right edge.
    return (h & 0xFFFF) / 65536.f;
}

// Position, radius and brightness take their values from different salts (salt, +7, +3 and +5), so
// that a star's size does not follow its position. Changing any of these offsets moves or resizes
// the sparkles in every picture that uses them.
void Sparkles(Canvas& c, int count, int salt, float maxR, float opacity) {
    for (int i = 0; i < count; ++i) {
        const float x = Hash01(i, salt) * c.width(), y = Hash01(i, salt + 7) * c.height();
        // The radius runs from 1.5 to just under 1.5 + maxR, and the opacity below runs from 0.4
        // to nearly 1 times the one asked for, so that no sparkle vanishes altogether.
        const float r = 1.5f + Hash01(i, salt + 3) * maxR;
        c.Fill(Star(x, y, r, r * 0.3f, 4), Solid(pal::kPaleGold), {x - r, y - r, x + r, y + r},
               opacity * (0.4f + 0.6f * Hash01(i, salt + 5)));
    }
}

// Lays shamrocks in staggered rows. With a spacing of 96 the rows lie at y 48, 144 and so on; even
// rows start at x 0 and odd rows at x 48. The box under each shape reaches 1.2 sizes down to leave
// room for the stem. Spacing must be above zero, or neither loop would advance.
void ShamrockPattern(Canvas& c, float spacing, float size, float opacity) {
    int i = 0;
    // The row number i advances together with y and serves only to pick the half-step shift. The
    // columns run one spacing past the right edge so that shapes cut by that edge are still drawn.
    for (float y = spacing / 2; y < c.height(); y += spacing, ++i)
        for (float x = (i % 2) * spacing / 2; x < c.width() + spacing; x += spacing)
            c.Fill(Shamrock(x, y, size), Solid(pal::kLeaf), {x - size, y - size, x + size, y + size * 1.2f},
                   opacity);
}

// Base style for gold lettering with a flat fill; GoldIn swaps that fill for a gradient. Outline
// and shadow grow with the size so that large and small text keep the same weight.
TextStyle Gold(int size, FontFace face = FontFace::Bold) {
    TextStyle st;
    st.face = face;
    st.size = size;
    st.fill = [](float, float) { return pal::kGold; };
    st.outline = Color::Rgb(70, 35, 0);
    // This is an integer division, held to at least 1: size 40 gives an outline of 2, while size
    // 12 would give 0 and is raised to 1. The shadow offset divides as a float, so size 40 gives
    // 2.5.
    st.outlineWidth = std::max(1, size / 14);
    st.shadow = pal::kBlack.WithAlpha(0.6f);
    st.shadowDx = std::max(1.f, size / 16.f);
    st.shadowDy = st.shadowDx;
    return st;
}
// top and bottom are canvas y coordinates, not offsets within the text, because a Paint is
// evaluated at canvas positions. The middle gold falls halfway between them. Outline and shadow
// stay as Gold set them.
TextStyle GoldIn(int size, float top, float bottom, FontFace face = FontFace::Bold) {
    TextStyle st = Gold(size, face);
    st.fill = VGradient3(top, pal::kPaleGold, (top + bottom) / 2, pal::kGold, bottom, pal::kDarkGold);
    return st;
}
// The fill is left at the TextStyle default, which is white, and no shadow is set; the dark green
// outline is what separates the text from a light ground.
TextStyle White(int size, FontFace face = FontFace::Bold) {
    TextStyle st;
    st.face = face;
    st.size = size;
    st.outline = Color::Rgb(0, 40, 10);
    st.outlineWidth = std::max(1, size / 16);
    return st;
}

// Centres text in a w x h box at the largest size that fits, capped at maxSize. The gradient spans
// the box and not the letters: a 50-high box centred on y 110 shades from 85 to 135, so text much
// lower than its box shows mainly the middle gold.
void GoldText(Canvas& c, const std::string& text, float cx, float cy, float w, float h, int maxSize,
              FontFace face = FontFace::Bold) {
    const int size = FitTextSize(text, face, maxSize, w, h);
    DrawText(c, text, cx, cy, GoldIn(size, cy - h / 2, cy + h / 2, face));
}
// The white counterpart of GoldText, with the same box and size rules. Its flat fill needs no
// position, so only the size depends on w and h.
void WhiteText(Canvas& c, const std::string& text, float cx, float cy, float w, float h, int maxSize,
               FontFace face = FontFace::Bold) {
    DrawText(c, text, cx, cy, White(FitTextSize(text, face, maxSize, w, h), face));
}

// Paints from back to front: radial green, faint shamrocks, optional rainbow, then sparkles.
// Recipes call it first because it covers the whole canvas. The salt affects only where the
// sparkles fall, so two backgrounds with different salts differ there even when all else is equal.
void Background(Canvas& c, bool rainbow, int salt) {
    const float w = float(c.width()), h = float(c.height());
    // The rectangle starts one unit outside the canvas on every side, so its anti-aliased edge
    // falls beyond the picture and the border pixels are fully covered.
    c.Fill(RoundRect(-1, -1, w + 2, h + 2, 0.1f),
           Radial(w / 2, h * 0.35f, std::max(w, h) * 0.8f, Color::Rgb(30, 130, 60), Color::Rgb(4, 30, 14)),
           All(c));
    ShamrockPattern(c, 96, 22, 0.07f);
    if (rainbow)
        DrawRainbow(c, w / 2, h * 0.95f, std::min(w * 0.55f, h * 0.9f), std::min(w, h) * 0.035f, 0.35f);
    // The sparkle count follows the area in units: a 1024 x 768 canvas gets 786432 / 9000, cut
    // down to 87. As units are counted and not pixels, the 2x set gets the same 87 in the same
    // places.
    Sparkles(c, static_cast<int>(w * h / 9000), salt, 4, 0.6f);
}

// A bar of the dashboard: dark green with a gold trim on its inner edge.
// The lobby's news ticker is written centred on y 620; its dark band runs from 24 units above the
// bottom dashboard's top edge (y 625) to 18 below it.
constexpr float kTickerBandAbove = 24;
// The two parts of the band belong to different pictures: the main menu background measures
// kTickerBandAbove up from its bottom edge, and the menu's bottom bar measures this one down from
// its top edge. Both fill with the same black at alpha 150, so the band reads as one strip; change
// the colour in both places or the join will show.
constexpr float kTickerBandBelow = 18;

// The base gradient is opaque and covers the canvas, so anything else on a bar has to be drawn
// after this call. Each trim is 4 units thick, and its gradient has stops at the trim's own edges
// so that the full gold range fits in those 4 units.
void Bar(Canvas& c, bool goldTop, bool goldBottom) {
    const float w = float(c.width()), h = float(c.height());
    c.FillRect(
        0, 0, w, h,
        VGradient3(0, Color::Rgb(24, 96, 44), h * 0.5f, Color::Rgb(10, 60, 26), h, Color::Rgb(4, 32, 14)));
    ShamrockPattern(c, 48, 10, 0.06f);
    if (goldTop) c.FillRect(0, 0, w, 4, VGradient(0, pal::kPaleGold, 4, pal::kDarkGold));
    if (goldBottom) c.FillRect(0, h - 4, w, 4, VGradient(h - 4, pal::kPaleGold, h, pal::kDarkGold));
}

// Draws a sunken dark field with a gold rim. The position is the top-left corner, unlike
// LightPanel, which takes a centre. The rim lies inside the given rectangle, so neighbouring
// insets need no extra room for it.
void Inset(Canvas& c, float x, float y, float w, float h) {
    c.Fill(RoundRect(x, y, w, h, h * 0.3f), VGradient(y, Color::Rgb(0, 16, 6), y + h, Color::Rgb(6, 40, 18)),
           {x, y, x + w, y + h});
    // Cutting the same rectangle, shrunk by 2 units on each side, out of the full one leaves a
    // 2-unit rim. Frames throughout these recipes are made this way; moving a frame means changing
    // both rectangles together.
    c.Fill(Subtract(RoundRect(x, y, w, h, h * 0.3f), RoundRect(x + 2, y + 2, w - 4, h - 4, h * 0.28f)),
           Solid(pal::kDarkGold), {x, y, x + w, y + h});
}

// The size is used as given, without fitting it to a box as GoldText and WhiteText do, so the
// caller must choose one that fits the room there is.
void Caption(Canvas& c, const std::string& text, float cx, float cy, int size) {
    TextStyle st;
    st.size = size;
    st.face = FontFace::Condensed;
    st.fill = Solid(pal::kPaleGold.WithAlpha(0.85f));
    DrawText(c, text, cx, cy, st);
}

// Framed window shared by popups. The title sits in a banner at the top. Windows whose text the code
// writes from near the frame leave out the thin inner line, which would run through that text.
void Window(Canvas& c, const std::string& title, const std::string& body, float bodyTop = 0.3f,
            bool innerLine = true) {
    const float w = float(c.width()), h = float(c.height());
    // The body stops 4 units short of each edge, which leaves the canvas outside the rounded
    // corners untouched.
    c.Fill(RoundRect(4, 4, w - 8, h - 8, 24),
           VGradient3(0, Color::Rgb(28, 120, 56), h * 0.4f, Color::Rgb(14, 80, 36), h, Color::Rgb(6, 44, 20)),
           All(c));
    ShamrockPattern(c, 64, 14, 0.06f);
    // The gold frame fills the 8 units between the insets of 4 and 12. The optional line that
    // follows sits further in, between 16 and 18, with a strip of green between the two.
    c.Fill(Subtract(RoundRect(4, 4, w - 8, h - 8, 24), RoundRect(12, 12, w - 24, h - 24, 18)),
           VGradient3(0, pal::kPaleGold, h / 2, pal::kGold, h, pal::kDarkGold), All(c));
    if (innerLine)
        c.Fill(Subtract(RoundRect(16, 16, w - 32, h - 32, 15), RoundRect(18, 18, w - 36, h - 36, 14)),
               Solid(pal::kDarkGold.WithAlpha(0.8f)), All(c));
    if (!title.empty()) {
        // The banner is 16% of the window's height but never over 64 units: a 300-high window gets
        // 48, and those of 400 and above get 64. The title's box and its largest size derive from
        // bh, so they shrink with it.
        const float bh = std::min(64.f, h * 0.16f);
        c.Fill(RoundRect(w * 0.12f, 22, w * 0.76f, bh, bh / 2),
               VGradient(22, Color::Rgb(200, 30, 30), 22 + bh, Color::Rgb(110, 8, 8)), All(c));
        c.Fill(Subtract(RoundRect(w * 0.12f, 22, w * 0.76f, bh, bh / 2),
                        RoundRect(w * 0.12f + 3, 25, w * 0.76f - 6, bh - 6, bh / 2 - 3)),
               Solid(pal::kGold), All(c));
        GoldText(c, title, w / 2, 22 + bh / 2, w * 0.7f, bh * 0.8f, static_cast<int>(bh * 0.7f));
    }
    // The body is centred in the space below bodyTop, less 40 units at the bottom, then raised by
    // 5% of the height. For a height of 400 and a bodyTop of 0.3 the centre is 120 + (280 - 40) /
    // 2 - 20 = 220, and the text box is 154 high, so it spans y 143 to 297.
    if (!body.empty())
        WhiteText(c, body, w / 2, h * bodyTop + (h * (1 - bodyTop) - 40) / 2 - h * 0.05f, w * 0.82f,
                  h * (1 - bodyTop) * 0.55f, 30, FontFace::Condensed);
}

// The windows in which the code writes text close to the frame, through where the thin inner line
// would run.
bool NoInnerLine(const std::string& stem) {
    // These are exact names, so a new window with text near its frame has to be added here.
    // PaintImage passes the negated result on as Window's innerLine.
    return stem == "ui_generic_window_big" || stem == "ui_generic_window_slim" ||
           stem == "ui_free_spin_intro";
}

// A light banner inside a window where the code writes black text.
void LightPanel(Canvas& c, float cx, float cy, float w, float h) {
    // cx and cy give the panel's centre, so each edge is found by going half the size outward. The
    // gradient runs from the panel's own top to its bottom, wherever it is placed.
    c.Fill(RoundRect(cx - w / 2, cy - h / 2, w, h, h / 3),
           VGradient(cy - h / 2, pal::kCream, cy + h / 2, Color::Rgb(230, 210, 150)),
           {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2});
    // The inner corner radius is smaller by the same 3 units as the rim is thick, which keeps the
    // rim even around the corners.
    c.Fill(Subtract(RoundRect(cx - w / 2, cy - h / 2, w, h, h / 3),
                    RoundRect(cx - w / 2 + 3, cy - h / 2 + 3, w - 6, h - 6, h / 3 - 3)),
           Solid(pal::kGold), {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2});
}

// Keys are file stems without the "ui_btn_" prefix and the state suffix, so "ui_btn_bet_down" is
// looked up as "bet". A line break in a caption sets it on two lines. The map is built on the
// first call and kept, so the returned reference stays valid for the rest of the run.
const std::map<std::string, std::string>& ButtonCaptions() {
    static const std::map<std::string, std::string> m = {
        {"window_back", "BACK"},
        {"bet", "BET"},
        {"lines", "LINES"},
        {"max", "MAX BET"},
        {"spin", "SPIN"},
        {"stop", "STOP"},
        {"menu", "MENU"},
        {"buy", "BUY"},
        {"booster", "BOOST"},
        {"double_up", "DOUBLE UP"},
        {"pay", "PAY\nTABLE"},
        {"sound_on", "SOUND\nON"},
        {"sound_off", "SOUND\nOFF"},
        {"auto_spin", "AUTO\nSPIN"},
        {"lobby", "LOBBY"},
        {"okay", "OK"},
        {"collect", "COLLECT"},
        {"store_buy", "BUY"},
        {"use_booster", "USE BOOSTER"},
        {"bonus", "BONUS ROUND"},
        {"settings", "OPTIONS"},
        {"share", "SHARE"},
        {"dailybonus", kDailySpinName},
        {"coinbonus", "COIN BONUS"},
        {"small_okay", "OK"},
        {"small_support", "SUPPORT"},
        {"small_cancel", "CANCEL"},
        {"go", "GO"},
        {"exit", "EXIT"},
        {"rate", "RATE US"},
        {"not_now", "NOT NOW"},
        {"store", "STORE"},
        {"update", "UPDATE"},
        {"buy_coins", "BUY COINS"},
        {"on", "ON"},
        {"off", "OFF"},
        {"info", "i"},
        {"credits", "CREDITS"},
        {"privacy_policy", "PRIVACY POLICY"},
        {"prev", "PREV"},
        {"next", "NEXT"},
        {"store_coins", "COINS"},
        {"store_boosters", "BOOSTERS"},
        {"facebook", "f"},
        {"twitter", "t"},
        {"email", "@"},
        {"text", "SMS"},
    };
    return m;
}

// Compares whole keys, the same ones ButtonCaptions uses, so "small_cancel" is red while
// "small_okay" matches nothing and gets the dark green at the end. Only the base tone is chosen
// here; DrawButton derives the lighter and darker shades from it.
Color ButtonColour(const std::string& key) {
    if (key == "spin" || key == "bonus" || key == "collect" || key == "coinbonus" || key == "dailybonus" ||
        key == "go" || key == "on")
        return Color::Rgb(30, 170, 60);
    if (key == "stop" || key == "small_cancel" || key == "exit" || key == "off" || key == "not_now")
        return Color::Rgb(200, 40, 30);
    if (key == "max" || key == "buy" || key == "store_buy" || key == "buy_coins" || key == "store" ||
        key == "double_up")
        return Color::Rgb(230, 150, 20);
    if (key == "facebook") return Color::Rgb(60, 90, 170);
    if (key == "twitter") return Color::Rgb(40, 160, 230);
    if (key == "email") return Color::Rgb(150, 60, 180);
    if (key == "text") return Color::Rgb(40, 170, 120);
    return Color::Rgb(20, 120, 70);
}

// Draws one offer of the store: a coloured row, a pale panel for its text and n icons at the left.
// Pressing changes the colours but moves nothing, so text written over the row fits both looks.
void StoreRow(Canvas& c, int n, bool booster, bool down) {
    const float w = float(c.width()), h = float(c.height());
    const Color base = down ? Color::Rgb(230, 170, 40) : Color::Rgb(20, 100, 50);
    c.Fill(RoundRect(2, 2, w - 4, h - 4, 14), VGradient(0, base.Scaled(1.2f), h, base.Scaled(0.6f)), All(c));
    c.Fill(Subtract(RoundRect(2, 2, w - 4, h - 4, 14), RoundRect(5, 5, w - 10, h - 10, 11)),
           Solid(down ? pal::kPaleGold : pal::kDarkGold), All(c));
    // The offer's text is written in black on a pale panel; the price, in white, sits on the row.
    const float panelLeft = 170, panelRight = booster ? 570 : 700;
    // The panel starts at x 170 to leave the icons their space. It ends at 570 for boosters and at
    // 700 for coins, and what lies to the right of it stays dark enough for white text.
    c.Fill(RoundRect(panelLeft, 10, panelRight - panelLeft, h - 20, 10),
           VGradient(10, pal::kCream, h - 10, Color::Rgb(235, 215, 160)),
           {panelLeft, 10, panelRight, h - 10});
    // Icon on the left: coin stacks grow with the pack, boosters are stars.
    for (int i = 0; i < (booster ? n : std::min(n, 6)); ++i) {
        if (booster) {
            // The stars sit 34 units apart, starting at x 40. A fourth is centred on 142 and
            // reaches 164, just short of the panel at 170; a fifth would run onto it.
            const float x = 40 + i * 34;
            c.Fill(Star(x, h / 2, 22, 10, 5),
                   Radial(x, h / 2 - 6, 24, Color::Rgb(150, 240, 255), Color::Rgb(30, 90, 210)),
                   {x - 24, 0, x + 24, h});
        } else {
            // The coins fill two rows of three: i 0 to 2 go at x 34, 60 and 86 on the lower row,
            // and i 3 to 5 go 18 units higher, overlapping the first row like a pile. The loop
            // stops at 6, so larger packs look the same as the sixth.
            const float x = 34 + (i % 3) * 26, y = h / 2 + 10 - (i / 3) * 18;
            DrawCoinIcon(c, x, y, 16, true);
        }
    }
}

void HelpBubble(Canvas& c, const std::string& text, bool pointerDown) {
    const float w = float(c.width()), h = float(c.height());
    // 22 units of the height are kept for the tail. With the pointer down the body sits at the
    // top; with the pointer up it starts 22 units lower.
    const float bodyH = h - 22;
    const float top = pointerDown ? 0 : 22;
    Sdf body = RoundRect(2, top + 2, w - 4, bodyH - 4, 16);
    // The downward tail starts at bodyH - 4, 2 units above the body's lower edge, and the upward
    // one starts on the body's upper edge at y 24, so that body and tail join into one outline.
    // The tips stay 1 unit inside the canvas.
    Sdf tail = pointerDown ? Polygon({w * 0.45f, bodyH - 4, w * 0.6f, bodyH - 4, w * 0.5f, h - 1})
                           : Polygon({w * 0.15f, 24, w * 0.3f, 24, w * 0.18f, 1});
    // The union is painted brown first and then cream, shrunk by 3 units, which leaves a brown
    // border of even width that follows the tail as well. Drawing body and tail separately would
    // put a border line across the join.
    c.Fill(Union(body, tail), Solid(Color::Rgb(80, 50, 10)), All(c));
    c.Fill(Inflate(Union(body, tail), -3), VGradient(0, pal::kCream, h, Color::Rgb(240, 220, 160)), All(c));
    TextStyle st;
    st.face = FontFace::Condensed;
    // Only the body's height counts, less 24 for margins, so that the text never spreads into the
    // tail. The size is capped at 22 and gets smaller for longer texts.
    st.size = FitTextSize(text, FontFace::Condensed, 22, w - 30, bodyH - 24);
    st.fill = Solid(Color::Rgb(20, 60, 20));
    DrawText(c, text, w / 2, top + bodyH / 2, st);
}

// Radii and text size come from the width alone, so the canvas should be square; on a lower one
// the points would be cut off.
void Burst(Canvas& c, const std::string& text, Color colour) {
    const float w = float(c.width()), cx = w / 2, cy = c.height() / 2.f;
    // The gold star is slightly larger than the coloured one over it, which makes the rim. On a
    // 150-unit canvas the tips reach 73.5 and 67.5 units, so 6 units of gold show at each tip and
    // the whole star stays inside the picture.
    c.Fill(Star(cx, cy, w * 0.49f, w * 0.36f, 16), Solid(pal::kDarkGold), All(c));
    c.Fill(Star(cx, cy, w * 0.45f, w * 0.33f, 16),
           Radial(cx, cy - w * 0.1f, w * 0.5f, colour.Scaled(1.2f), colour.Scaled(0.7f)), All(c));
    GoldText(c, text, cx, cy, w * 0.55f, w * 0.45f, static_cast<int>(w * 0.25f));
}

// Callers with several lines, or with text off the centre, pass an empty text and write their own
// over the sign afterwards.
void Sign(Canvas& c, const std::string& text, Color base) {
    const float w = float(c.width()), h = float(c.height());
    c.Fill(RoundRect(3, 3, w - 6, h - 6, h * 0.25f), VGradient(0, base.Scaled(1.2f), h, base.Scaled(0.55f)),
           All(c));
    c.Fill(Subtract(RoundRect(3, 3, w - 6, h - 6, h * 0.25f), RoundRect(9, 9, w - 18, h - 18, h * 0.2f)),
           VGradient(0, pal::kPaleGold, h, pal::kDarkGold), All(c));
    // Using w + h as the salt gives signs of different sizes different sparkles without another
    // parameter. The sparkles come before the text, so none of them lies over a letter.
    Sparkles(c, static_cast<int>(w / 20), static_cast<int>(w + h), 3, 0.5f);
    GoldText(c, text, w / 2, h / 2, w * 0.85f, h * 0.75f, static_cast<int>(h * 0.5f));
}

// The centre's y is also taken from the width, so the wheel expects a square canvas. It is built
// in layers: wedges, then spokes and studs, then the rim, then the prize labels.
void Wheel(Canvas& c, bool withPrizes) {
    const float w = float(c.width()), cx = w / 2, cy = w / 2, r = w / 2 - 4;
    // The index is the position clockwise from the top: entry 0 (2000) is at the top, entry 5 (50)
    // points right and entry 10 (500) is at the bottom. These numbers are only painted, so
    // whatever turns the wheel to a prize has to use the same order.
    static const int kPrizeAtPosition[20] = {2000, 100, 1500, 100, 1250, 50, 1000, 150, 750, 50,
                                             500,  100, 350,  100, 300,  50, 250,  150, 200, 50};
    // Five colours divide evenly into 20 wedges, so the last wedge (19 % 5 = 4) also differs from
    // the first (0) where the circle closes.
    const Color cols[] = {Color::Rgb(20, 130, 50), Color::Rgb(230, 170, 30), Color::Rgb(200, 40, 40),
                          Color::Rgb(30, 90, 200), Color::Rgb(140, 50, 180)};
    for (int p = 0; p < 20; ++p) {
        // Position p is centred p x 18 degrees clockwise from the top.
        const float a0 = (p * 18 - 9 - 90) * float(M_PI) / 180, a1 = (p * 18 + 9 - 90) * float(M_PI) / 180;
        // Each wedge is a polygon of the centre and nine points on the arc. Angles have 90 degrees
        // taken off because zero points right; as y grows downward, increasing angles run
        // clockwise on the picture.
        std::vector<float> xy = {cx, cy};
        // Eight steps of 2.25 degrees make the edge look round. k includes 8, so the last point
        // lies on the angle where the next wedge begins and no gap opens between them.
        for (int k = 0; k <= 8; ++k) {
            const float a = a0 + (a1 - a0) * k / 8;
            xy.push_back(cx + r * std::cos(a));
            xy.push_back(cy + r * std::sin(a));
        }
        const Color col = cols[p % 5];
        c.Fill(Polygon(xy), Radial(cx, cy, r, col.Scaled(0.7f), col.Scaled(1.15f)), All(c));
    }
    // The spokes get a loop of their own, after all the wedges, because a wedge drawn later would
    // cover half of the spoke on its edge. The angles here are the wedge boundaries, 9 degrees
    // before each centre.
    for (int p = 0; p < 20; ++p) {
        const float a = (p * 18 - 9 - 90) * float(M_PI) / 180;
        c.Fill(Capsule(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), 1.5f), Solid(pal::kGold), All(c));
        c.Fill(Circle(cx + (r - 8) * std::cos(a), cy + (r - 8) * std::sin(a), 5), Solid(pal::kPaleGold),
               All(c));
    }
    // The rim is painted after the spokes so that it covers their outer ends along with the wedge
    // edges.
    c.Fill(Ring(cx, cy, r, 8), VGradient(0, pal::kPaleGold, w, pal::kDarkGold), All(c));
    if (withPrizes) {
        for (int p = 0; p < 20; ++p) {
            // Each prize reads along its wedge: outward on the right half, inward on the left half,
            // so that none is upside down while the wheel rests.
            Canvas label(140, 40);
            // The label is drawn upright on its own small canvas, transparent around the text,
            // because DrawText has no rotation; OverScaled then turns it into place. The black
            // outline keeps the white figures readable on all five wedge colours.
            TextStyle st = White(30, FontFace::Condensed);
            st.outlineWidth = 2;
            st.outline = pal::kBlack;
            DrawText(label, std::to_string(kPrizeAtPosition[p]), 70, 20, st);
            const float a = (p * 18 - 90) * float(M_PI) / 180, rr = r * 0.7f;
            // Position 3 turns by 54 - 90 = -36 degrees and reads outward. Position 15, at the
            // left, would come to 180 and stand on its head, so positions above 10 get another 180
            // degrees, which makes it 360, upright again.
            const float turn = p * 18.f - 90.f + (p > 10 ? 180.f : 0.f);
            c.OverScaled(label, cx + rr * std::cos(a), cy + rr * std::sin(a), 1, 1, turn);
        }
    }
}

void HelpPage(Canvas& c, const std::string& title,
              const std::vector<std::pair<std::string, std::string>>& blocks) {
    Background(c, false, static_cast<int>(title.size()));
    const float w = float(c.width()), h = float(c.height());
    GoldText(c, title, w / 2, 50, w * 0.8f, 60, 46);
    // The blocks share the height below the title equally, less 20 units at the bottom: two blocks
    // on a page 640 high get 260 each. Every further block leaves less room, and GoldText and
    // WhiteText make up for it with smaller letters only in the body, since the heading's box is
    // fixed.
    const float top = 100, rowH = (h - top - 20) / blocks.size();
    for (size_t i = 0; i < blocks.size(); ++i) {
        const float y = top + i * rowH;
        c.Fill(RoundRect(40, y + 6, w - 80, rowH - 12, 18), Solid(Color::Rgb(0, 30, 10, 150)), All(c));
        GoldText(c, blocks[i].first, w / 2, y + 34, w - 140, 40, 32);
        WhiteText(c, blocks[i].second, w / 2, y + 34 + (rowH - 50) / 2, w - 140, rowH - 80, 24,
                  FontFace::Condensed);
    }
}

void Paylines(Canvas& c) {
    Background(c, false, 50);
    const float w = float(c.width());
    GoldText(c, "50 PAYLINES", w / 2, 36, 600, 50, 40);
    for (int line = 1; line <= 50; ++line) {
        const int col = (line - 1) % 10, row = (line - 1) / 10;
        const float x = 22 + col * 99, y = 76 + row * 109, cw = 15, chh = 22;
        const assets::Rgb rgb = assets::PaylineColour(line);
        const Color lc = Color::Rgb(rgb.r, rgb.g, rgb.b);
        c.Fill(RoundRect(x - 4, y - 4, 5 * cw + 14, 3 * chh + 30, 6), Solid(Color::Rgb(0, 20, 8, 200)),
               All(c));
        // rows holds one entry for each of the five reels, giving the row (0 at the top to 2) the
        // line crosses there. That cell gets the line's colour and the other two stay dull green.
        // The same line number also picked the colour, so the two always belong together.
        const int* rows = assets::PaylineRows(line);
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 3; ++k)
                c.FillRect(x + 2 + r * (cw + 1), y + 2 + k * (chh + 1), cw, chh,
                           Solid(rows[r] == k ? lc : Color::Rgb(40, 80, 50)));
        TextStyle st = White(16, FontFace::Condensed);
        DrawText(c, std::to_string(line), x + 3 * cw, y + 3 * chh + 14, st);
    }
}

void PayTemplate(Canvas& c) {
    Background(c, false, 2);
    // Twelve slots in a 3 x 4 grid; the code draws the symbols and pays into them.
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 3; ++col) {
            // The panels come out at x 8, 351 and 694 and at y 6, 163 and 320. They frame what is
            // drawn over this page later, so moving them alone would leave the symbols off their
            // panels.
            const float x = 343.f * col + 8, y = 78.f + 157 * r - 72;
            // The fourth row would begin at y 477, where the panel with the rules goes (480 to
            // 620), so no frames are drawn for it.
            if (r == 3) continue;
            c.Fill(RoundRect(x, y, 327, 144, 18),
                   VGradient(y, Color::Rgb(20, 90, 40, 220), y + 144, Color::Rgb(4, 40, 16, 220)), All(c));
            c.Fill(Subtract(RoundRect(x, y, 327, 144, 18), RoundRect(x + 3, y + 3, 321, 138, 16)),
                   Solid(pal::kDarkGold), All(c));
        }
    c.Fill(RoundRect(20, 480, 984, 140, 20), Solid(Color::Rgb(0, 25, 10, 200)), All(c));
    WhiteText(c,
              "ALL WINS PAY LEFT TO RIGHT ON ADJACENT REELS, ON PLAYED LINES ONLY.\n"
              "THE LOGO IS WILD AND STANDS IN FOR EVERY SYMBOL EXCEPT BONUS AND FREE SPINS.\n"
              "LINE PAYS ARE MULTIPLIED BY THE BET PER LINE.",
              512, 550, 940, 120, 24, FontFace::Condensed);
}

void SpecialTemplate(Canvas& c) {
    Background(c, true, 1);
    // The code draws the wild at (256, 522), the scatter at (652.8, 522) and the bonus at (883.2, 522).
    struct Block {
        float cx;
        const char* title;
        const char* text;
    };
    const Block blocks[] = {
        {256, "WILD", "The LOGO is wild.\nFive LOGOs pay 10000 x the bet per line."},
        {652.8f, "FREE SPINS",
         "3 scatters anywhere\npay 2 x the total bet\nand win 10 free spins.\nALL PAYS 3X!"},
        {883.2f, "BONUS", "Three, four or five pots\non a played line start\nthe pick bonus."},
    };
    for (const Block& b : blocks) {
        // The wild's panel has the left half to itself and can be 420 wide. The other two are
        // centred only 230.4 apart, so 226 leaves a gap of 4.4 units between them. Comparing the
        // float for equality works because 256 is stored exactly and comes straight from the
        // table.
        const float w = b.cx == 256 ? 420.f : 226.f;
        c.Fill(RoundRect(b.cx - w / 2, 60, w, 360, 20), Solid(Color::Rgb(0, 30, 10, 190)), All(c));
        GoldText(c, b.title, b.cx, 110, w - 30, 50, 40);
        WhiteText(c, b.text, b.cx, 270, w - 30, 220, 26, FontFace::Condensed);
        // A pale glow that fades to nothing at its edge marks where each symbol will be drawn. It
        // spans y 430 to 614 and so starts 10 units under the text panels, which end at 420.
        c.Fill(Circle(b.cx, 522, 92),
               Radial(b.cx, 522, 92, Color::Rgb(255, 240, 160, 120), Color::Rgb(255, 240, 160, 0)), All(c));
    }
}

void ReelsBackground(Canvas& c) {
    c.FillRect(0, 0, 1024, 552, Solid(Color::Rgb(6, 40, 18)));
    for (int r = 0; r < 5; ++r) {
        const float x = 56.f + 184 * r;
        c.FillRect(x, 21, 184, 510,
                   HGradient(x, Color::Rgb(200, 230, 190), x + 184, Color::Rgb(200, 230, 190)));
        // Shades each reel as if it were a drum: the factor is 0.72 at both sides and rises along
        // a sine to 1 in the middle. x is captured by value because the paint needs this reel's
        // left edge to turn the canvas coordinate into 0 to 1.
        c.FillRect(x, 21, 184, 510, [x](float px, float) {
            const float t = (px - x) / 184.f;
            const float shade = 0.72f + 0.28f * std::sin(t * float(M_PI));
            return Color(0.9f * shade, 0.97f * shade, 0.86f * shade, 1);
        });
        // Two shadows of 30 units fade inward from the top and bottom of the window, so the
        // symbols seem to roll out of sight beneath the frame.
        c.FillRect(x, 21, 184, 30, VGradient(21, Color::Rgb(0, 0, 0, 120), 51, Color::Rgb(0, 0, 0, 0)));
        c.FillRect(x, 501, 184, 30, VGradient(501, Color::Rgb(0, 0, 0, 0), 531, Color::Rgb(0, 0, 0, 120)));
    }
    ShamrockPattern(c, 60, 14, 0.05f);
}

void ReelsForeground(Canvas& c) {
    Bar(c, false, false);
    c.Fill(RoundRect(0, 0, 1024, 552, 0.1f),
           VGradient3(0, Color::Rgb(20, 100, 44), 276, Color::Rgb(10, 66, 28), 552, Color::Rgb(20, 100, 44)),
           All(c));
    ShamrockPattern(c, 56, 12, 0.08f);
    // Cut the five reel windows out (transparent), with a gold bevel around them.
    c.Fill(RoundRect(50, 15, 932, 522, 14), VGradient(15, pal::kPaleGold, 537, pal::kDarkGold), All(c));
    // set() replaces the colour, whereas Fill composites, and a transparent paint laid over the
    // gold would leave it as it was. The hole spans 56 to 976 by 21 to 531, the same area that
    // ReelsBackground gives its reels, and the gold plate around it reaches 6 units further on
    // each side.
    for (int y = 21; y < 531; ++y)
        for (int x = 56; x < 976; ++x) c.set(x, y, {0, 0, 0, 0});
    // The dividers must come after the cut, which would otherwise erase them. They stand on the
    // four inner reel boundaries, 2 units to each side: the first covers x 238 to 242.
    for (int r = 1; r < 5; ++r) {
        const float x = 56.f + 184 * r;
        c.FillRect(x - 2, 21, 4, 510, HGradient(x - 2, pal::kDarkGold, x + 2, pal::kPaleGold));
    }
}

// The logo is made of three separate pictures, each with a canvas of its own. Any part other than
// 0 or 1 draws the bottom one.
void Logo(Canvas& c, int part) {
    const float w = float(c.width()), h = float(c.height());
    if (part == 0) {  // top: an arrow-shaped crest under a rainbow whose arc stays inside the picture
        c.Fill(Polygon({w / 2, 55, w / 2 + 54, 92, w / 2 + 24, 92, w / 2 + 24, 112, w / 2 - 24, 112,
                        w / 2 - 24, 92, w / 2 - 54, 92}),
               VGradient(55, pal::kPaleGold, 112, pal::kDarkGold), All(c));
        DrawRainbow(c, w / 2, 120, 116, 8, 0.9f);
    } else if (part == 1) {  // centre: the publisher's name
        c.Fill(RoundRect(20, h / 2 - 60, w - 40, 120, 40),
               VGradient(h / 2 - 60, Color::Rgb(20, 110, 50), h / 2 + 60, Color::Rgb(6, 46, 20)), All(c));
        c.Fill(
            Subtract(RoundRect(20, h / 2 - 60, w - 40, 120, 40), RoundRect(26, h / 2 - 54, w - 52, 108, 34)),
            Solid(pal::kGold), All(c));
        GoldText(c, "QUARROW", w / 2, h / 2, w - 100, 100, 80);
    } else {  // bottom: "GAMES" under a gold rule
        c.FillRect(80, h - 110, w - 160, 5, Solid(pal::kGold));
        WhiteText(c, "G A M E S", w / 2, h - 70, w - 200, 50, 40);
    }
}

void SalePicture(Canvas& c, const std::string& key) {
    const float w = float(c.width()), h = float(c.height());
    struct Theme {
        const char* key;
        const char* text;
        Color base;
    };
    const Theme themes[] = {
        {"generic", "", Color::Rgb(20, 110, 50)},
        {"memorial_day", "MEMORIAL DAY\nSALE", Color::Rgb(40, 60, 160)},
        {"fathers_day", "FATHER'S DAY\nSALE", Color::Rgb(30, 90, 140)},
        {"fourth_of_july", "4TH OF JULY\nSALE", Color::Rgb(170, 30, 40)},
        {"halloween", "HALLOWEEN\nSALE", Color::Rgb(200, 90, 10)},
        {"veterans_day", "VETERANS DAY\nSALE", Color::Rgb(40, 70, 130)},
        {"thanksgiving_day", "THANKSGIVING\nSALE", Color::Rgb(150, 80, 20)},
        {"christmas", "CHRISTMAS\nSALE", Color::Rgb(170, 20, 30)},
        {"new_year", "NEW YEAR\nSALE", Color::Rgb(60, 30, 120)},
        {"valentines_day", "VALENTINE'S DAY\nSALE", Color::Rgb(200, 40, 110)},
    };
    // Starts from the generic theme, so a sale name that is missing from the table still yields a
    // picture, plain green and without a text.
    Theme th = themes[0];
    for (const Theme& t : themes)
        if (key == t.key) th = t;
    c.Fill(RoundRect(4, 4, w - 8, h - 8, 26),
           Radial(w / 2, h * 0.3f, w * 0.7f, th.base.Scaled(1.3f), th.base.Scaled(0.5f)), All(c));
    c.Fill(Subtract(RoundRect(4, 4, w - 8, h - 8, 26), RoundRect(12, 12, w - 24, h - 24, 20)),
           VGradient(0, pal::kPaleGold, h, pal::kDarkGold), All(c));
    // The salt is the length of the key, so themes with names of equal length, such as "halloween"
    // and "christmas", have their sparkles in the same places when the pictures are the same size.
    Sparkles(c, 60, static_cast<int>(key.size()), 5, 0.7f);
    // Tests the first character of the C string; the generic theme's text is empty and is skipped.
    if (*th.text) GoldText(c, th.text, w / 2, h * 0.42f, w * 0.8f, h * 0.5f, 70);
    // Five coins at 0.2 to 0.8 of the width, 0.15 apart, which is symmetrical about the middle.
    for (int i = 0; i < 5; ++i) DrawCoinIcon(c, w * 0.2f + i * w * 0.15f, h * 0.8f, 24, true);
}

}  // namespace

// Builds the button from back to front: shadow, face, gloss, gold rim, caption. An empty caption
// leaves a plain face for callers that draw their own content on it, as the machine cabinet does.
void DrawButton(Canvas& c, const std::string& caption, Color base, int state) {
    const float w = float(c.width()), h = float(c.height());
    const float r = std::min(h, w) * 0.3f;
    // A pressed button moves its face, rim, gloss and caption 2 units right and down, and darkens.
    // Everything that belongs to the face must include off, or it would seem to stay behind.
    const float off = state == 1 ? 2.f : 0.f;
    Color top = base.Scaled(1.35f), bottom = base.Scaled(0.55f);
    if (state == 1) {
        top = base.Scaled(0.9f);
        bottom = base.Scaled(0.4f);
    }
    // The shadow does not move with the state. The raised face ends 3 units above its lower edge,
    // the pressed one only 1, so the button seems to sink towards the surface.
    c.Fill(RoundRect(2, 4, w - 4, h - 5, r), Solid(Color::Rgb(0, 0, 0, 110)), All(c));
    c.Fill(RoundRect(1 + off, 1 + off, w - 4, h - 5, r), VGradient(off, top, h - 4 + off, bottom), All(c));
    // A faint white sheet over the upper 45% of the face gives the gloss. It comes before the rim
    // and the caption, so it lightens neither.
    c.Fill(RoundRect(6 + off, 4 + off, w - 14, (h - 8) * 0.45f, r * 0.8f), Solid(Color(1, 1, 1, 0.18f)),
           All(c));
    c.Fill(Subtract(RoundRect(1 + off, 1 + off, w - 4, h - 5, r),
                    RoundRect(4 + off, 4 + off, w - 10, h - 11, r - 2)),
           VGradient(off, pal::kPaleGold, h - 4 + off, pal::kDarkGold), All(c));
    if (!caption.empty()) {
        TextStyle st;
        st.face = FontFace::Condensed;
        // The size is limited both by the caption's box and by half the button's height, so short
        // captions such as "GO" do not fill the whole face.
        st.size = FitTextSize(caption, FontFace::Condensed, static_cast<int>(h * 0.5f), w * 0.82f, h * 0.78f);
        st.fill = state == 2 ? Solid(Color::Rgb(200, 200, 200))
                             : VGradient(h * 0.2f, pal::kWhite, h * 0.8f, pal::kPaleGold);
        st.outline = Color::Rgb(20, 20, 20, 200);
        st.outlineWidth = std::max(1, st.size / 14);
        DrawText(c, caption, w / 2 + off, h / 2 - 1 + off, st);
    }
    // Runs last because it works on the whole canvas: rim and caption have to turn grey together
    // with the face. Content a caller adds afterwards is not affected.
    if (state == 2) c.Desaturate(0.85f, 0.7f);
}

// Gives the other recipe files access to the file-local Window with its defaults: body text from
// 0.3 of the height and the thin inner line drawn.
void DrawWindow(Canvas& c, const std::string& title, const std::string& body) {
    Window(c, title, body);
}

// A chain of name tests in which the first match draws and returns, so a broad prefix must not
// stand ahead of a name that it also covers. Sizes are in units, some relative to w and h and
// others fixed for the size the picture is expected to have. The canvas is not cleared first: what
// a recipe leaves unpainted keeps the content the caller gave it.
bool PaintImage(const std::string& name, Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so a bare file name is kept
    // whole. "buttons/ui_btn_bet_up.png" becomes "ui_btn_bet_up.png", and the next line cuts it to
    // "ui_btn_bet_up".
    std::string file = name.substr(name.rfind('/') + 1);
    const std::string stem = file.substr(0, file.rfind('.'));

    // Buttons in three looks.
    auto stateOf = [](const std::string& s) {
        // Gives the state numbers DrawButton takes: 1 for down, 2 for disabled, and 0 for "_up" as
        // well as for names without a state.
        return Contains(s, "_down") ? 1 : (Contains(s, "_disabled") ? 2 : 0);
    };
    auto baseKey = [](std::string s) {
        for (const char* suf : {"_up", "_down", "_disabled"}) {
            const std::string sf = suf;
            // Removes a suffix only at the very end, and only if something remains before it, so
            // the key can never become empty. One suffix at most is removed.
            if (s.size() > sf.size() && s.compare(s.size() - sf.size(), sf.size(), sf) == 0)
                return s.substr(0, s.size() - sf.size());
        }
        return s;
    };
    if (StartsWith(stem, "ui_btn_") || StartsWith(stem, "bonus_btn_spin") ||
        StartsWith(stem, "btn_bonus_free_spin") || StartsWith(stem, "ui_machine") ||
        StartsWith(stem, "ls_machine")) {
        const int state = stateOf(stem);
        std::string key = baseKey(stem);
        // 7 is the length of "ui_btn_". The names accepted through the other prefixes keep theirs,
        // which is why some tests below look at the stem and not at the key.
        if (StartsWith(key, "ui_btn_")) key = key.substr(7);
        if (key == "x") {
            c.Fill(Circle(w / 2, h / 2, w / 2 - 2),
                   Radial(w / 2, h / 3, w / 2, Color::Rgb(240, 70, 60), Color::Rgb(120, 10, 10)), All(c));
            c.Fill(Ring(w / 2, h / 2, w / 2 - 4, 4), Solid(pal::kGold), All(c));
            c.Fill(Union(Capsule(w * 0.32f, h * 0.32f, w * 0.68f, h * 0.68f, w * 0.06f),
                         Capsule(w * 0.68f, h * 0.32f, w * 0.32f, h * 0.68f, w * 0.06f)),
                   Solid(pal::kWhite), All(c));
            return true;
        }
        // A checkbox: the "down" look is the ticked one. The tick is two capsules meeting at the
        // same point, joined into one shape so that the corner is painted once.
        if (key == "select") {
            c.Fill(RoundRect(8, 4, w - 16, h - 8, 10),
                   VGradient(0, Color::Rgb(240, 240, 220), h, Color::Rgb(180, 170, 130)), All(c));
            c.Fill(Subtract(RoundRect(8, 4, w - 16, h - 8, 10), RoundRect(12, 8, w - 24, h - 16, 7)),
                   Solid(pal::kDarkGold), All(c));
            if (state == 1)
                c.Fill(Union(Capsule(w * 0.3f, h * 0.5f, w * 0.45f, h * 0.7f, 4),
                             Capsule(w * 0.45f, h * 0.7f, w * 0.72f, h * 0.28f, 4)),
                       Solid(pal::kGreen), All(c));
            return true;
        }
        if (key == "slider") {
            c.Fill(Circle(w / 2, h / 2, w / 2 - 2),
                   Radial(w / 2, h / 3, w / 2, pal::kPaleGold, pal::kDarkGold), All(c));
            c.Fill(Shamrock(w / 2, h / 2, w * 0.25f), Solid(pal::kGreen), All(c));
            return true;
        }
        // The picture goes by two names, with and without the "ui_" prefix. The first leaves the
        // key "bonus_free_spin" after the cut above, the second still starts with "btn_".
        if (key == "bonus_free_spin" || StartsWith(stem, "btn_bonus_free_spin")) {
            const Color base = state == 1 ? Color::Rgb(20, 120, 40) : Color::Rgb(40, 190, 70);
            c.Fill(Circle(w / 2, h / 2, w / 2 - 3),
                   Radial(w / 2, h / 3, w / 2, base.Scaled(1.3f), base.Scaled(0.5f)), All(c));
            c.Fill(Ring(w / 2, h / 2, w / 2 - 8, 10), VGradient(0, pal::kPaleGold, h, pal::kDarkGold),
                   All(c));
            GoldText(c, "FREE\nSPIN", w / 2, h / 2, w * 0.6f, h * 0.5f, 40);
            return true;
        }
        if (StartsWith(stem, "ui_machine") || StartsWith(stem, "ls_machine")) {
            // The machine's cabinet with three symbols in its window.
            DrawButton(c, "", Color::Rgb(20, 110, 50), state);
            c.Fill(RoundRect(40, 110, w - 80, 190, 16), Solid(Color::Rgb(230, 240, 220)), All(c));
            const char* syms[] = {"logo", "leprechaun", "bonus"};
            // The window's width, less 48 on each side, is split into three equal cells: on a
            // canvas 396 wide they are 100 each, at x 48, 148 and 248.
            for (int i = 0; i < 3; ++i) DrawEmblem(c, syms[i], 48 + i * (w - 96) / 3, 116, (w - 96) / 3, 178);
            GoldText(c, "TORVANE\nTOKENS", w / 2, 58, w - 80, 90, 44);
            GoldText(c, "PLAY", w / 2, 360, w - 160, 70, 56);
            // DrawButton has already greyed the empty cabinet, but the symbols and lettering came
            // later and are still in full colour, so the whole picture is greyed once more.
            if (state == 2) c.Desaturate(0.85f, 0.6f);
            return true;
        }
        // This name has no "ui_btn_" prefix to cut, so its key is set by hand to share the caption
        // and colour of the ordinary spin button.
        if (StartsWith(stem, "bonus_btn_spin")) key = "spin";
        auto it = ButtonCaptions().find(key);
        // A key without an entry is written on the button as it stands, so a new button shows its
        // raw name until it is added to ButtonCaptions.
        const std::string caption = it != ButtonCaptions().end() ? it->second : key;
        DrawButton(c, caption, ButtonColour(key), state);
        if (key == "facebook" || key == "twitter" || key == "email" || key == "text") {
            // Icon buttons also carry the service name under the glyph.
            WhiteText(c,
                      key == "text"
                          ? "TEXT"
                          : (key == "email" ? "EMAIL" : (key == "facebook" ? "FACEBOOK" : "TWITTER")),
                      w / 2, h * 0.82f, w * 0.8f, h * 0.15f, 24);
        }
        return true;
    }

    // Store rows.
    if (StartsWith(stem, "ui_store_coin") || StartsWith(stem, "ui_store_booster")) {
        const bool booster = StartsWith(stem, "ui_store_booster");
        // The pack number is the single character after the prefix, which is 16 characters long
        // for "ui_store_booster" and 13 for "ui_store_coin": "ui_store_coin3_down" gives 3.
        // Numbers of two digits would be read by their first digit only.
        const int n = stem[booster ? 16 : 13] - '0';
        StoreRow(c, booster ? n : n, booster, Contains(stem, "_down"));
        return true;
    }
    if (StartsWith(stem, "ui_store_sale_burst")) {
        // The star fills the middle 0.84 of the picture: at the special sale's seven-tenths scale the
        // bursts of rows 96 apart then stand clear of one another.
        Canvas star(static_cast<int>(w * 0.84f), static_cast<int>(h * 0.84f));
        Burst(star, Contains(stem, "_2x") ? "2X\nSALE" : (Contains(stem, "_3x") ? "3X\nSALE" : "SALE"),
              pal::kRed);
        // Half of the size difference on each side centres the star: in a picture 100 wide the
        // star is 84 and starts at 8.
        c.Over(star, (w - star.width()) / 2, (h - star.height()) / 2);
        return true;
    }
    if (stem == "ui_free_play_starburst") {
        Burst(c, "FREE\nPLAY", Color::Rgb(30, 150, 60));
        return true;
    }
    // The folder is tested too, because "ui_sale_time_bkgd" and the "ui_sale_overlay_" pictures
    // begin the same way and have recipes of their own further down. substr(8) drops "ui_sale_"
    // and leaves the theme's key.
    if (StartsWith(stem, "ui_sale_") && Contains(name, "preset_sales/")) {
        SalePicture(c, stem.substr(8));
        return true;
    }
    // The news picture the project's own server files announce (server/news_welcome.png).
    if (stem == "news_welcome") {
        c.Fill(RoundRect(0, 0, w, h, 14),
               Radial(w / 2, h * 0.3f, w * 0.7f, Color::Rgb(30, 140, 64), Color::Rgb(6, 44, 20)), All(c));
        ShamrockPattern(c, 40, 9, 0.08f);
        DrawRainbow(c, w / 2, h * 1.05f, w * 0.42f, h * 0.05f, 0.45f);
        c.Fill(Subtract(RoundRect(0, 0, w, h, 14), RoundRect(4, 4, w - 8, h - 8, 11)),
               VGradient(0, pal::kPaleGold, h, pal::kDarkGold), All(c));
        WhiteText(c, "WELCOME TO", w / 2, h * 0.18f, w - 40, h * 0.17f, 18);
        GoldText(c, "TORVANE TOKENS", w / 2, h * 0.45f, w - 96, h * 0.26f, 40);  // clear of the close button
        WhiteText(c, "Free coins every 4 hours", w / 2, h * 0.69f, w - 36, h * 0.15f, 16,
                  FontFace::Condensed);
        WhiteText(c, "and a DAILY SPIN each day!", w / 2, h * 0.85f, w - 36, h * 0.15f, 16,
                  FontFace::Condensed);
        return true;
    }

    // Full-screen backgrounds.
    if (stem == "ls_load_bkgd") {
        Background(c, true, 11);
        // The halo fades to full transparency at its rim and is drawn before the emblem, so it
        // shines from behind it.
        c.Fill(Circle(512, 300, 190),
               Radial(512, 300, 190, Color::Rgb(255, 240, 150, 90), Color::Rgb(255, 240, 150, 0)), All(c));
        DrawEmblem(c, "logo", 382, 150, 260, 260);
        GoldText(c, "TORVANE TOKENS", 512, 500, 900, 110, 96);
        return true;
    }
    if (stem == "ls_generic_background" || stem == "ui_generic_background") {
        // Only the "ls_" version of this background, told by its first letter, gets the rainbow.
        Background(c, stem[0] == 'l', 12);
        return true;
    }
    if (stem == "ls_main_menu_bkgd" || stem == "ui_main_menu_bkgd") {
        Background(c, true, 13);
        DrawPot(c, 160, 420, 90, true);
        DrawLeprechaunHead(c, 870, 400, 110, 0.4f);
        // The upper half of the news ticker's dark band (the ticker runs along y 620 of the screen,
        // across the join with the bottom dashboard, which draws the lower half).
        c.FillRect(0, h - kTickerBandAbove, w, kTickerBandAbove, Solid(Color::Rgb(0, 0, 0, 150)));
        c.FillRect(0, h - kTickerBandAbove, w, 2, Solid(pal::kDarkGold));
        return true;
    }
    if (stem == "ls_bonus_background_1" || stem == "ls_bonus_background_2") {
        // The last character of the name is the round. It selects the rainbow and the title, and
        // its character code goes into the salt, so the two rounds get different sparkles.
        Background(c, stem.back() == '2', 20 + stem.back());
        // A grassy hill on which the pots stand.
        c.Fill(Ellipse(512, 900, 900, 520),
               VGradient(380, Color::Rgb(60, 170, 60), 768, Color::Rgb(10, 70, 20)), All(c));
        // The title keeps above the round-two prompt, which is centred on y 108.
        GoldText(c, stem.back() == '2' ? "END OF THE RAINBOW" : "PICK A POT O' GOLD", 512, 40, 800, 56, 48);
        return true;
    }
    if (stem == "bonus_background" || stem == "ui_double_up_background") {
        Background(c, stem == "bonus_background", 30);
        if (stem == "ui_double_up_background") {
            c.Fill(RoundRect(40, 20, w - 80, h - 40, 40), Solid(Color::Rgb(0, 60, 20, 120)), All(c));
            // The caption keeps to the free band above the card (the offer text runs down the
            // middle below it, the guessed cards along y 288).
            GoldText(c, "DOUBLE UP", 512, 58, 500, 50, 40);
        }
        return true;
    }

    // Bars of the dashboards and generic screens.
    if (stem == "ui_dash_top" || stem == "ui_generic_dash_top" || stem == "ui_bonus_round_dash_top") {
        Bar(c, false, true);
        if (stem == "ui_dash_top") {
            Inset(c, 60, 10, 198, 44);
            // The experience bar shows through a window drawn behind this bar; a gold rim frames it.
            for (int y = 6; y < 62; ++y)
                for (int x = 754; x < 1018; ++x) c.set(x, y, {0, 0, 0, 0});
            // The inner edge of the rim, 754 to 1018 by 6 to 62, is exactly the area just cut out,
            // so the rim must be moved together with those loops. It is painted after the cut and
            // lies wholly outside the opening.
            c.Fill(Subtract(RoundRect(750, 3, 272, 62, 8), RoundRect(754, 6, 264, 56, 6)),
                   Solid(pal::kDarkGold), {750, 3, 1022, 65});
        }
        if (stem == "ui_bonus_round_dash_top") Inset(c, 60, 6, 198, 44);
        return true;
    }
    if (stem == "ui_dash_bottom") {
        Bar(c, true, false);
        // One wide field runs along the top, and three fields of 184 units stand below it, 8 units
        // apart: 114 to 298, 306 to 490 and 498 to 682.
        Inset(c, 6, 4, w - 12, 38);
        Inset(c, 114, 47, 184, 36);
        Inset(c, 306, 47, 184, 36);
        Inset(c, 498, 47, 184, 36);
        return true;
    }
    if (stem == "ui_generic_dash_bottom") {
        Bar(c, true, false);
        return true;
    }
    if (stem == "ui_main_menu_dash_bottom") {
        // The lower half of the ticker's band, then the bar's gold edge under it.
        Bar(c, false, false);
        c.FillRect(0, 0, w, kTickerBandBelow, Solid(Color::Rgb(0, 0, 0, 150)));
        // The gold edge is drawn here and not by Bar, which would put it at the very top, across
        // the band.
        c.FillRect(0, kTickerBandBelow, w, 4,
                   VGradient(kTickerBandBelow, pal::kPaleGold, kTickerBandBelow + 4, pal::kDarkGold));
        return true;
    }
    if (stem == "ls_reels_background") {
        ReelsBackground(c);
        return true;
    }
    if (stem == "ls_reels_foreground") {
        ReelsForeground(c);
        return true;
    }

    // Loading bar and logo.
    if (stem == "ui_load_bar_bkgd") {
        c.Fill(RoundRect(1, 1, w - 2, h - 2, h / 2 - 1),
               VGradient(0, Color::Rgb(10, 50, 20), h, Color::Rgb(0, 20, 8)), All(c));
        c.Fill(Subtract(RoundRect(1, 1, w - 2, h - 2, h / 2 - 1), RoundRect(5, 5, w - 10, h - 10, h / 2 - 5)),
               VGradient(0, pal::kPaleGold, h, pal::kDarkGold), All(c));
        return true;
    }
    if (stem == "ui_load_left" || stem == "ui_load_right" || stem == "ui_load_bar") {
        const bool left = stem == "ui_load_left", right = stem == "ui_load_right";
        const float r = h / 2;
        // The end pieces are rounded on the outside only: the rectangle is made h / 2 wider than
        // the picture, so its other rounded end falls outside the canvas. The middle piece
        // overhangs by 2 units on both sides, so it has no soft edge and can be stretched or
        // repeated without seams.
        Sdf s = left ? RoundRect(0, 0, w + r, h, r)
                     : (right ? RoundRect(-r, 0, w + r, h, r) : RoundRect(-2, 0, w + 4, h, 0.1f));
        // All three pieces use the same gradient over their height, so at equal heights the
        // shading continues across the joins.
        c.Fill(s, VGradient3(0, pal::kLightGreen, h * 0.45f, pal::kLeaf, h, pal::kGreen), All(c));
        c.FillRect(0, 2, w, 3, Solid(Color(1, 1, 1, 0.35f)));
        return true;
    }
    if (StartsWith(stem, "ui_quarrow_logo_")) {
        Logo(c, Contains(stem, "top") ? 0 : (Contains(stem, "center") ? 1 : 2));
        return true;
    }

    // Machine dashboard pieces.
    if (stem == "ui_blank_box" || stem == "ui_double_up_stake_box") {
        Inset(c, 0, 0, w, h);
        return true;
    }
    if (stem == "ui_dash_coin") {
        DrawCoinIcon(c, w / 2, h / 2, w / 2 - 2, true);
        return true;
    }
    if (StartsWith(stem, "ui_coin_spin_")) {
        // Four phases of a turning coin: the coin narrows as it turns.
        const int k = stem.back() - '1';
        // The phases stand for turns of 0, 45, 90 and 135 degrees, with cosines of 1, 0.71, 0 and
        // -0.71. Only the absolute value is used below, so the second and fourth phases are
        // equally wide.
        const float sx = std::cos(k * float(M_PI) / 4);
        Canvas coin(c.width(), c.height());
        // The full coin goes onto a canvas of its own because the loop reads columns it would
        // already have overwritten on c. Only the first phase, seen face on, shows the shamrock.
        DrawCoinIcon(coin, w / 2, h / 2, w / 2 - 2, k == 0);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                // Works backwards from each target column to the source column it shows. The limit
                // of 0.25 avoids a division by zero at 90 degrees and keeps a quarter of the width
                // visible. With a width of 100 in that phase, x 60 reads column 92, near the
                // coin's rim, and x 65 reads 112, beyond it.
                const float srcX = (x + 0.5f - w / 2) / std::max(0.25f, std::fabs(sx)) + w / 2;
                // Far from the centre the source column is negative or past the right edge, so
                // this relies on at() accepting columns outside the canvas.
                c.set(x, y, coin.at(static_cast<int>(srcX), y));
            }
        return true;
    }
    if (stem == "windfall_coin") {
        DrawCoinIcon(c, w / 2, h / 2, w / 2 - 2, false);
        return true;
    }
    if (stem == "ui_win") {
        GoldText(c, "WIN", w / 2, h / 2, w - 10, h - 4, 50);
        return true;
    }
    if (stem == "ui_bar_white") {
        c.Fill(RoundRect(0, 0, w, h, 8),
               VGradient3(0, pal::kWhite, h / 2, Color::Rgb(230, 230, 230), h, Color::Rgb(190, 190, 190)),
               All(c));
        return true;
    }
    if (stem == "ui_multiplier_tab") {
        // The shape starts 20 units above the canvas, so its upper corners are cut off: the tab
        // has a straight top and rounded corners at the bottom only. The gold rim starts off the
        // canvas too and therefore has no upper edge.
        c.Fill(RoundRect(2, -20, w - 4, h + 18, 18),
               VGradient(0, Color::Rgb(190, 30, 30), h, Color::Rgb(100, 8, 8)), All(c));
        c.Fill(Subtract(RoundRect(2, -20, w - 4, h + 18, 18), RoundRect(6, -16, w - 12, h + 10, 14)),
               Solid(pal::kGold), All(c));
        return true;
    }
    if (stem == "ui_free_spins") {
        GoldText(c, "FREE SPINS", w / 2, h / 2, w - 6, h - 2, 30);
        return true;
    }
    if (stem == "ui_free_spin_box") {
        Inset(c, 0, 0, w, h);
        return true;
    }
    if (stem == "ui_progressive_meter" || stem == "ui_progressive_gold") {
        // The strip rests with its picture's top 15 rows above the bottom dashboard, so the meter is
        // drawn below them and those rows stay clear; raised, the meter frames the labels the code
        // writes 36 rows down.
        const bool gold = stem == "ui_progressive_gold";
        const float top = 15, mh = h - top;
        c.Fill(RoundRect(0, top, w, mh, 12),
               VGradient(top, gold ? pal::kPaleGold : Color::Rgb(30, 110, 50), h,
                         gold ? pal::kDarkGold : Color::Rgb(6, 44, 18)),
               All(c));
        c.Fill(Subtract(RoundRect(0, top, w, mh, 12), RoundRect(3, top + 3, w - 6, mh - 6, 10)),
               Solid(pal::kGold), All(c));
        // The two fields lie at x 110 to 260 and 800 to 1010. The title's box is 480 wide about
        // the middle, 272 to 752 on a 1024-wide strip, and so stays clear of both.
        Inset(c, 110, top + 3, 150, mh - 5);
        Inset(c, 800, top + 3, 210, mh - 5);
        GoldText(c, "PROGRESSIVE JACKPOT", w / 2, top + mh / 2, 480, mh - 8, 28);
        return true;
    }
    if (stem == "ui_sale_time_bkgd") {
        c.Fill(RoundRect(0, 0, w, h, h / 2), VGradient(0, Color::Rgb(200, 30, 30), h, Color::Rgb(100, 8, 8)),
               All(c));
        // The clock is written over the middle; the caption keeps to the left end.
        Caption(c, "SALE", 30, h / 2 - 7, 12);
        Caption(c, "ENDS", 30, h / 2 + 7, 12);
        return true;
    }
    if (stem == "ui_in_game_popup") {
        c.Fill(RoundRect(0, 0, w, h, 16),
               VGradient(0, Color::Rgb(20, 100, 44, 235), h, Color::Rgb(6, 40, 18, 235)), All(c));
        c.Fill(Subtract(RoundRect(0, 0, w, h, 16), RoundRect(3, 3, w - 6, h - 6, 14)), Solid(pal::kGold),
               All(c));
        return true;
    }
    if (stem == "ui_sym_xp") {
        DrawEmblem(c, "xp", 0, 0, w, h);
        return true;
    }
    if (stem == "ui_activity_indicator") {
        for (int i = 0; i < 12; ++i) {
            const float a = i * float(M_PI) / 6;
            // Twelve strokes, 30 degrees apart, with opacity rising from 0.2 for the first to 1
            // for the last. The step back from bright to faint is what makes the picture appear to
            // turn when it is rotated.
            c.Fill(Capsule(w / 2 + std::cos(a) * w * 0.22f, h / 2 + std::sin(a) * h * 0.22f,
                           w / 2 + std::cos(a) * w * 0.42f, h / 2 + std::sin(a) * h * 0.42f, 4),
                   Solid(pal::kGold.WithAlpha(0.2f + 0.8f * i / 11.f)), All(c));
        }
        return true;
    }

    // Windows, each carrying what its popup is about.
    struct Win {
        const char* stem;
        const char* title;
        const char* body;
    };
    // Windows that differ only in their texts need just a row here; those with an extra panel or
    // caption also have a test in the loop below. An empty title leaves out the banner and an
    // empty body leaves out the text.
    const Win windows[] = {
        {"ui_generic_window", "", ""},
        {"ui_generic_window_big", "", ""},
        {"ui_generic_window_slim", "", ""},
        {"ui_window_blank", "", ""},
        {"ui_window_share", "SHARE THE LUCK", ""},
        {"ui_window_store", "LOW ON COINS?", "Visit the store for coin packs\nand boosters."},
        {"ui_window_update", "UPDATE", ""},
        {"ui_window_coin_sale", "COIN SALE!", "Extra coins in every pack\nfor a limited time."},
        {"ui_window_special_sale", "SPECIAL OFFER", "A one-time offer:\ntriple coins and free boosters!"},
        {"ui_window_last_chance", "LAST CHANCE!", ""},
        {"ui_window_update_bar", "", ""},
        {"ui_free_spin_intro", "FREE SPINS", ""},
        {"ui_free_spin_award_window", "FREE SPINS OVER", ""},
        {"ui_booster_window", "BOOSTERS", ""},
        {"ui_wand_window_2", "BOOSTERS",
         "You have no boosters.\nBuy some in the store\nto power up your spins!"},
        {"ui_wand_results_window", "BOOSTER RESULTS", ""},
        {"ui_level_up_window_booster", "LEVEL UP!", ""},
        {"ui_level_up_window_booster_bet", "LEVEL UP!", ""},
        {"ui_level_up_window_booster_line", "LEVEL UP!", ""},
    };
    for (const Win& win : windows) {
        if (stem != win.stem) continue;
        // The 0.3 repeats Window's default and is written out only because innerLine comes after
        // it.
        Window(c, win.title, win.body, 0.3f, !NoInnerLine(stem));
        if (StartsWith(stem, "ui_level_up_window_booster")) {
            // A light strip for the level text (drawn black by the code) and the rewards.
            LightPanel(c, w / 2, (189 - 61) / 1.25f, w * 0.8f, 44);
            std::string reward = "+1 BOOSTER";
            // The base window shows only the booster. The "_bet" and "_line" variants replace the
            // whole text with a two-line one, which GoldText then fits into the same box.
            if (Contains(stem, "_bet")) reward = "+1 BOOSTER\nHIGHER BET UNLOCKED";
            if (Contains(stem, "_line")) reward = "+1 BOOSTER\nMORE LINES UNLOCKED";
            c.Fill(Star(w / 2, 200, 46, 20, 5),
                   Radial(w / 2, 190, 50, Color::Rgb(150, 240, 255), Color::Rgb(30, 90, 210)), All(c));
            GoldText(c, reward, w / 2, 300, w * 0.8f, 90, 40);
        }
        // Wide enough for "YOU HAVE 99 BOOSTERS" in the 48-point font the code writes there.
        // The share buttons stand across the middle, so the invitation goes in the band under the
        // title.
        if (stem == "ui_window_share")
            WhiteText(c, "Tell your friends about Torvane Tokens!", w / 2, 122, w * 0.82f, 40, 28,
                      FontFace::Condensed);
        if (stem == "ui_booster_window") LightPanel(c, w / 2, (190 - 61) / 1.25f, w * 0.84f, 50);
        if (stem == "ui_free_spin_intro") GoldText(c, "YOU WON", w / 2, 120, w * 0.7f, 50, 44);
        // The field's place is found by taking 187 and 167 off the given position and dividing by
        // 1.25, which gives an area of 245.6 x 36 at (137.6, 173.6). Another 4 units are added all
        // round so that the rim does not touch what is shown inside.
        if (stem == "ui_window_update_bar")
            Inset(c, (359 - 187) / 1.25f - 4, (384 - 167) / 1.25f - 4, 307 / 1.25f + 8, 45 / 1.25f + 8);
        return true;
    }
    if (stem == "ui_wand_window_fs_lock") {
        // Opaque: the ability it locks is written under it, and would show through.
        c.Fill(RoundRect(0, 0, w, h, 12), Solid(Color::Rgb(6, 30, 14)), All(c));
        // Shifting the centre by 30 and narrowing the box by 120 puts the text between x 90 and w
        // - 30, clear of the padlock, which ends at x 52.
        WhiteText(c, "UNLOCKS AT LEVEL 10", w / 2 + 30, h / 2, w - 120, h - 10, 28);
        c.Fill(RoundRect(24, 20, 28, 24, 4), Solid(pal::kGold), All(c));
        // The padlock's shackle is a rounded bar with a narrower one cut out that reaches down to
        // the same lower edge, so it stays open at the bottom. Its legs end inside the lock's
        // body, in the same gold, so no join shows.
        c.Fill(Subtract(RoundRect(28, 6, 20, 26, 10), RoundRect(32, 10, 12, 22, 6)), Solid(pal::kGold),
               All(c));
        return true;
    }
    if (stem == "ui_sale_overlay_2x" || stem == "ui_sale_overlay_3x") {
        Canvas burst(150, 150);
        Burst(burst, stem == "ui_sale_overlay_2x" ? "2X" : "3X", pal::kRed);
        // Places the burst in the lower right corner, 15 units from the right and 25 from the
        // bottom, and leaves the rest of the canvas untouched, so the picture can lie over
        // another.
        c.Over(burst, w - 165, h - 175);
        return true;
    }

    // Help bubbles.
    if (stem == "ui_help_box_xp") {
        // The last argument picks the tail: false puts it at the top, pointing up, and true at the
        // bottom. HelpBubble chooses the letter size, but the line breaks are those in the text.
        HelpBubble(c, "Spin to earn experience.\nLevel up for bonus rounds,\nmore lines and bigger bets!",
                   false);
        return true;
    }
    if (stem == "ui_help_box_boosters") {
        HelpBubble(c, "You own a booster!\nTap BOOST to power up\nyour next spins.", false);
        return true;
    }
    if (stem == "ui_help_box_levelup") {
        HelpBubble(c, "New level: tap LINES and BET\nto play more lines\nat a higher bet.", true);
        return true;
    }
    if (stem == "ui_help_box_coinbonus") {
        HelpBubble(c, "Your coin bonus is full!\nTap COIN BONUS\nto collect it.", true);
        return true;
    }
    if (stem == "ui_help_box_earncoins") {
        HelpBubble(c, "Your daily spin is ready!\nTap DAILY SPIN\nto earn free coins.", true);
        return true;
    }

    // Wheels and the level-up round.
    if (stem == "bonus_wheel_frame") {
        c.Fill(Ring(w / 2, h / 2, w / 2 - 18, 34), VGradient(0, pal::kPaleGold, h, pal::kDarkGold), All(c));
        // Twenty bulbs, 18 degrees apart. The number is even, so red and white alternate all the
        // way round without two equal neighbours where the circle closes.
        for (int i = 0; i < 20; ++i) {
            const float a = i * float(M_PI) / 10;
            c.Fill(Circle(w / 2 + std::cos(a) * (w / 2 - 18), h / 2 + std::sin(a) * (w / 2 - 18), 7),
                   Solid(i % 2 ? pal::kWhite : pal::kRed), All(c));
        }
        return true;
    }
    if (stem == "bonus_wheel_x3") {
        Wheel(c, true);
        return true;
    }
    if (stem == "bonus_wheel_empty") {
        Wheel(c, false);
        return true;
    }
    if (stem == "bonus_logo") {
        c.Fill(Circle(w / 2, h / 2, w / 2 - 3), Radial(w / 2, h / 3, w / 2, pal::kLeaf, pal::kDeepGreen),
               All(c));
        c.Fill(Ring(w / 2, h / 2, w / 2 - 8, 10), VGradient(0, pal::kPaleGold, h, pal::kDarkGold), All(c));
        c.Fill(Shamrock(w / 2, h / 2 - 6, w * 0.32f), Solid(pal::kLightGreen), All(c));
        return true;
    }
    if (stem == "bonus_pointer") {
        // Short enough that its tip stops above the daily wheel's labels, which reach to 140 units
        // from the top of the screen under it.
        c.Fill(Polygon({4, 4, w - 4, 4, w / 2, h - 2}), VGradient(0, pal::kPaleGold, h, pal::kDarkGold),
               All(c));
        c.Fill(Circle(w / 2, 17, 8), Solid(pal::kRed), All(c));
        return true;
    }
    if (stem == "bonus_outro") {
        Window(c, "BONUS ROUND WIN", "");
        return true;
    }
    if (stem == "ui_bonus_collect") {
        Sign(c, "COLLECT", Color::Rgb(150, 20, 20));
        return true;
    }
    if (stem == "ui_bonus_congrats") {
        // The outro's panel: the code writes the award across its middle and the formula near its
        // bottom, so the caption keeps to the top.
        Sign(c, "", Color::Rgb(20, 110, 50));
        GoldText(c, "CONGRATULATIONS!", w / 2, 100, w * 0.85f, 80, 64);
        return true;
    }
    if (stem == "ls_bonus_intro") {
        Sign(c, "", Color::Rgb(20, 110, 50));
        GoldText(c, "BONUS ROUND", w / 2, h * 0.36f, w * 0.85f, h * 0.35f, 80);
        WhiteText(c, "Find the leprechaun's gold!", w / 2, h * 0.7f, w * 0.8f, h * 0.2f, 40);
        return true;
    }
    if (stem == "ls_bonus_choose_prizes") {
        Sign(c, "CHOOSE YOUR PRIZES", Color::Rgb(150, 20, 20));
        return true;
    }

    // Lobby pieces.
    if (stem == "ui_coin_bonus_wheel") {
        // The ellipse is centred on the bottom edge of the picture, so only its upper half shows,
        // as a dome. The rim below comes from a second ellipse, 4 units smaller, with the same
        // centre.
        c.Fill(Ellipse(w / 2, h, w / 2 - 2, h - 4),
               VGradient(0, Color::Rgb(30, 110, 50), h, Color::Rgb(6, 40, 18)), All(c));
        c.Fill(Subtract(Ellipse(w / 2, h, w / 2 - 2, h - 4), Ellipse(w / 2, h, w / 2 - 6, h - 8)),
               Solid(pal::kGold), All(c));
        // Top-left corners of the five sockets, in fixed units that do not follow w and h. Each
        // socket is 36 x 26, so anything placed in them has to use these same positions.
        const float sockets[5][2] = {{27, 50}, {54, 26}, {91, 26}, {126, 26}, {126, 50}};
        for (const auto& s : sockets)
            c.Fill(RoundRect(s[0], s[1], 36, 26, 8), Solid(Color::Rgb(0, 20, 8)), All(c));
        return true;
    }
    if (StartsWith(stem, "ui_coin_bonus_wedge")) {
        c.Fill(RoundRect(1, 1, w - 2, h - 2, 8), VGradient(0, pal::kPaleGold, h, pal::kDarkGold), All(c));
        // The last character of the file name is the label, so one recipe serves all the numbered
        // wedges.
        WhiteText(c, stem.substr(stem.size() - 1), w / 2, h / 2, w - 6, h - 4, 18);
        return true;
    }
    if (stem == "share_2") {
        Sign(c, "", Color::Rgb(20, 110, 50));
        GoldText(c, "SHARE THE LUCK!", w / 2, h * 0.32f, w * 0.8f, h * 0.3f, 50);
        WhiteText(c, "Invite your friends to play Torvane Tokens", w / 2, h * 0.68f, w * 0.85f, h * 0.25f,
                  30);
        return true;
    }
    if (stem == "ui_sound_engine_logo") {
        // The sound credit's badge: a speaker with its waves and the mixer library's name, low enough
        // to sit under the credit's two lines.
        Sign(c, "", Color::Rgb(30, 60, 90));
        const float cy = h / 2;
        // The box starts at the rings' centre, x 34, and nothing outside it is painted, so only
        // the right halves appear: two sound waves leaving the speaker at its left.
        for (int i = 0; i < 2; ++i) c.Fill(Ring(34, cy, 10.f + i * 8, 3), Solid(pal::kGold), {34, 0, 70, h});
        c.Fill(RoundRect(20, cy - 8, 12, 16, 3), Solid(pal::kPaleGold), All(c));
        WhiteText(c, "SDL2_mixer", w / 2 + 28, cy, w - 90, h * 0.6f, 30);
        return true;
    }

    // Options and help pages.
    if (stem == "ui_options_slider_bar") {
        Inset(c, 0, 0, w, h);
        return true;
    }
    if (stem == "ui_options_fake_slider_bar") {
        c.Fill(RoundRect(0, 0, w, h, h / 2), HGradient(0, pal::kGreen, w, pal::kLightGreen), All(c));
        return true;
    }
    if (stem == "ui_helpscreen_paylines") {
        Paylines(c);
        return true;
    }
    if (stem == "ui_helpscreen_2_math_tmpl_ls") {
        PayTemplate(c);
        return true;
    }
    if (stem == "ui_helpscreen_1_math_tmpl_ls") {
        SpecialTemplate(c);
        return true;
    }
    if (stem == "ls_helpscreen_3") {
        // The figures in these help texts are plain words in the picture and are not read from the
        // game's rules, so a change to those rules has to be repeated here and the picture
        // generated again.
        HelpPage(c, "BOOSTERS & DOUBLE UP",
                 {{"BOOSTERS",
                   "Use a booster for 2X winnings for 10 spins, 2X experience for 15 spins,\nor 10 free "
                   "spins at a $5.00 bet (from level 10). Boosters come from the store and level-ups."},
                  {"DOUBLE UP", "After a paid win, guess the colour of the next card to double it,\nor its "
                                "suit to quadruple it. Collect at any time; a wrong guess loses the win."}});
        return true;
    }
    if (stem == "ls_helpscreen_4") {
        HelpPage(c, "FEATURES & LEVELS",
                 {{"RANDOM FEATURES", "Losing spins can swap in BONUS XP symbols that award experience,\nor "
                                      "BIG WIN pieces: gather 20 pieces to win the progressive jackpot."},
                  {"LEVEL UP", "Every level-up spins the bonus wheel. Its prize grows with your level,\nand "
                               "new levels unlock more lines and bigger bets."}});
        return true;
    }
    // Reached only when no recipe matched; nothing has been painted by then, so the caller still
    // has its canvas as it was and can report the unknown name.
    return false;
}

}  // namespace gen
