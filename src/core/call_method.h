#pragma once
// The parameterless callback handed to every delayed call (the game manager's DelayMethod and
// the buildings' delay routine). Bind a receiver with a lambda: [this] { DelayStart(); }.
#include <functional>

namespace outpost {

using CallMethod = std::function<void()>;

}  // namespace outpost
