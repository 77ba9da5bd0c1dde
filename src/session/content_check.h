#pragma once
// Every check the game makes of a content folder before it plays it, in one pass over all of its
// files: game.json, every level it lists (with each level's navigation baked), animation.json and
// the publisher's settings. Nothing is installed or built: a designer's tool (--check, a reload
// while the game runs) learns every fault at once and decides what to do with the content.
#include <string>
#include <vector>

#include "content/content_loader.h"

namespace outpost::session {

// LoadContent, then the publisher settings checked without handing them to the SDK.
content::LoadResult CheckContentFolder(const std::string& dir, const content::ContentRegistry& registry);

// One line that sums a check up, e.g.
//   "outpost: content checks out: 8 levels, 0 faults, 1 warning"
//   "outpost: content/: 3 faults in 2 files; the game would not start"
std::string CheckVerdict(const std::string& dir, const content::LoadResult& result);

}  // namespace outpost::session
