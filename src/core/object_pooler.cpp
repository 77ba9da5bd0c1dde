#include "core/object_pooler.h"

#include <array>

#include "core/game_layers.h"
#include "core/global_var.h"
#include "platform/animation/particle_system.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/world.h"

namespace outpost {

engine::Ref<ObjectPooler> ObjectPooler::Instance;

namespace {
constexpr int kTokenLayerMask = game_layers::kToken.mask();  // field tokens
constexpr float kTokenCountRadius = 0.5f;
constexpr int kTokenCountMax = 20;

void WarnMissingPool(std::string_view tag) {
    engine::Log::Warning("Pool with tag " + std::string(tag) + " doesn't exist.");
}
}  // namespace

void ObjectPooler::Awake() {
    Instance = this;
    poolDictionary.clear();
    for (const Pool& pool : pools) {
        if (poolDictionary.count(pool.tag)) {
            engine::Log::Warning("ObjectPooler: pool tag '" + pool.tag +
                                 "' is configured twice; the second pool is ignored");
            continue;
        }
        PoolQueue queue;
        engine::GameObject* group = engine::CreateGameObject(pool.tag);
        group->transform().SetParent(&transform(), true);
        queue.SetGroup(group);
        if (pool.size > 0 && !pool.template_)
            engine::Log::Error("ObjectPooler: pool '" + pool.tag + "' has no template, so it makes no copies");
        for (std::int32_t i = 0; i < pool.size && pool.template_; ++i) {
            engine::GameObject* copy = engine::Instantiate(*pool.template_);
            copy->SetActive(false);
            copy->transform().SetParent(&group->transform(), true);
            queue.Enqueue(copy);
        }
        poolDictionary.emplace(pool.tag, std::move(queue));
    }
}

void ObjectPooler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::GameObject* ObjectPooler::SpawnFromPool(std::string_view tag, engine::Vector3 position,
                                                engine::Quaternion rotation) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        WarnMissingPool(tag);
        return nullptr;
    }
    PoolQueue& queue = it->second;
    if (queue.empty()) {
        engine::Log::Warning("Pool with tag " + std::string(tag) + " has no copies.");
        return nullptr;
    }
    // Handed out whether or not it is still in use: the pool's size is what keeps that from happening.
    engine::GameObject* copy = queue.Front();
    queue.RequeueFront();
    if (!copy) return nullptr;  // destroyed by someone else; the pooler never does that
    copy->SetActive(true);
    // A copy stays under whatever a caller parented it to (a token left at a pay point). But under
    // a parent that is now hidden (a buy zone's pad once the building is bought) it would be
    // handed out invisible and out of reach, a token lost to the player: it goes back to its group.
    if (!copy->activeInHierarchy() && queue.group()) copy->transform().SetParent(&queue.group()->transform(), true);
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotation);
    return copy;
}

void ObjectPooler::SpawnToken(engine::Vector3 position) {
    // Only tokens lying on the field have their pickup trigger on, so only they are counted.
    static std::array<engine::Collider*, kTokenCountMax> hits{};
    const int lying = engine::Physics::OverlapSphereNonAlloc(
        engine::Vector3(position.x, 0.0f, position.z), kTokenCountRadius, hits.data(), kTokenCountMax, kTokenLayerMask);
    SpawnFromPool(Token, engine::Vector3(position.x, GlobalVar::TokenOffset * static_cast<float>(lying), position.z),
                  engine::Identity());
}

void ObjectPooler::SpawnToken(engine::Vector3 position, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        SpawnFromPool(Token, engine::Vector3(position.x, GlobalVar::TokenOffset * static_cast<float>(i), position.z),
                      engine::Identity());
}

void ObjectPooler::HideTokens() { HideAllObjectInPool(Token); }

void ObjectPooler::SpawnDangerZone(engine::Vector3 position, float radius, float time) {
    engine::GameObject* marker = SpawnFromPool(
        DangerZoneParticle, engine::Vector3(position.x, GlobalVar::PlaneYPosition, position.z), engine::Identity());
    if (!marker) return;
    engine::ParticleSystem* emitter = marker->GetComponentInChildren<engine::ParticleSystem>(true);
    if (!emitter) {
        engine::Log::Error("ObjectPooler: the '" + DangerZoneParticle + "' copy has no particle emitter");
        return;
    }
    emitter->Stop();
    emitter->duration = time;
    emitter->startLifetime = time;
    emitter->startSize = 2.0f * radius;
    emitter->Play();
}

void ObjectPooler::HideAllObjectInPool(std::string_view tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        WarnMissingPool(tag);
        return;
    }
    const PoolQueue& queue = it->second;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        engine::GameObject* copy = queue.At(i);
        if (copy && copy->activeSelf()) copy->SetActive(false);
    }
}

void ObjectPooler::HideAllObjectsInPools() {
    for (const Pool& pool : pools) HideAllObjectInPool(pool.tag);
}

}  // namespace outpost
