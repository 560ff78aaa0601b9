// The level "Trophies demo": the main menu's trophies pop-up on the UI kit's layer over the
// game server's client ("Web", whose bases the level leaves to the folder's settings or the
// test). The "TROPHIES" button asks for the player's trophies; the pop-up, stored closed, opens
// with them: the title, the two tabs (the ranking tab's box collider off until the ranking has
// arrived), the seven shows with their counts, and the ranking grid of five rows, closed until
// its tab is tapped.

#include <string>
#include <vector>

#include "game/online/Trophies.h"
#include "game/online/Web.h"
#include "game/online/WeeklyTournaments.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIGrid.h"
#include "tools/databuilder/FrontEndKit.h"

namespace databuilder
{
namespace trophieslevel
{
using frontendkit::Rgb;

constexpr int kRankingRows = 5;
// The shows in the order of the count labels of `UITrophies`.
const char* const kShows[] = {"Tiskadel", "Veridane", "Marlowen", "Ostravel", "Retro", "Pimbrook", "Quennick"};

} // namespace trophieslevel

bool PlaceTrophiesDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = trophieslevel;
    using frontendkit::Rgb;
    frontendkit::KitLevel scene(writer, made, files);
    if (!scene.Start(made, "Trophies Font", error))
        return false;
    SceneBuilder& builder = scene.builder;
    frontendkit::Kit& kit = scene.kit;
    Ormel::GameObject* rootObject = scene.root;

    Ormel::GameObject* client = kit.Node("Web", rootObject);
    bool made1 = builder.Script<Game::Web>(client, "Web") != nullptr;

    Ormel::GameObject* popUpObject = nullptr;
    Ormel::GameObject* center = nullptr;
    Game::UIPopUp* popUp = kit.PopUp("Trophies PopUp", rootObject, &center, false, &popUpObject);
    auto* trophies = popUpObject != nullptr ? builder.Script<Game::UITrophies>(popUpObject, "UITrophies") : nullptr;
    if (!made1 || popUp == nullptr || trophies == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the trophies pop-up cannot be made", false);
    // The button's own click list reaches the pop-up while it is closed (a message by name would not).
    Game::UIButton* open =
        kit.Button("Trophies Button", rootObject, 0, -100, 120, 24, 2, Rgb(0.85f, 0.6f, 0.15f), "TROPHIES", nullptr, nullptr);
    if (open == nullptr || open->onClick == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the trophies button cannot be made", false);
    auto* click = Game::NewObject<Game::EventDelegate>();
    click->Set(trophies, brevix::NewStringUtf8("Show"));
    open->onClick->Add(click);

    // Under the tabs, which the pop-up moves between depths 1 and 2.
    kit.Box("Trophies Board", center, 0, 8, 300, 186, 0, Rgb(0.1f, 0.3f, 0.45f));
    Game::UILabel* title = kit.Label("Title", center, 0, 88, 260, 12, "", 16);
    // The tabs; the ranking's opens once its rows have arrived.
    const OrmelEngine::Color tabColour = Rgb(0.25f, 0.35f, 0.65f);
    Game::UI2DSprite* myTab =
        kit.SpriteButton("My Tab", center, -70, 62, 130, 20, 2, tabColour, "MINE", 12, popUpObject, "OnClickMyTrophies");
    Game::UI2DSprite* rankingTab = kit.SpriteButton("Ranking Tab", center, 70, 62, 130, 20, 1, tabColour, "RANKING", 12,
                                                    popUpObject, "OnClickRankingTrophies", false);

    // The own counts: a show's name and its count a line, placed by the grid one under the other.
    Ormel::GameObject* mine = kit.Node("My Trophies", center, 0, 38);
    auto* mineGrid = builder.Script<Game::UIGrid>(mine, "UIGrid");
    Game::UILabel* counts[7] = {};
    for (int i = 0; i < 7; ++i)
    {
        Ormel::GameObject* line = kit.Node(level::kShows[i], mine, 0, -16.0f * (float)i);
        kit.Label("Show", line, -50, 0, 120, 12, level::kShows[i], 12, Rgb(0.8f, 0.9f, 1.0f));
        counts[i] = kit.Label("Count", line, 60, 0, 60, 12, "x0", 12, Rgb(1.0f, 0.85f, 0.3f));
    }

    // The ranking's rows, placed by the grid one under the other.
    Ormel::GameObject* ranking = kit.Node("Ranking Trophies", center, 0, 38);
    auto* rankingGrid = builder.Script<Game::UIGrid>(ranking, "UIGrid");
    for (int r = 0; r < level::kRankingRows && rankingGrid != nullptr; ++r)
    {
        const std::string name = "Row " + std::to_string(r);
        Ormel::GameObject* rowObject = kit.Node(name.c_str(), ranking, 0, -16.0f * (float)r);
        auto* row = builder.Script<Game::UIRankingItem>(rowObject, "UIRankingItem");
        if (row == nullptr)
            return (error = builder.GetError(), false);
        row->txUserPosition = kit.Label("Position", rowObject, -110, 0, 30, 12, "", 12, Rgb(1.0f, 0.85f, 0.3f));
        row->txUserName = kit.Label("Name", rowObject, -10, 0, 150, 12, "", 12);
        row->txUserTime = kit.Label("Trophies", rowObject, 100, 0, 50, 12, "", 12, Rgb(1.0f, 0.85f, 0.3f));
    }
    if (kit.failed || mineGrid == nullptr || rankingGrid == nullptr || myTab == nullptr || rankingTab == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the trophies pop-up's lists cannot be made", false);
    for (Game::UIGrid* grid : {mineGrid, rankingGrid})
    {
        grid->arrangement = Game::UIGridArrangement::Vertical;
        grid->cellHeight = 16.0f;
        grid->cellWidth = 200.0f;
    }
    ranking->SetActive(false);

    trophies->popUp = popUp;
    trophies->grdMyTrophies = mineGrid;
    trophies->grdRankingTrophies = rankingGrid;
    trophies->bgMyTrophies = myTab;
    trophies->bgRankingTrophies = rankingTab;
    trophies->numberTiskadel = counts[0];
    trophies->numberVeridane = counts[1];
    trophies->numberMarlowen = counts[2];
    trophies->numberOstravel = counts[3];
    trophies->numberRetro = counts[4];
    trophies->numberPimbrook = counts[5];
    trophies->numberTovian = counts[6];
    trophies->trophiesTitle = title;
    scene.Finish(writer, made, files);
    return true;
}
} // namespace databuilder
