/*
 * Turns finished sheets into aligned text or JSON and writes report text to disk. FormatText and
 * FormatJson both walk a sheet the same way, first its figures by index and then its record rows,
 * and both describe a row through Combination, which reads the paytable and asks the caller's
 * namer for symbol names. A sheet's simulated flag decides which parts appear: standard errors for
 * a simulation, free-spin run details for an exact sheet. The formatters only build strings, so a
 * caller passes the result to WriteReportFile when it wants a file.
 */
#include "tools/math/par/Report.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace par {

namespace {

// The format must hold exactly one conversion for a double. Output beyond 63 characters is cut,
// not overrun.
std::string Fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), f, v);
    return buf;
}

}  // namespace

// Label i is printed beside fig[i], so the order here must follow the figure indices. A figure
// inserted in the middle needs its label at the same place.
const char* const kFigureLabels[kNumFigures] = {
    "line pays",           "scatter pays",      "P(free spins)", "P(bonus run of 3)",
    "P(bonus run of 4)",   "P(bonus run of 5)", "pick bonus",    "free spins",
    "progressive jackpot", "total return",      "hit frequency", "standard deviation",
};

// Rounds to a whole number first, then copies the digits and puts a comma wherever a multiple of
// three digits is still to come. 46062675 has eight digits, so commas follow the second (six left)
// and the fifth (three left).
std::string Grouped(double v) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.0f", v);
    std::string s = buf, out;
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        out += s[static_cast<size_t>(i)];
        // The test for '-' keeps -123 from becoming "-,123", and the last test stops a comma after
        // the final digit, where zero digits are left.
        if (s[static_cast<size_t>(i)] != '-' && (n - i - 1) % 3 == 0 && i != n - 1) out += ',';
    }
    return out;
}

// The record index is used unchecked, so it must be a valid index into sRecord. A record of a type
// not handled here gives an empty string.
std::string Combination(const sMobPaytableData& pt, int record, const SymbolNamer& name) {
    const sMobPayRecord& r = pt.sRecord[record];
    std::string s;
    if (r.nType == PAY_TYPE_LINE || r.nType == PAY_TYPE_LINE_NEEDS_WILD) {
        for (int j = 0; j < kReels; ++j) {
            if (j) s += ' ';
            const int g = r.nReelSymbol[j];
            // The three wildcard codes are tested before the namer is called, so the namer sees
            // only the remaining values.
            s += g == PAY_ANY        ? "any"
                 : g == PAY_ANY_WILD ? "any-wild"
                 : g == PAY_ANY_BAR  ? "any-bar"
                                     : name(g);
        }
        if (r.nType == PAY_TYPE_LINE_NEEDS_WILD) s += " (with a wild)";
    } else if (r.nType == PAY_TYPE_BONUS_RUN) {
        s = std::to_string(r.nCount) + " x " + name(r.nSymbol) + " on a line";
    } else if (r.nType == PAY_TYPE_SCATTER) {
        s = std::to_string(r.nCount) + " x " + name(r.nSymbol) + " anywhere";
    }
    return s;
}

std::string FormatText(const Sheet& s, const sMobPaytableData& pt, const SymbolNamer& name,
                       const Sheet* exact) {
    std::string o;
    o += "Reel set " + std::to_string(s.rtp) + ", " + std::to_string(s.lines) + " lines, ";
    o += s.simulated ? "simulated over " + Grouped(s.combinations) + " paid spins\n"
                     : "exact over " + Grouped(s.combinations) + " stop combinations\n";
    o += "  returns per unit of total bet, probabilities per paid spin\n";
    for (int i = 0; i < kNumFigures; ++i) {
        const Figure& f = s.fig[i];
        char line[200];
        if (s.simulated) {
            std::snprintf(line, sizeof(line), "  %-22s %12.6f +- %.6f", kFigureLabels[i], f.value, f.se);
            o += line;
            // The comparison is added to simulated sheets only; for an exact sheet the argument is
            // ignored.
            if (exact) {
                const double e = exact->fig[i].value;
                std::snprintf(line, sizeof(line), "   exact %12.6f", e);
                o += line;
                // Distance from the exact value in standard errors: 0.950 measured against 0.948
                // with an error of 0.001 prints +2.00 se. Without a positive error there is
                // nothing to divide by, so the note is left out.
                if (f.se > 0) o += Fmt("  (%+.2f se)", (f.value - e) / f.se);
            }
        } else {
            std::snprintf(line, sizeof(line), "  %-22s %12.6f", kFigureLabels[i], f.value);
            o += line;
            // Only probabilities get the "1 in N" form, 0.008 giving 1 in 125.0. The test for a
            // positive value avoids dividing by zero.
            if ((i == kPFreeSpins || i == kPBonus3 || i == kPBonus4 || i == kPBonus5 || i == kHitFrequency) &&
                f.value > 0)
                o += Fmt("   1 in %.1f", 1.0 / f.value);
        }
        o += '\n';
    }
    if (!s.simulated) {
        o += Fmt("  free-spin run: %.4f free spins", s.freeSpinsPerRun);
        o += Fmt(", returns %.4f total bets", s.runReturn);
        if (s.deckEntries > 0)
            o += Fmt("; deck spin in %.4f of runs", s.pDeckSpin) + " (" + std::to_string(s.deckEntries) +
                 "-entry deck)";
        else
            o += "; no free-spin deck at this RTP";
        o += '\n';
    }
    o += "  (the jackpot returns 1 % of paid bets in the long run; the standard deviation leaves it out)\n";
    o += "\n  rec  combination                                                   pay        hits             "
         "  probability      contribution\n";
    for (const RecordRow& r : s.records) {
        char line[256];
        const std::string comb = Combination(pt, r.record, name);
        // The widths here line up with the heading above, so change both together. %-58s pads but
        // does not cut, so a longer combination pushes the later columns right.
        std::snprintf(line, sizeof(line), "  %3d  %-58s %9.2f  %18s  %-4s %.6e  %.6f", r.record, comb.c_str(),
                      r.pay, Grouped(r.hits).c_str(), r.unit == RecordUnit::Line ? "line" : "spin",
                      r.probability, r.contribution);
        o += line;
        // A negative probabilitySe leaves the note off, while zero still prints.
        if (s.simulated && r.probabilitySe >= 0) o += Fmt(" (p +- %.2e)", r.probabilitySe);
        o += '\n';
    }
    return o;
}

std::string FormatJson(const std::vector<Sheet>& sheets, const sMobPaytableData& pt,
                       const SymbolNamer& name) {
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.SetIndent(' ', 2);
    w.StartArray();
    for (const Sheet& s : sheets) {
        w.StartObject();
        w.Key("rtp_label");
        w.Int(s.rtp);
        w.Key("lines");
        w.Int(s.lines);
        w.Key("simulated");
        w.Bool(s.simulated);
        // The count's key depends on the kind of sheet, so a reader of the JSON should look at
        // "simulated" before choosing which one to fetch.
        w.Key(s.simulated ? "spins" : "combinations");
        w.Double(s.combinations);
        for (int i = 0; i < kNumFigures; ++i) {
            w.Key(kFigureNames[i]);
            w.Double(s.fig[i].value);
        }
        if (s.simulated) {
            w.Key("se");
            w.StartObject();
            for (int i = 0; i < kNumFigures; ++i) {
                w.Key(kFigureNames[i]);
                w.Double(s.fig[i].se);
            }
            w.EndObject();
        } else {
            w.Key("free_spins_per_run");
            w.Double(s.freeSpinsPerRun);
            w.Key("free_spin_run_return");
            w.Double(s.runReturn);
            w.Key("p_deck_spin_per_run");
            w.Double(s.pDeckSpin);
            w.Key("free_spin_deck_entries");
            w.Int(s.deckEntries);
        }
        w.Key("records");
        w.StartArray();
        for (const RecordRow& r : s.records) {
            w.StartObject();
            w.Key("record");
            w.Int(r.record);
            w.Key("type");
            w.Int(r.type);
            w.Key("combination");
            const std::string comb = Combination(pt, r.record, name);
            w.String(comb.c_str());
            w.Key("pay");
            w.Double(r.pay);
            w.Key("per");
            w.String(r.unit == RecordUnit::Line ? "line" : "spin");
            w.Key("hits");
            w.Double(r.hits);
            w.Key("probability");
            w.Double(r.probability);
            if (s.simulated) {
                w.Key("probability_se");
                w.Double(r.probabilitySe);
            }
            w.Key("contribution");
            w.Double(r.contribution);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    return std::string(buf.GetString()) + "\n";
}

bool WriteReportFile(const std::string& file, const std::string& text, std::FILE* notice) {
    // Binary mode keeps line ends as built, so the CSV's CR LF pairs are not expanded again on
    // Windows.
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing before the test flushes buffered data, so a failure in that last write is seen too.
    // A failed open also ends up here, since the stream stays in its failed state.
    out.close();
    if (!out) {
        std::fprintf(stderr, "torvane-math: cannot write %s\n", file.c_str());
        return false;
    }
    std::fprintf(notice, "wrote %s\n", file.c_str());
    return true;
}

}  // namespace par
