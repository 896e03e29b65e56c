// The machine's symbol emblems and small icons, drawn into a box.
#include "tools/assetgen/Emblems.h"

#include <cmath>

namespace gen {

namespace {
// Draws the slot symbols, card suits and a few shared pictures as stacks of filled shapes, where a
// later fill covers an earlier one, so the order of the calls is part of the picture. DrawEmblem
// picks a drawing by symbol name, centres it in the given box and builds the larger parts from
// Coin, Banner, DrawPot, DrawRainbow and DrawLeprechaunHead. Nothing is kept between calls; the
// result goes straight into the Canvas. Shapes are sized mainly as fractions of one scale value,
// with y growing downwards, so they scale as a whole. An unknown symbol name or suit number leaves
// the canvas untouched.
Box B(float cx, float cy, float r) {
    return {cx - r, cy - r, cx + r, cy + r};
}

// The gradient's centre sits 0.3 r up and to the left of the coin's own, which makes the light
// seem to come from there. The rim line and the optional shamrock go on top of the disc, so the
// disc has to be filled first.
void Coin(Canvas& c, float cx, float cy, float r, bool shamrock) {
    c.Fill(Circle(cx, cy, r), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.6f, pal::kPaleGold, pal::kDarkGold),
           B(cx, cy, r));
    c.Fill(Ring(cx, cy, r * 0.8f, r * 0.08f), Solid(pal::kDarkGold.WithAlpha(0.8f)), B(cx, cy, r));
    if (shamrock)
        c.Fill(Shamrock(cx, cy + r * 0.05f, r * 0.55f), Solid(Color::Rgb(190, 130, 20)), B(cx, cy, r));
}

// Centres the banner on (cx, cy), unlike RoundRect, which takes a left and top edge; hence the
// repeated halving of w and h. The text is drawn last, over the plate and its trim.
void Banner(Canvas& c, const std::string& text, float cx, float cy, float w, float h, Color fill) {
    c.Fill(RoundRect(cx - w / 2, cy - h / 2, w, h, h * 0.3f),
           VGradient(cy - h / 2, fill, cy + h / 2, fill.Scaled(0.6f)),
           {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2});
    // Subtracting a rectangle inset by 2 on each side leaves a gold trim 2 units wide. The width
    // and height must stay above 4, or the inner rectangle has no size left.
    c.Fill(Subtract(RoundRect(cx - w / 2, cy - h / 2, w, h, h * 0.3f),
                    RoundRect(cx - w / 2 + 2, cy - h / 2 + 2, w - 4, h - 4, h * 0.25f)),
           Solid(pal::kGold), {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2});
    TextStyle st;
    // The size is fitted to 90% of the width and 95% of the height and capped at 80% of the
    // height: a banner 26 high asks for at most 20. Text with line breaks, such as the free spins
    // banner, goes through the same fit.
    st.size = FitTextSize(text, FontFace::Condensed, static_cast<int>(h * 0.8f), w * 0.9f, h * 0.95f);
    st.face = FontFace::Condensed;
    st.fill = VGradient(cy - h / 2, pal::kPaleGold, cy + h / 2, pal::kGold);
    st.outline = Color::Rgb(60, 30, 0);
    st.outlineWidth = 1;
    DrawText(c, text, cx, cy, st);
}
}  // namespace

// Suits run from 1 to 4 and other numbers draw nothing. The parameter s is roughly half the height
// of the sign, and the fill box is widened to 1.2 s to leave room around it.
void DrawSuit(Canvas& c, int suit, float cx, float cy, float s) {
    const Color black = Color::Rgb(20, 20, 20), red = pal::kRed;
    const Box box = B(cx, cy, s * 1.2f);
    switch (suit) {
    case 1: {  // spade: an upside-down heart and a stem
        Sdf h = Heart(cx, cy, s * 0.8f);
        // Mirrors the heart about the line y = cy by sampling it at 2 * cy - y: with cy = 50, the
        // point at y 40 reads the heart at y 60. The heart is captured by value, so the lambda
        // does not depend on the local h.
        Sdf flipped = [h, cy](float x, float y) { return h(x, 2 * cy - y); };
        c.Fill(Union(flipped, Polygon({cx, cy + s * 0.2f, cx - s * 0.35f, cy + s, cx + s * 0.35f, cy + s})),
               Solid(black), box);
        break;
    }
    case 2:
        c.Fill(Heart(cx, cy, s * 0.85f), Solid(red), box);
        break;
    case 3:
        c.Fill(Polygon({cx, cy - s, cx + s * 0.7f, cy, cx, cy + s, cx - s * 0.7f, cy}), Solid(red), box);
        break;
    case 4: {
        // Three equal circles, one above and two at the sides, joined into one shape so that the
        // stem can be added and the whole filled in a single pass.
        Sdf clubs = Union(Circle(cx, cy - s * 0.45f, s * 0.38f),
                          Union(Circle(cx - s * 0.45f, cy + s * 0.1f, s * 0.38f),
                                Circle(cx + s * 0.45f, cy + s * 0.1f, s * 0.38f)));
        c.Fill(Union(clubs, Polygon({cx, cy, cx - s * 0.3f, cy + s, cx + s * 0.3f, cy + s})), Solid(black),
               box);
        break;
    }
    default:
        break;
    }
}

// Paints six half rings from the outside in, red first, standing on the line y = cy. The innermost
// ring has radius r - 5.5 * band, so r must be larger than 5.5 bands for it to exist.
void DrawRainbow(Canvas& c, float cx, float cy, float r, float band, float opacity) {
    const Color bands[] = {Color::Rgb(230, 40, 40), Color::Rgb(255, 140, 0),  Color::Rgb(255, 230, 0),
                           Color::Rgb(40, 180, 60), Color::Rgb(40, 110, 255), Color::Rgb(140, 60, 210)};
    for (int i = 0; i < 6; ++i) {
        const float rr = r - i * band;
        // Here rr is the outer edge of the band and the ring is placed on its middle: with r = 100
        // and band = 10, red lies on radius 95 and violet on 45. The extra 2% of width makes
        // neighbouring bands overlap a little, so no gap shows between them.
        Sdf arc = Ring(cx, cy, rr - band / 2, band * 1.02f);
        // The larger of two distances is the intersection of the two shapes. Since y - cy is
        // positive below the base line, this cuts away the lower half of the ring.
        Sdf upper = [arc, cy](float x, float y) { return std::max(arc(x, y), y - cy); };
        c.Fill(upper, Solid(bands[i]), {cx - r - 2, cy - r - 2, cx + r + 2, cy + 2}, opacity);
    }
}

// Works from back to front: rainbow, heap of coins, body, rim, legs. The body and rim hide the
// lower part of the heap, which makes the coins look as if they lie inside the pot.
void DrawPot(Canvas& c, float cx, float cy, float s, bool rainbow) {
    if (rainbow) DrawRainbow(c, cx, cy - s * 0.1f, s * 0.95f, s * 0.09f, 1);
    // Heap of gold above the rim.
    for (int i = 0; i < 7; ++i) {
        // The two minus signs cancel, so coins sink towards the sides: the middle one (i = 3) sits
        // 0.18 s above cy, the outermost ones only 0.03 s above it. Sideways they spread from
        // -0.48 s to 0.48 s.
        const float ox = (i - 3) * s * 0.16f, oy = -std::fabs(i - 3.f) * -s * 0.05f - s * 0.18f;
        Coin(c, cx + ox, cy + oy, s * 0.17f, false);
    }
    // The one coin with a shamrock crowns the heap, and is drawn after the other seven so that
    // none covers it.
    Coin(c, cx, cy - s * 0.36f, s * 0.18f, true);
    // The black pot with a rim and legs.
    c.Fill(Ellipse(cx, cy + s * 0.3f, s * 0.62f, s * 0.48f),
           Radial(cx - s * 0.2f, cy + s * 0.1f, s * 0.9f, Color::Rgb(90, 90, 95), Color::Rgb(15, 15, 18)),
           B(cx, cy + s * 0.3f, s * 0.7f));
    c.Fill(RoundRect(cx - s * 0.62f, cy - s * 0.12f, s * 1.24f, s * 0.2f, s * 0.1f),
           VGradient(cy - s * 0.12f, Color::Rgb(110, 110, 115), cy + s * 0.08f, Color::Rgb(30, 30, 35)),
           B(cx, cy, s * 0.7f));
    c.Fill(Capsule(cx - s * 0.35f, cy + s * 0.7f, cx - s * 0.42f, cy + s * 0.85f, s * 0.06f),
           Solid(Color::Rgb(20, 20, 22)), B(cx, cy + s * 0.6f, s * 0.6f));
    c.Fill(Capsule(cx + s * 0.35f, cy + s * 0.7f, cx + s * 0.42f, cy + s * 0.85f, s * 0.06f),
           Solid(Color::Rgb(20, 20, 22)), B(cx, cy + s * 0.6f, s * 0.6f));
}

// The head reaches from 0.85 s above cy (top of the hat) to 0.7 s below it (end of the beard), so
// a caller has to leave more room above than below. The face covers the upper beard, and the hat,
// drawn last, covers the top of the face.
void DrawLeprechaunHead(Canvas& c, float cx, float cy, float s, float mouthOpen) {
    // Beard, face, hat.
    c.Fill(Ellipse(cx, cy + s * 0.28f, s * 0.5f, s * 0.42f),
           Radial(cx, cy + s * 0.2f, s * 0.6f, Color::Rgb(250, 130, 40), Color::Rgb(190, 70, 10)),
           B(cx, cy + s * 0.3f, s * 0.6f));
    c.Fill(
        Ellipse(cx, cy + s * 0.05f, s * 0.36f, s * 0.34f),
        Radial(cx - s * 0.1f, cy - s * 0.05f, s * 0.5f, Color::Rgb(255, 214, 180), Color::Rgb(230, 170, 130)),
        B(cx, cy, s * 0.45f));
    c.Fill(Circle(cx - s * 0.13f, cy - s * 0.02f, s * 0.05f), Solid(Color::Rgb(30, 60, 30)),
           B(cx, cy, s * 0.4f));
    c.Fill(Circle(cx + s * 0.13f, cy - s * 0.02f, s * 0.05f), Solid(Color::Rgb(30, 60, 30)),
           B(cx, cy, s * 0.4f));
    c.Fill(Circle(cx, cy + s * 0.08f, s * 0.06f), Solid(Color::Rgb(230, 120, 100)), B(cx, cy, s * 0.4f));
    // With mouthOpen at 0 the half height is 0.03 s, a thin closed line; at 1 it is 0.1 s. The
    // value is not clamped, so callers should keep it between 0 and 1.
    c.Fill(Ellipse(cx, cy + s * 0.22f, s * 0.12f, s * (0.03f + 0.07f * mouthOpen)),
           Solid(Color::Rgb(120, 20, 20)), B(cx, cy + s * 0.2f, s * 0.3f));
    // Hat: brim, crown, band, buckle.
    c.Fill(RoundRect(cx - s * 0.5f, cy - s * 0.3f, s * 1.0f, s * 0.12f, s * 0.05f),
           Solid(Color::Rgb(10, 90, 30)), B(cx, cy - s * 0.3f, s * 0.6f));
    c.Fill(Polygon({cx - s * 0.3f, cy - s * 0.28f, cx + s * 0.3f, cy - s * 0.28f, cx + s * 0.24f,
                    cy - s * 0.85f, cx - s * 0.24f, cy - s * 0.85f}),
           HGradient(cx - s * 0.3f, Color::Rgb(20, 140, 50), cx + s * 0.3f, Color::Rgb(8, 70, 25)),
           B(cx, cy - s * 0.55f, s * 0.5f));
    c.Fill(RoundRect(cx - s * 0.29f, cy - s * 0.43f, s * 0.58f, s * 0.1f, 1), Solid(pal::kBlack),
           B(cx, cy - s * 0.4f, s * 0.4f));
    c.Fill(Subtract(RoundRect(cx - s * 0.09f, cy - s * 0.46f, s * 0.18f, s * 0.16f, 2),
                    RoundRect(cx - s * 0.05f, cy - s * 0.42f, s * 0.1f, s * 0.08f, 1)),
           Solid(pal::kGold), B(cx, cy - s * 0.4f, s * 0.3f));
}

// Tests the names one after another and draws at most one emblem. A name that matches none of them
// is not reported, so a misspelt symbol shows up as an empty box.
void DrawEmblem(Canvas& c, const std::string& sym, float x, float y, float w, float h) {
    // Half the shorter side is the unit for the pictures, so they keep their proportions in a box
    // that is not square. The banners take their width and height from w and h instead and stretch
    // with the box.
    const float cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) / 2;
    const Box all{x, y, x + w, y + h};
    if (sym == "logo") {
        c.Fill(Circle(cx, cy - s * 0.08f, s * 0.86f),
               Radial(cx, cy - s * 0.2f, s, pal::kLeaf, pal::kDeepGreen), all);
        c.Fill(Ring(cx, cy - s * 0.08f, s * 0.82f, s * 0.1f),
               VGradient(y, pal::kPaleGold, y + h, pal::kDarkGold), all);
        c.Fill(Shamrock(cx, cy - s * 0.08f, s * 0.6f),
               VGradient(cy - s * 0.7f, pal::kLightGreen, cy + s * 0.5f, pal::kGreen), all);
        // The disc is moved up slightly to make room for the banner. In a 100 by 100 box s is 50,
        // and the banner is centred on y 86 with a height of 26, so it ends at 99, just inside the
        // box.
        Banner(c, "WILD", cx, cy + s * 0.72f, w * 0.8f, h * 0.26f, pal::kRed);
    } else if (sym == "leprechaun") {
        // Moved down by 0.2 s because the hat makes the head taller above its centre than below.
        // At a scale of 1.2 s the top of the hat then lies 0.82 s above the middle of the box.
        DrawLeprechaunHead(c, cx, cy + s * 0.2f, s * 1.2f, 0.5f);
    } else if (sym == "coin") {
        Coin(c, cx, cy, s * 0.9f, true);
    } else if (sym == "seven") {
        TextStyle st;
        st.face = FontFace::Serif;
        st.size = static_cast<int>(h * 0.95f);
        st.fill = VGradient(y + h * 0.1f, Color::Rgb(255, 90, 80), y + h * 0.9f, pal::kDarkRed);
        st.outline = pal::kGold;
        st.outlineWidth = std::max(2, static_cast<int>(s * 0.08f));
        st.shadow = pal::kBlack.WithAlpha(0.5f);
        st.shadowDx = 2;
        st.shadowDy = 2;
        DrawText(c, "7", cx, cy, st);
    } else if (sym == "horseshoe") {
        Sdf outer = Ring(cx, cy - s * 0.05f, s * 0.62f, s * 0.32f);
        // A triangle with its tip near the centre and its base at the bottom opens the ring
        // downwards. The two small bars joined on afterwards form the ends of the shoe.
        Sdf cut = Polygon({cx - s * 0.35f, cy + s, cx + s * 0.35f, cy + s, cx, cy + s * 0.05f});
        Sdf shoe = Union(Subtract(outer, cut),
                         Union(RoundRect(cx - s * 0.82f, cy + s * 0.5f, s * 0.34f, s * 0.2f, 3),
                               RoundRect(cx + s * 0.48f, cy + s * 0.5f, s * 0.34f, s * 0.2f, 3)));
        c.Fill(shoe, VGradient(y, pal::kPaleGold, y + h, pal::kDarkGold), all);
        for (int i = 0; i < 6; ++i) {
            // The six nail holes run from 2.4 to 6.9 radians. With y growing downwards that goes
            // from the lower left over the top to the lower right, and leaves out the gap at the
            // bottom, which lies around 1.57.
            const float a = 2.4f + i * 0.9f;
            c.Fill(Circle(cx + std::cos(a) * s * 0.62f, cy - s * 0.05f + std::sin(a) * s * 0.62f, s * 0.05f),
                   Solid(Color::Rgb(90, 50, 0)), all);
        }
    } else if (sym == "hat") {
        c.Fill(Ellipse(cx, cy + s * 0.55f, s * 0.95f, s * 0.22f), Solid(Color::Rgb(8, 80, 28)), all);
        c.Fill(Polygon({cx - s * 0.55f, cy + s * 0.55f, cx + s * 0.55f, cy + s * 0.55f, cx + s * 0.45f,
                        cy - s * 0.85f, cx - s * 0.45f, cy - s * 0.85f}),
               HGradient(cx - s * 0.55f, Color::Rgb(40, 170, 70), cx + s * 0.55f, Color::Rgb(8, 70, 25)),
               all);
        c.Fill(RoundRect(cx - s * 0.53f, cy + s * 0.15f, s * 1.06f, s * 0.2f, 1),
               Solid(Color::Rgb(20, 20, 20)), all);
        // The hole of the buckle lies within the height of the black band, so black shows through
        // it. The band must therefore be filled before the buckle.
        c.Fill(Subtract(RoundRect(cx - s * 0.18f, cy + s * 0.1f, s * 0.36f, s * 0.3f, 3),
                        RoundRect(cx - s * 0.1f, cy + s * 0.16f, s * 0.2f, s * 0.18f, 2)),
               Solid(pal::kGold), all);
        c.Fill(Shamrock(cx + s * 0.3f, cy - s * 0.35f, s * 0.22f), Solid(pal::kLightGreen), all);
    } else if (sym == "mushrooms") {
        // Draws one mushroom around the base line of its cap. The stem starts a little above that
        // line, and the cap, painted next, hides its top end.
        auto mushroom = [&](float mx, float my, float ms) {
            c.Fill(RoundRect(mx - ms * 0.22f, my - ms * 0.1f, ms * 0.44f, ms * 0.7f, ms * 0.15f),
                   VGradient(my, pal::kCream, my + ms * 0.6f, Color::Rgb(220, 200, 160)), all);
            // Keeps the part of the ellipse above y = my, which gives a dome with a flat
            // underside, by the same intersection as in DrawRainbow.
            Sdf cap = [=](float px, float py) {
                return std::max(Ellipse(mx, my, ms * 0.7f, ms * 0.55f)(px, py), py - my);
            };
            c.Fill(
                cap,
                Radial(mx - ms * 0.2f, my - ms * 0.4f, ms, Color::Rgb(255, 80, 60), Color::Rgb(160, 10, 10)),
                all);
            // The spots stand at -0.45, -0.15, 0.15 and 0.45 ms, alternately 0.2 and 0.35 ms above
            // the base line, so that they do not form a straight row.
            for (int i = 0; i < 4; ++i)
                c.Fill(Circle(mx + (i - 1.5f) * ms * 0.3f, my - ms * (0.2f + 0.15f * (i % 2)), ms * 0.08f),
                       Solid(pal::kWhite), all);
        };
        mushroom(cx - s * 0.35f, cy, s * 0.7f);
        mushroom(cx + s * 0.38f, cy + s * 0.2f, s * 0.55f);
    } else if (sym == "shoes") {
        // An ellipse for the foot and a taller block at the left for the heel end are joined
        // before filling, so one gradient runs across both. The second call below stands lower and
        // overlaps the first, which puts it in front.
        auto shoe = [&](float sx, float sy, float ss) {
            c.Fill(Union(Ellipse(sx, sy, ss * 0.7f, ss * 0.28f),
                         RoundRect(sx - ss * 0.7f, sy - ss * 0.5f, ss * 0.55f, ss * 0.6f, ss * 0.15f)),
                   VGradient(sy - ss * 0.5f, Color::Rgb(60, 40, 30), sy + ss * 0.3f, Color::Rgb(15, 10, 8)),
                   all);
            c.Fill(RoundRect(sx - ss * 0.7f, sy + ss * 0.18f, ss * 1.4f, ss * 0.12f, 2),
                   Solid(Color::Rgb(90, 60, 30)), all);
            c.Fill(Subtract(RoundRect(sx - ss * 0.5f, sy - ss * 0.3f, ss * 0.3f, ss * 0.26f, 2),
                            RoundRect(sx - ss * 0.44f, sy - ss * 0.24f, ss * 0.18f, ss * 0.14f, 1)),
                   Solid(pal::kGold), all);
        };
        shoe(cx - s * 0.1f, cy - s * 0.2f, s * 0.8f);
        shoe(cx + s * 0.15f, cy + s * 0.45f, s * 0.8f);
    } else if (sym == "pipe") {
        c.Fill(Capsule(cx - s * 0.8f, cy - s * 0.1f, cx + s * 0.1f, cy + s * 0.25f, s * 0.09f),
               Solid(Color::Rgb(40, 25, 15)), all);
        c.Fill(RoundRect(cx + s * 0.05f, cy - s * 0.25f, s * 0.55f, s * 0.75f, s * 0.2f),
               HGradient(cx, Color::Rgb(160, 95, 45), cx + s * 0.6f, Color::Rgb(80, 40, 15)), all);
        c.Fill(Ellipse(cx + s * 0.32f, cy - s * 0.25f, s * 0.27f, s * 0.08f), Solid(Color::Rgb(30, 15, 5)),
               all);
        // Three half-transparent puffs drift up and to the right while growing: their radii are
        // 0.10, 0.14 and 0.18 s.
        for (int i = 0; i < 3; ++i)
            c.Fill(Circle(cx + s * (0.3f + 0.12f * i), cy - s * (0.45f + 0.2f * i), s * (0.1f + 0.04f * i)),
                   Solid(Color::Rgb(230, 230, 230, 180)), all);
    } else if (sym == "bonus") {
        // The pot is drawn smaller and higher than the box would allow, because the banner takes
        // up the bottom and covers the ends of the legs.
        DrawPot(c, cx, cy - s * 0.12f, s * 0.82f, false);
        Banner(c, "BONUS", cx, cy + s * 0.74f, w * 0.86f, h * 0.26f, Color::Rgb(150, 20, 150));
    } else if (sym == "free_spins") {
        DrawRainbow(c, cx, cy + s * 0.15f, s * 0.95f, s * 0.12f, 1);
        // The white clouds come after the rainbow, since they hide the outer part of its two
        // cut-off feet.
        c.Fill(Ellipse(cx - s * 0.7f, cy + s * 0.18f, s * 0.3f, s * 0.15f), Solid(pal::kWhite), all);
        c.Fill(Ellipse(cx + s * 0.7f, cy + s * 0.18f, s * 0.3f, s * 0.15f), Solid(pal::kWhite), all);
        Banner(c, "FREE\nSPINS", cx, cy + s * 0.55f, w * 0.8f, h * 0.42f, Color::Rgb(20, 90, 200));
    } else if (sym == "progressive") {
        // The coin goes without a shamrock because the dollar sign is written on its face further
        // down.
        Coin(c, cx, cy - s * 0.1f, s * 0.75f, false);
        Banner(c, "BIG WIN", cx, cy + s * 0.6f, w * 0.95f, h * 0.32f, pal::kRed);
        TextStyle st;
        st.size = static_cast<int>(s * 0.6f);
        st.fill = Solid(Color::Rgb(120, 70, 0));
        DrawText(c, "$", cx, cy - s * 0.15f, st);
    } else if (sym == "xp") {
        c.Fill(Star(cx, cy - s * 0.05f, s * 0.9f, s * 0.42f, 5),
               Radial(cx, cy - s * 0.2f, s, Color::Rgb(120, 230, 255), Color::Rgb(20, 80, 200)), all);
        // Subtracting a smaller star with the same centre leaves a gold edge around the blue one.
        // Both stars must keep the same centre and number of points, or the edge becomes uneven.
        c.Fill(Subtract(Star(cx, cy - s * 0.05f, s * 0.9f, s * 0.42f, 5),
                        Star(cx, cy - s * 0.05f, s * 0.8f, s * 0.36f, 5)),
               Solid(pal::kGold), all);
        TextStyle st;
        st.size = static_cast<int>(s * 0.45f);
        st.outline = Color::Rgb(0, 30, 90);
        st.outlineWidth = 2;
        DrawText(c, "XP", cx, cy, st);
        Banner(c, "BONUS", cx, cy + s * 0.78f, w * 0.6f, h * 0.2f, pal::kGreen);
    }
}

void DrawCoinIcon(Canvas& c, float cx, float cy, float r, bool shamrock) {
    Coin(c, cx, cy, r, shamrock);
}

void DrawBanner(Canvas& c, const std::string& text, float cx, float cy, float w, float h, Color fill) {
    Banner(c, text, cx, cy, w, h, fill);
}

}  // namespace gen
