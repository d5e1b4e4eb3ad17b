/*
 * Maps the user's volume scale to level units and linear gain, rounds halves to even, converts
 * counts to nanoseconds held at the 64-bit limits, and derives a fade's period, step and level
 * sequence; FadePeriodForSpeed's period feeds FadeStepForPeriod, whose step drives both level
 * lists.
 */
#include "engine/EngineTypes.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace qv {

int VolumeToLevel(int volume) {
    // For example, volume 50 gives -3000 and volume 0 gives -6000.
    return std::clamp(volume, 0, 100) * 60 - 6000;
}

double LevelToGain(int level) {
    if (level <= kLevelSilence) return 0.0;
    // Levels above 0 give unity gain; -2000 gives 0.1.
    return std::pow(10.0, std::min(level, 0) / 2000.0);
}

std::int64_t RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    // nearbyint follows the current rounding mode; the player always rounds halves to even.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    // Past about 9.2e18 the cast could overflow, so the result saturates instead.
    if (r >= 9.2e18) return INT64_MAX;
    if (r <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(r);
}

std::int64_t ToNanoseconds(std::int64_t count, std::int64_t nsPerCount) {
    std::int64_t ns = 0;
    if (!__builtin_mul_overflow(count, nsPerCount, &ns)) return ns;
    // On overflow, the operands' signs choose which limit holds the true product.
    return (count < 0) != (nsPerCount < 0) ? INT64_MIN : INT64_MAX;
}

std::int64_t PercentSeekUnits(std::int64_t durationMs, double percent) {
    // For example, 60000 ms at 50 percent gives 300,000,000 units, which is 30 s.
    return RoundHalfEven(static_cast<double>(durationMs) / 100.0 * percent * 10000.0);
}

int FadePeriodForSpeed(int speed) {
    if (speed <= 0) return 5400; // 6000 / 0 is beyond every bound
    // For example, speed 10 gives 600, and speed 200 gives 30, which is raised to 60.
    const std::int64_t period = RoundHalfEven(6000.0 / speed);
    if (period <= 60) return 60;
    if (period > 5999) return 5400;
    return static_cast<int>(period);
}

int FadeStepForPeriod(int period) {
    if (period <= 0) return 99;
    return static_cast<int>(std::clamp<std::int64_t>(RoundHalfEven(6000.0 / period), 1, 99));
}

std::vector<int> FadeDownLevels(int from, int step) {
    step = std::max(step, 1);
    std::vector<int> levels{from};
    // For example, from -5990 with step 100 the list is -5990, -6090.
    for (int level = from; level >= kLevelFloor;) {
        level -= step;
        levels.push_back(level);
    }
    return levels;
}

std::vector<int> FadeUpLevels(int target, int step) {
    step = std::max(step, 1);
    std::vector<int> levels{kLevelFloor};
    for (int level = kLevelFloor; level <= target;) {
        level += step;
        levels.push_back(std::min(level, target));
    }
    // A target below -6000 skips the loop, so the list is -6000 then the target.
    if (levels.back() != target) levels.push_back(target);
    return levels;
}

} // namespace qv
