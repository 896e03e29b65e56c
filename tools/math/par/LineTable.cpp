#include "tools/math/par/LineTable.h"

#include "slot/WinEvaluation.h"

namespace par {

void SymbolMask::Add(const Machine& m)
{
    for (int r = 0; r < kReels; ++r)
        for (uint8_t s : m.strip[r])
            mask[r] |= 1u << s;
}

namespace {

std::vector<int> Symbols(uint32_t mask)
{
    std::vector<int> out;
    for (int s = 0; s < kSymbolCodes; ++s)
        if (mask & (1u << s))
            out.push_back(s);
    return out;
}

}  // namespace

bool LineTable::Build(const sMobPaytableData& pt, bool freeSpin, const SymbolMask& symbols, std::string* err)
{
    auto fail = [&](const std::string& msg) {
        if (err)
            *err = msg;
        return false;
    };
    m_prefix.assign(1u << 12, -1);
    m_pay.clear();
    m_run.clear();
    m_record.clear();
    m_hasRun.clear();
    for (int c = 0; c < kMaxRun; ++c) {
        m_runPay[c] = 0;
        m_runRecord[c] = -1;
    }
    const std::vector<int> sym[kReels] = {Symbols(symbols.mask[0]), Symbols(symbols.mask[1]),
                                          Symbols(symbols.mask[2]), Symbols(symbols.mask[3]),
                                          Symbols(symbols.mask[4])};
    std::vector<uint32_t> pay(256);
    std::vector<uint8_t> run(256);
    std::vector<int16_t> rec(256);
    int32_t s[MOB_MAX_REELS] = {};
    for (int x1 : sym[0]) {
        for (int x2 : sym[1]) {
            for (int x3 : sym[2]) {
                s[0] = x1;
                s[1] = x2;
                s[2] = x3;
                bool any = false, anyRun = false;
                std::fill(pay.begin(), pay.end(), 0u);
                std::fill(run.begin(), run.end(), uint8_t{0});
                std::fill(rec.begin(), rec.end(), int16_t{-1});
                for (int x4 : sym[3]) {
                    for (int x5 : sym[4]) {
                        s[3] = x4;
                        s[4] = x5;
                        sMobLineResult r;
                        const int i = MobEvaluateLine(pt, s, kReels, 0, &r);
                        if (i < 0)
                            continue;
                        const size_t k = static_cast<size_t>((x4 << 4) | x5);
                        const sMobPayRecord& pr = pt.sRecord[i];
                        const int32_t p = freeSpin ? pr.nFreeSpinPay : pr.nPay;
                        any = true;
                        rec[k] = static_cast<int16_t>(i);
                        if (r.bBonusRun) {
                            if (r.nSymbol != pt.nBonusSymbol || r.nCount <= 0 || r.nCount >= kMaxRun)
                                return fail("bonus runs of a symbol other than the bonus symbol are not handled");
                            if (m_runRecord[r.nCount] >= 0 && m_runRecord[r.nCount] != i)
                                return fail("two bonus-run records of one length are not handled");
                            m_runRecord[r.nCount] = i;
                            m_runPay[r.nCount] = p > 0 ? static_cast<uint32_t>(p) : 0;
                            run[k] = static_cast<uint8_t>(r.nCount);
                            anyRun = true;
                        } else {
                            if (r.nSymbol == pt.nBonusSymbol)
                                return fail("line pays won by the bonus symbol are not handled");
                            pay[k] = p > 0 ? static_cast<uint32_t>(p) : 0;
                        }
                    }
                }
                if (!any)
                    continue;
                m_prefix[static_cast<size_t>((x1 << 8) | (x2 << 4) | x3)] = static_cast<int32_t>(m_hasRun.size());
                m_hasRun.push_back(anyRun ? 1 : 0);
                m_pay.insert(m_pay.end(), pay.begin(), pay.end());
                m_run.insert(m_run.end(), run.begin(), run.end());
                m_record.insert(m_record.end(), rec.begin(), rec.end());
            }
        }
    }
    return true;
}

bool LineTable::SameAs(const LineTable& o) const
{
    for (int c = 0; c < kMaxRun; ++c)
        if (m_runPay[c] != o.m_runPay[c] || m_runRecord[c] != o.m_runRecord[c])
            return false;
    return m_prefix == o.m_prefix && m_pay == o.m_pay && m_run == o.m_run && m_record == o.m_record;
}

}  // namespace par
