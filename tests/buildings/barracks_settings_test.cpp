// A barracks reads its own settings through the JSON-free reader the content loader hands it:
// what it asks for, what it keeps, and what a missing or faulty member leaves it with.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "buildings/barracks_settings.h"
#include "support/fake_settings.h"

namespace outpost {
namespace {

using testing::FakeSettings;

TEST(BarracksSettings, EachMemberIsReadOrFallsBackWithItsFaultReported) {
    struct Case {
        std::map<std::string, std::string> members;
        SoldierClass spawnClass;
        std::optional<std::int32_t> maxSoldiers;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases{
        {{{"spawnClass", "Grenadier"}, {"maxSoldiers", "4"}}, SoldierClass::Grenadier, 4, {}},
        {{{"spawnClass", "MortarGunner"}}, SoldierClass::MortarGunner, std::nullopt, {}},
        {{{"maxSoldiers", "0"}}, SoldierClass::Soldier, 0, {"spawnClass is missing"}},
        {{{"spawnClass", "Sniper"}, {"maxSoldiers", "-1"}},
         SoldierClass::Soldier,
         std::nullopt,
         {"spawnClass is none of the names", "maxSoldiers is out of range"}},
    };
    for (const Case& c : cases) {
        FakeSettings s;
        s.members = c.members;
        const BarracksSettings read = ReadBarracksSettings(s);
        SCOPED_TRACE(c.members.count("spawnClass") ? c.members.at("spawnClass") : "no class");
        EXPECT_EQ(read.spawnClass, c.spawnClass);
        EXPECT_EQ(read.maxSoldiers, c.maxSoldiers);
        EXPECT_EQ(s.faults, c.faults);
    }
}

}  // namespace
}  // namespace outpost
