// A weapon kind reads its own members of its weapon entry through the JSON-free reader the content
// loader hands it: blast kinds their radius and danger zone, the others nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "combat/weapon_kinds.h"
#include "support/fake_settings.h"

namespace outpost {
namespace {

using testing::FakeSettings;

TEST(WeaponSettings, BlastKindsReadRadiusAndDangerZoneOrFallBackWithTheFaultReported) {
    struct Case {
        WeaponType type;
        std::map<std::string, std::string> members;
        float radius;  // < 0: the kind's default
        bool showDangerZone;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases{
        {WeaponType::Grenade, {{"radius", "3.5"}, {"showDangerZone", "true"}}, 3.5f, true, {}},
        {WeaponType::Mortar, {{"radius", "50"}}, 50.0f, false, {}},
        {WeaponType::Mortar, {}, -1.0f, false, {"radius is missing"}},
        {WeaponType::Grenade, {{"radius", "0"}}, -1.0f, false, {"radius is out of range"}},
        {WeaponType::Mortar,
         {{"radius", "50.5"}, {"showDangerZone", "false"}},
         -1.0f,
         false,
         {"radius is out of range"}},
        {WeaponType::Grenade,
         {{"radius", "2"}, {"showDangerZone", "yes"}},
         2.0f,
         false,
         {"showDangerZone is not true or false"}},
    };
    for (const Case& c : cases) {
        const WeaponKind& kind = WeaponKindOf(c.type);
        SCOPED_TRACE(std::string(kind.name) + " with " + std::to_string(c.members.size()) + " members");
        ASSERT_NE(kind.readSettings, nullptr);
        FakeSettings s;
        s.members = c.members;
        const WeaponSettings read = kind.readSettings(s, kind);
        EXPECT_FLOAT_EQ(read.radius, c.radius < 0.0f ? kind.defaultRadius : c.radius);
        EXPECT_EQ(read.showDangerZone, c.showDangerZone);
        EXPECT_EQ(s.faults, c.faults);
    }
}

// A blast kind without a reader would burst with no reach; a kind without a blast that read a
// radius would take a member nothing uses.
TEST(WeaponSettings, ExactlyTheBlastKindsHaveTheirOwnMembers) {
    for (const WeaponKind& kind : WeaponKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.readSettings != nullptr, kind.blast());
        if (kind.blast()) {
            EXPECT_GT(kind.defaultRadius, 0.0f);
        }
    }
}

}  // namespace
}  // namespace outpost
