/*
 * Draws five distinct numbers from a generator reseeded by the clock, leaving the reading, the
 * generator's state and the result in shared globals; the same reading gives the same set.
 */
#include "analyses/RandomSet.h"

#include <chrono>
#include <ctime>

namespace tk {

std::array<std::uint8_t, 5> RandomSet{};
std::uint32_t RandomSeed = 0;
TimeOfDay RandomTime;
std::function<TimeOfDay()> RandomClock = LocalTimeOfDay;

TimeOfDay LocalTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10)};
}

std::uint32_t SeedFromTime(const TimeOfDay& t) {
    // 12:34:56.78 packs to 0x384E0C22: seconds, hundredths, hours and minutes from the top byte
    // down.
    return (static_cast<std::uint32_t>(t.second) * 256u + static_cast<std::uint32_t>(t.hundredths)) * 65536u +
           (static_cast<std::uint32_t>(t.hour) * 256u + static_cast<std::uint32_t>(t.minute));
}

int Random(int n) {
    RandomSeed = RandomSeed * 134775813u + 1u;
    // The product needs 64 bits, as its upper half is the result: state 0x80000000 with n = 39
    // gives 19. n must be positive.
    return static_cast<int>((static_cast<std::uint64_t>(RandomSeed) * static_cast<std::uint64_t>(n)) >> 32);
}

void GenerateRandomSet() {
    RandomTime = RandomClock();
    RandomSeed = SeedFromTime(RandomTime);
    for (std::size_t k = 0; k < RandomSet.size(); ++k) {
        for (;;) {
            const int candidate = Random(39) + 1;
            bool repeated = false;
            // Only the k slots already filled are compared, so numbers left from the previous set
            // do not count as repeats.
            for (std::size_t j = 0; j < k; ++j) repeated = repeated || RandomSet[j] == candidate;
            if (!repeated) {
                RandomSet[k] = static_cast<std::uint8_t>(candidate);
                break;
            }
        }
    }
}

} // namespace tk
