/*
 * Turns the values fetched from the server into changes of the player's balance, boosters and
 * experience, and builds the text reporting them. One function tells whether there is anything to
 * apply; the other applies it step by step, reading and writing the shared money and progression
 * state. A zero number or an empty message means that the step is skipped. Within a pair the "set"
 * step runs before the "add" step, so an addition builds on the value just set.
 */
#include "screens/SupportAnswer.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/ProgressionLevels.h"

namespace {

// Whole coins in cents, kept inside what the balance can hold.
unsigned long long CoinsToCredits(int64_t coins) {
    if (coins <= 0) return 0;
    const unsigned long long whole = static_cast<unsigned long long>(coins);
    // The limit is tested by division before multiplying, since the product could wrap around. The
    // cap is itself a multiple of 100, so the result is whole coins.
    return whole > ULLONG_MAX / 100 ? ULLONG_MAX / 100 * 100 : whole * 100;
}

// The balance moved to `target` through the money functions.
void SetBalance(unsigned long long target) {
    // Only the difference is moved: from 5000 to a target of 3000, 2000 is debited. An equal
    // balance makes no money call.
    if (target > MoneyBalance())
        MoneyCredit(MONEY_SUPPORT, target - MoneyBalance());
    else if (target < MoneyBalance())
        MoneyDebit(MONEY_SUPPORT_DEBIT, MoneyBalance() - target);
}

// The boosters owned, kept between 0 and the largest int.
int ClampBoosters(long long n) {
    return n < 0 ? 0 : (n > INT_MAX ? INT_MAX : static_cast<int>(n));
}

std::string Credits(unsigned long long value) {
    char text[kCreditsStringSize];
    return FormatCreditsString(value, text, true, true);
}

}  // namespace

bool MobSupportAnswerHasContent(const CAppceleratorWrapper& a) {
    return a.m_nSupportCredits != 0 || a.m_nSupportAddCredits != 0 || a.m_nSupportBoosters != 0 ||
           a.m_nSupportAddBoosters != 0 || a.m_nSupportExperience != 0 || a.m_nSupportUnlocks != 0 ||
           a.m_szSupportMessage[0] != '\0';
}

std::string MobApplySupportAnswer(const CAppceleratorWrapper& a) {
    std::string text;
    char part[512];
    if (a.m_szSupportMessage[0]) {
        text += a.m_szSupportMessage;
        text += "\n\n";
    }
    if (a.m_nSupportCredits != 0) {
        const unsigned long long target = CoinsToCredits(a.m_nSupportCredits);
        SetBalance(target);
        std::snprintf(part, sizeof part, "Coins set to $%llu.00\n\n", target / 100);
        text += part;
    }
    if (a.m_nSupportAddCredits != 0) {
        // What actually moved is what the text reports: a removal stops at an empty balance and an
        // addition the balance cannot hold is refused.
        unsigned long long moved = 0;
        if (a.m_nSupportAddCredits < 0) {
            // INT64_MIN has no positive counterpart, so negating it would overflow; the largest
            // value stands in.
            const int64_t coins = a.m_nSupportAddCredits == INT64_MIN ? INT64_MAX : -a.m_nSupportAddCredits;
            unsigned long long amount = CoinsToCredits(coins);
            if (amount > MoneyBalance()) amount = MoneyBalance();
            if (MoneyDebit(MONEY_SUPPORT_DEBIT, amount)) moved = amount;
        } else {
            const unsigned long long amount = CoinsToCredits(a.m_nSupportAddCredits);
            if (MoneyCredit(MONEY_SUPPORT, amount)) moved = amount;
        }
        std::snprintf(part, sizeof part,
                      a.m_nSupportAddCredits < 0 ? "Subtracted %s\nCoins now set to %s\n\n"
                                                 : "Added %s\nCoins now set to %s\n\n",
                      Credits(moved).c_str(), Credits(MoneyBalance()).c_str());
        text += part;
    }
    if (a.m_nSupportBoosters != 0) {
        g_nNumWandsOwned = ClampBoosters(a.m_nSupportBoosters);
        std::snprintf(part, sizeof part, "%ss set to %d\n\n", "booster", g_nNumWandsOwned);
        // The format yields "boosters set to ..."; the first letter is raised here. toupper needs
        // a value in unsigned char range, hence the inner cast.
        part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        text += part;
    }
    if (a.m_nSupportAddBoosters != 0) {
        // The sum is made in long long so that it cannot overflow int before it is clamped.
        g_nNumWandsOwned = ClampBoosters(static_cast<long long>(g_nNumWandsOwned) + a.m_nSupportAddBoosters);
        std::snprintf(part, sizeof part, "Added %d %ss now set to %d\n\n", a.m_nSupportAddBoosters, "booster",
                      g_nNumWandsOwned);
        text += part;
    }
    if (a.m_nSupportExperience != 0) {
        const uint64_t points = a.m_nSupportExperience;
        // Experience is held in hundredths of a point, so 1200 points are stored as 120000. It is
        // assigned before GetLevel() is called for the text.
        g_nExperience = points > ULLONG_MAX / 100 ? ULLONG_MAX / 100 * 100 : points * 100;
        std::snprintf(part, sizeof part, "Level set to %d\n\n", GetLevel());
        text += part;
    }
    // At most two line breaks go, so any others ending the message itself stay. The empty test
    // protects back() when no step wrote anything.
    for (int i = 0; i < 2 && !text.empty() && text.back() == '\n'; ++i) text.pop_back();
    return text;
}
