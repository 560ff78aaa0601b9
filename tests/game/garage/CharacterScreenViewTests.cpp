// The hub's character purchase pop-up's screen views: while the analytics client has an
// instance, opening, closing and buying each send the opening's screen view next to their own
// design event; without one only the design events go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/PluginWrappers.h"
#include "game/garage/GarageFirstForms.h"
#include "game/save/GhostPrefs.h"
#include "platform/plugins/Plugins.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace characterscreenview
{
// Cuts the 10 characters of "analytics " and keeps the kind of call, "design" or "screen", in
// front of the name. The order of sending is kept too, so a comparison checks both the calls and
// their sequence.
std::vector<std::string> Analytics()
{
    std::vector<std::string> calls;
    for (const std::string& call : plugins::PluginCalls())
        if (call.rfind("analytics ", 0) == 0)
            calls.push_back(call.substr(10));
    return calls;
}

class CharacterScreenViewTest : public GarageTest
{
protected:
    void TearDown() override
    {
        // The instance is static and would outlive this test's scene; clearing it lets the next
        // test start without a client.
        Game::GoogleAnalytics::instance = nullptr;
        GarageTest::TearDown();
    }
    // The object is switched off before the script is added, so opening the pop-up is left to the
    // test's own SetActive(true).
    Game::BuyCharracter* PopUp()
    {
        Ormel::GameObject* object = Make("BuyCharracter", Vector3f(0, 0, 0));
        object->SetActive(false);
        auto* buy = AddScript<Game::BuyCharracter>(object);
        buy->Setup();
        return buy;
    }
};

// Runs the same opening and closing twice, first without a client and then with one, so the screen
// views are the sole difference between the two lists.
TEST_F(CharacterScreenViewTest, EveryStepSendsTheOpeningsScreenViewWhileTheClientHasAnInstance)
{
    Game::GhostPrefs::SetString(S("SelectedChar"), S("Tobrin"));
    Game::BuyCharracter* buy = PopUp();
    buy->get_gameObject()->SetActive(true);
    buy->Close();
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"design Torneo:Personajes:Tobrin:AbrioCompra",
                                                     "design Torneo:Personajes:Tobrin:Cerrar"}))
        << "no instance: no screen view";

    // Drops the first round's calls, so the second list is compared from its beginning.
    plugins::ResetPlugins();
    Widget<Game::GoogleAnalytics>("Analytics");
    ASSERT_NE(Game::GoogleAnalytics::instance, nullptr) << "the client registers when it wakes";
    // Switching off first makes the next line a real change from inactive to active, and so a
    // second opening, whatever state Close left behind.
    buy->get_gameObject()->SetActive(false);
    buy->get_gameObject()->SetActive(true);
    buy->Close();
    // The closing's screen view repeats the opening's name, "AbrioCompra", although the design
    // event beside it says "Cerrar".
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"design Torneo:Personajes:Tobrin:AbrioCompra",
                                                     "screen Torneo:Personajes:Tobrin:AbrioCompra",
                                                     "design Torneo:Personajes:Tobrin:Cerrar",
                                                     "screen Torneo:Personajes:Tobrin:AbrioCompra"}));
}
} // namespace characterscreenview
} // namespace garagetest
