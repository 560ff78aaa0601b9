// The trophies pop-ups against a loopback game server: the main menu's counts per show (kept
// between openings, unknown series skipped), its title, its ranking rows and the ranking tab
// that opens once they arrived, the retries of both requests; the hub's pop-up with five shows,
// its lists' limits and its tab taps that a drag does not make; and a tournament's trophy pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/Mouse.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/Trophies.h"
#include "game/online/Web.h"
#include "game/online/WeeklyTournaments.h"
#include "game/save/GhostPrefs.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"
#include "support/GameProcess.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/online/FakeGameServer.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest
{
namespace trophiestest
{
using Game::Web;
using Lines = std::vector<std::string>;
using Fake = fakeserver::FakeGameServer;

// The items are pasted in as they come, so a caller passes ready JSON objects with their commas.
// An empty string gives an empty list that still counts as a success, which the retry test uses to
// get past the first request.
std::string Trophies(const std::string& items)
{
    return "{\"success\":true,\"trophies\":[" + items + "]}";
}

// `count` players "k<n>" with 20 - n trophies.
std::string Ranking(int count)
{
    // Ranking(3) yields k1 with 19, k2 with 18 and k3 with 17 trophies, already in descending
    // order. The comma goes before each row but the first, so a count of 0 still leaves valid JSON
    // with an empty list.
    std::string rows;
    for (int n = 1; n <= count; ++n)
        rows += std::string(n > 1 ? "," : "") + "{\"username\":\"k" + std::to_string(n) +
                "\",\"trophies\":" + std::to_string(20 - n) + "}";
    return "{\"success\":true,\"ranking\":[" + rows + "]}";
}

// Fixture for the pop-ups. The code under test keeps its request handlers, the registered pop-up
// and the hub manager in statics, which outlive a single test, so they are cleared both before and
// after each one.
class TrophiesTest : public ServedScreenTest
{
protected:
    // The text table is present but empty and marked as loaded, so titles come out as their
    // English defaults, such as "My Trophies". A test that wants another title adds an entry to
    // this table.
    void SetUp() override
    {
        Reset();
        ServedScreenTest::SetUp();
        Game::LoaderSpinner::mainUI = Script(Make("Loader", Vector3f(0, 0, 0)));
        Game::LocalizationManager::texts = Game::LocalizationManager::TextTable::Create();
        Game::LocalizationManager::inited = true;
    }
    void TearDown() override
    {
        Reset();
        Game::LoaderSpinner::mainUI = nullptr;
        Game::LocalizationManager::texts = nullptr;
        Game::LocalizationManager::inited = false;
        ServedScreenTest::TearDown();
    }
    // The tests read a null handler as "this request is over". One left behind by an earlier test
    // would blur that signal, so all four go back to null along with the two registered objects.
    static void Reset()
    {
        for (Game::WebEvent** event : {&Web::GetTrophiesSuccess, &Web::GetTrophiesFail, &Web::RankingTrophiesSuccess,
                                       &Web::RankingTrophiesFail})
            *event = nullptr;
        Game::RankingTrophies::RT = nullptr;
        Game::IM::Manager = nullptr;
    }
    // The object gets a mesh renderer beside its text mesh; the returned pointer is the
    // script-side component, which is what the pop-up's fields hold.
    OrmelEngine::TextMesh* Mesh(const std::string& name)
    {
        return Script(Make(name, Vector3f(0, 0, 0), {kClassTextMesh, kClassMeshRenderer}))
            ->GetComponent<OrmelEngine::TextMesh>();
    }
    // Paths in the order the server received them, retries included. The list grows through a
    // whole test, so a later check must count the requests of earlier openings too.
    Lines Requests()
    {
        Lines lines;
        for (const fakeserver::FakeRequest& request : m_Fake.Requests())
            lines.push_back(request.path);
        return lines;
    }

    // The main menu's pop-up, closed, with a ranking grid of `rows` rows and a ranking tab whose
    // collider is off.
    Game::UITrophies* MainMenuPopUp(int rows)
    {
        auto* trophies = Widget<Game::UITrophies>("Trophies");
        trophies->popUp = trophies->get_gameObject()->AddComponent<Game::UIPopUp>();
        trophies->popUp->Center = Widget<Game::UI2DSprite>("Center")->get_transform();
        trophies->grdMyTrophies = Widget<Game::UIGrid>("Mine");
        trophies->grdRankingTrophies = Widget<Game::UIGrid>("Ranking");
        // Names start at 100 so that they sort the same way as text and as numbers. The labels are
        // reached through the item's fields, so only the row itself needs a place under the grid.
        for (int r = 0; r < rows; ++r)
        {
            auto* item = Widget<Game::UIRankingItem>("Row" + std::to_string(100 + r));
            item->txUserName = Widget<Game::UILabel>("Name");
            item->txUserTime = Widget<Game::UILabel>("Count");
            item->txUserPosition = Widget<Game::UILabel>("Position");
            item->get_transform()->SetParent(trophies->grdRankingTrophies->get_transform());
        }
        trophies->bgMyTrophies = Widget<Game::UI2DSprite>("MyTab");
        trophies->bgRankingTrophies = Widget<Game::UI2DSprite>("RankingTab");
        // The collider starts off because the tests take its being switched on as the sign that
        // the ranking has arrived.
        trophies->bgRankingTrophies->get_gameObject()->AddComponent<OrmelEngine::BoxCollider2D>()->set_enabled(false);
        // The list holds the addresses of the fields, so the loop fills the pop-up's own pointers.
        // A label left out here would stay unset when the counts are written.
        for (Game::UILabel** label : {&trophies->numberTiskadel, &trophies->numberVeridane, &trophies->numberMarlowen,
                                      &trophies->numberOstravel, &trophies->numberRetro, &trophies->numberPimbrook,
                                      &trophies->numberTovian, &trophies->trophiesTitle})
            *label = Widget<Game::UILabel>("Label");
        // Switched off last, so that a later active state can only come from Show and the replies
        // it waits for.
        trophies->get_gameObject()->SetActive(false);
        return trophies;
    }
    // The order follows the serie numbers rather than the order in MainMenuPopUp: serie 1 is the
    // first entry, serie 2 the second and serie 7 the last, which is why Pimbrook stands after
    // Tovian.
    static Lines Counts(Game::UITrophies* t)
    {
        Lines counts;
        for (Game::UILabel* label : {t->numberTiskadel, t->numberVeridane, t->numberMarlowen, t->numberOstravel,
                                     t->numberRetro, t->numberTovian, t->numberPimbrook})
            counts.push_back(U(label->get_text()));
        return counts;
    }
    // Rows are found by child index, so the order in which they were parented is the order of the
    // ranking. A row never filled in reads as two spaces, the separators alone.
    static std::string Row(OrmelEngine::Transform* rows, int i)
    {
        auto* item = rows->GetChild(i)->GetComponent<Game::UIRankingItem>();
        return U(item->txUserPosition->get_text()) + " " + U(item->txUserName->get_text()) + " " +
               U(item->txUserTime->get_text());
    }
};

TEST_F(TrophiesTest, TheMainMenuShowsEachShowsCountAndTheRankingTabOnceItsRowsArrived)
{
    Game::UITrophies* trophies = MainMenuPopUp(2);
    auto* tab = trophies->bgRankingTrophies->GetComponent<OrmelEngine::Collider2D>();
    // Serie 2 with 4 and an unknown serie 8; more ranking rows than the grid has, one a markup.
    m_Fake.Queue(Fake::kTrophies, fakeserver::FakeAnswer::Body(
                                      Trophies("{\"Serie\":2,\"number\":4},{\"Serie\":8,\"number\":9}")));
    std::string ranking = Ranking(3);
    // Only the first "k1" is replaced, which is the first player's name. The markup must come
    // through literally, so the row is expected to show the brackets.
    ranking.replace(ranking.find("k1"), 2, "[b]k1[/b]");
    m_Fake.Queue(Fake::kRankingTrophies, fakeserver::FakeAnswer::Body(ranking));

    trophies->Show();
    // Show itself turns the loader on, before any reply; the pop-up stays inactive until the
    // trophies request has succeeded.
    EXPECT_TRUE(Game::LoaderSpinner::mainUI->get_activeSelf());
    EXPECT_FALSE(trophies->get_gameObject()->get_activeSelf()) << "it opens with the reply";
    // The ranking is the second request, so waiting for its tab covers both replies and everything
    // below can be checked without further waiting.
    ASSERT_TRUE(RunUntil([&] { return tab->get_enabled(); }));
    EXPECT_TRUE(trophies->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Game::LoaderSpinner::mainUI->get_activeSelf());
    // Serie 2 lands in the second place with its 4. Serie 8 has no label, so its 9 appears nowhere
    // and does not disturb the others.
    EXPECT_EQ(Counts(trophies), (Lines{"x0", "x4", "x0", "x0", "x0", "x0", "x0"}));
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "My Trophies");
    OrmelEngine::Transform* rows = trophies->grdRankingTrophies->get_transform();
    // Player n has 20 - n trophies, hence x19 and x18. The third player has no row in this grid
    // and is dropped.
    EXPECT_EQ(Row(rows, 0), "1 [b]k1[/b] x19");
    EXPECT_EQ(Row(rows, 1), "2 k2 x18");
    EXPECT_FALSE(rows->GetChild(0)->GetComponent<Game::UIRankingItem>()->txUserName->get_supportEncoding())
        << "a player's name is plain text";
    EXPECT_EQ(Requests(), (Lines{Fake::kTrophies, Fake::kRankingTrophies}));
    EXPECT_EQ(Web::GetTrophiesSuccess, nullptr);
    EXPECT_EQ(Web::RankingTrophiesSuccess, nullptr);

    // The tabs: the ranking in front with its title, then the own counts again.
    trophies->OnClickRankingTrophies();
    // The selected tab takes depth 2 and the other depth 1, so the selected one is drawn over its
    // neighbour.
    EXPECT_EQ(trophies->bgRankingTrophies->get_depth(), 2);
    EXPECT_EQ(trophies->bgMyTrophies->get_depth(), 1);
    EXPECT_FALSE(trophies->grdMyTrophies->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(trophies->grdRankingTrophies->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "Ranking Trophies");
    trophies->OnClickMyTrophies();
    EXPECT_EQ(trophies->bgMyTrophies->get_depth(), 2);
    EXPECT_TRUE(trophies->grdMyTrophies->get_gameObject()->get_activeSelf());

    // A second opening: a serie the reply leaves out keeps its count; the title has its entry.
    auto* entry = Game::NewObject<Game::LocationText>();
    entry->text = T("Mes trophees");
    Game::LocalizationManager::texts->set_Item(T("MyTrophies"), entry);
    // The count of serie 7 is sent as a string here, and must be read just like a plain number.
    m_Fake.Queue(Fake::kTrophies, fakeserver::FakeAnswer::Body(
                                      Trophies("{\"Serie\":1,\"number\":12},{\"Serie\":7,\"number\":\"3\"}")));
    trophies->Show();
    // Two requests belong to the first opening, so the fourth is this opening's ranking request.
    // That one is sent only after the trophies reply was handled, so the new counts are in place
    // by then.
    ASSERT_TRUE(RunUntil([&] { return Requests().size() == 4; }));
    // Serie 2 is absent from this reply and keeps the x4 of the first opening; series 1 and 7 take
    // their new values.
    EXPECT_EQ(Counts(trophies), (Lines{"x12", "x4", "x0", "x0", "x0", "x0", "x3"}));
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "Mes trophees");
}

TEST_F(TrophiesTest, FailedRequestsAreTriedFourTimesMoreThenGivenUpWithoutThePopUp)
{
    Game::UITrophies* trophies = MainMenuPopUp(2);
    // A standing answer serves every request to this path until another replaces it, so the
    // retries all meet the same error.
    m_Fake.Stand(Fake::kTrophies, fakeserver::FakeAnswer::HttpError(500, "internal server error"));
    trophies->Show();
    // The fail handler is dropped only once the retries are used up, so its being null marks the
    // end of the whole series and not of one attempt.
    ASSERT_TRUE(RunUntil([] { return Web::GetTrophiesFail == nullptr; }, 0.1)) << "each retry after its wait";
    // All five are trophies requests: without a success there the ranking is never asked for.
    EXPECT_EQ(Requests().size(), 5u) << "one try and four retries";
    EXPECT_EQ(Web::GetTrophiesSuccess, nullptr);
    EXPECT_FALSE(Game::LoaderSpinner::mainUI->get_activeSelf());
    EXPECT_FALSE(trophies->get_gameObject()->get_activeSelf());
    // Each failed attempt logs its own line, the last one included, so the count matches the
    // number of requests.
    EXPECT_EQ(std::count(LogLines().begin(), LogLines().end(),
                         "My trophies fail Cant load this: 500: internal server error"),
              5);

    // The ranking's failures keep the rows and the closed tab.
    trophies->tries = 0;
    // With the retry counter back at zero, this opening starts with its full number of attempts.
    // The empty list is a success, so control moves on to the ranking request.
    m_Fake.Stand(Fake::kTrophies, fakeserver::FakeAnswer::Body(Trophies("")));
    m_Fake.Stand(Fake::kRankingTrophies, fakeserver::FakeAnswer::Dropped());
    trophies->Show();
    // Both handlers are checked because the ranking request begins only after the trophies reply.
    // Its handler alone being null could also mean that it has not started yet.
    ASSERT_TRUE(RunUntil([] { return Web::RankingTrophiesFail == nullptr && Web::GetTrophiesFail == nullptr; }, 0.1));
    // Five requests from the first half, one successful trophies request, then one ranking try
    // with four retries: 5 + 1 + 5 = 11.
    EXPECT_EQ(Requests().size(), 11u);
    EXPECT_FALSE(trophies->bgRankingTrophies->GetComponent<OrmelEngine::Collider2D>()->get_enabled());
    EXPECT_EQ(Row(trophies->grdRankingTrophies->get_transform(), 0), "  ");
    EXPECT_TRUE(trophies->get_gameObject()->get_activeSelf()) << "the own counts arrived";
}

TEST_F(TrophiesTest, TheHubCountsFiveShowsAndSwitchesTabsOnATapNotADrag)
{
    auto* trophies = Widget<Game::RankingTrophies>("Hub Trophies");
    auto* pop = trophies->get_gameObject()->AddComponent<Game::PopUp>();
    pop->center = Script(Make("Center", Vector3f(0, 0, 0)));
    pop->bg = Script(Make("Background", Vector3f(0, 0, 0), {kClassMeshRenderer}));
    for (Game::ScrollBox** list : {&trophies->myTrophiesList, &trophies->userTrophiesList})
    {
        *list = Widget<Game::ScrollBox>("List");
        (*list)->list = Script(Make("Items", Vector3f(0, 0, 0)))->get_transform();
    }
    // Three rows against the five players sent later, so the reply is longer than the list. The
    // rows hang under the list's own transform, where the check below looks them up by index.
    for (int r = 0; r < 3; ++r)
    {
        auto* item = Widget<Game::RankingItem>("Row" + std::to_string(100 + r));
        item->txUserName = Mesh("Name");
        item->txUserTime = Mesh("Count");
        item->txUserPosition = Mesh("Position");
        item->get_transform()->SetParent(trophies->userTrophiesList->get_transform());
    }
    trophies->myListsCamera = Script(Make("Lists Camera", Vector3f(0, 0, 0)))->get_transform();
    Ormel::GameObject* myTab = Box("My Tab", Vector3f(-1, 0, 5));
    Ormel::GameObject* rankingTab = Box("Ranking Tab", Vector3f(1, 0, 5));
    trophies->bgMyTrophies = Script(myTab)->get_transform();
    trophies->bgRankingTrophies = Script(rankingTab)->get_transform();
    trophies->colMyTrophies = ColliderOf(myTab);
    trophies->colRankingTrophies = ColliderOf(rankingTab);
    // As in the main menu, the ranking tab starts closed and its collider coming on marks the
    // arrival of the rows.
    trophies->colRankingTrophies->set_enabled(false);
    for (OrmelEngine::TextMesh** mesh : {&trophies->numberTiskadel, &trophies->numberVeridane, &trophies->numberMarlowen,
                                         &trophies->numberOstravel, &trophies->numberRetro, &trophies->trophiesTitle})
        *mesh = Mesh("Text");
    trophies->get_gameObject()->SetActive(false);
    // The hub shows its waiting state through the manager's web loader instead of the main menu's
    // spinner, so a registered manager is needed before Show runs.
    auto* hub = AddScript<Game::IM>(Make("Hub", Vector3f(0, 0, 0)));
    hub->webLoader = Script(Make("Web Loader", Vector3f(0, 0, 0)));
    Game::IM::Manager = hub;

    // Setup registers the pop-up in RT. It has to come before the static Show, which finds its
    // pop-up there.
    trophies->Setup();
    EXPECT_EQ(Game::RankingTrophies::RT, trophies);
    EXPECT_FLOAT_EQ(trophies->myTrophiesList->limitY, 2.5f);
    EXPECT_FLOAT_EQ(trophies->userTrophiesList->limitY, 8.6f);
    EXPECT_FLOAT_EQ(trophies->userTrophiesList->limitX, 0.0f);
    EXPECT_FALSE(trophies->myListsCamera->get_gameObject()->get_activeSelf());

    // Only serie 5 belongs to the hub. The two sevens would raise the total from 2 to 16 if either
    // were not skipped along with the other.
    m_Fake.Queue(Fake::kTrophies, fakeserver::FakeAnswer::Body(Trophies(
                                      "{\"Serie\":5,\"number\":2},{\"Serie\":6,\"number\":7},{\"Serie\":7,\"number\":7}")));
    m_Fake.Queue(Fake::kRankingTrophies, fakeserver::FakeAnswer::Body(Ranking(5)));
    // The cups screen's trophies button calls the static Show, which works on the registered pop-up.
    Game::Handler<brevix::Action>(Game::RankingTrophies::StaticClass(), nullptr, "Show", 0)->Invoke();
    EXPECT_TRUE(hub->webLoader->get_activeSelf());
    ASSERT_TRUE(RunUntil([&] { return trophies->colRankingTrophies->get_enabled(); }));
    EXPECT_FALSE(hub->webLoader->get_activeSelf());
    EXPECT_TRUE(trophies->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(trophies->myListsCamera->get_gameObject()->get_activeSelf());
    Lines counts;
    for (OrmelEngine::TextMesh* mesh : {trophies->numberTiskadel, trophies->numberVeridane, trophies->numberMarlowen,
                                        trophies->numberOstravel, trophies->numberRetro})
        counts.push_back(U(mesh->get_text()));
    EXPECT_EQ(counts, (Lines{"x0", "x0", "x0", "x0", "x2"})) << "series 6 and 7 are not the hub's";
    // The stored totals are checked as a sum, so a skipped serie that was added to any of the five
    // fields would show up even if no text changed.
    EXPECT_EQ(trophies->tiskadelTrophies + trophies->dovrekTrophies + trophies->marlowenTrophies +
                  trophies->oslTrophies + trophies->retroTrophies,
              2);
    // Index 2 is the third player: 20 - 3 = 17. Players four and five find no row.
    auto* row = trophies->userTrophiesList->get_transform()->GetChild(2)->GetComponent<Game::RankingItem>();
    EXPECT_EQ(U(row->txUserPosition->get_text()) + " " + U(row->txUserName->get_text()) + " " +
                  U(row->txUserTime->get_text()),
              "3 k3 x17");
    // The rich text flag is read from the engine's own text mesh, found through the instance id
    // that the script object shares with it.
    auto* nativeName = dynamic_cast<::TextMesh*>(FindObjectByInstanceID(row->txUserName->GetInstanceID()));
    ASSERT_NE(nativeName, nullptr);
    EXPECT_FALSE(nativeName->GetRichText()) << "a player's name is plain text";
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "My Trophies");

    // A release over the ranking tab after a drag of 30 switches nothing; a tap switches.
    const OrmelEngine::Vector3 front = trophies->front;
    // The two places the tabs trade: the selected tab sits at front, the other at back. Both are
    // copied before the taps so the later checks compare against fixed values.
    const OrmelEngine::Vector3 back = trophies->back;
    // Plays one finished touch: it began on the given collider and moved the given distance.
    // Pressing and letting go within one frame leaves the release for Update to see, and ending
    // the input frame clears it so that the next call starts fresh.
    auto release = [&](OrmelEngine::Collider* on, float travel) {
        Game::SimpleTouch* touch = Game::Mouse::get_GetTouch();
        touch->beganColl = on;
        touch->distPosMag = travel;
        GetInputManager().SetKeyState(kMouseButtonKeyCode, true);
        GetInputManager().SetKeyState(kMouseButtonKeyCode, false);
        trophies->Update();
        GetInputManager().InputEndFrame();
    };
    // The two calls pin the limit from both sides: a travel of 30 is already a drag, while 29
    // still counts as a tap.
    release(trophies->colRankingTrophies, 30.0f);
    EXPECT_TRUE(trophies->colRankingTrophies->get_enabled());
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "My Trophies");
    release(trophies->colRankingTrophies, 29.0f);
    // The selected tab gives up its collider and the other gets its own back, which is what lets
    // the next tap return to the own trophies.
    EXPECT_FALSE(trophies->colRankingTrophies->get_enabled());
    EXPECT_TRUE(trophies->colMyTrophies->get_enabled());
    EXPECT_TRUE(trophies->userTrophiesList->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(trophies->myTrophiesList->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "Ranking Trophies");
    EXPECT_EQ(trophies->bgRankingTrophies->get_localPosition().x, front.x);
    EXPECT_EQ(trophies->bgMyTrophies->get_localPosition().x, back.x);
    release(trophies->colMyTrophies, 0.0f);
    EXPECT_TRUE(trophies->myTrophiesList->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(trophies->trophiesTitle->get_text()), "My Trophies");
    EXPECT_EQ(trophies->bgMyTrophies->get_localPosition().x, front.x);
}

TEST_F(TrophiesTest, ATournamentsPiecesShowAsStoredAndTheRetroOneWithoutUnlocksGoes)
{
    auto* parent = Script(Make("Shelf", Vector3f(0, 0, 0)))->get_transform();
    auto* show = Widget<Game::TrophiesShow>("Pieces");
    show->get_transform()->SetParent(parent);
    std::vector<OrmelEngine::Renderer*> pieces;
    // The vector takes the ten pieces of the first cup and then the ten of the second, so the
    // counts below can split it at index 10. All renderers start off, so an enabled one was
    // switched on by Organizate.
    for (OrmelEngine::Transform** cup : {&show->cup1, &show->cup2})
    {
        *cup = Script(Make("Cup", Vector3f(0, 0, 0)))->get_transform();
        for (int i = 0; i < 10; ++i)
        {
            auto* piece = Script(Make("Piece", Vector3f(0, 0, 0), {kClassMeshRenderer}));
            piece->get_transform()->SetParent(*cup);
            piece->GetComponent<OrmelEngine::Renderer>()->set_enabled(false);
            pieces.push_back(piece->GetComponent<OrmelEngine::Renderer>());
        }
    }
    show->NumberPieces1 = Mesh("Number1");
    show->NumberPieces2 = Mesh("Number2");
    // The keys are the tournament's name followed by the piece counter's name. The first value is
    // above what a cup shows, the second below it.
    Game::GhostPrefs::SetInt(T("T2-Pieces1"), 12);
    Game::GhostPrefs::SetInt(T("T2-Pieces2"), 3);
    show->Organizate(T("T2"));
    // The stored 12 is cut to 8 and the text padded to two digits; 3 is within the limit and
    // becomes "03".
    EXPECT_EQ(U(show->NumberPieces1->get_text()), "08");
    EXPECT_EQ(U(show->NumberPieces2->get_text()), "03");
    // The cut applies to the pieces as well as to the number: eight of the ten renderers come on,
    // although 12 were stored.
    EXPECT_EQ(std::count_if(pieces.begin(), pieces.begin() + 10, [](auto* r) { return r->get_enabled(); }), 8);
    EXPECT_EQ(std::count_if(pieces.begin() + 10, pieces.end(), [](auto* r) { return r->get_enabled(); }), 3);
    EXPECT_TRUE(show->get_gameObject()->get_activeSelf());

    // The retro tournament with nothing unlocked leaves its shelf; with an unlock it stays.
    Game::GhostPrefs::SetInt(T("T4-NumberUnlocks"), 1);
    // No pieces were stored for T4, so only its unlock count decides whether it stays.
    show->Organizate(T("T4"));
    EXPECT_TRUE(show->get_gameObject()->get_activeSelf());
    EXPECT_EQ(show->get_transform()->get_parent(), parent);
    // This case comes last because it takes the object off its shelf: it ends up both inactive and
    // without a parent.
    Game::GhostPrefs::SetInt(T("T4-NumberUnlocks"), 0);
    show->Organizate(T("T4"));
    EXPECT_FALSE(show->get_gameObject()->get_activeSelf());
    EXPECT_EQ(show->get_transform()->get_parent(), nullptr);
    // Piece counts that were never stored read as zero, still written with two digits.
    EXPECT_EQ(U(show->NumberPieces1->get_text()), "00");
}
} // namespace trophiestest
} // namespace onlinetest
