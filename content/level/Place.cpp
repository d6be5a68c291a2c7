/*
 * Holds the table of places, built once on first use and indexed by level.
 */
#include "content/level/Place.h"

#include <array>

#include "content/level/places/Places.h"

namespace content {

const Place& Place::For(int level) {
    static const std::array<Place, kCount> places{
        SavannaWaterhole(), ForestRidge(),    RiverBend(), DryCanyon(),
        MistyPines(),       HighlandMeadow(), SaltFlat()};
    // The remainder keeps a negative sign, hence the second step: -1 becomes 6, 7 becomes 0.
    const int i = ((level % kCount) + kCount) % kCount;
    return places[static_cast<size_t>(i)];
}

const LevelMood& LevelMood::For(int level) {
    return Place::For(level).mood;
}

}  // namespace content
