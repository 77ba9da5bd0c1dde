/*
 * Keeps one shared input state, which the static getters read and Input::Sample refreshes from the
 * source it is given. The source writes first; then the axes are clamped and key-down edges are
 * derived from the held keys. The scripted and manual sources report presses as down and leave
 * held empty.
 */
#include "platform/input.h"

#include <algorithm>

namespace engine {
namespace {
InputState gState;
}

float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal") return gState.horizontal;
    if (name == "Vertical") return gState.vertical;
    return 0.0f;
}
bool Input::GetKeyDown(KeyCode key) { return gState.down.test(static_cast<int>(key)); }
const InputState& Input::state() { return gState; }
void Input::Reset() { gState = InputState{}; }

void Input::Sample(InputSource* source, double realTime) {
    // Taken before the source overwrites held: a key held in both samples gives no new edge.
    auto before = gState.held;
    if (source) {
        source->Sample(realTime, gState);
    } else {
        gState.horizontal = gState.vertical = 0.0f;
        gState.held.reset();
        gState.down.reset();
    }
    gState.horizontal = std::clamp(gState.horizontal, -1.0f, 1.0f);
    gState.vertical = std::clamp(gState.vertical, -1.0f, 1.0f);
    // A source that only reports held keys still yields key-down edges.
    gState.down |= gState.held & ~before;
}

ScriptedInput::ScriptedInput(std::vector<Entry> entries) : entries_(std::move(entries)) {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
}

void ScriptedInput::Add(Entry e) {
    entries_.push_back(std::move(e));
    // Sorts only the entries not yet played, so a late entry with a past time is still applied at
    // the next sample.
    std::stable_sort(entries_.begin() + static_cast<long>(next_), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
}

void ScriptedInput::Sample(double realTime, InputState& state) {
    state.down.reset();
    state.held.reset();
    // Entries at 0.10 and 0.11 sampled at 0.12 both add their keys, but the axes come from 0.11.
    while (next_ < entries_.size() && entries_[next_].time <= realTime + 1e-9) {
        const Entry& e = entries_[next_++];
        h_ = e.horizontal;
        v_ = e.vertical;
        for (KeyCode k : e.keys) state.down.set(static_cast<int>(k));
    }
    state.horizontal = h_;
    state.vertical = v_;
}

void ManualInput::Sample(double, InputState& state) {
    state.horizontal = horizontal;
    state.vertical = vertical;
    state.down.reset();
    state.held.reset();
    for (KeyCode k : pressNext) state.down.set(static_cast<int>(k));
    pressNext.clear();
}

}  // namespace engine
