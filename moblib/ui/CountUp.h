// An amount counted into the balance in equal steps, the rest last: the machine's win, the level-up
// wheel's prize and the daily wheel's prize. The scene times the steps; the count decides each step's
// amount and what a refused step does: a balance that cannot take a step ends the count, and what is
// left is not counted.
#pragma once

class CountUp {
public:
    // The step that counts `total` in about `ticks` steps: total / ticks, truncated, at least 1.
    static unsigned long long StepFor(unsigned long long total, double ticks);

    // A count of `total` in steps of `step` (at least 1).
    void Start(unsigned long long total, unsigned long long step);
    // The count of `total` in about `ticks` steps.
    void StartInTicks(unsigned long long total, double ticks) { Start(total, StepFor(total, ticks)); }

    // The amount of the next step: the step, or the rest when it is no more than the step.
    unsigned long long Next() const { return m_nLeft > m_nStep ? m_nStep : m_nLeft; }

    // Counts the next step through `credit`, which answers whether the balance took it; the amount
    // counted (0 when the step was refused, which ends the count).
    template <class Credit>
    unsigned long long Count(Credit&& credit) {
        const unsigned long long amount = Next();
        if (amount == 0) return 0;
        if (!credit(amount)) {
            m_nLeft = 0;
            return 0;
        }
        m_nLeft -= amount;
        return amount;
    }

    // Counts the whole rest through `credit` at once (the count cut short); the amount counted.
    template <class Credit>
    unsigned long long CountRest(Credit&& credit) {
        m_nStep = m_nLeft > m_nStep ? m_nLeft : m_nStep;
        return Count(credit);
    }

    bool Done() const { return m_nLeft == 0; }
    unsigned long long Left() const { return m_nLeft; }
    unsigned long long Step() const { return m_nStep; }

private:
    unsigned long long m_nLeft = 0;
    unsigned long long m_nStep = 1;
};
