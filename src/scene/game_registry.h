#pragma once
// The game's own rows of the content tables (content/content_registry.h): its building kinds,
// pooled copies and obstacle looks, as this build has them. The loader checks content against
// them and the scene builds from them.
#include "content/content_registry.h"

namespace outpost::scene {

content::ContentRegistry GameRows();

}  // namespace outpost::scene
