// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The money rule of every purchase in the garage, each tried with exactly its price and with one
// coin less: with the price it is bought, the balance goes to 0 in memory, in the store and on the
// coin label, and the purchase is saved; one coin short, the not-enough-coins message opens and
// nothing changes.
#include <functional>
#include <string>

#include "src/garage/player_data.h"
#include "tests/garage_ui/garage_fixture.h"

namespace skyway::test {
namespace {

struct Purchase {
    const char* name;
    int price;
    std::function<void(GarageTest&)> open;  // from the vehicle selection to just before paying
    std::function<void(GarageTest&)> pay;
    const char* message;                     // the not-enough-coins panel it opens
    std::function<bool(GarageTest&)> bought;
    std::function<std::string(GarageTest&)> shows;  // what the panel shows of it, to stay as it was
};

PlayerData record(GarageTest& t, int vehicle) {
    return t.garage().vehiclesInfo[static_cast<size_t>(vehicle)]->LoadData().value_or(PlayerData("none", 0, 0, 0, 0));
}

void clickAll(GarageTest& t, std::initializer_list<const char*> ids) {
    for (const char* id : ids) ASSERT_TRUE(t.click(id)) << id;
}

const Purchase kPurchases[] = {
    {"a vehicle", 1000, [](GarageTest& t) { clickAll(t, {"Canvas/VehicleSelectionPanel/Next"}); },
     [](GarageTest& t) { clickAll(t, {"Canvas/VehicleSelectionPanel/Buy"}); }, "Canvas/NotEnoughCashPanel",
     [](GarageTest& t) { return t.prefs().getInt("Vehicle1") == 1 && t.shown("Canvas/VehicleSelectionPanel/Continue"); },
     [](GarageTest& t) {
         return std::to_string(t.shown("Canvas/VehicleSelectionPanel/Buy")) + t.text("Canvas/VehicleSelectionPanel/Buy/PriceTag/Price");
     }},
    {"an engine level", 500, [](GarageTest& t) { clickAll(t, {"Canvas/VehicleSelectionPanel/Upgrades"}); },
     [](GarageTest& t) { clickAll(t, {"Canvas/UpgradesPanel/Engine/Upgrade"}); }, "Canvas/NotEnoughCoinsPanel",
     [](GarageTest& t) { return record(t, 0).currentEngine == 2 && t.text("Canvas/UpgradesPanel/Engine/Level") == "2 / 10"; },
     [](GarageTest& t) {
         return t.text("Canvas/UpgradesPanel/Engine/Level") + "|" + t.text("Canvas/UpgradesPanel/Engine/Upgrade/Price") + "|" +
                std::to_string(t.fill("Canvas/SpecsBar/Speed/Fill"));
     }},
    {"rims", 1000,
     [](GarageTest& t) {
         clickAll(t, {"Canvas/VehicleSelectionPanel/Customize", "Canvas/MainCustomizationPanel/Rims", "Canvas/RimsPanel/Next"});
     },
     [](GarageTest& t) { clickAll(t, {"Canvas/RimsPanel/Apply", "Canvas/RimsPanel/ConfirmationPanel/Panel/Yes"}); },
     "Canvas/NotEnoughCoinsPanel", [](GarageTest& t) { return record(t, 0).currentRim == 1; },
     [](GarageTest& t) {  // the previewed rim stays on, and the panel open
         engine::Transform* wheel = t.garage().vehiclesInfo[0]->wheelTransforms.at(0);
         return std::to_string(t.shown("Canvas/RimsPanel")) + (wheel->childCount() ? wheel->child(0)->gameObject().name : "");
     }},
    {"body paint", 1500,
     [](GarageTest& t) {
         clickAll(t, {"Canvas/VehicleSelectionPanel/Customize", "Canvas/MainCustomizationPanel/Paint",
                      "Canvas/BodyPaintPanel/ColorPicker/Preset0"});
     },
     [](GarageTest& t) { clickAll(t, {"Canvas/BodyPaintPanel/Apply", "Canvas/BodyPaintPanel/ConfirmationPanel/Panel/Yes"}); },
     "Canvas/NotEnoughCoinsPanel", [](GarageTest& t) { return record(t, 0).bodyGColor == 0.1f && record(t, 0).bodyBColor == 0.1f; },
     [](GarageTest& t) {  // the previewed paint stays on, and the panel open
         const glm::vec4 paint = t.garage().vehiclesInfo[0]->bodyMat->color();
         return std::to_string(t.shown("Canvas/BodyPaintPanel")) + std::to_string(paint.g);
     }},
};

struct MoneyRuleTest : GarageTest, ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(MoneyRuleTest, ThePriceBuysItAndOneCoinLessChangesNothing) {
    const Purchase& p = kPurchases[std::get<0>(GetParam())];
    const bool enough = std::get<1>(GetParam());
    const int coins = enough ? p.price : p.price - 1;
    openSelection(coins);
    p.open(*this);
    const PlayerData before = record(*this, 0);
    const std::string showing = p.shows(*this);
    p.pay(*this);
    const int left = enough ? 0 : coins;
    EXPECT_EQ(this->coins(), left);
    EXPECT_EQ(prefs().getInt("Coins", -1), left);
    EXPECT_EQ(text("Canvas/Coins/Amount"), std::to_string(left));
    EXPECT_EQ(p.bought(*this), enough);
    EXPECT_EQ(shown(p.message), !enough);
    if (enough) return;
    EXPECT_EQ(record(*this, 0), before) << "nothing of the build was saved";
    EXPECT_EQ(p.shows(*this), showing) << "the panel still offers it as before";
    EXPECT_FALSE(prefs().hasKey("Vehicle1"));
    ASSERT_TRUE(click(std::string(p.message) + "/Panel/Close"));
    EXPECT_FALSE(shown(p.message));
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
    static const char* const names[] = {"Vehicle", "Engine", "Rims", "Paint"};
    return std::string(names[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "WithThePrice" : "OneCoinShort");
}

INSTANTIATE_TEST_SUITE_P(Garage, MoneyRuleTest, ::testing::Combine(::testing::Range(0, 4), ::testing::Bool()), caseName);

}  // namespace
}  // namespace skyway::test
