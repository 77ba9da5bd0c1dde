#pragma once
// The level list asset: the level templates in play order. Content fills it; the level manager
// copies the template at GlobalVar::level into the scene. (Not to be confused with
// engine::Storage, the persistent data folder.)
#include <vector>

#include "platform/template.h"

namespace outpost {

class Storage {
  public:
    std::vector<engine::TemplatePtr> levels;
};

}  // namespace outpost
