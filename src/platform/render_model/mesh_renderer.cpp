/*
 * Tracks mesh renderers in one list per world: attaching adds a renderer, detaching or destruction
 * removes it, and RenderRegistry gives the current world's list to its callers.
 */
#include "platform/render_model/mesh_renderer.h"

#include "platform/game_object.h"
#include "platform/render_model/per_world_list.h"

namespace engine {
namespace {
detail::PerWorldList<MeshRenderer>& Renderers() {
    // Built on first use, so it does not depend on the initialisation order of other globals.
    static detail::PerWorldList<MeshRenderer> list;
    return list;
}
}  // namespace

MeshRenderer::~MeshRenderer() { RenderRegistry::Unregister(this); }

Material& MeshRenderer::EnsureMaterial() {
    // Fills in only a null material; one shared with other renderers stays shared.
    if (!material) material = std::make_shared<Material>();
    return *material;
}

void MeshRenderer::OnAttached() { Renderers().Add(&gameObject().world(), this); }
void MeshRenderer::OnDetaching() { RenderRegistry::Unregister(this); }

const std::vector<MeshRenderer*>& RenderRegistry::renderers() { return Renderers().Current(); }
std::size_t RenderRegistry::slotCount() { return World::HasCurrent() ? Renderers().SlotCount(&World::Current()) : 0; }
void RenderRegistry::Register(MeshRenderer* r) {
    if (r) Renderers().Add(&r->gameObject().world(), r);
}
void RenderRegistry::Unregister(MeshRenderer* r) { Renderers().Remove(r); }

}  // namespace engine
