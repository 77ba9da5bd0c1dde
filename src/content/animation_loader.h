#pragma once
// Reads the animation content (content/animation.json): clips with their events and tracks, and
// animator controllers that map each value of "AnimState" to a clip.
//
//   {
//     "clips": [
//       { "name": "SoldierShotRifle", "length": 0.5, "loop": true,
//         "events": [ { "time": 0.1, "function": "Shot" } ],
//         "tracks": [ { "node": "ArmR", "property": "euler",
//                       "times": [0, 0.25, 0.5], "values": [[-80,0,0], [-72,0,0], [-80,0,0]] } ] }
//     ],
//     "controllers": [
//       { "name": "soldier", "enum": "AnimationSoldier", "default": 5,
//         "states": [ { "state": "Shot", "value": 4, "clip": "SoldierShotRifle" } ] }
//     ]
//   }
//
// Clips: "name" (unique), "length" [seconds, > 0], "loop" (default true), "events" (optional;
// "time" within 0..length, "function" the method name a behaviour registered), "tracks"
// (optional; "node" a child's name, "" for the animated object itself; "property" one of
// "position", "euler" [degrees] or "scale"; "times" ascending within 0..length; one [x, y, z] in
// "values" per time; at most one track per node and property).
// Controllers: "name" (unique), "states" (each "value" once, "clip" a clip of this file),
// "default" (optional: the value entered before the game sets one; the first state's otherwise),
// "enum" (optional: "AnimationType" or "AnimationSoldier"; then every value of that enumeration
// must have a state, and a state's optional "state" name must be the name of its value).
// Unknown keys are faults too: they are typos.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/json_reader.h"
#include "platform/animation/animation_clip.h"

namespace outpost::content {

struct AnimationLibrary {
    std::map<std::string, engine::ClipPtr, std::less<>> clips;
    std::map<std::string, engine::ControllerPtr, std::less<>> controllers;

    engine::ClipPtr FindClip(std::string_view name) const;              // null when unknown
    engine::ControllerPtr FindController(std::string_view name) const;  // null when unknown
};

struct AnimationLoadResult {
    AnimationLibrary library;  // empty unless the file had no fault
    std::vector<ContentError> faults;
    bool ok() const { return faults.empty(); }
    // Every fault, one per line.
    std::string Report() const;
};

// Reads animation content from text; `file` names it in faults. Every fault is listed, not only
// the first.
AnimationLoadResult ParseAnimations(std::string_view text, std::string_view file);
// The library of a parsed document, or an empty one with the faults in `sink`.
AnimationLibrary ReadAnimations(const Json& doc, ErrorSink& sink);
// Reads the file at `path` through the content files' reader (regular file, size cap, UTF-8; a
// file that cannot be read is one fault).
AnimationLoadResult LoadAnimationFile(const std::string& path);

// The enumerations a controller can declare, by the game's names and values.
struct AnimStateName {
    std::string_view name;
    int value;
};
// Empty for an unknown enumeration name.
std::span<const AnimStateName> AnimStateEnum(std::string_view enumName);

}  // namespace outpost::content
