/*
 * Draws one level of the game content as a plan seen from above, with a scale bar, a legend and a
 * few counts beside it. A single Projection turns world x and z into canvas pixels, and small
 * helpers draw the marks for both the map and the legend. Painting order matters, as later shapes
 * cover earlier ones: ground and grid come first, then obstacles and buildings, then the marks for
 * people, drops and targets. The finished canvas is returned to the caller.
 */
#include "app/level_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/global_var.h"
#include "render/font_atlas.h"

namespace outpost::app {
namespace {

using engine::Vector2;
using engine::Vector3;
using render::PlanCanvas;
using render::Rgba;

// One colour per kind of thing, far enough apart to be told at a glance.
namespace colour {
// Map and legend share these constants, so a change shows in both. The see-through fills of the
// buy zone and the win zone repeat their red, green and blue by hand further down, with an alpha
// added, and need the same change.
constexpr Rgba kPaper{245, 243, 236}, kGround{228, 216, 178}, kBase{200, 226, 184}, kWarZone{176, 130, 70},
    kInk{30, 30, 34}, kGrid{180, 200, 160}, kBuilding{110, 112, 120}, kBuyZone{235, 190, 40}, kObstacle{150, 120, 80},
    kBlocksPickup{95, 60, 30}, kBattle{40, 110, 220}, kMortar{20, 170, 200}, kEnemy{210, 40, 40}, kDrop{245, 130, 20},
    kFire{150, 60, 190}, kFlag{20, 20, 20}, kWinZone{40, 170, 70}, kSpawn{20, 150, 110}, kTokens{200, 160, 0};
}

// World (x, z) to canvas pixels.
struct Projection {
    float left, top, scale;  // [pixels] the canvas point of (minX, maxZ); pixels per unit
    float minX, maxZ;
    // Canvas y grows downwards while z should grow up the page, so z is taken from maxZ. With left
    // 24, top 56, scale 10, minX -20 and maxZ 40, the point (-15, 30) lands at (74, 156).
    Vector2 operator()(float x, float z) const { return {left + (x - minX) * scale, top + (maxZ - z) * scale}; }
    // Height is dropped, so things above one another fall on the same spot.
    Vector2 operator()(Vector3 p) const { return (*this)(p.x, p.z); }
};

// The corners of a box of `size` (x, z) turned by `yaw` degrees about its centre.
std::vector<Vector2> BoxCorners(const Projection& at, Vector3 centre, float sx, float sz, float yaw) {
    const float r = yaw * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    std::vector<Vector2> out;
    // The signs go round the box in order; swapping two of them would make the outline cross
    // itself.
    for (auto [u, v] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
        const float lx = 0.5f * sx * u, lz = 0.5f * sz * v;
        // A turn about the up axis: local x and z into world x and z.
        out.push_back(at(centre.x + lx * c + lz * s, centre.z - lx * s + lz * c));
    }
    return out;
}

// The tip points up the page, because a smaller y is higher on the canvas.
void Triangle(PlanCanvas& c, Vector2 o, float r, Rgba colour) {
    c.FillPolygon({{o.x, o.y - r}, {o.x + 0.9f * r, o.y + 0.7f * r}, {o.x - 0.9f * r, o.y + 0.7f * r}}, colour);
}
void Diamond(PlanCanvas& c, Vector2 o, float r, Rgba colour) {
    c.FillPolygon({{o.x, o.y - r}, {o.x + r, o.y}, {o.x, o.y + r}, {o.x - r, o.y}}, colour);
}
void Cross(PlanCanvas& c, Vector2 o, float r, float w, Rgba colour) {
    c.Line({o.x - r, o.y - r}, {o.x + r, o.y + r}, w, colour);
    c.Line({o.x - r, o.y + r}, {o.x + r, o.y - r}, w, colour);
}
// The factors 0.87 and 0.5 are the sine and cosine of 60 degrees, rounded, which puts all six tips
// at about distance r from the centre.
void Star(PlanCanvas& c, Vector2 o, float r, Rgba colour) {
    // Two triangles, one upside down.
    c.FillPolygon({{o.x, o.y - r}, {o.x + 0.87f * r, o.y + 0.5f * r}, {o.x - 0.87f * r, o.y + 0.5f * r}}, colour);
    c.FillPolygon({{o.x, o.y + r}, {o.x - 0.87f * r, o.y - 0.5f * r}, {o.x + 0.87f * r, o.y - 0.5f * r}}, colour);
}
// The point `o` is the middle of the pole, not its foot: the pole runs r above and r below it, and
// the pennant hangs to the right of the upper half.
void FlagMark(PlanCanvas& c, Vector2 o, float r, Rgba colour) {
    c.Line({o.x, o.y + r}, {o.x, o.y - r}, 2.0f, colour);
    c.FillPolygon({{o.x, o.y - r}, {o.x + 1.2f * r, o.y - 0.55f * r}, {o.x, o.y - 0.1f * r}}, colour);
}

// Centres the text across by moving its start left by half the measured width. Its y goes 0.35 of
// the text size below the centre, 4.55 pixels for size 13, so that the characters sit around the
// point.
void Label(PlanCanvas& c, const render::FontAtlas& font, Vector2 centre, float px, const std::string& text,
           Rgba colour) {
    c.Text(font, centre.x - 0.5f * PlanCanvas::TextWidth(font, px, text), centre.y + 0.35f * px, px, text, colour);
}

// %g drops trailing zeros, so 10 prints as "10" and 2.5 as "2.5", where std::to_string would write
// six decimals.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// The index counts from zero, and at() throws std::out_of_range when there is no such level. The
// title shows the index plus one.
PlanCanvas DrawLevelPlan(const content::GameContent& g, std::size_t index, const render::FontAtlas& font) {
    const content::LevelContent& level = g.levels.at(index);
    const float scale = kPlanPixelsPerUnit;
    // The ground is a flat rectangle whose y holds world z, here and in the code below.
    const float fieldW = (g.ground.max.x - g.ground.min.x) * scale, fieldH = (g.ground.max.y - g.ground.min.y) * scale;
    constexpr float kMargin = 24.0f, kTitle = 56.0f, kLegendWidth = 290.0f;
    // The three margins lie left of the field, between field and legend, and at the right edge. A
    // field 400 pixels wide gives 72 + 400 + 290 = 762; rounding up keeps a fraction of a pixel
    // from being cut off.
    const int width = static_cast<int>(std::ceil(kMargin * 3 + fieldW + kLegendWidth));
    // The extra 30 pixels leave room for the scale bar under the field.
    const int height = static_cast<int>(std::ceil(kTitle + fieldH + kMargin * 2 + 30.0f));
    // The minimum height keeps the right-hand column whole beside a short field: its last line of
    // counts is drawn at y 574.
    PlanCanvas c(width, std::max(height, 760), colour::kPaper);
    const Projection at{kMargin, kTitle, scale, g.ground.min.x, g.ground.max.y};

    // Title.
    const std::string title = "Level " + std::to_string(index + 1) + ": " + level.name;
    c.Text(font, kMargin, 36.0f, 26.0f, title, colour::kInk);
    c.Text(font, kMargin + PlanCanvas::TextWidth(font, 26.0f, title) + 14.0f, 36.0f, 16.0f, "levels/" + level.file,
           Rgba{90, 90, 96});

    // The ground, the base and the war zone beyond z 25, with a grid every 5 units.
    const Vector2 g0 = at(g.ground.min.x, g.ground.max.y), g1 = at(g.ground.max.x, g.ground.min.y);
    c.FillRect(g0.x, g0.y, g1.x, g1.y, colour::kGround);
    const Vector2 war = at(g.ground.min.x, GlobalVar::WarZonePosZ);
    // Covers the lower part of the ground just painted, so the strip left above the line reads as
    // the war zone.
    c.FillRect(g0.x, war.y, g1.x, g1.y, colour::kBase);
    // Starts at the first multiple of 5 inside the ground, so lines fall on round world
    // coordinates and not on offsets from the edge: a minimum of -12 gives ceil(-2.4) * 5 = -10.
    for (float x = std::ceil(g.ground.min.x / 5.0f) * 5.0f; x <= g.ground.max.x; x += 5.0f)
        c.Line(at(x, g.ground.min.y), at(x, g.ground.max.y), 1.0f, colour::kGrid);
    for (float z = std::ceil(g.ground.min.y / 5.0f) * 5.0f; z <= g.ground.max.y; z += 5.0f)
        c.Line(at(g.ground.min.x, z), at(g.ground.max.x, z), 1.0f, colour::kGrid);
    c.DashedLine(war, at(g.ground.max.x, GlobalVar::WarZonePosZ), 2.0f, 8.0f, colour::kWarZone);
    // The 25 in this text and in the legend is written out, while the line follows WarZonePosZ;
    // keep them equal by hand.
    c.Text(font, g0.x + 4.0f, war.y + 14.0f, 12.0f, "base: war zone beyond z 25", Rgba{150, 110, 60});
    // Labels every second grid line, from z 0 upwards. The x of 0 passed to the projection does
    // not matter, as only the resulting y is used.
    for (float z = 0.0f; z <= g.ground.max.y; z += 10.0f)
        c.Text(font, g1.x + 3.0f, at(0.0f, z).y + 4.0f, 11.0f, "z " + Num(z), Rgba{110, 110, 110});

    // Obstacles: the base's own and the level's.
    auto obstacle = [&](const content::ObstacleContent& o) {
        c.FillPolygon(BoxCorners(at, o.center, o.size.x, o.size.z, o.yaw),
                      o.blocksPickup ? colour::kBlocksPickup : colour::kObstacle);
    };
    for (const auto& o : g.obstacles) obstacle(o);
    for (const auto& o : level.obstacles) obstacle(o);

    // Buildings: the bought model's box, the buy zone's pad with its price, the title.
    for (const content::BuildingContent& b : g.buildings) {
        // Turns the model's offset with the same formula as BoxCorners, so the model keeps its
        // place relative to the pad. At yaw 90 an offset of 3 along z becomes 3 along x.
        const float r = b.yaw * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
        const Vector3 model = b.position + Vector3(b.modelOffset.x * cs + b.modelOffset.z * sn, 0.0f,
                                                   -b.modelOffset.x * sn + b.modelOffset.z * cs);
        c.FillPolygon(BoxCorners(at, model, b.footprint.x, b.footprint.z, b.yaw), colour::kBuilding);
        const auto pad = BoxCorners(at, b.position, b.buyZone.padSize.x, b.buyZone.padSize.y, b.yaw);
        // The pad is painted over the model with a see-through fill, so a model that overlaps it
        // still shows.
        c.FillPolygon(pad, Rgba{235, 190, 40, 110});
        c.StrokePolygon(pad, 2.0f, colour::kBuyZone);
        Label(c, font, at(b.position), 13.0f, std::to_string(b.buyZone.price), colour::kInk);
        std::string name = b.title.empty() ? b.id : b.title;
        Label(c, font, at(model), 11.0f, name, Rgba{250, 250, 250});
    }

    // The flag and its win zone.
    const auto zone = BoxCorners(at, g.flag.position, g.flag.winZoneSize.x, g.flag.winZoneSize.y, 0.0f);
    c.FillPolygon(zone, Rgba{40, 170, 70, 70});
    c.StrokePolygon(zone, 2.0f, colour::kWinZone);
    FlagMark(c, at(g.flag.position), 11.0f, colour::kFlag);

    // Fire sources: a line from the source to its target, the blast circle at the target.
    for (const content::FireSourceContent& f : level.fireSources) {
        const Vector2 from = at(f.from), to = at(f.to);
        c.DashedLine(from, to, 2.0f, 6.0f, colour::kFire);
        c.FillRect(from.x - 5, from.y - 5, from.x + 5, from.y + 5, colour::kFire);
        // The radius is in world units and needs the scale to become pixels. A source with radius
        // 0 gets just the cross at its target.
        if (f.radius > 0.0f) c.StrokeCircle(to, f.radius * scale, 2.0f, colour::kFire);
        Cross(c, to, 4.0f, 2.0f, colour::kFire);
    }

    // Positions: allies' battle and mortar places (numbered in order of use), enemies by class,
    // supply drops, the player's spawn and the starting tokens.
    for (std::size_t i = 0; i < level.soldierPositions.size(); ++i) {
        const Vector2 p = at(level.soldierPositions[i]);
        c.FillCircle(p, 7.0f, colour::kBattle);
        Label(c, font, p, 9.0f, std::to_string(i + 1), Rgba{255, 255, 255});
    }
    for (std::size_t i = 0; i < level.mortarPositions.size(); ++i) {
        const Vector2 p = at(level.mortarPositions[i]);
        c.FillRect(p.x - 6.5f, p.y - 6.5f, p.x + 6.5f, p.y + 6.5f, colour::kMortar);
        Label(c, font, p, 9.0f, std::to_string(i + 1), Rgba{255, 255, 255});
    }
    for (const content::EnemyContent& e : level.enemies) {
        const Vector2 p = at(e.position);
        // Classes are matched by their exact names, and any other class falls through to the plain
        // circle that the legend calls a rifleman.
        if (e.soldierClass == "Grenadier") Triangle(c, p, 8.0f, colour::kEnemy);
        else if (e.soldierClass == "MortarGunner") Diamond(c, p, 8.0f, colour::kEnemy);
        else c.FillCircle(p, 6.0f, colour::kEnemy);
        // Tested apart from the class, so the ring can go round any of the three shapes; its
        // radius of 9 clears the largest, which is 8.
        if (e.weapon == "MachineGun") c.StrokeCircle(p, 9.0f, 1.5f, colour::kEnemy);
    }
    for (const Vector3& d : level.dropPositions) Cross(c, at(d), 6.0f, 3.0f, colour::kDrop);
    Star(c, at(g.player.spawn), 8.0f, colour::kSpawn);
    // This place is fixed here and not read from the content, so it has to be edited if the tokens
    // start elsewhere.
    c.FillCircle(at(0.0f, 24.5f), 4.0f, colour::kTokens);

    // The scale: 10 units under the field.
    {
        const float y = g1.y + 22.0f;
        // The length comes from the plan's scale, so the bar stays true if the pixels per unit
        // change.
        const float x0 = g0.x, x1 = g0.x + 10.0f * scale;
        c.Line({x0, y}, {x1, y}, 3.0f, colour::kInk);
        c.Line({x0, y - 6}, {x0, y + 6}, 2.0f, colour::kInk);
        c.Line({x1, y - 6}, {x1, y + 6}, 2.0f, colour::kInk);
        c.Line({x0 + 5.0f * scale, y - 4}, {x0 + 5.0f * scale, y + 4}, 2.0f, colour::kInk);
        c.Text(font, x1 + 10.0f, y + 5.0f, 14.0f, "10 units", colour::kInk);
    }

    // The legend.
    const float lx = kMargin * 2 + fieldW + 14.0f;
    float ly = kTitle + 14.0f;
    // The 19 is the number of entry calls below, at 22 pixels a row, and the panel ends at 56 + 36
    // + 418 = 510. Raise it with each entry added, or the last rows run off the white.
    c.FillRect(lx - 12.0f, kTitle, lx + kLegendWidth - 20.0f, kTitle + 36.0f + 22.0f * 19, Rgba{255, 255, 255});
    c.Text(font, lx, ly + 12.0f, 17.0f, "Legend", colour::kInk);
    ly += 34.0f;
    // Draws one row and moves `ly` down for the next, so the order of the calls is the order on
    // the page. The symbol is a callable that receives the centre of its mark.
    auto entry = [&](const std::string& text, auto&& symbol) {
        symbol(Vector2(lx + 10.0f, ly));
        c.Text(font, lx + 28.0f, ly + 5.0f, 13.0f, text, colour::kInk);
        ly += 22.0f;
    };
    auto swatch = [&](Rgba col) {
        // The colour is captured by value because the returned callable outlives this parameter;
        // the canvas is captured by reference so that the drawing lands on the real one.
        return [&c, col](Vector2 p) { c.FillRect(p.x - 8, p.y - 6, p.x + 8, p.y + 6, col); };
    };
    entry("base (behind z 25)", swatch(colour::kBase));
    entry("war zone", swatch(colour::kGround));
    entry("building (bought model)", swatch(colour::kBuilding));
    entry("buy zone, with its price", [&](Vector2 p) {
        c.FillRect(p.x - 8, p.y - 7, p.x + 8, p.y + 7, Rgba{235, 190, 40, 110});
        c.StrokePolygon({{p.x - 8, p.y - 7}, {p.x + 8, p.y - 7}, {p.x + 8, p.y + 7}, {p.x - 8, p.y + 7}}, 2.0f,
                        colour::kBuyZone);
    });
    entry("obstacle", swatch(colour::kObstacle));
    entry("obstacle blocking pickups", swatch(colour::kBlocksPickup));
    entry("battle position (order of use)", [&](Vector2 p) { c.FillCircle(p, 7.0f, colour::kBattle); });
    entry("mortar position",
          [&](Vector2 p) { c.FillRect(p.x - 6.5f, p.y - 6.5f, p.x + 6.5f, p.y + 6.5f, colour::kMortar); });
    // The enemy marks repeat the sizes used on the map, so a change there belongs here as well.
    entry("enemy rifleman", [&](Vector2 p) { c.FillCircle(p, 6.0f, colour::kEnemy); });
    entry("enemy machine gunner", [&](Vector2 p) {
        c.FillCircle(p, 6.0f, colour::kEnemy);
        c.StrokeCircle(p, 9.0f, 1.5f, colour::kEnemy);
    });
    entry("enemy grenadier", [&](Vector2 p) { Triangle(c, p, 8.0f, colour::kEnemy); });
    entry("enemy mortar gunner", [&](Vector2 p) { Diamond(c, p, 8.0f, colour::kEnemy); });
    entry("supply-drop point", [&](Vector2 p) { Cross(c, p, 6.0f, 3.0f, colour::kDrop); });
    entry("fire source", [&](Vector2 p) { c.FillRect(p.x - 5, p.y - 5, p.x + 5, p.y + 5, colour::kFire); });
    // On the map the circle follows the blast radius; here a fixed 8 pixels stands for it, to fit
    // the row.
    entry("its target (circle: blast)", [&](Vector2 p) {
        Cross(c, p, 4.0f, 2.0f, colour::kFire);
        c.StrokeCircle(p, 8.0f, 2.0f, colour::kFire);
    });
    entry("player's spawn", [&](Vector2 p) { Star(c, p, 8.0f, colour::kSpawn); });
    entry("starting tokens", [&](Vector2 p) { c.FillCircle(p, 4.0f, colour::kTokens); });
    entry("enemy flag", [&](Vector2 p) { FlagMark(c, p, 9.0f, colour::kFlag); });
    entry("win zone (open once all fall)", [&](Vector2 p) {
        c.StrokePolygon({{p.x - 8, p.y - 7}, {p.x + 8, p.y - 7}, {p.x + 8, p.y + 7}, {p.x - 8, p.y + 7}}, 2.0f,
                        colour::kWinZone);
    });

    // What the level holds, in numbers.
    ly += 14.0f;
    // Writes below the white panel, straight on the paper: the 19 rows leave `ly` at 522, so the
    // lines fall at 536, 555 and 574.
    auto fact = [&](const std::string& text) {
        c.Text(font, lx, ly, 13.0f, text, Rgba{60, 60, 66});
        ly += 19.0f;
    };
    fact(std::to_string(level.enemies.size()) + " enemies, " + std::to_string(level.soldierPositions.size()) +
         " battle and " + std::to_string(level.mortarPositions.size()) + " mortar positions");
    fact(std::to_string(level.dropPositions.size()) + " drop points, " + std::to_string(level.fireSources.size()) +
         " fire sources, " + std::to_string(level.obstacles.size()) + " obstacles");
    fact("grid: 5 units; 1 unit = " + Num(scale) + " pixels");
    return c;
}

}  // namespace outpost::app
