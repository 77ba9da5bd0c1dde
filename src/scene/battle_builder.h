#pragma once
// The battle's part of the scene: soldier, weapon and projectile templates, the enemies and fire
// sources of a level template, and the persistent pieces (the units manager, the edge arrows, the
// supply drop, the flag). Looks come from the models; what each piece is made with comes from the
// checked content.
#include <string_view>
#include <vector>

#include "content/game_content.h"
#include "platform/animation/animation_curve.h"
#include "platform/template.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace outpost {
class LevelData;
}

namespace outpost::scene {

struct SceneContext;

// The height curve of a projectile template, smooth between its keys and without overshoot (a
// shell never dips under the ground between two keys). An unknown template gives a flat 1.2.
engine::AnimationCurve HeightCurve(const content::GameContent& content, std::string_view templateName);

// How far a blast's fire and smoke reach from its centre, in start sizes of its emitter: the fire
// puffs fly out up to one start size and are most of one across, the shock ring fades out at about
// one and a half.
inline constexpr float kBlastReachPerSize = 1.4f;

// The start size of the burst effect of a weapon kind ("Grenade", "Mortar"), so that the fire and
// smoke reach as far as the weapon's blast radius: the cloud covers what the danger marker rings
// and what the blast hurts, no more. A kind without a radius gives `fallback`.
float BlastEffectSize(const content::GameContent& content, std::string_view weaponType, float fallback);

// One allied soldier of the units manager's set: figure, animator, shot events, navigation agent,
// body on the soldier layer, pickup volume on the pickup layer and his edge arrow.
engine::TemplatePtr MakeAlliedSoldierTemplate(const SceneContext& scene);

// One template per WeaponType, at the index of its value.
std::vector<engine::TemplatePtr> MakeWeaponTemplates(const SceneContext& scene);

// Makes one enemy of a level template under `enemy` (placed, not turned) and adds him to `level`.
void BuildEnemy(engine::GameObject& enemy, const content::EnemyContent& entry, LevelData& level,
                const content::GameContent& content, int soldierLayer);

// One scripted fire source under `group` (the level's fire-source group), with its own projectile.
void BuildFireSource(engine::GameObject& group, const content::FireSourceContent& source,
                     const content::GameContent& content, std::size_t index);

// The medic of a medical station, a root object of the scene (his station's model is hidden until
// it is bought, and he works while it is hidden).
engine::GameObject* BuildMedic(engine::World& world, const content::GameContent& content, int soldierLayer);

// The persistent battle pieces: edge arrows on the interface, the supply drop, the flag and the
// units manager, wired to each other and to the level cycle. Call inside the scene's build scope,
// after the buildings and the interface.
void BuildBattle(engine::World& world, const content::GameContent& content, SceneContext& scene);

}  // namespace outpost::scene
