#pragma once
// Five distinct random numbers 1..39 to play, reseeded from the time of day at every draw.
// Plain C++; the clock is one seam so that tests can give it a time.
#include <array>
#include <cstdint>
#include <functional>

namespace tk {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

extern std::array<std::uint8_t, 5> RandomSet;
extern std::uint32_t RandomSeed;
// The clock reading the set was drawn at, so that a copy of it can say how it was drawn.
extern TimeOfDay RandomTime;

// The clock GenerateRandomSet reads; the local time of day unless a test replaced it.
extern std::function<TimeOfDay()> RandomClock;
TimeOfDay LocalTimeOfDay();

std::uint32_t SeedFromTime(const TimeOfDay& t);
// Advances the generator and scales its state to 0..n-1 by the upper 32 bits of state x n.
int Random(int n);
void GenerateRandomSet();

} // namespace tk
