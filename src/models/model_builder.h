#pragma once
// What a model is put together with: named nodes and shaped parts under one root, the game's
// palette and the painted textures by name. The game's models (models.cpp), the building kinds'
// looks (src/building_kinds/) and the weapon kinds' (src/combat/) build with it, so a new kind's
// look lives beside its kind.
#include <memory>
#include <string>

#include "models/models.h"
#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/render_model/material.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace outpost::models {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::PrimitiveMesh;
using engine::Transform;
using engine::Vector3;

inline constexpr Vector3 kZero{0.0f};
inline constexpr Vector3 kOne{1.0f};

// ---- Colours --------------------------------------------------------------------------------

constexpr Color Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

inline constexpr Color kDark = Rgb(0.12f, 0.12f, 0.13f);
inline constexpr Color kGunMetal = Rgb(0.22f, 0.23f, 0.25f);
inline constexpr Color kWood = Rgb(0.50f, 0.33f, 0.19f);
inline constexpr Color kGold = Rgb(1.00f, 0.78f, 0.18f);
inline constexpr Color kGoldLight = Rgb(1.00f, 0.90f, 0.45f);
inline constexpr Color kGoldDeep = Rgb(0.86f, 0.56f, 0.10f);
inline constexpr Color kWhite = Rgb(0.95f, 0.95f, 0.94f);
inline constexpr Color kMedicalRed = Rgb(0.86f, 0.18f, 0.16f);
inline constexpr Color kGlass = Rgb(0.36f, 0.56f, 0.72f);
inline constexpr Color kConcrete = Rgb(0.70f, 0.70f, 0.68f);
inline constexpr Color kOlive = Rgb(0.33f, 0.40f, 0.24f);
inline constexpr Color kHazard = Rgb(0.98f, 0.80f, 0.20f);

// ---- Textures -------------------------------------------------------------------------------

inline engine::TexturePtr NamedTexture(const char* name) {
    return std::make_shared<const engine::Texture>(engine::Texture{name});
}

// A material that shows one of the renderer's painted textures (wood, concrete, sandbags...).
inline MaterialPtr TexturedMaterial(const char* name) {
    auto m = std::make_shared<engine::Material>();
    m->mainTexture = NamedTexture(name);
    return m;
}

// ---- Building blocks ------------------------------------------------------------------------

// One model under construction: makes named child nodes and shaped parts.
class Builder {
  public:
    explicit Builder(GameObject& root) : root_(root) {}

    // An empty node (a joint, a marker) under `parent`.
    GameObject& Node(GameObject& parent, const std::string& name, Vector3 position = kZero, Vector3 euler = kZero,
                     Vector3 scale = kOne) {
        GameObject* obj = root_.world().CreateGameObject(name, &parent.transform());
        Transform& t = obj->transform();
        t.setLocalPosition(position);
        t.setLocalRotation(engine::Euler(euler));
        t.setLocalScale(scale);
        return *obj;
    }

    // Gives `obj` its one shape: `size` in world units, `offset` from the node's origin.
    engine::MeshRenderer& Shape(GameObject& obj, PrimitiveMesh mesh, Vector3 size, Color albedo, Vector3 offset = kZero,
                                Vector3 euler = kZero, MaterialPtr material = {}) {
        auto* r = obj.AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->scale = size;
        r->albedo = albedo;
        r->offset = offset;
        r->rotation = engine::Euler(euler);
        r->material = std::move(material);
        return *r;
    }

    // A node with a shape centred on it.
    GameObject& Part(GameObject& parent, const std::string& name, PrimitiveMesh mesh, Vector3 position, Vector3 size,
                     Color albedo, Vector3 euler = kZero, MaterialPtr material = {}) {
        GameObject& obj = Node(parent, name, position, euler);
        Shape(obj, mesh, size, albedo, kZero, kZero, std::move(material));
        return obj;
    }

    // A glowing part that ignores light (lamps, tracers, markers).
    GameObject& Glow(GameObject& parent, const std::string& name, PrimitiveMesh mesh, Vector3 position, Vector3 size,
                     Color albedo, Vector3 euler = kZero) {
        GameObject& obj = Part(parent, name, mesh, position, size, albedo, euler);
        auto* r = obj.GetComponent<engine::MeshRenderer>();
        r->unlit = true;
        r->castShadows = false;
        return obj;
    }

    // A small part that adds nothing to the outline its model throws on the ground (buttons,
    // bands, barrels, hands): it is drawn, but left out of the shadow pass, whose cost on a
    // software rasteriser grows with every caster.
    static GameObject& NoShadow(GameObject& obj) {
        if (auto* r = obj.GetComponent<engine::MeshRenderer>()) r->castShadows = false;
        return obj;
    }

    GameObject& root() { return root_; }

  private:
    GameObject& root_;
};

// A cylinder lying along z (barrels, poles, booms) is a y cylinder turned by 90 degrees about x.
inline constexpr Vector3 kAlongZ{90.0f, 0.0f, 0.0f};
// A cylinder lying along x (wheels, drums).
inline constexpr Vector3 kAlongX{0.0f, 0.0f, 90.0f};

// Builds one model with F under `root` and marks it built, as Build does for its kinds.
template <ModelNodes (*F)(Builder&)>
ModelNodes BuildWith(engine::GameObject& root) {
    Builder b(root);
    ModelNodes n = F(b);
    n.built = true;
    return n;
}

}  // namespace outpost::models
