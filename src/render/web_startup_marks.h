#pragma once
// Named moments of the page's start-up on the browser's performance timeline
// (performance.mark("outpost:<name>")), so a measure or a profile shows where the time before the
// first frame goes. A mark costs a few microseconds; browsers without the timeline ignore it.

namespace outpost::render {

void MarkStartup(const char* name);

}  // namespace outpost::render
