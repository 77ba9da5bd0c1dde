#pragma once
// Materials: a tint colour "_Color", a main texture "_MainTex" and its offset. Shared by the
// renderers that point at the same instance (a soldier's body parts share one, so a hit flash
// darkens the whole body).
#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace engine {

// A texture known to the renderer by name (flags, the scrolling line's arrows, decals).
struct Texture {
    std::string name;
};
using TexturePtr = std::shared_ptr<const Texture>;

class Material {
  public:
    Color color{1, 1, 1, 1};  // "_Color": multiplies the renderer's own albedo
    TexturePtr mainTexture;   // "_MainTex"
    Vector2 mainTextureOffset{0.0f};

    // The same name always gives the same id, in every run (a hash of the name).
    static int PropertyToID(std::string_view name);
    void SetColor(std::string_view property, Color c);  // "_Color"; other names are ignored
    void SetColor(int propertyId, Color c);
    // "_Color"; a colour the material does not have reads as clear black (0, 0, 0, 0).
    Color GetColor(std::string_view property) const;
    Color GetColor(int propertyId) const;
    void SetTexture(std::string_view property, TexturePtr t);  // "_MainTex"; other names are ignored
    void SetTexture(int propertyId, TexturePtr t);
    TexturePtr GetTexture(std::string_view property) const;  // null for other names
    TexturePtr GetTexture(int propertyId) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);  // "_MainTex"
    void SetTextureOffset(int propertyId, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;  // (0, 0) for other names
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
