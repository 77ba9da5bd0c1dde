#pragma once
// An object template: a named recipe that builds an object tree. Content builds templates from
// JSON plus C++ factory code; World::Instantiate copies them into the scene.
#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"

namespace engine {

class GameObject;

struct ObjectTemplate {
    std::string name;
    Vector3 position{0.0f};  // the template's own placement
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Adds components and children to the freshly made root. Awake runs after it returns.
    std::function<void(GameObject& root)> build;
};

using TemplatePtr = std::shared_ptr<const ObjectTemplate>;

}  // namespace engine
