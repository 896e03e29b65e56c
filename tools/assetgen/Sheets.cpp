// Sprite sheets: frame animations and named-frame sheets, packed into a
// texture with a property-list frame list.
#include "tools/assetgen/Emblems.h"
#include "tools/assetgen/Generator.h"

#include "app/assets/AssetManifest.h"
#include "moblib/ads/MobGameAdInfo.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace gen {
namespace {

constexpr float kPi = 3.14159265f;
// Box takes two corners rather than a corner and a size, as the star fills below show with {x -
// 15, y - 15, x + 15, y + 15}. With the origin at 0 the far corner is simply the canvas size.
Box All(const Canvas& c) {
    return {0, 0, float(c.width()), float(c.height())};
}
// Passing 0 to rfind allows a match at the start only, so the rest of the string is not searched.
bool StartsWith(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}
bool Contains(const std::string& s, const std::string& p) {
    return s.find(p) != std::string::npos;
}

// A win animation from a still picture: frame 1 is the picture at rest; the
// later frames pulse it, glow behind it and sweep a shine across it, coming
// back to rest on the last frame.
std::vector<Canvas> WinAnimation(const Canvas& still, int n) {
    std::vector<Canvas> out;
    const int w = still.width(), h = still.height();
    // The glow is made once from the still and reused by each frame. Its size follows the width by
    // integer division, so a width of 120 gives 5, and it never falls below 2.
    Canvas glow = still.Glow(pal::kPaleGold, std::max(2, w / 24), 2.2f);
    for (int i = 0; i < n; ++i) {
        // t runs from 0 to 1 inclusive: five frames give 0, 0.25, 0.5, 0.75 and 1. A single frame
        // gets 0, which avoids dividing by zero.
        const float t = n > 1 ? i / float(n - 1) : 0;
        Canvas f(w, h);
        if (i > 0) {
            // Half a sine wave: about 0 at both ends and 1 in the middle. It drives the glow's
            // size and opacity and the shine's strength, so all of them die away by the last
            // frame.
            const float g = std::sin(kPi * t);
            f.OverScaled(glow, w / 2.f, h / 2.f, 1.0f + 0.06f * g, g);
            // Shine alters the canvas it is called on, so each frame works on a fresh copy. Using
            // the still itself would pile one shine on another.
            Canvas lit = still;
            // The sweep position reaches 1 at t = 0.8 and is held there, leaving the last fifth of
            // the animation for settling.
            lit.Shine(std::min(1.f, t * 1.25f), w * 0.35f, 0.55f * g);
            // A whole sine wave: the picture swells to 1.07 at t = 0.25, is back at 1 halfway,
            // shrinks to 0.93 at t = 0.75 and ends at 1.
            f.OverScaled(lit, w / 2.f, h / 2.f, 1 + 0.07f * std::sin(2 * kPi * t), 1);
        } else {
            f.Over(still, 0, 0);
        }
        out.push_back(std::move(f));
    }
    return out;
}

// The still that WinAnimation scales about its centre. On a 100 unit canvas the emblem gets 6 to
// 94, and the largest swell of 1.07 takes those 88 units to about 94, still inside the frame.
Canvas SymbolStill(const std::string& key, int w, int h) {
    Canvas c(w, h);
    // A margin leaves room for the pulse.
    DrawEmblem(c, key, w * 0.06f, h * 0.06f, w * 0.88f, h * 0.88f);
    return c;
}

// Draws one frame of a looping highlight box. t is a fraction of the loop; the caller passes i /
// n, which never reaches 1, because 1 would repeat the glow and spot positions of frame 0.
void WinBox(Canvas& c, float t) {
    const float w = float(c.width()), h = float(c.height());
    Sdf border = Subtract(RoundRect(3, 3, w - 6, h - 6, 16), RoundRect(10, 10, w - 20, h - 20, 11));
    Canvas ring(c.width(), c.height());
    ring.Fill(border, VGradient(0, pal::kPaleGold, h, pal::kDarkGold), All(ring));
    // The glow strength swings between 0.3 and 1.5. It is laid down before the ring so that the
    // ring's edges stay crisp on top.
    c.Over(ring.Glow(pal::kGold, 5, 1.5f * (0.6f + 0.4f * std::sin(2 * kPi * t))), 0, 0);
    c.Over(ring, 0, 0);
    // A bright spot chasing round the border.
    const float per = 2 * (w + h);
    for (int k = 0; k < 2; ++k) {
        // d is a distance along the perimeter, measured clockwise from the top left, and fmod
        // wraps it round. The second spot runs half a perimeter ahead. On a 100 x 50 box at t = 0
        // the spots have d = 0 and 150, which give (0, 6) and (100, 44), opposite corners.
        float d = std::fmod(t * per + k * per / 2, per);
        float x, y;
        if (d < w) {
            x = d;
            y = 6;
        } else if (d < w + h) {
            x = w - 6;
            y = d - w;
        } else if (d < 2 * w + h) {
            x = w - (d - w - h);
            y = h - 6;
        } else {
            x = 6;
            y = h - (d - 2 * w - h);
        }
        c.Fill(Star(x, y, 14, 4, 4, t * 3), Solid(pal::kWhite), {x - 15, y - 15, x + 15, y + 15});
    }
}

// Draws one moment of a burst, with t from 0 to 1. The fireball's radius grows from 0.1 to 0.45 of
// the width while its centre fades to nothing at t = 1.
void Explosion(Canvas& c, float t) {
    const float w = float(c.width()), cx = w / 2, cy = c.height() / 2.f;
    const float fade = 1 - t;
    c.Fill(Circle(cx, cy, w * (0.1f + 0.35f * t)),
           Radial(cx, cy, w * (0.1f + 0.35f * t), Color(1, 1, 0.8f, fade), Color(1, 0.7f, 0.1f, 0)), All(c));
    for (int i = 0; i < 16; ++i) {
        // The sparks are spaced 22.5 degrees apart and then nudged by 0, 0.2 or 0.4 radians in
        // turn, which breaks up the even pattern without random numbers, so each run paints the
        // same picture.
        const float a = i * kPi / 8 + 0.2f * (i % 3);
        // Even sparks travel at 0.8 of the distance of odd ones. At t = 1 an odd spark is half the
        // width from the centre, at the side of the frame.
        const float r = w * (0.08f + 0.42f * t) * (0.8f + 0.2f * (i % 2));
        const float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        const Color col = i % 3 == 0 ? pal::kLightGreen : pal::kGold;
        c.Fill(Star(x, y, 7 * fade + 2, 2, 4, a), Solid(col.WithAlpha(fade)),
               {x - 10, y - 10, x + 10, y + 10});
    }
    // The shock ring reaches its full radius and zero opacity together at t = 0.5. The test also
    // keeps the opacity from going negative after that.
    if (t < 0.5f) c.Fill(Ring(cx, cy, w * 0.45f * t * 2, 4), Solid(Color(1, 1, 1, 1 - 2 * t)), All(c));
}

// Twinkles stars in fixed places. The positions depend on the index alone, so they hold still from
// frame to frame, and fmod keeps them 20 units from the sides and 15 from top and bottom. The
// canvas must therefore be wider than 40 and taller than 30.
void Stars(Canvas& c, float t) {
    for (int i = 0; i < 26; ++i) {
        const float x = 20 + std::fmod(i * 263.f, c.width() - 40.f),
                    y = 15 + std::fmod(i * 37.f, c.height() - 30.f);
        // Each star has its own phase, and t = 1 would look the same as t = 0, so the caller
        // passes i / n to make the loop seamless. b sets radius (6 to 16), colour and opacity
        // together.
        const float b = 0.5f + 0.5f * std::sin(2 * kPi * (t + i * 0.137f));
        const float r = 6 + 10 * b;
        c.Fill(Star(x, y, r, r * 0.35f, 5, i * 0.3f), Solid(Mix(pal::kGold, pal::kPaleGold, b)),
               {x - r, y - r, x + r, y + r}, 0.3f + 0.7f * b);
    }
}

// value 0 is the card's back; 1 to 4 are the aces of spades, hearts, diamonds and clubs, the
// numbering PaintFrames derives from the frame names. The fixed offsets suit the 150 x 210 canvas
// made there.
void Card(Canvas& c, int value) {
    const float w = float(c.width()), h = float(c.height());
    c.Fill(RoundRect(2, 2, w - 4, h - 4, 12), Solid(Color::Rgb(40, 40, 40)), All(c));
    if (value == 0) {
        c.Fill(RoundRect(4, 4, w - 8, h - 8, 10), VGradient(0, pal::kGreen, h, pal::kDeepGreen), All(c));
        c.Fill(Subtract(RoundRect(10, 10, w - 20, h - 20, 8), RoundRect(14, 14, w - 28, h - 28, 6)),
               Solid(pal::kGold), All(c));
        // Three columns at x = 30, 75 and 120 and four rows at y = 36 to 174 fill the inside of
        // the gold border. The large centre shamrock is painted afterwards, over the pattern.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                c.Fill(Shamrock(30 + j * 45, 36 + i * 46, 12), Solid(pal::kLeaf), All(c));
        c.Fill(Shamrock(w / 2, h / 2, 36), Solid(pal::kGold), All(c));
        return;
    }
    c.Fill(RoundRect(4, 4, w - 8, h - 8, 10), Solid(pal::kWhite), All(c));
    const Color ink = (value == 2 || value == 3) ? pal::kRed : Color::Rgb(20, 20, 20);
    TextStyle st;
    st.face = FontFace::Serif;
    st.size = 30;
    st.fill = Solid(ink);
    DrawText(c, "A", 24, 26, st);
    DrawSuit(c, value, 24, 58, 12);
    DrawSuit(c, value, w / 2, h / 2, 46);
}

void GuessButton(Canvas& c, const std::string& name) {
    // state is 0 for up, 1 for down and 2 for disabled, and is handed to DrawButton as it is.
    const int state = Contains(name, "_down") ? 1 : (Contains(name, "_disabled") ? 2 : 0);
    if (StartsWith(name, "ui_btn_red") || StartsWith(name, "ui_btn_black")) {
        const bool red = StartsWith(name, "ui_btn_red");
        DrawButton(c, red ? "RED" : "BLACK", red ? Color::Rgb(200, 30, 30) : Color::Rgb(50, 50, 55), state);
        return;
    }
    // Uses the same suit numbers as Card. A name with none of these three words falls through to
    // 4.
    const int suit = Contains(name, "spade")     ? 1
                     : Contains(name, "heart")   ? 2
                     : Contains(name, "diamond") ? 3
                                                 : 4;
    DrawButton(c, "", Color::Rgb(230, 225, 200), state);
    // The suit shifts 2 units to the right when the button is down, so that it seems to move with
    // the press.
    DrawSuit(c, suit, c.width() / 2.f + (state == 1 ? 2 : 0), c.height() / 2.f - 2, c.height() * 0.3f);
    // This must follow DrawSuit, as it greys what is already on the canvas and the suit has to
    // fade with the button.
    if (state == 2) c.Desaturate(0.85f, 0.7f);
}

void AdButton(Canvas& c, const std::string& code, const std::string& title, bool down) {
    const float w = float(c.width()), h = float(c.height());
    // The colour is derived from the code, so a game keeps the same one on each run, up and down
    // alike. The hash may wrap, which is well defined for unsigned values, and the cast gives the
    // same result whether char is signed or not.
    std::uint32_t hsh = 0;
    for (char ch : code) hsh = hsh * 31 + static_cast<unsigned char>(ch);
    // Three successive base 7 digits of the hash choose red, green and blue. The code "A" hashes
    // to 65, whose digits 2, 2 and 1 give 0.45, 0.4 and 0.35.
    const Color base =
        Color(0.25f + (hsh % 7) / 10.f, 0.2f + (hsh / 7 % 7) / 10.f, 0.25f + (hsh / 49 % 7) / 10.f);
    DrawButton(c, "", down ? base.Scaled(0.7f) : base, down ? 1 : 0);
    TextStyle st;
    st.face = FontFace::Condensed;
    std::string wrapped = title;
    const size_t sp = wrapped.find(' ');
    // Only the first space becomes a line break, so a title has at most two lines unless it
    // already holds breaks. This comes before FitTextSize so that the wrapped shape is what gets
    // measured.
    if (sp != std::string::npos) wrapped[sp] = '\n';
    st.size = FitTextSize(wrapped, FontFace::Condensed, 34, w * 0.8f, h * 0.5f);
    st.fill = VGradient(h * 0.2f, pal::kPaleGold, h * 0.6f, pal::kGold);
    st.outline = pal::kBlack;
    st.outlineWidth = 2;
    DrawText(c, wrapped, w / 2, h * 0.42f, st);
    DrawBanner(c, "PLAY", w / 2, h * 0.8f, w * 0.6f, h * 0.18f, pal::kGreen);
}

void PaylineTag(Canvas& c, int line) {
    const float w = float(c.width()), h = float(c.height());
    // The colour comes from the app's asset code rather than a table here, so a change there
    // reaches the tags when the sheets are made again.
    const assets::Rgb rgb = assets::PaylineColour(line);
    const Color col = Color::Rgb(rgb.r, rgb.g, rgb.b);
    c.Fill(RoundRect(0.5f, 0.5f, w - 1, h - 1, 6), Solid(Color::Rgb(20, 20, 20)), All(c));
    c.Fill(RoundRect(2, 2, w - 4, h - 4, 5), VGradient(0, col.Scaled(1.2f), h, col.Scaled(0.7f)), All(c));
    TextStyle st;
    st.size = 14;
    st.outline = pal::kBlack;
    st.outlineWidth = 1;
    DrawText(c, std::to_string(line), w / 2, h / 2, st);
}

// The phases overlap: shaking until t = 0.35, bursting from 0.3, fading from 0.7. Vertical
// positions are taken from the width too, so the canvas is expected to be square, as kPotDesign
// makes it.
void Pot(Canvas& c, float t, bool rainbow) {
    const float w = float(c.width());
    // Shake, burst open in a shower of gold, then fade away.
    Canvas pot(c.width(), c.height());
    DrawPot(pot, w / 2, w / 2 - 12, w * 0.46f, rainbow && t > 0.3f);
    const float shake = t < 0.35f ? std::sin(t * 60) * 6 * t : 0;
    // Full opacity until 0.7, then a straight fall to 0 at t = 1; t = 0.85 gives 0.5.
    const float opacity = t < 0.7f ? 1 : std::max(0.f, 1 - (t - 0.7f) / 0.3f);
    if (t > 0.3f) {
        // b restarts the clock at the burst, going from 0 at t = 0.3 to 1 at the end. The flash is
        // painted before the pot and so lies behind it, while the coins come after and fly in
        // front.
        const float b = (t - 0.3f) / 0.7f;
        c.Fill(Circle(w / 2, w / 2 - 10, w * 0.45f * b),
               Radial(w / 2, w / 2 - 10, w * 0.45f * b + 1, Color(1, 0.95f, 0.6f, 0.9f * (1 - b)),
                      Color(1, 0.8f, 0.2f, 0)),
               All(c));
    }
    c.OverScaled(pot, w / 2, w / 2, 1 + (t > 0.3f ? 0.05f : 0), opacity, shake);
    if (t > 0.3f) {
        const float b = (t - 0.3f) / 0.7f;
        for (int i = 0; i < 10; ++i) {
            // y grows downwards, so -kPi / 2 points straight up. The ten coins fan out evenly to
            // 1.125 radians, about 64 degrees, on either side.
            const float a = -kPi / 2 + (i - 4.5f) * 0.25f;
            const float r = w * 0.5f * b;
            // The b * b * 30 term acts as gravity, pulling the coins down slowly at first and by
            // 30 units at the end.
            DrawCoinIcon(c, w / 2 + std::cos(a) * r, w / 2 - 10 + std::sin(a) * r + b * b * 30, 7, false);
        }
    }
}

// One figure serves several sheets, with words in the sheet name choosing the pose. Offsets are in
// units of the 120 x 165 design. Painting order matters: rainbow, legs, coat, arms, then the head
// over them.
void Leprechaun(Canvas& c, const std::string& sheet, float t, int frame) {
    const float w = float(c.width()), h = float(c.height());
    const bool rainbow = Contains(sheet, "rainbow"), jump = Contains(sheet, "lucky_day"),
               point = Contains(sheet, "find_treasure"), shamrock = Contains(sheet, "shamrocks");
    if (rainbow) DrawRainbow(c, w / 2, h * 0.62f, w * 0.5f, 6, 0.9f);
    // Negative is up. The absolute sine gives three hops of 18 units for the jump and four of 4
    // units otherwise. Everything but the rainbow hangs from top, so the whole body moves
    // together.
    const float bounce =
        jump ? -std::fabs(std::sin(t * kPi * 3)) * 18 : -std::fabs(std::sin(t * kPi * 4)) * 4;
    const float cx = w / 2, top = 10 + bounce;
    // Legs and shoes.
    c.Fill(Capsule(cx - 12, top + 112, cx - 16, top + 140, 6), Solid(Color::Rgb(10, 70, 25)), All(c));
    c.Fill(Capsule(cx + 12, top + 112, cx + 16, top + 140, 6), Solid(Color::Rgb(10, 70, 25)), All(c));
    c.Fill(Ellipse(cx - 20, top + 144, 13, 6), Solid(Color::Rgb(30, 20, 10)), All(c));
    c.Fill(Ellipse(cx + 20, top + 144, 13, 6), Solid(Color::Rgb(30, 20, 10)), All(c));
    // Coat and belt.
    c.Fill(Ellipse(cx, top + 92, 30, 30),
           VGradient(top + 62, Color::Rgb(30, 160, 60), top + 122, Color::Rgb(8, 80, 28)), All(c));
    c.Fill(RoundRect(cx - 30, top + 94, 60, 9, 2), Solid(pal::kBlack), All(c));
    c.Fill(Subtract(RoundRect(cx - 7, top + 92, 14, 13, 2), RoundRect(cx - 4, top + 95, 8, 7, 1)),
           Solid(pal::kGold), All(c));
    // Arms: one waves (or points, or holds up a shamrock), the other rests.
    const float wave = std::sin(t * kPi * 6);
    // The default is a waving hand, and the tests below replace its position. They are not
    // exclusive: if a name matched more than one, the last would win.
    float ax = cx + 26 + 18 * std::cos(-1.0f + 0.5f * wave), ay = top + 75 - 30 + 10 * wave;
    if (point) {
        ax = cx - 58;
        ay = top + 78 + 4 * wave;
    }
    if (jump) {
        ax = cx + 40;
        ay = top + 42;
    }
    if (shamrock) {
        ax = cx + 30;
        ay = top + 40 + 6 * wave;
    }
    c.Fill(Capsule(point ? cx - 24 : cx + 24, top + 78, ax, ay, 6), Solid(Color::Rgb(20, 130, 50)), All(c));
    c.Fill(Circle(ax, ay, 6), Solid(Color::Rgb(255, 214, 180)), All(c));
    const float lx = jump ? cx - 40 : cx - 32, ly = jump ? top + 42 : top + 110;
    c.Fill(Capsule(cx - 24, top + 78, lx, ly, 6), Solid(Color::Rgb(20, 130, 50)), All(c));
    c.Fill(Circle(lx, ly, 6), Solid(Color::Rgb(255, 214, 180)), All(c));
    if (shamrock) c.Fill(Shamrock(ax, ay - 16, 14), Solid(pal::kLightGreen), All(c));
    DrawLeprechaunHead(c, cx, top + 40, 38, (frame % 4) < 2 ? 0.9f : 0.2f);
}

// The pick bonus's pots and emcee are drawn in a small design (a pot 125 units square, the emcee
// 120 x 165) and shown several times larger, so their frames are made at the size they are shown:
// the design is painted at a finer art scale and sampled down into the w x h frame.
constexpr int kPotDesign = 125;
constexpr int kEmceeDesignW = 120, kEmceeDesignH = 165;

// Paints a design at a raised global art scale and samples it down to the frame. At scale 1, a 125
// unit design shown at 300 has a factor of 2.4, rounded up to 3 so that the art is reduced rather
// than enlarged.
template <class Paint>
Canvas PaintedLarger(int designW, int designH, int w, int h, const Paint& paint) {
    const int scale = ArtScale();
    const float factor = std::max(w / float(designW), h / float(designH));
    // The scale must be raised before the design canvas is made, so that it and any canvas paint
    // creates, such as Pot's own, get the finer resolution.
    SetArtScale(static_cast<int>(std::ceil(factor * scale)));
    Canvas design(designW, designH);
    paint(design);
    // Restored before the frame is made, so the frame has the normal pixel size for its set and
    // later canvases are unaffected.
    SetArtScale(scale);
    Canvas frame(w, h);
    frame.Over(design.FittedInto(frame.pixelWidth(), frame.pixelHeight()), 0, 0);
    return frame;
}

}  // namespace

// Chooses a painter by sheet name and fills frames with one canvas per name, in the same order,
// which WriteSheet relies on to pair them. An unknown sheet returns false with frames empty. The
// double_up sheet ignores w and h and uses its own sizes.
bool PaintFrames(const std::string& sheet, const std::vector<std::string>& names, int w, int h,
                 std::vector<Canvas>& frames) {
    const int n = static_cast<int>(names.size());
    frames.clear();
    if (StartsWith(sheet, "ls_sym_") || sheet == "ui_sym_progressive") {
        // 7 is the length of "ls_sym_"; what follows it is the emblem key.
        const std::string key = sheet == "ui_sym_progressive" ? "progressive" : sheet.substr(7);
        frames = WinAnimation(SymbolStill(key, w, h), n);
        return true;
    }
    if (sheet == "ui_win_box" || sheet == "ui_sym_explosion" || sheet == "ui_info_stars_gold_fiveofkind" ||
        StartsWith(sheet, "ls_bonus_potofgold") || StartsWith(sheet, "ls_bonus_lep_")) {
        for (int i = 0; i < n; ++i) {
            // t reaches 1 on the last frame, for animations that play to an end. The win box and
            // the stars use i / n instead because they loop.
            const float t = n > 1 ? i / float(n - 1) : 0;
            Canvas c(w, h);
            if (sheet == "ui_win_box")
                WinBox(c, i / float(n));
            else if (sheet == "ui_sym_explosion")
                Explosion(c, t);
            else if (sheet == "ui_info_stars_gold_fiveofkind")
                Stars(c, i / float(n));
            else if (StartsWith(sheet, "ls_bonus_potofgold"))
                c = PaintedLarger(kPotDesign, kPotDesign, w, h,
                                  [&](Canvas& d) { Pot(d, t, Contains(sheet, "rainbow")); });
            else
                c = PaintedLarger(kEmceeDesignW, kEmceeDesignH, w, h,
                                  [&](Canvas& d) { Leprechaun(d, sheet, t, i); });
            frames.push_back(std::move(c));
        }
        return true;
    }
    if (sheet == "ui_paylinetags") {
        for (int i = 0; i < n; ++i) {
            Canvas c(w, h);
            // The line number is read from characters 14 and 15 of the name, so "07" there gives
            // 7. A name too short or without a digit at that place makes substr or stoi throw.
            PaylineTag(c, std::stoi(names[static_cast<size_t>(i)].substr(14, 2)));
            frames.push_back(std::move(c));
        }
        return true;
    }
    if (sheet == "double_up") {
        for (const std::string& name : names) {
            if (StartsWith(name, "ui_card_")) {
                Canvas c(150, 210);
                const int v = Contains(name, "back")       ? 0
                              : Contains(name, "spades")   ? 1
                              : Contains(name, "hearts")   ? 2
                              : Contains(name, "diamonds") ? 3
                                                           : 4;
                Card(c, v);
                frames.push_back(std::move(c));
            } else {
                const bool colour = StartsWith(name, "ui_btn_red") || StartsWith(name, "ui_btn_black");
                Canvas c(colour ? 220 : 130, colour ? 70 : 100);
                GuessButton(c, name);
                frames.push_back(std::move(c));
            }
        }
        return true;
    }
    if (StartsWith(sheet, "ui_btn_ads_")) {
        for (const std::string& name : names) {
            // "ui_btn_ad_<code>_up.png"
            const std::string code = name.substr(10, name.find('_', 10) - 10);
            // A code missing from the game table keeps the code itself as its title.
            std::string title = code;
            for (const sGameAdInfo& g : g_sGameAdInfo)
                if (code == g.szCode) title = g.szTitle;
            Canvas c(w, h);
            AdButton(c, code, title, Contains(name, "_down"));
            frames.push_back(std::move(c));
        }
        return true;
    }
    return false;
}

// Packs the frames into one texture, saves it and writes the matching frame list. names and frames
// must run in parallel. Names go into the XML unescaped, so they must not contain characters such
// as & or <.
bool WriteSheet(const std::vector<std::string>& names, const std::vector<Canvas>& frames,
                const std::string& plistPath, const std::string& pngPath) {
    // Shelf packing, rows of frames with a 2 pixel gap, in the frames' pixels (the 2x set's sheets
    // hold frames of twice the size).
    int maxW = 0, total = 0;
    for (const Canvas& f : frames) {
        maxW = std::max(maxW, f.pixelWidth());
        total += (f.pixelWidth() + 2) * (f.pixelHeight() + 2);
    }
    // The width doubles from 64 until it fits the widest frame and its square covers the total
    // area, stopping at 4096. Ten 100 x 100 frames need 10 * 102 * 102 = 104040, more than 256 *
    // 256, so the width becomes 512.
    int texW = 64;
    while (texW < 4096 && (texW < maxW + 2 || static_cast<long>(texW) * texW < total)) texW *= 2;
    std::vector<std::pair<int, int>> pos;
    int x = 0, y = 0, rowH = 0;
    for (const Canvas& f : frames) {
        // A row breaks only when the frame itself would cross the edge; the gap after it may. In
        // the 512 example the fifth frame ends at 508 and the sixth starts a new row at y = 102.
        if (x + f.pixelWidth() > texW) {
            x = 0;
            y += rowH + 2;
            rowH = 0;
        }
        pos.emplace_back(x, y);
        x += f.pixelWidth() + 2;
        rowH = std::max(rowH, f.pixelHeight());
    }
    // The height is just what the rows use, 202 in that example, and is not rounded to a power of
    // two.
    const int texH = y + rowH;
    Canvas tex = Canvas::WithPixels(texW, texH);
    for (size_t i = 0; i < frames.size(); ++i) tex.Over(frames[i], float(pos[i].first), float(pos[i].second));
    // The picture is saved first, so a failure here leaves the frame list unwritten.
    if (!tex.SavePng(pngPath)) return false;

    // Only the file name goes into the list. Without a slash, rfind gives npos, and adding 1 wraps
    // to 0, which keeps the whole path.
    const std::string texName = pngPath.substr(pngPath.rfind('/') + 1);
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // Frames are packed untrimmed and unrotated, so the offset is zero and the source rectangle
    // and size equal the frame's own.
    for (size_t i = 0; i < frames.size(); ++i) {
        const int fw = frames[i].pixelWidth(), fh = frames[i].pixelHeight();
        o << "        <key>" << names[i] << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << pos[i].first << "," << pos[i].second
          << "},{" << fw << "," << fh << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << fw << "," << fh
          << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << fw << "," << fh << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << texName << "</string>\n"
      << "        <key>size</key>\n        <string>{" << texW << "," << texH << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << texName << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    // Binary mode keeps the line endings as written on every platform. A file that cannot be
    // opened leaves the stream failed, and the function then returns false.
    std::ofstream f(plistPath, std::ios::binary);
    f << o.str();
    return static_cast<bool>(f);
}

}  // namespace gen
