/*
 * Keeps a colour, a texture and a texture offset behind an interface keyed by property name. Names
 * are hashed to ids; the string overloads hash and forward to the id overloads, while
 * GetTextureOffset compares the id itself. An id a method does not recognise reads as a default
 * and writes nothing.
 */
#include "platform/render_model/material.h"

#include <cstdint>

namespace engine {
namespace {
// FNV-1a: stable across runs and platforms, and needs no table that could grow during play.
int HashName(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended where char is
    // signed, which would give another hash there.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}
const int kColorId = HashName("_Color");
const int kMainTexId = HashName("_MainTex");
}  // namespace

// Ids can be negative, and two names with the same hash would count as the same property.
int Material::PropertyToID(std::string_view name) { return HashName(name); }

void Material::SetColor(std::string_view property, Color c) { SetColor(PropertyToID(property), c); }
void Material::SetColor(int propertyId, Color c) {
    if (propertyId == kColorId) color = c;
}

Color Material::GetColor(std::string_view property) const { return GetColor(PropertyToID(property)); }
Color Material::GetColor(int propertyId) const {
    return propertyId == kColorId ? color : Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void Material::SetTexture(std::string_view property, TexturePtr t) { SetTexture(PropertyToID(property), std::move(t)); }
void Material::SetTexture(int propertyId, TexturePtr t) {
    if (propertyId == kMainTexId) mainTexture = std::move(t);
}

TexturePtr Material::GetTexture(std::string_view property) const { return GetTexture(PropertyToID(property)); }
TexturePtr Material::GetTexture(int propertyId) const { return propertyId == kMainTexId ? mainTexture : nullptr; }

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    SetTextureOffset(PropertyToID(property), offset);
}
void Material::SetTextureOffset(int propertyId, Vector2 offset) {
    if (propertyId == kMainTexId) mainTextureOffset = offset;
}
Vector2 Material::GetTextureOffset(std::string_view property) const {
    return PropertyToID(property) == kMainTexId ? mainTextureOffset : Vector2(0.0f);
}

}  // namespace engine
