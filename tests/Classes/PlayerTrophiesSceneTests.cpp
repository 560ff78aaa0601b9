// The scenario "trophies_popup.scenario" on the demo level "Trophies demo", headless on OpenGL
// ES 3 over Mesa, against the loopback game server: the trophies button asks for the player's
// trophies, the pop-up opens with the server's counts (two shows named, the others at x0) and
// asks for the trophy ranking; the ranking tab, tapped once the ranking has arrived, shows its
// rows. The server saw exactly those two requests; both frames match their references.

#include <string>
#include <vector>

#include "game/online/Trophies.h"
#include "game/online/Web.h"
#include "game/online/WeeklyTournaments.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/game/online/FakeGameServer.h"
#include "support/TestMain.h"

namespace playertrophiestest
{
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }
} // namespace playertrophiestest

TEST(PlayerTrophiesScene, ThePopUpShowsTheServersCountsAndItsRankingTabTheRows)
{
    using playertrophiestest::U;
    using Fake = fakeserver::FakeGameServer;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/trophies_popup.scenario");
    ASSERT_EQ(scenario.level, "Trophies demo");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    Fake fake;
    fake.Stand(Fake::kTrophies, fakeserver::FakeAnswer::Body(
                                    "{\"success\":true,\"trophies\":[{\"Serie\":2,\"number\":4},{\"Serie\":7,\"number\":12}]}"));
    fake.Stand(Fake::kRankingTrophies,
               fakeserver::FakeAnswer::Body("{\"success\":true,\"ranking\":[{\"username\":\"Rosalind\",\"trophies\":21},"
                                            "{\"username\":\"[b]Milo[/b]\",\"trophies\":9},"
                                            "{\"username\":\"Tavi\",\"trophies\":3}]}"));
    Game::Web::gameServerBase = brevix::NewStringUtf8(fake.Base());
    ScenarioRun run(scenario);
    ASSERT_TRUE(run.Started());
    // Stored closed, so looked for among every object.
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Resources::FindObjectsOfTypeAll(OrmelEngine::SystemTypeOf<Game::UITrophies>());
    ASSERT_TRUE(found != nullptr && found->Count() == 1);
    auto* trophies = static_cast<Game::UITrophies*>((*found)[0]);
    EXPECT_FALSE(trophies->get_gameObject()->get_activeSelf()) << "closed until its trophies arrive";

    run.RunServedTo(46);
    EXPECT_TRUE(trophies->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(trophies->numberVeridane->get_text()), "x4");
    EXPECT_EQ(U(trophies->numberPimbrook->get_text()), "x12");
    EXPECT_EQ(U(trophies->numberTiskadel->get_text()), "x0");
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "My Trophies");
    EXPECT_FALSE(trophies->grdRankingTrophies->get_gameObject()->get_activeSelf());

    run.RunServedTo(scenario.endFrame);
    EXPECT_TRUE(trophies->grdRankingTrophies->get_gameObject()->get_activeSelf()) << "the tab was tapped";
    EXPECT_FALSE(trophies->grdMyTrophies->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "Ranking Trophies");
    auto* second = trophies->grdRankingTrophies->GetChild(1)->GetComponent<Game::UIRankingItem>();
    EXPECT_EQ(U(second->txUserName->get_text()), "[b]Milo[/b]");
    EXPECT_EQ(U(second->txUserTime->get_text()), "x09");
    std::vector<std::string> asked;
    for (const fakeserver::FakeRequest& request : fake.Requests())
        asked.push_back(request.path);
    EXPECT_EQ(asked, (std::vector<std::string>{Fake::kTrophies, Fake::kRankingTrophies}));

    const PlayerFrame* counts = run.Capture("trophies_counts");
    const PlayerFrame* ranking = run.Capture("trophies_ranking");
    ASSERT_NE(counts, nullptr);
    ASSERT_NE(ranking, nullptr);
    ExpectLikeReference(*counts, ORMEL_TEST_DATA "/player/trophies_counts_frame.png", "trophies_counts");
    ExpectLikeReference(*ranking, ORMEL_TEST_DATA "/player/trophies_ranking_frame.png", "trophies_ranking");
    Game::Web::gameServerBase = nullptr;
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
