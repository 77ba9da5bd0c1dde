/*
 * Reads the two level times, each within its own range, then checks them as a pair.
 */
#include "content/pace_reader.h"

namespace outpost::content {

void ReadPace(ObjectReader r, PaceContent& pace) {
    if (!r.ok()) return;
    constexpr double kLongestPace = 3600.0;  // [s] a level longer than an hour is a typo
    pace.minSeconds = r.Float("minSeconds", PositiveUpTo(kLongestPace), pace.minSeconds);
    pace.maxSeconds = r.Float("maxSeconds", PositiveUpTo(kLongestPace), pace.maxSeconds);
    // Compares the merged values, and equal ones fail: minSeconds 480 alone is refused against the
    // default maxSeconds of 480.
    if (pace.maxSeconds <= pace.minSeconds)
        r.sink().Add(r.PathOf("maxSeconds"), "must be greater than minSeconds (got " + Describe(Json(pace.maxSeconds)) +
                                                 " against " + Describe(Json(pace.minSeconds)) + ")");
}

}  // namespace outpost::content
