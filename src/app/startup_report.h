#pragma once
// How long the window took to show its first frame, for measuring start-up: with
// OUTPOST_STARTUP_REPORT set, one line on stderr ("outpost: first frame 212 ms after start").

namespace outpost::app {

void MarkProcessStart();  // first thing in main
void ReportFirstFrame();  // once, when the first frame is on the screen

}  // namespace outpost::app
