// The scenario "name_picker.scenario" on the level "Name picker demo" in the player, headless on
// OpenGL ES 3 over Mesa, from a fresh store, its generator seeded, with a loopback game server
// that answers the words: the picker opens with three of the service's words, the arrow taps step
// them round the list and the confirm tap stores the three words shown, joined by single spaces,
// and runs the picker's callback once. The picker open and after the arrows match their
// references.

#include <cstdlib>
#include <string>

#include "game/demo/OnlinePopUpsDemo.h"
#include "game/online/ToonUserName.h"
#include "game/online/UserInfo.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/uikit/UILabel.h"
#include "tests/Classes/OnlinePopUpsSceneSupport.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

TEST(PlayerNamePickerScenario, ThePickerOpensWithTheServicesWordsAndTheScenarioStoresItsName)
{
    using namespace playeronlinepopupstest;
    Fake fake;
    fake.Stand(Fake::kDisplayNames,
               FakeAnswer::Body("<DATAPACKET><ROWDATA><ROW>Brave</ROW><ROW>Turbo</ROW><ROW>Pim</ROW><ROW>Zippy</ROW>"
                                "<ROW>Kiwi</ROW></ROWDATA></DATAPACKET>"));
    AskTheFake(fake);
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/name_picker.scenario");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(2);
    AwaitTheAnswer();
    scenarioRun.RunTo(43);
    auto* demo = OnlyOfType<Demo::OnlinePopUpsDemo>();
    ASSERT_NE(demo, nullptr);
    Game::ToonUserName* picker = demo->picker;
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->get_gameObject()->get_activeSelf());
    EXPECT_EQ(fake.RequestCount(), 1u);
    EXPECT_EQ(U(picker->name1->get_text()) + " " + U(picker->name2->get_text()) + " " + U(picker->name3->get_text()),
              "Turbo Kiwi Turbo")
        << "the seeded draws";
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(brevix::Intern(u"ToonUserName")), 0);
    scenarioRun.RunTo(71);
    EXPECT_EQ(U(picker->name1->get_text()) + " " + U(picker->name2->get_text()) + " " + U(picker->name3->get_text()),
              "Kiwi Brave Pim")
        << "the arrows wrap round the list";
    EXPECT_EQ(demo->named, 0) << "nothing chosen yet";
    scenarioRun.RunToEnd();
    EXPECT_EQ(U(Game::UserInfo::get_userName()), "Kiwi Brave Pim");
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(brevix::Intern(u"ToonUserName")), 1);
    EXPECT_EQ(demo->named, 1) << "the callback ran once";
    EXPECT_FALSE(picker->get_gameObject()->get_activeSelf()) << "closed";
    EXPECT_EQ(fake.RequestCount(), 1u);

    const PlayerFrame* open = scenarioRun.Capture("name_picker_open");
    const PlayerFrame* stepped = scenarioRun.Capture("name_picker_stepped");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(stepped, nullptr);
    ExpectLikeReference(*open, ORMEL_TEST_DATA "/player/name_picker_open_frame.png", "name_picker_open");
    ExpectLikeReference(*stepped, ORMEL_TEST_DATA "/player/name_picker_stepped_frame.png", "name_picker_stepped");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
