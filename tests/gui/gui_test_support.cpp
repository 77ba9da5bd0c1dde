/*
 * Gives the GUI tests pictures to measure and small scenes to draw. Render draws into an offscreen
 * target with the renderer held by Gpu::Get() and copies the pixels back, while LoadPng fills the
 * same Picture type from a file. The Add helpers create an object in the caller's world and return
 * its component for further setting up.
 */
#include "gui_test_support.h"

#include <cstdlib>

#include "render/png_writer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace gui_test {

// If the target cannot be created the running test is marked failed but goes on, and the picture
// returned has its size set and no pixels.
Picture Render(int width, int height, const std::string& name, const outpost::render::PausePanel* pause) {
    Picture p;
    p.width = width;
    p.height = height;
    outpost::render::OffscreenTarget target;
    std::string error;
    if (!target.Create(width, height, &error)) {
        ADD_FAILURE() << error;
        return p;
    }
    target.Bind();
    Gpu::Get().renderer.Render(width, height, nullptr, pause);
    // The pixels must be read while the target is still bound.
    outpost::render::ReadPixels(width, height, p.rgba);
    target.Unbind();
    if (const char* dir = std::getenv("OUTPOST_GUI_PICTURES"); dir && *dir)
        outpost::render::WritePng(std::string(dir) + "/" + name + ".png", width, height, p.rgba, nullptr);
    return p;
}

Picture LoadPng(const std::string& path) {
    Picture p;
    int n = 0;
    // The last argument asks for four channels whatever the file holds, so the buffer is width x
    // height x 4 bytes; n receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(path.c_str(), &p.width, &p.height, &n, 4);
    if (!pixels) return Picture{};
    // The cast comes first so that the whole product is computed in size_t and not in int.
    p.rgba.assign(pixels, pixels + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(pixels);
    return p;
}

engine::MeshRenderer* AddShape(engine::World& world, const char* name, engine::PrimitiveMesh mesh,
                               engine::Vector3 position, engine::Vector3 scale, engine::Color color) {
    engine::GameObject* o = world.CreateGameObject(name);
    o->transform().setPosition(position);
    o->transform().setLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->albedo = color;
    return r;
}

engine::Camera* AddCamera(engine::World& world, engine::Vector3 position, engine::Vector3 target) {
    engine::GameObject* o = world.CreateGameObject("Main Camera");
    o->transform().setPosition(position);
    o->transform().setRotation(engine::LookRotation(target - position));
    auto* cam = o->AddComponent<engine::Camera>();
    cam->MakeMain();
    return cam;
}

engine::RectTransform* AddRect(engine::World& world, const char* name, engine::Transform* parent,
                               engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                               engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* o = world.CreateGameObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

}  // namespace gui_test
