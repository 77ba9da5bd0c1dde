// The shared enumerations: each value's name reads back to the same value, and the numbers run
// 0, 1, 2, ... in list order, since the code uses them as indices (the weapon templates, the
// content's positional weapon list) and the animators' "AnimState" numbers.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/game_types.h"

namespace outpost {
namespace {

template <class E>
class SharedEnumTest : public ::testing::Test {};

using SharedEnums = ::testing::Types<SoldierClass, SoldierOwn, SoldierState, AnimationSoldier, AnimationType,
                                     WeaponType, CameraName, MedicState>;
TYPED_TEST_SUITE(SharedEnumTest, SharedEnums);

TYPED_TEST(SharedEnumTest, NamesAndNumbersReadBothWays) {
    const auto& entries = EnumValues<TypeParam>::entries;
    ASSERT_EQ(entries.size(), EnumValues<TypeParam>::values.size());
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        EXPECT_EQ(static_cast<std::size_t>(e.value), i) << e.name;
        EXPECT_EQ(EnumValues<TypeParam>::values[i], e.value) << e.name;
        EXPECT_EQ(EnumName(e.value), e.name);
        EXPECT_EQ(EnumFromName<TypeParam>(e.name), e.value);
        EXPECT_TRUE(names.insert(e.name).second) << "two values named " << e.name;
    }
    EXPECT_EQ(EnumNames<TypeParam>().size(), entries.size());
}

TYPED_TEST(SharedEnumTest, UnknownNamesAndNumbersReadAsNothing) {
    EXPECT_FALSE(EnumFromName<TypeParam>("").has_value());
    EXPECT_FALSE(EnumFromName<TypeParam>(std::string(EnumValues<TypeParam>::entries[0].name) + " ").has_value());
    EXPECT_EQ(EnumName(static_cast<TypeParam>(EnumValues<TypeParam>::entries.size())), "");
    EXPECT_EQ(EnumName(static_cast<TypeParam>(-1)), "");
}

TEST(SharedEnumNames, AreSpelledAsContentWritesThem) {
    EXPECT_EQ(EnumName(WeaponType::MachineGun), "MachineGun");
    EXPECT_EQ(EnumFromName<SoldierClass>("MortarGunner"), SoldierClass::MortarGunner);
    EXPECT_EQ(EnumName(AnimationSoldier::Shot3), "Shot3");
    EXPECT_FALSE(EnumFromName<WeaponType>("riffle").has_value());  // names are case-sensitive
}

}  // namespace
}  // namespace outpost
