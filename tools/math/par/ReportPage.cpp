// The PAR sheet as CSV tables and as one self-contained HTML page whose plots
// are SVG written here: no script library, no font or file from elsewhere, so
// the page opens the same anywhere, also offline.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "tools/math/par/Report.h"

namespace par {

namespace {

// The format must hold exactly one double conversion; text around it, such as a comma or a unit,
// is allowed. The result is cut at 63 characters.
std::string Num(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), f, v);
    return buf;
}

// Takes a fraction, not a percentage: 0.9512 becomes "95.120 %".
std::string Percent(double v) {
    return Num("%.3f %%", v * 100);
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string Field(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        // A quote inside a quoted field is written twice, so a"b becomes "a""b" with its outer
        // quotes.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Row(std::initializer_list<std::string> fields) {
    std::string out;
    for (const std::string& f : fields) {
        if (!out.empty()) out += ',';
        out += Field(f);
    }
    // Each row ends with CR LF, and FormatCsv adds the same pair alone to make the empty line
    // between tables.
    return out + "\r\n";
}

// Works byte by byte; the bytes of multi-byte UTF-8 characters match no case and pass through
// unchanged. Single quotes are not replaced, so attributes filled with this text must be enclosed
// in double quotes.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

struct Source {
    FigureId id;
    const char* label;
    const char* color;
};
// The order is both the stacking order of the bars in ReturnPlot, left to right, and the order of
// its legend.
const Source kSources[] = {
    {kLineReturn, "line pays", "#2e7d32"},
    {kScatterReturn, "scatter pays", "#f9a825"},
    {kBonusReturn, "pick bonus", "#6a1b9a"},
    {kFreeSpinsReturn, "free spins", "#1565c0"},
    {kJackpotReturn, "progressive jackpot", "#c62828"},
};
// WinSizePlot picks by index modulo the number of colours, so the eleventh series takes the first
// colour again.
const char* const kSeriesColors[] = {"#2e7d32", "#1565c0", "#6a1b9a", "#ef6c00", "#c62828",
                                     "#00838f", "#5d4037", "#ad1457", "#283593", "#558b2f"};

// Bin b of the win sizes in multiples of the total bet at `lines` lines.
double BinLow(int b, int lines) {
    // Bins are counted in credits per line, so dividing by the lines gives multiples of the total
    // bet. Bin 5 starts at 16 credits, which at 20 lines is 16 / 20 = 0.8 bets.
    return b == 0 ? 0 : std::ldexp(1.0, b - 1) / lines;
}
// The upper edge is exclusive and equals the lower edge of the next bin. Bin 5 holds up to 31
// credits, and at 20 lines its edge is 32 / 20 = 1.6 bets.
double BinHigh(int b, int lines) {
    return b == 0 ? 0 : std::ldexp(1.0, b) / lines;
}

std::string SheetTitle(const Sheet& s) {
    return "Reel set " + std::to_string(s.rtp) + ", " + std::to_string(s.lines) + " lines";
}

// Returns the first match or null. The pointer refers into the caller's vector and holds only
// while that vector is unchanged.
const Sheet* FindSheet(const std::vector<Sheet>& sheets, int rtp, int lines) {
    for (const Sheet& s : sheets)
        if (s.rtp == rtp && s.lines == lines) return &s;
    return nullptr;
}

// ---- SVG pieces.

struct Plot {
    // The id becomes an element id on the page, so each plot needs its own. The plotting functions
    // build it from the line count, the reel set or both.
    std::string id;
    // The height has no usable default; each plotting function sets it before placing anything
    // measured from the bottom edge.
    int width = 900, height = 0;
    int left = 150, right = 30, top = 40, bottom = 50;
    std::string body;   // axes, labels
    std::string marks;  // what the data draws
    // Body comes before marks, so the data is drawn over the grid. Both are inserted as they are,
    // so their pieces must be escaped already; only the title is escaped here. The page's script
    // finds plots by the class "plot" and measures the group of class "marks", so those two names
    // must stay in step with it.
    std::string Svg(const std::string& title) const {
        return "<svg class=\"plot\" id=\"" + id + "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
               std::to_string(width) + " " + std::to_string(height) + "\" role=\"img\" aria-label=\"" +
               Escape(title) + "\">\n<title>" + Escape(title) + "</title>\n" + body +
               "<g class=\"marks\">\n" + marks + "</g>\n</svg>\n";
    }
};

// The text is escaped here, so callers pass it plain. `extra` goes into the tag as it is, right
// after the anchor's closing quote, and must therefore start with a space.
std::string Text(double x, double y, const std::string& text, const char* anchor = "start",
                 const char* extra = "") {
    return "<text x=\"" + Num("%.1f", x) + "\" y=\"" + Num("%.1f", y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + Escape(text) + "</text>\n";
}

// `style` is a ready string of attributes, inserted without escaping.
std::string Line(double x1, double y1, double x2, double y2, const char* style) {
    return "<line x1=\"" + Num("%.1f", x1) + "\" y1=\"" + Num("%.1f", y1) + "\" x2=\"" + Num("%.1f", x2) +
           "\" y2=\"" + Num("%.1f", y2) + "\" " + style + "/>\n";
}

// The tip is a title child of the rectangle, which browsers show when the pointer rests on it.
// Width and height must not be negative, so callers order the two ends themselves.
std::string Rect(double x, double y, double w, double h, const char* fill, const std::string& tip) {
    return "<rect x=\"" + Num("%.2f", x) + "\" y=\"" + Num("%.2f", y) + "\" width=\"" + Num("%.2f", w) +
           "\" height=\"" + Num("%.2f", h) + "\" fill=\"" + fill + "\"><title>" + Escape(tip) +
           "</title></rect>\n";
}

// Lays the items out in one row without wrapping; y is the baseline of the text.
std::string Legend(const std::vector<std::pair<std::string, const char*>>& items, double x, double y) {
    std::string out;
    for (const auto& [label, color] : items) {
        out += "<rect x=\"" + Num("%.1f", x) + "\" y=\"" + Num("%.1f", y - 10) +
               "\" width=\"12\" height=\"12\" fill=\"" + color + "\"/>\n";
        out += Text(x + 17, y, label);
        // SVG text has no measured width here, so the step is an estimate: 30 for swatch and gaps
        // plus 7.2 per byte. "line pays" has nine bytes and advances 94.8. A character such as ±
        // counts as two bytes and leaves a little more room.
        x += 30 + 7.2 * static_cast<double>(label.size());
    }
    return out;
}

// Return by source: one stacked bar per reel set, with the simulated figures
// (mean and a 95 % interval) beside the exact ones where there are any.
std::string ReturnPlot(const std::vector<const Sheet*>& rows, const std::vector<Sheet>* simulated,
                       int lines) {
    Plot p;
    p.id = "return-" + std::to_string(lines);
    const bool sims = simulated && !simulated->empty();
    // The wider margin holds the "simulated ... ± ..." text printed after a bar's end, and the
    // larger gap below makes room for the tick row under each bar.
    p.right = sims ? 230 : 110;
    const int barH = 22, gap = sims ? 40 : 14;
    p.height = p.top + p.bottom + static_cast<int>(rows.size()) * (barH + gap);
    const double w = p.width - p.left - p.right;
    // Starting at 1 makes the axis reach at least 100 %, even when every total is lower.
    double maxTotal = 1.0;
    for (const Sheet* s : rows) maxTotal = std::max(maxTotal, s->fig[kTotalReturn].value);
    // Rounded up to a whole tenth so that the last grid line falls on the plot's edge: a highest
    // total of 1.034 gives 1.1.
    const double xMax = std::ceil(maxTotal * 10) / 10;
    auto X = [&](double v) { return p.left + v / xMax * w; };
    // Counting whole tenths, with the limit rounded to an integer, keeps floating-point error from
    // dropping the last grid line. An axis to 1.1 gets t = 0 to 11.
    for (int t = 0; t <= static_cast<int>(std::lround(xMax * 10)); ++t) {
        const double v = t / 10.0;
        p.body += Line(X(v), p.top - 5, X(v), p.height - p.bottom, "stroke=\"#ddd\"");
        p.body += Text(X(v), p.height - p.bottom + 18, Num("%.0f %%", v * 100), "middle");
    }
    p.body += Text(p.left + w / 2, p.height - 8, "return per unit of total bet", "middle");
    std::vector<std::pair<std::string, const char*>> legend;
    for (const Source& src : kSources) legend.emplace_back(src.label, src.color);
    if (sims) legend.emplace_back("simulated, 95 % interval", "#000");
    p.body += Legend(legend, p.left, 20);
    double y = p.top;
    for (const Sheet* s : rows) {
        p.body += Text(p.left - 8, y + barH / 2.0 + 5, "reel set " + std::to_string(s->rtp), "end");
        // Running left edge of the stack in return units. Each source starts where the one before
        // ended, and afterwards x is the sum of the sources, which places the label of the total.
        double x = 0;
        for (const Source& src : kSources) {
            const double v = s->fig[src.id].value;
            if (v > 0)
                p.marks += Rect(X(x), y, X(x + v) - X(x), barH, src.color,
                                std::string(src.label) + ": " + Percent(v) + " (reel set " +
                                    std::to_string(s->rtp) + ")");
            x += v;
        }
        // The position comes from the stacked sum, but the printed number is the sheet's own total
        // figure.
        p.marks += Text(X(x) + 5, y + barH / 2.0 + 5, Percent(s->fig[kTotalReturn].value));
        // An exact sheet without a simulated sheet of the same reel set and lines gets only its
        // bar; the row height stays the same.
        if (const Sheet* sim = sims ? FindSheet(*simulated, s->rtp, s->lines) : nullptr) {
            // Each source's simulated share as a tick on its own exact segment, the total with its interval.
            const double ys = y + barH + 12;
            p.marks += Line(X(0), ys, X(x), ys, "stroke=\"#bbb\"");
            double cx = 0;
            for (const Source& src : kSources) {
                const Figure& f = sim->fig[src.id];
                // 1.96 standard errors to each side is the 95 % interval of a normal distribution.
                // A negative error is treated as zero, so the interval shrinks to a point.
                const double lo = cx + f.value - 1.96 * std::max(0.0, f.se),
                             hi = cx + f.value + 1.96 * std::max(0.0, f.se);
                p.marks += Line(X(lo), ys, X(hi), ys,
                                ("stroke=\"" + std::string(src.color) + "\" stroke-width=\"3\"").c_str());
                p.marks += Line(X(cx + f.value), ys - 6, X(cx + f.value), ys + 6,
                                "stroke=\"#000\" stroke-width=\"1.5\"");
                // Advances by the exact value, not the simulated one, so a deviation in one source
                // does not shift the ticks of the next. With exact line pays of 0.60 and 0.61
                // simulated, the tick stands at 0.61 while the scatter interval is still measured
                // from 0.60.
                cx += s->fig[src.id].value;
            }
            const Figure& t = sim->fig[kTotalReturn];
            p.marks += Text(X(x) + 5, ys + 5,
                            "simulated " + Percent(t.value) + " ± " + Percent(1.96 * std::max(0.0, t.se)),
                            "start", " font-size=\"11\"");
        }
        y += barH + gap;
    }
    return p.Svg("Return by source at " + std::to_string(lines) + " lines");
}

// The full game's colour for each of its sources.
const char* GameColor(const std::string& source) {
    // Keys must equal the names in GameSource. The five sources that ReturnPlot also draws have
    // the same colours there, so a change belongs in both tables; an unlisted name gets the
    // fallback below.
    static const std::pair<const char*, const char*> kColors[] = {
        {"line", "#2e7d32"},       {"scatter", "#f9a825"}, {"pick_bonus", "#6a1b9a"},
        {"free_spins", "#1565c0"}, {"jackpot", "#c62828"}, {"double_up", "#00838f"},
        {"total", "#424242"}};
    for (const auto& [name, color] : kColors)
        if (source == name) return color;
    return "#5d4037";
}

// The full game's measured return by source: for each source its exact figure as a bar and, under
// it, the measured mean as a tick on its 95 % interval. The double-up's net may be below zero.
std::string GamePlot(const GameRun& g) {
    Plot p;
    p.id = "game-" + std::to_string(g.rtp) + "-" + std::to_string(g.lines);
    p.left = 110;
    p.right = 250;
    const int barH = 16, gap = 30;
    p.height = p.top + p.bottom + static_cast<int>(g.sources.size()) * (barH + gap);
    // Starting from 0 and 0.1 keeps zero on the axis, where the bars begin, and keeps the range
    // from being empty when X divides by it.
    double lo = 0, hi = 0.1;
    for (const GameSource& s : g.sources) {
        const double half = 1.96 * std::max(0.0, s.se);
        // The range covers the whole interval and not just its mean, so the end caps stay inside
        // the plot.
        lo = std::min({lo, s.exact, s.simulated - half});
        hi = std::max({hi, s.exact, s.simulated + half});
    }
    // Rounded outwards to tenths: values from -0.012 to 0.963 give an axis from -0.1 to 1.0.
    const double xMin = std::floor(lo * 10) / 10, xMax = std::ceil(hi * 10) / 10;
    const double w = p.width - p.left - p.right;
    // Zero need not be at the left edge. On an axis from -0.1 to 1.0 with w = 540, X(0) is 110 +
    // 0.1 / 1.1 * 540, about 159.
    auto X = [&](double v) { return p.left + (v - xMin) / (xMax - xMin) * w; };
    for (int t = static_cast<int>(std::lround(xMin * 10)); t <= static_cast<int>(std::lround(xMax * 10));
         ++t) {
        const double v = t / 10.0;
        // The zero line is darker because bars can extend from it to either side.
        p.body +=
            Line(X(v), p.top - 5, X(v), p.height - p.bottom, t == 0 ? "stroke=\"#999\"" : "stroke=\"#ddd\"");
        p.body += Text(X(v), p.height - p.bottom + 18, Num("%.0f %%", v * 100), "middle");
    }
    p.body += Text(p.left + w / 2, p.height - 8, "return per unit of total bet", "middle");
    p.body +=
        Legend({{"exact sheet", "#999"}, {"game simulator, 95 % interval (±1.96 standard errors)", "#000"}},
               p.left, 20);
    double y = p.top;
    for (const GameSource& s : g.sources) {
        const char* color = GameColor(s.name);
        const double half = 1.96 * std::max(0.0, s.se);
        p.body += Text(p.left - 8, y + barH / 2.0 + 12, s.name, "end");
        // Taking the smaller end and the absolute width lets a negative figure extend left of zero
        // with a positive width. A source without a figure, or with a figure of exactly 0, would
        // have no visible bar and gets a short stroke on the zero line instead.
        if (s.priced && s.exact != 0)
            p.marks += Rect(std::min(X(0), X(s.exact)), y, std::abs(X(s.exact) - X(0)), barH, color,
                            s.name + ", exact: " + Percent(s.exact));
        else
            p.marks += Line(X(0), y, X(0), y + barH,
                            ("stroke=\"" + std::string(color) + "\" stroke-width=\"2\"").c_str());
        const double ys = y + barH + 8;
        p.marks += Line(X(s.simulated - half), ys, X(s.simulated + half), ys,
                        ("stroke=\"" + std::string(color) + "\" stroke-width=\"3\"").c_str());
        for (double e : {s.simulated - half, s.simulated + half})
            p.marks += Line(X(e), ys - 4, X(e), ys + 4,
                            ("stroke=\"" + std::string(color) + "\" stroke-width=\"1.5\"").c_str());
        p.marks +=
            Line(X(s.simulated), ys - 7, X(s.simulated), ys + 7, "stroke=\"#000\" stroke-width=\"1.5\"");
        // Both captions start at a fixed x in the right margin, so they form a column whatever the
        // bar lengths. The first stands beside the bar, the second beside the interval.
        p.marks += Text(p.width - p.right + 10, y + barH / 2.0 + 4,
                        s.priced ? "exact " + Percent(s.exact) : std::string("not priced"), "start",
                        " font-size=\"11\"");
        p.marks += Text(p.width - p.right + 10, ys + 4,
                        "game " + Percent(s.simulated) + " ± " + Percent(half), "start", " font-size=\"11\"");
        y += barH + gap;
    }
    return p.Svg("The full game's return by source, reel set " + std::to_string(g.rtp) + ", " +
                 std::to_string(g.lines) + " lines");
}

// Same sources and intervals as GamePlot, as numbers.
std::string GameTable(const GameRun& g) {
    std::string o =
        "<table class=\"game\">\n<tr><th>source</th><th>game simulator</th><th>standard error</th>"
        "<th>95 % interval</th><th>exact sheet</th><th>z</th></tr>\n";
    for (const GameSource& s : g.sources) {
        const double half = 1.96 * std::max(0.0, s.se);
        o += "<tr><td class=\"l\">" + Escape(s.name) + "</td><td>" + Percent(s.simulated) + "</td><td>" +
             Percent(s.se) + "</td><td>" + Percent(s.simulated - half) + " to " +
             Percent(s.simulated + half) + "</td><td>" + (s.priced ? Percent(s.exact) : std::string("-")) +
             "</td><td>" +
             (s.priced && s.se > 0 ? Num("%.2f", (s.simulated - s.exact) / s.se) : std::string("")) +
             "</td></tr>\n";
    }
    return o + "</table>\n";
}

// The distribution of a spin's line and scatter pays, in multiples of the
// total bet on a log scale, one series per reel set.
std::string WinSizePlot(const std::vector<const Sheet*>& rows, int lines) {
    Plot p;
    p.id = "wins-" + std::to_string(lines);
    p.height = 380;
    p.left = 80;
    // At least one bin is assumed, so even sheets without bins give an axis with width: the edges
    // of bin 1 differ by a factor of two.
    int maxBin = 1;
    double minP = 1;
    for (const Sheet* s : rows) {
        // The size is converted to int before subtracting, so an empty list gives -1 and leaves
        // maxBin alone instead of wrapping around.
        maxBin = std::max(maxBin, static_cast<int>(s->winBins.size()) - 1);
        // Bin 0, the spins that pay nothing, has no place on a logarithmic axis; FormatHtml states
        // its share in a sentence above the plot. Empty bins are skipped because they have no
        // logarithm either.
        for (size_t b = 1; b < s->winBins.size(); ++b)
            if (s->winBins[b] > 0) minP = std::min(minP, s->winBins[b]);
    }
    const double w = p.width - p.left - p.right, h = p.height - p.top - p.bottom;
    // The horizontal axis runs from the lower edge of bin 1, 0.05 bets at 20 lines, to the upper
    // edge of the last bin of the longest list.
    const double loX = std::log10(BinLow(1, lines)), hiX = std::log10(BinHigh(maxBin, lines));
    // The vertical axis runs from probability 1 down to the power of ten at or below the smallest
    // one: 3e-7 gives a floor of -7.
    const double hiY = 0, loY = std::floor(std::log10(minP));
    auto X = [&](double v) { return p.left + (std::log10(v) - loX) / (hiX - loX) * w; };
    // SVG's y grows downwards, so probability 1 is at the top. With a floor of -7 and h = 290, a
    // chance of 1e-3 lies at 40 + 3 / 7 * 290, about 164.
    auto Y = [&](double prob) { return p.top + (hiY - std::log10(prob)) / (hiY - loY) * h; };
    // Rounding inwards draws only the powers of ten inside the axis. At 20 lines the left edge is
    // about -1.3, so the first grid line is at 0.1×.
    for (int e = static_cast<int>(std::ceil(loX)); e <= static_cast<int>(std::floor(hiX)); ++e) {
        const double v = std::pow(10.0, e);
        p.body += Line(X(v), p.top, X(v), p.top + h, "stroke=\"#ddd\"");
        p.body += Text(X(v), p.top + h + 18, v >= 1 ? Num("%.0f×", v) : Num("%g×", v), "middle");
    }
    for (int e = static_cast<int>(loY); e <= 0; ++e) {
        const double y = Y(std::pow(10.0, e));
        p.body += Line(p.left, y, p.left + w, y, "stroke=\"#ddd\"");
        p.body += Text(p.left - 6, y + 4, e == 0 ? "1" : "1e" + std::to_string(e), "end");
    }
    p.body += Text(p.left + w / 2, p.height - 8,
                   "a spin's line and scatter pays, in multiples of the total bet (log)", "middle");
    // Turned about its own anchor point, so the centre given in the transform must equal the x and
    // y passed to Text.
    p.body += Text(16, p.top + h / 2, "chance per paid spin (log)", "middle",
                   (" transform=\"rotate(-90 16 " + Num("%.1f", p.top + h / 2) + ")\"").c_str());
    std::vector<std::pair<std::string, const char*>> legend;
    for (size_t i = 0; i < rows.size(); ++i)
        legend.emplace_back("reel set " + std::to_string(rows[i]->rtp),
                            kSeriesColors[i % std::size(kSeriesColors)]);
    p.body += Legend(legend, p.left, 20);
    // Uses the same index and modulo as the legend loop, which keeps each series in its legend
    // colour.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Sheet& s = *rows[i];
        const char* color = kSeriesColors[i % std::size(kSeriesColors)];
        std::string points;
        for (size_t b = 1; b < s.winBins.size(); ++b) {
            // A skipped bin leaves no gap: the polyline joins its neighbours directly.
            if (s.winBins[b] <= 0) continue;
            const int bi = static_cast<int>(b);
            // The geometric mean of the edges is the middle of the bin on a log scale. For bin 5
            // at 20 lines that is the root of 0.8 * 1.6, about 1.13 bets.
            const double mid = std::sqrt(BinLow(bi, lines) * BinHigh(bi, lines));
            points += Num("%.1f,", X(mid)) + Num("%.1f ", Y(s.winBins[b]));
            p.marks +=
                "<circle cx=\"" + Num("%.1f", X(mid)) + "\" cy=\"" + Num("%.1f", Y(s.winBins[b])) +
                "\" r=\"3\" fill=\"" + color + "\"><title>" +
                Escape("reel set " + std::to_string(s.rtp) + ": " + Num("%g", BinLow(bi, lines)) + " to " +
                       Num("%g", BinHigh(bi, lines)) + " × bet, " + Num("%.3e", s.winBins[b]) + " per spin") +
                "</title></circle>\n";
        }
        p.marks += "<polyline fill=\"none\" stroke=\"" + std::string(color) +
                   "\" stroke-width=\"1.5\" points=\"" + points + "\"/>\n";
    }
    return p.Svg("Distribution of win sizes at " + std::to_string(lines) + " lines");
}

// Each record's share of the return, as bars.
std::string RecordPlot(const Sheet& s, const sMobPaytableData& pt, const SymbolNamer& name) {
    Plot p;
    p.id = "records-" + std::to_string(s.rtp) + "-" + std::to_string(s.lines);
    // The left margin is wide because each bar's label, record number and combination, is written
    // to the left of the axis and ends there.
    p.left = 440;
    const int barH = 11;
    std::vector<const RecordRow*> rows;
    double maxC = 0;
    for (const RecordRow& r : s.records) {
        // Points into the sheet's own records, which outlive this call's use of them. Bars keep
        // the order of the records and are not sorted by size.
        rows.push_back(&r);
        maxC = std::max(maxC, r.contribution);
    }
    p.height = p.top + p.bottom + static_cast<int>(rows.size()) * (barH + 3);
    // With no positive contribution the axis falls back to 100 %, which avoids a division by zero
    // in X.
    if (maxC <= 0) maxC = 1;
    const double w = p.width - p.left - p.right;
    // Grid steps are 2 %, or 1 / 50. A largest share of 0.213 gives 10.65 steps, rounded up to 11,
    // so the axis ends at 0.22.
    const double xMax = std::ceil(maxC * 50) / 50;
    auto X = [&](double v) { return p.left + v / xMax * w; };
    for (int t = 0; t <= static_cast<int>(std::lround(xMax * 50)); ++t) {
        const double v = t / 50.0;
        p.body += Line(X(v), p.top - 4, X(v), p.height - p.bottom, "stroke=\"#ddd\"");
        p.body += Text(X(v), p.height - p.bottom + 16, Num("%.0f %%", v * 100), "middle");
    }
    p.body += Text(p.left + w / 2, p.height - 8, "share of the return (per unit of total bet)", "middle");
    p.body += Text(p.left, 20, SheetTitle(s) + ": return by paytable record");
    double y = p.top;
    for (const RecordRow* r : rows) {
        p.body += Text(p.left - 6, y + barH - 1,
                       std::to_string(r->record) + "  " + Combination(pt, r->record, name), "end",
                       " font-size=\"10\"");
        // Matches the colours of pick bonus, scatter pays and line pays in kSources; record types
        // not tested here take the line colour.
        const char* color = r->type == PAY_TYPE_BONUS_RUN ? "#6a1b9a"
                            : r->type == PAY_TYPE_SCATTER ? "#f9a825"
                                                          : "#2e7d32";
        // A bar is at least half a unit wide, so a record with a tiny or zero share still shows a
        // mark and a tip.
        p.marks += Rect(X(0), y, std::max(0.5, X(r->contribution) - X(0)), barH, color,
                        Combination(pt, r->record, name) + ": " + Percent(r->contribution));
        y += barH + 3;
    }
    return p.Svg(SheetTitle(s) + ": return by record");
}

std::string RecordTable(const Sheet& s, const sMobPaytableData& pt, const SymbolNamer& name) {
    std::string o = "<table class=\"hits\">\n<tr><th>record</th><th>combination</th><th>pay</th><th>per</th>"
                    "<th>hits</th><th>probability</th><th>contribution</th></tr>\n";
    for (const RecordRow& r : s.records) {
        o += "<tr><td>" + std::to_string(r.record) + "</td><td class=\"l\">" +
             Escape(Combination(pt, r.record, name)) + "</td><td>" + Num("%.2f", r.pay) + "</td><td>" +
             (r.unit == RecordUnit::Line ? "line" : "spin") + "</td><td>" + Num("%.0f", r.hits) +
             "</td><td>" + Num("%.6e", r.probability) + "</td><td>" + Num("%.6f", r.contribution) +
             "</td></tr>\n";
    }
    return o + "</table>\n";
}

}  // namespace

// Numbers are written without thousands separators; those would be commas and force the fields
// into quotes.
std::string FormatCsv(const std::vector<Sheet>& sheets, const sMobPaytableData& pt, const SymbolNamer& name,
                      const GameRun* game) {
    std::string o;
    for (const Sheet& s : sheets) {
        o += Row({SheetTitle(s), s.simulated ? "simulated paid spins" : "exact stop combinations",
                  Num("%.0f", s.combinations)});
        o += Row({"figure", "value", "standard error"});
        // A negative standard error leaves the cell empty, which keeps it apart from an error of
        // zero, written as 0.000000000.
        for (int i = 0; i < kNumFigures; ++i)
            o += Row({kFigureLabels[i], Num("%.9f", s.fig[i].value),
                      s.fig[i].se >= 0 ? Num("%.9f", s.fig[i].se) : ""});
        o += "\r\n";
        o += Row({"record", "combination", "pay", "per", "hits", "probability", "contribution"});
        for (const RecordRow& r : s.records)
            o += Row({std::to_string(r.record), Combination(pt, r.record, name), Num("%.4f", r.pay),
                      r.unit == RecordUnit::Line ? "line" : "spin", Num("%.0f", r.hits),
                      Num("%.9e", r.probability), Num("%.9f", r.contribution)});
        if (!s.winBins.empty()) {
            o += "\r\n";
            o += Row({"line and scatter pays from (x total bet)", "to (x total bet)",
                      "probability per paid spin"});
            // Unlike the plot, this includes bin 0, shown as the range 0 to 0.
            for (size_t b = 0; b < s.winBins.size(); ++b) {
                const int bi = static_cast<int>(b);
                o += Row({Num("%g", BinLow(bi, s.lines)), Num("%g", BinHigh(bi, s.lines)),
                          Num("%.9e", s.winBins[b])});
            }
        }
        o += "\r\n";
    }
    if (game) {
        o += Row({"Game simulator, reel set " + std::to_string(game->rtp) + ", " +
                      std::to_string(game->lines) + " lines",
                  game->summary});
        o += Row({"source", "simulated", "standard error", "exact"});
        // An unpriced source leaves its exact cell empty, while a priced one with figure 0 writes
        // the zero.
        for (const GameSource& s : game->sources)
            o += Row({s.name, Num("%.9f", s.simulated), Num("%.9f", s.se),
                      s.priced ? Num("%.9f", s.exact) : std::string()});
        o += "\r\n";
    }
    return o;
}

std::string FormatHtml(const std::vector<Sheet>& exact, const std::vector<Sheet>* simulated,
                       const sMobPaytableData& pt, const SymbolNamer& name, const std::string& note,
                       const GameRun* game) {
    // The map orders the groups by rising line count, and each group keeps the sheets in the order
    // of `exact`, which also decides their colours in WinSizePlot. The pointers refer into
    // `exact`, so it must not change while the page is built.
    std::map<int, std::vector<const Sheet*>> byLines;
    for (const Sheet& s : exact) byLines[s.lines].push_back(&s);
    std::string o;
    // The charset must stay UTF-8, since the page's text and plots contain characters such as ×
    // and ±. The rule for td.l left-aligns the text columns that GameTable and RecordTable mark
    // with that class.
    o += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>Torvane Tokens PAR sheet</title>\n<style>\n"
         "body{font-family:sans-serif;margin:24px;color:#222;max-width:980px}\n"
         "h1{font-size:24px}h2{font-size:19px;margin-top:32px}h3{font-size:15px}\n"
         "svg{display:block;margin:8px 0 16px;font-size:12px;background:#fff}\n"
         "table{border-collapse:collapse;font-size:12px;margin:8px 0}\n"
         "td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}td.l{text-align:left}\n"
         "p.note{color:#555}\n</style>\n</head>\n<body>\n";
    o += "<h1>Torvane Tokens: PAR sheet</h1>\n";
    // The count comes from the first sheet; the test keeps front() from being called on an empty
    // vector, and the page then reads 0.
    o += "<p>Exact over every stop combination of each reel set (" +
         Grouped(exact.empty() ? 0 : exact.front().combinations) +
         " per set). Returns are per unit of total bet; the progressive jackpot returns 1 % of paid bets in "
         "the "
         "long run; the standard deviation leaves it out.</p>\n";
    if (!note.empty()) o += "<p class=\"note\">" + Escape(note) + "</p>\n";

    o += "<h2>Summary</h2>\n<table>\n<tr><th>reel set</th><th>lines</th><th>total return</th><th>hit "
         "frequency</th>"
         "<th>standard deviation</th><th>P(free spins)</th><th>P(pick bonus)</th></tr>\n";
    for (const Sheet& s : exact) {
        // A spin keeps one bonus run length, so the three chances exclude each other and add up.
        // For example 0.006 + 0.0015 + 0.0005 = 0.008 is shown as 1 in 125.0.
        const double bonus = s.fig[kPBonus3].value + s.fig[kPBonus4].value + s.fig[kPBonus5].value;
        o += "<tr><td>" + std::to_string(s.rtp) + "</td><td>" + std::to_string(s.lines) + "</td><td>" +
             Percent(s.fig[kTotalReturn].value) + "</td><td>" + Percent(s.fig[kHitFrequency].value) +
             "</td><td>" + Num("%.3f", s.fig[kSd].value) + "</td><td>1 in " +
             Num("%.1f", 1 / s.fig[kPFreeSpins].value) + "</td><td>1 in " + Num("%.1f", 1 / bonus) +
             "</td></tr>\n";
    }
    o += "</table>\n";

    if (game) {
        o += "<h2>The full game by source, reel set " + std::to_string(game->rtp) + ", " +
             std::to_string(game->lines) + " lines</h2>\n";
        o += "<p>" + Escape(game->summary) +
             " Each source's exact figure is a bar; under it, the game simulator's measurement and its 95 % "
             "interval (±1.96 standard errors). The double-up is a fair game on colour: its exact net is "
             "0.</p>\n";
        o += GamePlot(*game);
        o += GameTable(*game);
    }
    // Each pass covers one line count, so the plot ids built from that count do not repeat on the
    // page.
    for (const auto& [lines, rows] : byLines) {
        o += "<h2>Return by source, " + std::to_string(lines) + " lines</h2>\n";
        o += ReturnPlot(rows, simulated, lines);
        o += "<h2>Distribution of win sizes, " + std::to_string(lines) + " lines</h2>\n";
        o +=
            "<p>The line and scatter pays of one paid spin; the pick bonus and the free spins they start pay "
            "on top (their returns are in the chart above). Spins that pay nothing: ";
        // winBins[0] is the share of spins without line or scatter pay. A sheet without bins is
        // printed as 0 rather than read out of range.
        for (size_t i = 0; i < rows.size(); ++i)
            o += (i ? ", " : "") + std::string("reel set ") + std::to_string(rows[i]->rtp) + " " +
                 Percent(rows[i]->winBins.empty() ? 0 : rows[i]->winBins[0]);
        o += ".</p>\n";
        o += WinSizePlot(rows, lines);
    }
    o += "<h2>Hit tables</h2>\n";
    // Follows the order of `exact`, not the grouping by lines used above.
    for (const Sheet& s : exact) {
        o += "<section>\n<h3>" + Escape(SheetTitle(s)) + "</h3>\n";
        o += RecordPlot(s, pt, name);
        o += RecordTable(s, pt, name);
        o += "</section>\n";
    }
    // Marks each plot whose marks have drawn (a box of their own on the page), and the page with the count.
    o += "<script>\n"
         "window.addEventListener('load', function () {\n"
         "  var plots = document.querySelectorAll('svg.plot'), drawn = 0;\n"
         "  plots.forEach(function (svg) {\n"
         "    var box = svg.querySelector('g.marks').getBoundingClientRect();\n"
         "    var ok = box.width > 0 && box.height > 0;\n"
         "    svg.setAttribute('data-drawn', ok ? 'yes' : 'no');\n"
         "    if (ok) drawn++;\n"
         "  });\n"
         "  document.body.setAttribute('data-plots', plots.length);\n"
         "  document.body.setAttribute('data-plots-drawn', drawn);\n"
         "});\n"
         "</script>\n";
    o += "</body>\n</html>\n";
    return o;
}

}  // namespace par
