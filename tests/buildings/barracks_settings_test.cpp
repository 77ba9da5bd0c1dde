// A barracks reads its own settings through the JSON-free reader the content loader hands it:
// what it asks for, what it keeps, and what a missing or faulty member leaves it with.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "buildings/barracks_settings.h"

namespace outpost {
namespace {

// Members as a designer wrote them; a member of the wrong kind is a fault the reader reports.
class FakeSettings final : public SettingsReader {
  public:
    std::map<std::string, std::string> members;
    std::vector<std::string> faults;

    std::string Enum(std::string_view key, std::span<const std::string_view> names) override {
        const auto it = members.find(std::string(key));
        if (it == members.end()) return Fault(key, "is missing"), "";
        for (std::string_view n : names)
            if (n == it->second) return it->second;
        return Fault(key, "is none of the names"), "";
    }
    std::optional<std::int32_t> OptInt(std::string_view key, std::int64_t min, std::int64_t max) override {
        const auto it = members.find(std::string(key));
        if (it == members.end()) return std::nullopt;
        const long long v = std::stoll(it->second);
        if (v < min || v > max) return Fault(key, "is out of range"), std::nullopt;
        return static_cast<std::int32_t>(v);
    }

  private:
    void Fault(std::string_view key, const std::string& what) { faults.push_back(std::string(key) + " " + what); }
};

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
