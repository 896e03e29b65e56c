// Bitmap fonts in the AngelCode text format, ASCII 32 to 126, one page each.
#include "tools/assetgen/Generator.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace gen {
namespace {

// One character on its way into the page: the rendering loop fills id, image, offsets and advance,
// and the packing loop later sets x and y, its top-left corner in the page.
struct Glyph {
    int id = 0;
    Canvas image;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;
};

// A glyph as an alpha mask, cropped to its ink, with its offset in the line box.
bool RenderGlyph(TTF_Font* font, int ch, int outline, Canvas& mask, int& ox, int& oy) {
    char text[2] = {static_cast<char>(ch), 0};
    SDL_Color white{255, 255, 255, 255};
    TTF_SetFontOutline(font, outline);
    SDL_Surface* s = TTF_RenderText_Blended(font, text, white);
    // The outline width is a setting of the font, not of the call, so it is put back to 0 before
    // the same font measures or renders the next glyph.
    TTF_SetFontOutline(font, 0);
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    // The box starts inside out (minimum at the far edge, maximum at -1), so the first inked pixel
    // sets all four sides and x1 still at -1 means that there was no ink.
    int x0 = c->w, y0 = c->h, x1 = -1, y1 = -1;
    for (int y = 0; y < c->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
        for (int x = 0; x < c->w; ++x)
            if (row[4 * x + 3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    // A glyph without ink, such as the space, is a success with an empty canvas; the caller still
    // writes it with its advance, and the packing leaves it out of the page.
    if (x1 < 0) {
        SDL_FreeSurface(c);
        mask = Canvas();
        ox = oy = 0;
        return true;
    }
    mask = Canvas(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) {
        const Uint8* row = static_cast<const Uint8*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
        // The mask is plain white with coverage in alpha, so the caller can give it any colour
        // through WithAlpha.
        for (int x = x0; x <= x1; ++x) mask.set(x - x0, y - y0, {1, 1, 1, row[4 * x + 3] / 255.f});
    }
    // Taking the outline off puts both renderings in the coordinates of the plain glyph. With
    // outline 2 and ink starting at column 3 of the outlined surface, ox is 1.
    ox = x0 - outline;
    oy = y0 - outline;
    SDL_FreeSurface(c);
    return true;
}

// The glyph narrowed to `factor` of its width (box filter over the source columns it covers).
Canvas SqueezeX(const Canvas& src, float factor) {
    if (src.width() == 0 || factor >= 1.0f) return src;
    // Rounded to the nearest pixel but never below 1: 10 columns at factor 0.72 give 7, and each
    // output column then covers 10/7, about 1.43, source columns.
    const int w = std::max(1, static_cast<int>(src.width() * factor + 0.5f));
    Canvas out(w, src.height());
    const float step = static_cast<float>(src.width()) / static_cast<float>(w);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < w; ++x) {
            const float x0 = x * step, x1 = x0 + step;
            float r = 0, g = 0, b = 0, a = 0, weight = 0;
            for (int sx = static_cast<int>(x0); sx < src.width() && sx < x1; ++sx) {
                // The part of source column sx that lies under this output pixel. With a step of
                // 1.43, output column 1 spans 1.43 to 2.86 and takes 0.57 of column 1 and 0.86 of
                // column 2.
                const float cover = std::min(x1, sx + 1.0f) - std::max(x0, static_cast<float>(sx));
                if (cover <= 0) continue;
                const Color c = src.at(sx, y);
                // Colours are summed weighted by alpha and divided by the summed alpha below, so
                // the black of fully transparent pixels does not darken the glyph's edge.
                r += c.r * c.a * cover;
                g += c.g * c.a * cover;
                b += c.b * c.a * cover;
                a += c.a * cover;
                weight += cover;
            }
            if (a > 0) out.set(x, y, {r / a, g / a, b / a, a / weight});
        }
    return out;
}

// How much narrower than the stand-in typeface each family's glyphs are drawn, so that texts take
// about the width the layouts were made for (the families named are far narrower than DejaVu).
float FamilySqueeze(const std::string& fntName) {
    // rfind with position 0 tests for a prefix, so variants such as a gold or stroked one share
    // the factor of their family. A result of 1 leaves the glyph as rendered.
    if (fntName.rfind("hatten", 0) == 0 || fntName.rfind("impact", 0) == 0) return 0.8f;
    if (fntName.rfind("calibri", 0) == 0) return 0.72f;
    if (fntName.rfind("futura", 0) == 0) return 0.9f;
    return 1.0f;
}

}  // namespace

// Renders the 95 printable ASCII glyphs, packs them into one page, and writes first the PNG and
// then the text description that refers to it. InitText must have run, since FontFile builds on
// the folder it sets. False means that the font, a plain glyph or one of the two outputs failed;
// when only the description fails, the PNG is already on disk.
bool WriteBitmapFont(const std::string& fntName, int size, const std::string& fntPath,
                     const std::string& pngPath) {
    const bool gold = fntName.find("gold") != std::string::npos;
    const bool stroke = fntName.find("stroke_black") != std::string::npos;
    FontFace face = FontFace::Bold;
    if (fntName.rfind("hatten", 0) == 0 || fntName.rfind("impact", 0) == 0 ||
        fntName.rfind("calibri", 0) == 0 || fntName.find("condensed") != std::string::npos)
        face = FontFace::Condensed;
    // Stroke wins when the name asks for both. At size 48 a stroke is 4 pixels and gold gets 1; at
    // size 20 the integer division gives 1 and the lower limit raises the stroke to 2.
    const int outline = stroke ? std::max(2, size / 12) : (gold ? std::max(1, size / 32) : 0);

    // Held until the function returns. The mutex is not recursive, so DrawText and FitTextSize,
    // which lock it too, must not be called from here.
    std::lock_guard<std::mutex> lock(TextMutex());
    // This font is opened for this call and is not in the cache that DrawText uses, so each way
    // out after this point has to have closed it.
    TTF_Font* font = TTF_OpenFont(FontFile(face).c_str(), size);
    if (!font) return false;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    const int ascent = TTF_FontAscent(font), lineSkip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);

    std::vector<Glyph> glyphs;
    for (int ch = 32; ch <= 126; ++ch) {
        Glyph g;
        g.id = ch;
        int minx, maxx, miny, maxy, adv;
        TTF_GlyphMetrics(font, static_cast<Uint16>(ch), &minx, &maxx, &miny, &maxy, &adv);
        // Only outlines wider than 1 push the next character away; the thin gold edge leaves the
        // spacing as it was.
        g.xadvance = adv + (outline > 1 ? outline : 0);
        Canvas fillMask;
        int fx = 0, fy = 0;
        if (!RenderGlyph(font, ch, 0, fillMask, fx, fy)) {
            TTF_CloseFont(font);
            return false;
        }
        if (outline > 0 && fillMask.width() > 0) {
            Canvas outMask;
            int ox = 0, oy = 0;
            RenderGlyph(font, ch, outline, outMask, ox, oy);
            // The outline glyph is the larger box; the fill goes inside it.
            Canvas img(outMask.width(), outMask.height());
            const Color edge = stroke ? pal::kBlack : Color::Rgb(90, 45, 5);
            for (int y = 0; y < outMask.height(); ++y)
                for (int x = 0; x < outMask.width(); ++x) img.set(x, y, edge.WithAlpha(outMask.at(x, y).a));
            Canvas fill(fillMask.width(), fillMask.height());
            for (int y = 0; y < fill.height(); ++y)
                for (int x = 0; x < fill.width(); ++x) {
                    Color c = pal::kWhite;
                    if (gold) {
                        // Gold from pale at the top of the line to deep at the baseline.
                        const float t = (fy + y) / float(std::max(1, ascent));
                        // With an ascent of 40, row 10 gives t = 0.25, halfway from pale gold to
                        // gold, and row 30 gives 0.75, halfway from gold to dark gold. Descenders
                        // pass t = 1 and stay dark gold.
                        c = t < 0.5f ? Mix(pal::kPaleGold, pal::kGold, t * 2)
                                     : Mix(pal::kGold, pal::kDarkGold, std::min(1.f, (t - 0.5f) * 2));
                    }
                    fill.set(x, y, c.WithAlpha(fillMask.at(x, y).a));
                }
            // Both offsets are in plain-glyph coordinates, so their difference is the place of the
            // fill inside the outlined image: fx = 3 and ox = 1 put it 2 pixels in.
            img.Over(fill, static_cast<float>(fx - ox), static_cast<float>(fy - oy));
            g.image = img;
            // Adding the outline back moves the glyph into the enlarged line box, whose height and
            // base are written below with the same outline added.
            g.xoffset = ox + outline;
            g.yoffset = oy + outline;
        } else {
            g.image = fillMask;
            g.xoffset = fx;
            g.yoffset = fy;
        }
        const float squeeze = FamilySqueeze(fntName);
        // Image, offset and advance shrink together, after the outline is composed, so the
        // proportions hold; heights stay unchanged.
        if (squeeze < 1.0f) {
            g.image = SqueezeX(g.image, squeeze);
            g.xoffset = static_cast<int>(std::lround(g.xoffset * squeeze));
            g.xadvance = static_cast<int>(std::lround(g.xadvance * squeeze));
        }
        glyphs.push_back(std::move(g));
    }
    TTF_CloseFont(font);

    // Shelf packing in a page of a fixed power-of-two width.
    int pageW = 256;
    // Doubles the width until a square page would hold 95 cells filled to about 70 percent, or
    // 2048 is reached. Size 32 without outline has 36-pixel cells, so 86184 pixels are wanted: 256
    // squared is too little and the width becomes 512.
    while (pageW < 2048 && pageW * pageW < 95 * (size + 2 * outline + 4) * (size + 2 * outline + 4) * 7 / 10)
        pageW *= 2;
    int x = 1, y = 1, rowH = 0;
    for (Glyph& g : glyphs) {
        const int w = g.image.width(), h = g.image.height();
        // Glyphs go left to right in character order, with a margin of 1 and gaps of 2 pixels. One
        // that would cross the right margin opens a new shelf below the tallest glyph of the
        // current one.
        if (x + w + 1 > pageW) {
            x = 1;
            y += rowH + 2;
            rowH = 0;
        }
        g.x = x;
        g.y = y;
        x += w + 2;
        rowH = std::max(rowH, h);
    }
    // The height also stays a power of two: a need of 130 rows gives 256. It is known only after
    // packing, which is why the glyphs are drawn in a second loop.
    int pageH = 16;
    while (pageH < y + rowH + 2) pageH *= 2;
    Canvas page(pageW, pageH);
    for (const Glyph& g : glyphs)
        if (g.image.width() > 0) page.Over(g.image, static_cast<float>(g.x), static_cast<float>(g.y));
    if (!page.SavePng(pngPath)) return false;

    // The description names the page without its folder. Without a '/' rfind returns npos, and
    // adding 1 wraps to 0, which keeps the whole path.
    const std::string pageFile = pngPath.substr(pngPath.rfind('/') + 1);
    std::ostringstream out;
    // The face is the name up to the first '_', or the whole name when there is none.
    std::string faceName = fntName.substr(0, fntName.find('_'));
    out << "info face=\"" << faceName << "\" size=" << size
        << " bold=1 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 "
           "outline="
        << outline << "\n";
    out << "common lineHeight=" << lineSkip + 2 * outline << " base=" << ascent + outline
        << " scaleW=" << pageW << " scaleH=" << pageH << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs)
        out << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.image.width()
            << " height=" << g.image.height() << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    out << "kernings count=0\n";
    (void)height;
    std::ofstream f(fntPath, std::ios::binary);
    f << out.str();
    return static_cast<bool>(f);
}

}  // namespace gen
