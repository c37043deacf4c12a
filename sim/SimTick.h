// Prices in whole ticks, for the configuration check, the market and the
// engine alike: one tolerance for "on a tick", one rounding of a price to its
// tick, one way back from ticks to a price (ticks * tick, so every price handed
// out is formed the same way, whoever forms it).
#ifndef SIM_SIMTICK_H
#define SIM_SIMTICK_H

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvexsim {

class SimTick {
public:
    // A tick that is not a finite number above 0 counts as 1.
    explicit SimTick(double tick = 1) : m_size(std::isfinite(tick) && tick > 0 ? tick : 1) {}

    double Size() const { return m_size; }

    // How far a price may lie off a value and still count as it: a relative
    // 1e-9 of the price (of the tick for prices below one tick).
    double Tolerance(double price) const { return 1e-9 * std::max(std::fabs(price), m_size); }

    // Whether price lies within the tolerance of a whole number of ticks.
    bool OnTick(double price) const
    {
        if (!std::isfinite(price)) return false;
        const double n = std::round(price / m_size);
        return std::fabs(price - n * m_size) <= Tolerance(price);
    }

    // The nearest whole number of ticks of a price (a price a hair off its tick
    // counts as that tick).
    int64_t Ticks(double price) const { return std::llround(price / m_size); }

    // The price of a whole number of ticks.
    double Price(int64_t ticks) const { return static_cast<double>(ticks) * m_size; }

    // The price's own tick: Price(Ticks(price)).
    double Snap(double price) const { return Price(Ticks(price)); }

    // Decimal places a price on this tick needs: 1 -> 0, 0.5 -> 1, 0.02 -> 2
    // (at most 8).
    int Decimals() const
    {
        int d = 0;
        double t = m_size;
        while (d < 8 && std::fabs(t - std::round(t)) > 1e-9 * std::max(1.0, std::fabs(t))) {
            t *= 10;
            ++d;
        }
        return d;
    }

private:
    double m_size;
};

}  // namespace kvexsim

#endif
