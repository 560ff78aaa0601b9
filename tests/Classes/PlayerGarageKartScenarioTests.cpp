// The scenario "garage_kart_swipe.scenario" on the demo level "Garage kart demo", headless on
// OpenGL ES 3 over Mesa: soon after start the kart stands assembled from the saved parts (the
// second chassis with its own handlebar, the default wheels and exhaust) with its driver seated,
// and the character carousel shows the owned Pimbrook; a swipe to the left brings the next,
// locked character with its lock, buy button and price. Both frames match their references.

#include <string>

#include "game/garage/SelectCharracter.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/ScenarioRunner.h"
#include "support/TestMain.h"

namespace garagekartscenario
{
std::string NameOf(OrmelEngine::Transform* transform)
{
    return brevix::ToUtf8(transform->get_name());
}

// The names of the children of the transform, by tag or by name, that start with the prefix.
int CountChildren(OrmelEngine::Transform* parent, const std::string& prefix, bool byTag)
{
    int count = 0;
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        OrmelEngine::Transform* child = parent->GetChild(i);
        const std::string key = byTag ? brevix::ToUtf8(child->get_tag()) : NameOf(child);
        if (key.rfind(prefix, 0) == 0)
            ++count;
    }
    return count;
}
} // namespace garagekartscenario

TEST(PlayerGarageKartScenario, TheSavedKartAndItsDriverStandAndASwipeShowsTheNextLockedCharacter)
{
    namespace gk = garagekartscenario;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/garage_kart_swipe.scenario");
    ASSERT_EQ(scenario.level, "Garage kart demo");
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(4);

    OrmelEngine::GameObject* kartObject = OrmelEngine::GameObject::Find(brevix::Intern(u"Kart"));
    ASSERT_NE(kartObject, nullptr);
    OrmelEngine::Transform* kart = kartObject->get_transform();
    EXPECT_EQ(gk::CountChildren(kart, "CHS-002", true), 1) << "the saved chassis";
    EXPECT_EQ(gk::CountChildren(kart, "CHS-", true), 1);
    EXPECT_EQ(gk::CountChildren(kart, "ESC-001", true), 1);
    EXPECT_EQ(gk::CountChildren(kart, "manubrio", false), 1) << "the chassis's handlebar took the old one's place";
    EXPECT_EQ(gk::CountChildren(kart, "Charracter_Pimbrook", false), 1) << "the driver's holder";
    for (const char16_t* pivot : {u"pivot_rueda_DI", u"pivot_rueda_DR", u"pivot_rueda_TI", u"pivot_rueda_TD"})
    {
        OrmelEngine::Transform* at = kart->FindChild(brevix::Intern(pivot));
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(gk::CountChildren(at, "WHL-001", true), 1) << brevix::ToUtf8(brevix::Intern(pivot));
    }

    auto* carousel = OnlyOfType<Game::SelectCharracter>();
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->SlideLimit, 0);
    EXPECT_EQ(brevix::ToUtf8(carousel->CharracterName->get_text()), "Pimbrook");
    EXPECT_FALSE(carousel->LockSpell->get_activeSelf());
    EXPECT_FALSE(carousel->BuyButton->get_activeSelf());

    scenarioRun.RunToEnd();
    EXPECT_EQ(carousel->SlideLimit, 1) << "the swipe to the left shows the next character";
    EXPECT_EQ(brevix::ToUtf8(carousel->CharracterName->get_text()), "Tobrin");
    EXPECT_EQ(brevix::ToUtf8(carousel->CharracterPrice->get_text()), "400");
    EXPECT_TRUE(carousel->LockSpell->get_activeSelf());
    EXPECT_TRUE(carousel->BuyButton->get_activeSelf());
    EXPECT_FALSE(Game::SelectCharracter::IsUnlocked());
    EXPECT_FALSE(carousel->BuyPopUp->get_activeSelf()) << "a swipe is no press on the buy button";

    const PlayerFrame* start = scenarioRun.Capture("garage_kart_start");
    const PlayerFrame* swiped = scenarioRun.Capture("garage_kart_swiped");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(swiped, nullptr);
    ExpectLikeReference(*start, ORMEL_TEST_DATA "/player/garage_kart_start_frame.png", "garage_kart_start");
    ExpectLikeReference(*swiped, ORMEL_TEST_DATA "/player/garage_kart_swiped_frame.png", "garage_kart_swiped");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
