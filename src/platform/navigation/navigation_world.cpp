#include "platform/navigation/navigation_world.h"
namespace engine {
NavigationWorld::NavigationWorld() = default;
NavigationWorld::~NavigationWorld() = default;
void NavigationWorld::Update(float) {}
}  // namespace engine
