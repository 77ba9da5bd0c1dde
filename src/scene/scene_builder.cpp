#include "scene/effect_builder.h"
#include "scene/scene_builder.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <string>

#include "buildings/building.h"
#include "buildings/buy_zone.h"
#include "buildings/drop_off_pad.h"
#include "buildings/token_trigger.h"
#include "scene/battle_builder.h"
#include "scene/level_cycle_links.h"
#include "models/game_textures.h"
#include "models/models.h"
#include "core/camera_controller.h"
#include "core/fps.h"
#include "core/sound_toggle.h"
#include "core/game_manager.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/level_storage.h"
#include "core/line_animation.h"
#include "combat/projectile_system.h"
#include "combat/weapon_kinds.h"
#include "core/object_pooler.h"
#include "readout/capture_pointer.h"
#include "readout/coin_flights.h"
#include "readout/first_steps.h"
#include "readout/hud_counters.h"
#include "readout/level_banner.h"
#include "readout/level_end_panel.h"
#include "readout/presentation.h"
#include "readout/screen_shake.h"
#include "hud/progress_bar.h"
#include "hud/win_bar.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/ui/sprite_names.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_health.h"
#include "player/player_stacking.h"
#include "publisher/firebase_manager.h"

namespace outpost::scene {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

engine::Quaternion Yaw(float degrees) { return engine::Euler({0.0f, degrees, 0.0f}); }

GameObject* Child(GameObject& parent, std::string name, Vector3 localPosition = Vector3(0.0f)) {
    GameObject* o = parent.world().CreateGameObject(std::move(name), &parent.transform());
    o->transform().setLocalPosition(localPosition);
    return o;
}

// ---- Interface pieces -------------------------------------------------------------------------

engine::RectTransform* Rect(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size,
                            Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

engine::Image* FilledImage(GameObject& o, engine::Color color, std::string sprite, bool fill) {
    auto* img = o.AddComponent<engine::Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    if (fill) img->fillMethod = engine::Image::FillMethod::Horizontal;
    return img;
}

engine::Text* Label(GameObject& o, float fontSize, engine::Color color = {1, 1, 1, 1}) {
    auto* t = o.AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

// A canvas hung at a point in the world (kept at a constant pixel size by the renderer).
GameObject* WorldCanvas(GameObject& parent, std::string name, Vector3 localPosition) {
    GameObject* o = Child(parent, std::move(name), localPosition);
    auto* c = o->AddComponent<engine::Canvas>();
    c->mode = engine::Canvas::Mode::WorldSpace;
    return o;
}

// A fill bar over something in the world: the canvas carries the ProgressBar, so Show hides the
// whole bar.
ProgressBar* WorldBar(GameObject& parent, std::string name, Vector3 localPosition, Vector2 size, engine::Color fill) {
    GameObject* canvas = WorldCanvas(parent, std::move(name), localPosition);
    auto* bar = canvas->AddComponent<ProgressBar>();
    GameObject* back = Child(*canvas, "Back");
    Rect(*back, {0.5f, 0.5f}, {0, 0}, size);
    FilledImage(*back, {0.08f, 0.08f, 0.08f, 0.75f}, "rounded", false);
    GameObject* front = Child(*canvas, "Fill");
    Rect(*front, {0.5f, 0.5f}, {0, 0}, size - Vector2(4.0f));
    bar->frontImage = FilledImage(*front, fill, "rounded", true);
    return bar;
}

// A piece that only shows the game (see Presentation): a child of `parent`, or a root.
GameObject* ShowOnly(engine::World& world, GameObject* parent, std::string name,
                     Vector3 localPosition = Vector3(0.0f)) {
    GameObject* o = parent ? Child(*parent, std::move(name), localPosition) : world.CreateGameObject(std::move(name));
    o->AddComponent<Presentation>();
    return o;
}

// The dark, rounded backing that keeps a label readable over grass, sand or a white roof.
constexpr engine::Color kBacking{0.05f, 0.07f, 0.1f, 0.62f};

// A label on its own backing: the backing is the element's image, drawn under its text.
engine::Text* BackedLabel(GameObject& o, float fontSize, engine::Color color = {1, 1, 1, 1}) {
    FilledImage(o, kBacking, "rounded", false);
    return Label(o, fontSize, color);
}

// An icon in front of a world label, telling what the label counts.
// The game's names for the renderer's shapes.
void RegisterGameSprites() {
    engine::RegisterSprite({"coin", "token"});                          // a token, on counters and slots
    engine::RegisterSprite({"pointer", "arrow", /*pointsDown=*/true});  // the first steps' pointer over a pad
}

void LabelIcon(engine::World& world, GameObject& label, const char* sprite, engine::Color color, float labelWidth) {
    GameObject* icon = ShowOnly(world, &label, std::string("Icon_") + sprite);
    Rect(*icon, {0.5f, 0.5f}, {-0.5f * labelWidth - 4.0f, 0.0f}, {40.0f, 40.0f});
    FilledImage(*icon, color, sprite, false);
}

// ---- Look ------------------------------------------------------------------------------------

void BuildModel(GameObject& root, const std::string& kind, models::Team team = models::kNeutral) {
    if (kind.empty() || kind == "none") return;
    models::Build(root, kind, team);
}

// A solid box: a wall, sandbags, a crate. The look is a child so the collider keeps its size.
GameObject* Obstacle(GameObject* parent, engine::World& world, const content::ObstacleContent& o, int obstacleLayer,
                     const std::string& name) {
    GameObject* root = parent ? Child(*parent, name) : world.CreateGameObject(name);
    root->transform().setPosition(o.center - Vector3(0.0f, o.size.y * 0.5f, 0.0f));
    root->transform().setRotation(Yaw(o.yaw));
    root->setLayer(o.blocksPickup ? obstacleLayer : 0);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->size = o.size;
    box->center = Vector3(0.0f, o.size.y * 0.5f, 0.0f);
    if (o.model != "none") {
        GameObject* look = Child(*root, "Look");
        look->transform().setLocalScale(o.size);
        BuildModel(*look, o.model);
    }
    return root;
}

// The buy pad model's own width and depth [world units].
constexpr float kPadModelSize = 2.2f;

engine::NavMeshBox NavBox(const content::ObstacleContent& o) { return {o.center, o.size, o.yaw}; }

// ---- The pieces of the base -------------------------------------------------------------------

// An idle clip that plays by itself (pads pulse, tokens spin); nothing when the clip is absent.
void Loop(GameObject& o, const engine::ClipPtr& clip) {
    if (!clip) return;
    auto* a = o.AddComponent<engine::Animation>();
    a->clips.push_back(clip);
    a->defaultClip = clip->name;
    a->playAutomatically = true;
}

engine::TemplatePtr MakeTokenTemplate(int tokenLayer, engine::ClipPtr spin) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = "Token";
    t->build = [tokenLayer, spin](GameObject& root) {
        root.setLayer(tokenLayer);
        models::Build(root, "token");
        Loop(root, spin);
        // The pickup box reaches from just over the coin down through the pile beneath it: the pool
        // counts a spot's tokens with a ball of radius 0.5 at the ground, and the top token of a
        // pile of twenty (19 x TokenOffset up) must still reach into it, or later tokens would be
        // put inside the pile instead of on it.
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->setIsTrigger(true);
        box->center = Vector3(0.0f, -0.3f, 0.0f);
        box->size = Vector3(0.7f, 1.2f, 0.7f);  // from 0.9 below the coin to 0.3 above it
        auto* trigger = root.AddComponent<TokenTrigger>();
        trigger->boxCollider = box;
    };
    return t;
}

void BuildGround(engine::World& world, const content::GameContent& c) {
    GameObject* ground = world.CreateGameObject("Ground");
    const Vector2 size = c.ground.max - c.ground.min;
    const Vector2 mid = (c.ground.max + c.ground.min) * 0.5f;
    ground->transform().setPosition({mid.x, c.ground.y, mid.y});
    ground->transform().setLocalScale({size.x, 1.0f, size.y});
    models::Build(*ground, "ground");
    // The field ends where its grass does: four unseen walls just past each edge stop the player
    // there (he slides along them) instead of letting him run off into nothing.
    constexpr float kThick = 2.0f, kTall = 4.0f;  // [world units]
    struct Wall {
        Vector2 centre, size;
    };
    const Wall walls[] = {
        {{c.ground.min.x - 0.5f * kThick, mid.y}, {kThick, size.y + 2.0f * kThick}},
        {{c.ground.max.x + 0.5f * kThick, mid.y}, {kThick, size.y + 2.0f * kThick}},
        {{mid.x, c.ground.min.y - 0.5f * kThick}, {size.x, kThick}},
        {{mid.x, c.ground.max.y + 0.5f * kThick}, {size.x, kThick}},
    };
    for (const Wall& w : walls) {
        GameObject* edge = world.CreateGameObject("FieldEdge");
        edge->transform().setPosition({w.centre.x, c.ground.y, w.centre.y});
        auto* box = edge->AddComponent<engine::BoxCollider>();
        box->size = Vector3(w.size.x, kTall, w.size.y);
        box->center = Vector3(0.0f, 0.5f * kTall, 0.0f);
    }
}

LineAnimation* BuildLine(engine::World& world, const content::LineContent& line) {
    GameObject* o = world.CreateGameObject("WarZoneLine");
    o->transform().setPosition(line.center);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::PrimitiveMesh::Plane;
    r->scale = {line.length, 1.0f, line.width};
    r->unlit = true;
    r->castShadows = false;
    auto material = std::make_shared<engine::Material>();
    material->SetTexture("_MainTex", std::make_shared<engine::Texture>(engine::Texture{"line_arrows"}));
    r->material = material;
    auto* anim = o->AddComponent<LineAnimation>();
    anim->_material = material;
    anim->scrollSpeed = line.scrollSpeed;
    return anim;
}

void BuildCameras(engine::World& world, const content::CameraContent& c, SceneContext& scene,
                  engine::Transform& player) {
    GameObject* main = world.CreateGameObject("Main Camera");
    main->transform().setPosition(player.position() + c.player.followOffset);
    main->transform().setRotation(engine::LookRotation(-c.player.followOffset));
    auto* cam = main->AddComponent<engine::Camera>();
    cam->fieldOfView = c.player.fieldOfView;
    cam->MakeMain();
    auto* brain = main->AddComponent<engine::CameraBrain>();
    brain->blendTime = c.blendTime;

    GameObject* flyingPoint = world.CreateGameObject("FlyingPoint");
    flyingPoint->transform().setPosition(c.flyingPoint);

    auto makeVirtual = [&](const char* name, const content::VirtualCameraContent& v, engine::Transform& target) {
        GameObject* o = world.CreateGameObject(name);
        o->transform().setPosition(target.position() + v.followOffset);
        o->transform().setRotation(engine::LookRotation(-v.followOffset));
        auto* vc = o->AddComponent<engine::VirtualCamera>();
        vc->follow = &target;
        vc->lookAt = &target;
        vc->followOffset = v.followOffset;
        vc->fieldOfView = v.fieldOfView;
        vc->followDamping = v.followDamping;
        vc->Priority = 0;
        return vc;
    };
    auto* playerCam = makeVirtual("PlayerCamera", c.player, player);
    auto* flyingCam = makeVirtual("FlyingCamera", c.flying, flyingPoint->transform());

    GameObject* controllerObject = world.CreateGameObject("CameraController");
    auto* controller = controllerObject->AddComponent<CameraController>();
    controller->cmvcams = {playerCam, flyingCam};  // indexed by CameraName
    controller->flyingPoint = &flyingPoint->transform();
    controller->startPoint = c.flyingPoint;
    scene.cameraController = controller;
}

bool IsProjectileTag(std::string_view tag) {
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.projectileTag == tag) return true;
    return false;
}

void BuildPools(engine::World& world, const content::GameContent& c, SceneContext& scene) {
    GameObject* o = world.CreateGameObject("ObjectPooler");
    auto* pooler = o->AddComponent<ObjectPooler>();
    // Projectiles fly as plain flights, not pooled copies: their pool rows become the racks of the
    // projectile system, drawn from one hidden copy of each look.
    auto* projectiles = o->AddComponent<ProjectileSystem>();
    GameObject* looks = nullptr;
    auto lookOf = [&](const std::string& templateName) {
        if (const int known = projectiles->FindLook(templateName); known >= 0) return known;
        if (!looks) {
            looks = world.CreateGameObject("ProjectileLooks", &o->transform());
            looks->SetActive(false);
        }
        GameObject* prototype = world.CreateGameObject(templateName, &looks->transform());
        if (const content::PoolTemplateKind* kind = scene.registry->FindPoolTemplate(templateName); kind && kind->build)
            kind->build(*prototype, scene);
        return projectiles->AddLook(templateName, HeightCurve(c, templateName), prototype);
    };
    for (const content::PoolContent& p : c.pools) {
        if (IsProjectileTag(p.tag)) {
            projectiles->AddRack(p.tag, lookOf(p.templateName), p.size);
            continue;
        }
        const content::PoolTemplateKind* kind = scene.registry->FindPoolTemplate(p.templateName);
        auto t = std::make_shared<engine::ObjectTemplate>();
        t->name = p.tag;
        if (kind && kind->build) {
            SceneContext* ctx = &scene;
            auto build = kind->build;
            t->build = [build, ctx](GameObject& root) { build(root, *ctx); };
        }
        pooler->pools.push_back(Pool{p.tag, t, p.size});
    }
    // The fire sources' own projectiles, in each kind's look.
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.firesFromSources()) lookOf(std::string(kind.projectileModel));
    scene.pooler = pooler;
}

PlayerController* BuildPlayer(engine::World& world, const content::PlayerContent& p, SceneContext& scene) {
    GameObject* o = world.CreateGameObject("Player");
    o->setLayer(scene.Layer("Player"));
    o->transform().setPosition(p.spawn);
    // The model first: the controller turns its first child.
    models::ModelNodes nodes = models::Build(*o, "player", SoldierOwn::Allied);

    auto* body = o->AddComponent<engine::Rigidbody>();
    body->drag = p.drag;
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->radius = p.colliderRadius;
    capsule->height = p.colliderHeight;
    capsule->center = Vector3(0.0f, p.colliderHeight * 0.5f, 0.0f);
    o->AddComponent<engine::Animator>()->controller = scene.content->animations.FindController("player");

    auto* stacking = o->AddComponent<PlayerStacking>();
    stacking->maxCount = p.maxTokens;
    stacking->tokenPosition =
        nodes.tokenStack ? nodes.tokenStack : &Child(*o, "TokenStack", {0, 1.2f, -0.3f})->transform();

    auto* health = o->AddComponent<PlayerHealth>();
    health->maxHealth = p.maxHealth;
    health->regenerationTime = p.regenerationTime;
    health->healingTimerTickRate = p.healingTimerTickRate;
    health->progressBar =
        WorldBar(*o, "HealthBar", {0.0f, p.colliderHeight + 0.6f, 0.0f}, {90.0f, 12.0f}, {0.25f, 0.85f, 0.3f, 1.0f});
    GameObject* heal = Child(*o, "HealEffect", {0.0f, 0.9f, 0.0f});
    health->healparticle = AddEffect(*heal, engine::ParticleSystem::Kind::Glow, 0.5f, 1.5f, {0.4f, 1.0f, 0.5f, 0.8f});

    auto* controller = o->AddComponent<PlayerController>();
    controller->speeds.assign(p.speeds.begin(), p.speeds.end());
    controller->rotationSpeed = p.rotationSpeed;
    controller->maxBodies = p.maxBodies;
    controller->offsetBody = p.offsetBody;
    controller->spawnPosition = p.spawn;
    controller->animator = o->GetComponent<engine::Animator>();
    controller->layingPoints =
        nodes.layingPoint ? nodes.layingPoint : &Child(*o, "LayingPoint", {0, 1.4f, 0})->transform();
    if (nodes.stretcher) controller->stolObject = &nodes.stretcher->gameObject();
    controller->playerStacking = stacking;
    controller->playerHealth = health;
    scene.player = controller;
    return controller;
}

std::string ZoneTitle(const content::BuildingContent& b) {
    if (!b.title.empty()) return b.title;
    std::string s = b.id;
    for (char& ch : s) ch = ch == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

void BuildBuildings(engine::World& world, const content::GameContent& c, SceneContext& scene) {
    std::vector<GameObject*> roots;
    const int buildingLayer = scene.Layer("Building");
    for (const content::BuildingContent& b : c.buildings) {
        const content::BuildingType* type = scene.registry->FindBuildingType(b.type);
        GameObject* root = world.CreateGameObject("Building " + b.id);
        root->setLayer(buildingLayer);
        root->transform().setPosition(b.position);
        root->transform().setRotation(Yaw(b.yaw));

        // The pad, shown while the zone is unpaid, with its price.
        GameObject* pad = Child(*root, "BuyZonePad");
        GameObject* padLook = Child(*pad, "Look");
        padLook->transform().setLocalScale(
            {b.buyZone.padSize.x / kPadModelSize, 1.0f, b.buyZone.padSize.y / kPadModelSize});
        models::ModelNodes padNodes = models::Build(*padLook, "buy_pad");
        Loop(*padLook, c.animations.FindClip("BuyPadPulse"));
        engine::Transform* tokenBuyPoint =
            padNodes.tokenPoint ? padNodes.tokenPoint : &Child(*pad, "TokenBuyPoint", {0, 0.1f, 0})->transform();
        // The price hides with the pad once the zone is paid.
        GameObject* priceCanvas = WorldCanvas(*pad, "PriceLabel", {0.0f, 0.3f, -0.3f * b.buyZone.padSize.y});
        GameObject* priceObject = Child(*priceCanvas, "Price");
        Rect(*priceObject, {0.5f, 0.5f}, {0, 0}, {120, 48});
        engine::Text* priceText = Label(*priceObject, 40.0f);
        // What the zone builds, on a sign floating over the pad's far edge, above the head of a
        // player standing on it; it goes with the pad.
        GameObject* sign = ShowOnly(world, pad, "ZoneSign", {0.0f, 2.4f, 0.5f * b.buyZone.padSize.y});
        auto* signCanvas = sign->AddComponent<engine::Canvas>();
        signCanvas->mode = engine::Canvas::Mode::WorldSpace;
        signCanvas->keepOnScreen = true;
        GameObject* signText = Child(*sign, "Title");
        const std::string title = ZoneTitle(b);
        const Vector2 signSize{28.0f + 27.0f * static_cast<float>(title.size()), 52.0f};
        Rect(*sign, {0.5f, 0.5f}, {0, 0}, signSize);  // the canvas knows its size, to keep it on screen
        Rect(*signText, {0.5f, 0.5f}, {0, 0}, signSize);
        BackedLabel(*signText, 40.0f, {1.0f, 0.9f, 0.55f, 1.0f})->text = title;

        // The building itself, shown once the zone is paid.
        GameObject* model = Child(*root, "Model", b.modelOffset);
        models::ModelNodes modelNodes = type && type->model ? type->model(*model) : models::ModelNodes{};
        auto* footprint = model->AddComponent<engine::BoxCollider>();
        footprint->size = b.footprint;
        footprint->center = Vector3(0.0f, b.footprint.y * 0.5f, 0.0f);
        engine::Transform* tokenPoint =
            modelNodes.tokenPoint ? modelNodes.tokenPoint
                                  : &Child(*model, "TokenPoint", {b.footprint.x * 0.5f + 0.4f, 0, 1.0f})->transform();
        const Vector3 labelAt = modelNodes.labelPoint
                                    ? model->transform().InverseTransformPoint(modelNodes.labelPoint->position())
                                    : Vector3(0.0f, b.footprint.y + 0.8f, 0.0f);
        ProgressBar* bar = WorldBar(*model, "ProgressBar", labelAt, {120.0f, 16.0f}, {1.0f, 0.8f, 0.2f, 1.0f});
        GameObject* slotsCanvas = WorldCanvas(*model, "SlotsLabel", labelAt + Vector3(0.0f, 0.6f, 0.0f));
        GameObject* slotsObject = Child(*slotsCanvas, "Slots");
        // Raised on the screen so its backing clears the progress bar under it.
        Rect(*slotsObject, {0.5f, 0.5f}, {0, 16}, {150, 50});
        engine::Text* slotsText = BackedLabel(*slotsObject, 40.0f);
        const content::SlotIcon slotIcon = type ? type->slotIcon : content::SlotIcon{};
        LabelIcon(world, *slotsObject, slotIcon.sprite.c_str(), slotIcon.color, 150.0f);

        Building* building = type && type->create ? type->create(*root, b, modelNodes, scene) : nullptr;
        auto* zone = root->AddComponent<BuyZone>();
        auto* trigger = root->AddComponent<engine::BoxCollider>();
        trigger->setIsTrigger(true);
        trigger->center = Vector3(0.0f, 1.0f, 0.0f);
        trigger->size = Vector3(b.buyZone.padSize.x, 2.0f, b.buyZone.padSize.y);
        if (auto* dropOff = root->GetComponent<DropOffPad>()) dropOff->volume = trigger;

        zone->price = b.buyZone.price;
        zone->priceText = priceText;
        zone->purchasedObject = model;
        zone->buyZoneObject = pad;
        zone->tokenBuyPoint = tokenBuyPoint;
        zone->showWhenStart = b.buyZone.showWhenStart;
        if (type) zone->openSound = type->openSound;
        if (building) {
            building->buyZone = zone;
            building->progressBar = bar;
            building->maxSlotsText = slotsText;
            building->tokenStock = b.tokenStock;
            building->tokenPoint = tokenPoint;
            building->tokenTemplate = scene.tokenTemplate;
            building->maxSlots = b.maxSlots;
            building->progressTime = b.progressTime;
            building->readySound = type->readySound;
        } else {
            engine::Log::Error("Building '" + b.id + "': no building class for type '" + b.type + "'");
        }
        scene.buildings.emplace_back(building);
        scene.buildingTypes.push_back(type);
        scene.buyZones.emplace_back(zone);
        roots.push_back(root);

        const Vector3 modelCenter =
            root->transform().TransformPoint(b.modelOffset) + Vector3(0, b.footprint.y * 0.5f, 0);
        scene.baseObstacles.push_back({modelCenter, b.footprint, b.yaw});
    }
    // Chains: a purchase shows the next zones, which are the roots of their buildings.
    for (std::size_t i = 0; i < c.buildings.size(); ++i) {
        for (const std::string& id : c.buildings[i].buyZone.openNextBuyZone) {
            auto it = std::find_if(c.buildings.begin(), c.buildings.end(),
                                   [&](const content::BuildingContent& b) { return b.id == id; });
            if (it != c.buildings.end())
                scene.buyZones[i]->openNextBuyZone.emplace_back(roots[it - c.buildings.begin()]);
        }
    }
}

// The side counts' badges at the balance bar's ends [ui units]: their size, and how far each one's
// centre sits from the bar's centre, clear of the shield too, which rides half its width past the ends.
float BadgeSize(const content::UiContent& ui) { return ui.winBarSize.y * 2.1f; }
float BadgeOffset(const content::UiContent& ui) {
    return 0.5f * ui.winBarSize.x + 0.5f * BadgeSize(ui) + 0.9f * ui.winBarSize.y + 4.0f;
}

void BuildHud(engine::World& world, const content::UiContent& ui, SceneContext& scene) {
    GameObject* hud = world.CreateGameObject("HUD");
    auto* canvas = hud->AddComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::ScreenOverlay;
    canvas->sortingOrder = 10;
    // Laid out for a phone held upright; smaller windows and landscape scale it to fit.
    canvas->referenceResolution = kHudReference;
    Rect(*hud, {0.5f, 0.5f}, {0, 0}, {720, 1280});
    hud->GetComponent<engine::RectTransform>()->anchorMin = {0, 0};
    hud->GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
    hud->GetComponent<engine::RectTransform>()->sizeDelta = {0, 0};

    // The balance bar at the top: background, allied fill, and the shield riding on the fill's end.
    GameObject* bar = Child(*hud, "WinBar");
    Rect(*bar, {0.5f, 1.0f}, ui.winBarPosition, ui.winBarSize);
    GameObject* back = Child(*bar, "Background");
    auto* backRect = Rect(*back, {0.5f, 0.5f}, {0, 0}, ui.winBarSize);
    FilledImage(*back, {0.85f, 0.2f, 0.15f, 1.0f}, "pill", false);
    GameObject* front = Child(*bar, "Front");
    Rect(*front, {0.5f, 0.5f}, {0, 0}, ui.winBarSize);
    engine::Image* frontImage = FilledImage(*front, {0.2f, 0.5f, 0.95f, 1.0f}, "pill", true);
    frontImage->setFillAmount(0.0f);
    GameObject* shield = Child(*bar, "Shield");
    auto* shieldRect = Rect(*shield, {0.0f, 0.5f}, {0, 0}, {ui.winBarSize.y * 1.8f, ui.winBarSize.y * 1.8f});
    FilledImage(*shield, {1, 1, 1, 1}, "shield", false);
    auto* winBar = bar->AddComponent<WinBar>();
    winBar->backround = backRect;
    winBar->playerShield = shieldRect;
    winBar->frontImage = frontImage;
    scene.winBar = winBar;

    GameObject* level = Child(*hud, "LevelText");
    const Vector2 levelSize{ui.levelTextSize * 6.0f, ui.levelTextSize * 1.45f};
    engine::RectTransform* levelRect = Rect(*level, {0.5f, 1.0f}, ui.levelTextPosition, levelSize);
    // On a screen wide enough (a phone on its side) the label rides in the bar's row at the right
    // edge, so it does not sit over the lines at the top of the shorter picture.
    constexpr float kMargin = 16.0f;
    const float badgeEdge = std::abs(ui.winBarPosition.x) + BadgeOffset(ui) + 0.5f * BadgeSize(ui);
    levelRect->wide.minWidth = 2.0f * (badgeEdge + kMargin + levelSize.x + kMargin);
    levelRect->wide.anchor = {1.0f, 1.0f};
    levelRect->wide.pivot = {1.0f, 0.5f};
    levelRect->wide.anchoredPosition = {-kMargin, ui.winBarPosition.y};
    engine::Text* text = BackedLabel(*level, ui.levelTextSize);
    scene.levelText = text;
    // The label follows every level generation; it dies with the text, and the bus then skips it.
    const std::string format = ui.levelTextFormat;
    engine::Ref<engine::Text> ref = text;
    GlobalEventManager::OnLevelRestart.AddListener(text, [ref, format] {
        if (!ref) return;
        std::string s = format;
        const std::string n = std::to_string(GlobalVar::level + 1);
        for (std::size_t at = s.find("{n}"); at != std::string::npos; at = s.find("{n}", at + n.size()))
            s.replace(at, 3, n);
        ref->text = s;
    });
}

// What the player reads besides the rules' own HUD: the tokens he carries, the counts at the
// balance bar's ends, the banner, the confetti and the first steps' hint. One overlay of its own,
// drawn over the HUD.
void BuildReadout(engine::World& world, const content::GameContent& c, SceneContext& scene) {
    const content::UiContent& ui = c.ui;
    GameObject* root = ShowOnly(world, nullptr, "Readout");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 11;
    canvas->referenceResolution = kHudReference;
    auto* rootRect = Rect(*root, {0, 0}, {0, 0}, {0, 0});
    rootRect->anchorMax = {1, 1};

    // The allied and enemy counts, each in a badge of its side's colour at its end of the bar.
    auto* counts = root->AddComponent<BalanceCounts>();
    counts->winBar = scene.winBar;
    const float badge = BadgeSize(ui);
    const auto side = [&](const char* name, float x, engine::Color color) {
        GameObject* o = Child(*root, name);
        Rect(*o, {0.5f, 1.0f}, {x, ui.winBarPosition.y}, {badge, badge});
        FilledImage(*o, color, "circle", false);
        return Label(*o, 40.0f);
    };
    const float end = BadgeOffset(ui);
    counts->alliedText = side("AlliedCount", ui.winBarPosition.x - end, {0.16f, 0.42f, 0.9f, 1.0f});
    counts->enemyText = side("EnemyCount", ui.winBarPosition.x + end, {0.8f, 0.16f, 0.12f, 1.0f});

    // Tokens carried: a coin and the number, on a backing at the top left.
    GameObject* tokens = Child(*root, "TokensCarried");
    Rect(*tokens, {0.0f, 1.0f}, {16.0f, ui.levelTextPosition.y}, {150.0f, 62.0f}, {0.0f, 0.5f});
    FilledImage(*tokens, kBacking, "rounded", false);
    GameObject* coin = Child(*tokens, "Coin");
    Rect(*coin, {0.0f, 0.5f}, {32.0f, 0.0f}, {44.0f, 44.0f});
    FilledImage(*coin, {1.0f, 0.82f, 0.2f, 1.0f}, "coin", false);
    GameObject* number = Child(*tokens, "Count");
    Rect(*number, {0.0f, 0.5f}, {62.0f, 0.0f}, {82.0f, 58.0f}, {0.0f, 0.5f});
    engine::Text* numberText = Label(*number, 40.0f);
    numberText->align = engine::Text::Align::Left;
    // Coins flying between the field and the counter, over everything else of the top row.
    auto* flights = root->AddComponent<CoinFlights>();
    flights->player = scene.player;
    flights->counterCoin = coin->GetComponent<engine::RectTransform>();
    for (std::size_t i = 0; i < CoinFlights::kCoins; ++i) {
        GameObject* flying = Child(*root, "FlyingCoin");
        flights->coins[i] = Rect(*flying, {0.0f, 0.0f}, {0, 0}, {40.0f, 40.0f});
        FilledImage(*flying, {1.0f, 0.82f, 0.2f, 1.0f}, "coin", false);
        flying->SetActive(false);
    }
    auto* counter = tokens->AddComponent<TokenCounter>();
    if (scene.player) counter->stacking = scene.player->playerStacking;
    counter->countText = numberText;

    // The banner across the upper middle of the field.
    GameObject* bannerPanel = Child(*root, "Banner");
    // Between the top row and the field's middle, where the player and the flag stand; hung from
    // the top, so a screen on its side keeps it under the top row too.
    Rect(*bannerPanel, {0.5f, 1.0f}, {0.0f, -310.0f}, {620.0f, 150.0f});
    auto* banner = root->AddComponent<LevelBanner>();
    banner->panel = bannerPanel;
    banner->backing = FilledImage(*bannerPanel, {0.05f, 0.07f, 0.1f, 0.7f}, "rounded", false);
    banner->text = Label(*bannerPanel, 46.0f, {1.0f, 0.92f, 0.6f, 1.0f});
    banner->flag = scene.flag;
    for (const content::LevelContent& level : c.levels) banner->levelNames.push_back(level.name);

    // Confetti, thrown from the top middle at the capture.
    GameObject* confettiGroup = Child(*root, "Confetti");
    Rect(*confettiGroup, {0, 0}, {0, 0}, {0, 0})->anchorMax = {1, 1};
    auto* confetti = confettiGroup->AddComponent<Confetti>();
    static constexpr engine::Color kPaper[] = {{0.95f, 0.25f, 0.3f, 1}, {0.2f, 0.6f, 1.0f, 1},   {1.0f, 0.85f, 0.2f, 1},
                                               {0.3f, 0.85f, 0.4f, 1},  {0.85f, 0.4f, 0.95f, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 72; ++i) {
        GameObject* piece = Child(*confettiGroup, "Piece");
        confetti->pieces.emplace_back(Rect(*piece, {0, 0}, {0, 0}, {14, 8}));
        FilledImage(*piece, kPaper[i % 6], "rect", false);
        piece->SetActive(false);
    }
    banner->confetti = confetti;

    // The won level's figures during the wait before the next, with a button that goes on at once;
    // low on the screen, under the banner, upright and on its side.
    GameObject* endPanel = Child(*root, "LevelEndPanel");
    Rect(*endPanel, {0.5f, 0.0f}, {0.0f, 120.0f}, {560.0f, 214.0f}, {0.5f, 0.0f});
    FilledImage(*endPanel, {0.05f, 0.07f, 0.1f, 0.78f}, "rounded", false);
    GameObject* endDetails = Child(*endPanel, "Details");
    Rect(*endDetails, {0.5f, 1.0f}, {0.0f, -62.0f}, {520.0f, 112.0f});
    engine::Text* endDetailsText = Label(*endDetails, 30.0f);
    GameObject* next = Child(*endPanel, LevelEndPanel::ButtonName);
    Rect(*next, {0.5f, 0.0f}, {0.0f, 52.0f}, {300.0f, 76.0f});
    FilledImage(*next, {0.22f, 0.55f, 0.25f, 0.96f}, "rounded", false);
    Label(*next, 36.0f)->text = "Next level";
    next->AddComponent<engine::UiButton>()->key = engine::KeyCode::NextLevel;
    auto* levelEnd = root->AddComponent<LevelEndPanel>();
    levelEnd->flag = scene.flag;
    levelEnd->panel = endPanel;
    levelEnd->details = endDetailsText;
    endPanel->SetActive(false);

    // Blasts near the player and his hurts shake the picture a little.
    auto* shake = root->AddComponent<ScreenShake>();
    shake->player = scene.player;
    shake->pooler = scene.pooler;

    // Once the battle is won: a pointer over the flag's win zone until the capture starts.
    GameObject* flagPointer = ShowOnly(world, nullptr, "CapturePointer");
    flagPointer->AddComponent<engine::Canvas>()->mode = engine::Canvas::Mode::WorldSpace;
    GameObject* flagArrow = Child(*flagPointer, "Arrow");
    Rect(*flagArrow, {0.5f, 0.5f}, {0, 0}, {96, 108});
    FilledImage(*flagArrow, {0.35f, 0.7f, 1.0f, 1.0f}, "pointer", false);
    flagPointer->SetActive(false);
    auto* capturePointer = root->AddComponent<CapturePointer>();
    capturePointer->flag = scene.flag;
    capturePointer->pointer = flagPointer;

    // The first steps: a hint under the top row and a pointer hung in the world.
    GameObject* hint = Child(*root, "FirstStepsHint");
    Rect(*hint, {0.5f, 0.0f}, {0.0f, 44.0f}, {680.0f, 62.0f});
    engine::Text* hintText = BackedLabel(*hint, 40.0f, {1.0f, 0.92f, 0.6f, 1.0f});
    GameObject* pointer = ShowOnly(world, nullptr, "FirstStepsPointer");
    pointer->AddComponent<engine::Canvas>()->mode = engine::Canvas::Mode::WorldSpace;
    GameObject* arrow = Child(*pointer, "Arrow");
    Rect(*arrow, {0.5f, 0.5f}, {0, 0}, {64, 72});
    FilledImage(*arrow, {1.0f, 0.85f, 0.15f, 1.0f}, "pointer", false);
    auto* steps = root->AddComponent<FirstSteps>();
    steps->player = scene.player;
    steps->pooler = scene.pooler;
    steps->pointer = pointer;
    steps->hintPanel = hint;
    steps->hintText = hintText;
    // The first tokens go to one of the zones shown at the start.
    for (std::size_t i = 0; i < c.buildings.size() && i < scene.buyZones.size(); ++i)
        if (c.buildings[i].buyZone.showWhenStart) steps->firstZones.push_back(scene.buyZones[i]);
}

}  // namespace

void ApplyLayerMatrix(const content::LayerContent& layers) {
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) engine::Physics::IgnoreLayerCollision(a, b, true);
    for (const auto& [a, b] : layers.collide) engine::Physics::IgnoreLayerCollision(a, b, false);
}

engine::TemplatePtr MakeLevelTemplate(const content::LevelContent& level, const SceneContext& scene) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = "Level " + level.file;
    const engine::NavMeshBuildSettings nav = scene.navSettings;
    const std::vector<engine::NavMeshBox> baseBoxes = scene.baseObstacles;
    const int obstacleLayer = scene.Layer("Obstacle");
    const content::GameContent* content = scene.content;
    const int soldierLayer = scene.Layer("Soldier");
    t->build = [level, nav, baseBoxes, obstacleLayer, content, soldierLayer](GameObject& root) {
        auto* data = root.AddComponent<LevelData>();
        auto markers = [&](const char* group, const std::vector<Vector3>& points,
                           std::vector<engine::Ref<engine::Transform>>& out) {
            GameObject* g = Child(root, group);
            for (std::size_t i = 0; i < points.size(); ++i) {
                GameObject* m = Child(*g, std::string(group) + " " + std::to_string(i));
                m->transform().setPosition(points[i]);
                out.emplace_back(&m->transform());
            }
        };
        markers("SoldierPositions", level.soldierPositions, data->soldierTransPos);
        markers("MortarPositions", level.mortarPositions, data->mortarTransPos);
        markers("DropPositions", level.dropPositions, data->dropTransPos);
        data->bulletEnv = Child(root, "BulletEnviroment");

        std::vector<engine::NavMeshBox> boxes = baseBoxes;
        GameObject* obstacles = Child(root, "Obstacles");
        for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
            Obstacle(obstacles, root.world(), level.obstacles[i], obstacleLayer, "Obstacle " + std::to_string(i));
            boxes.push_back(NavBox(level.obstacles[i]));
        }
        GameObject* enemies = Child(root, "Enemies");
        for (std::size_t i = 0; i < level.enemies.size(); ++i) {
            const content::EnemyContent& e = level.enemies[i];
            GameObject* enemy = Child(*enemies, "Enemy " + std::to_string(i));
            enemy->transform().setPosition(e.position);
            BuildEnemy(*enemy, e, *data, *content, soldierLayer);
        }
        for (std::size_t i = 0; i < level.fireSources.size(); ++i)
            BuildFireSource(*data->bulletEnv, level.fireSources[i], *content, i);
        // The level's boxes change where soldiers can walk: the mesh is baked for each copy.
        if (!root.world().navigation().Bake(nav, boxes))
            engine::Log::Error("Level '" + level.file + "': the navigation mesh could not be baked");
    };
    return t;
}

std::unique_ptr<SceneContext> BuildGameScene(engine::World& world, const content::GameContent& content,
                                             const content::ContentRegistry& registry) {
    auto scene = std::make_unique<SceneContext>();
    scene->world = &world;
    scene->content = &content;
    scene->registry = &registry;
    scene->storage = std::make_shared<Storage>();

    ApplyLayerMatrix(content.layers);
    RegisterGameSprites();
    models::RegisterGameTextures();
    // Token piles are counted with an overlap query that must see the tokens' pickup triggers.
    engine::Physics::setQueriesHitTriggers(true);

    scene->navSettings.groundMin = content.ground.min;
    scene->navSettings.groundMax = content.ground.max;
    scene->navSettings.groundY = content.ground.y;
    scene->tokenTemplate = MakeTokenTemplate(scene->Layer("Token"), content.animations.FindClip("TokenSpin"));
    scene->makeMedic = [&content, layer = scene->Layer("Soldier")](engine::World& w) {
        return BuildMedic(w, content, layer);
    };

    world.BeginBuild();
    BuildGround(world, content);
    GameObject* base = world.CreateGameObject("BaseObstacles");
    for (std::size_t i = 0; i < content.obstacles.size(); ++i) {
        Obstacle(base, world, content.obstacles[i], scene->Layer("Obstacle"), "Obstacle " + std::to_string(i));
        scene->baseObstacles.push_back(NavBox(content.obstacles[i]));
    }
    LineAnimation* line = BuildLine(world, content.line);
    PlayerController* player = BuildPlayer(world, content.player, *scene);
    BuildCameras(world, content.cameras, *scene, player->transform());
    BuildPools(world, content, *scene);
    BuildBuildings(world, content, *scene);
    BuildHud(world, content.ui, *scene);
    BuildBattle(world, content, *scene);
    BuildReadout(world, content, *scene);
    // The publisher SDK's remote configuration starts with the scene (or removes itself when its
    // settings asset switches it off).
    world.CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>();

    for (const content::LevelContent& level : content.levels)
        scene->storage->levels.push_back(MakeLevelTemplate(level, *scene));
    // Every level's mesh is baked on a worker while the intro plays, so building a level between
    // two battles only loads it.
    std::vector<engine::NavMesh::BakeInputs> meshes;
    for (const content::LevelContent& level : content.levels) {
        engine::NavMesh::BakeInputs& in =
            meshes.emplace_back(engine::NavMesh::BakeInputs{scene->navSettings, scene->baseObstacles});
        for (const content::ObstacleContent& o : level.obstacles) in.obstacles.push_back(NavBox(o));
    }
    engine::NavMesh::BakeAhead(std::move(meshes));

    // Last, so that its start (which generates the first level) follows every other start.
    GameObject* managers = world.CreateGameObject("GameManager");
    auto* levelManager = managers->AddComponent<LevelManager>();
    levelManager->storage = scene->storage;
    auto* gameManager = managers->AddComponent<GameManager>();
    gameManager->levelManager = levelManager;
    gameManager->playerController = player;
    gameManager->lineAnimation = line;
    ConnectLevelCycle(*levelManager, scene->cameraController.get());
    managers->AddComponent<FPS>();
    managers->AddComponent<SoundToggle>();
    scene->levelManager = levelManager;
    scene->gameManager = gameManager;

    // One layout rule for every label, bar and sign, on the screen or over the field, and for the
    // picture of the field itself: each keeps its share of the screen's short side, upright or in
    // landscape, small phone or large, as laid out for 720 x 1280.
    for (engine::Canvas* canvas : engine::UiRegistry::canvases())
        if (canvas) canvas->referenceShortSide = kHudReference.x;
    if (engine::Camera* main = engine::Camera::main()) main->referenceAspect = kHudReference.x / kHudReference.y;

    world.EndBuild();
    return scene;
}

}  // namespace outpost::scene
