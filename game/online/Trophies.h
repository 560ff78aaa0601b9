#pragma once
// The trophies pop-ups: the player's trophies per show and the ranking of all players by
// trophies, asked of the game server when the pop-up is asked for and shown once the player's
// own counts have arrived. `UITrophies` is the main menu's (kit labels and grids, seven shows),
// `RankingTrophies` the hub's (text meshes, colliders and scrolling lists, the first five shows);
// `RankingItem` is the hub's ranking row; `TrophiesShow` shows the trophy pieces stored for one
// tournament.
#include <cstdint>

#include "game/online/Web.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct TextMesh;
}

namespace Game
{
struct LocationText;
struct PopUp;
struct ScrollBox;
struct UI2DSprite;
struct UIGrid;
struct UILabel;
struct UIPopUp;

// One row of a hub ranking list: the 3D counterpart of the main menu's `UIRankingItem`.
struct RankingItem : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::TextMesh* txUserName;
    OrmelEngine::TextMesh* txUserTime;
    OrmelEngine::TextMesh* txUserPosition;

    // As `UIRankingItem.UserPropieties`: the name as plain text, the time ("mm:ss:fff") or the
    // count ("x07"), the position.
    void UserPropieties(brevix::String* name, brevix::String* position, bool isTime, float value);
    BREVIX_CLASS(RankingItem)
};

struct UITrophies : OrmelEngine::BrevixBehaviour
{
    UIPopUp* popUp;
    UIGrid* grdMyTrophies;
    UIGrid* grdRankingTrophies;
    UI2DSprite* bgMyTrophies;
    // Its collider (2D, or the kit's box where the camera picks in 3D) makes the ranking tab
    // pressable, once the ranking has arrived.
    UI2DSprite* bgRankingTrophies;
    UILabel* numberTiskadel;
    UILabel* numberVeridane;
    UILabel* numberMarlowen;
    UILabel* numberOstravel;
    UILabel* numberRetro;
    UILabel* numberPimbrook;
    UILabel* numberTovian;
    UILabel* trophiesTitle;

    LocationText* lt;
    // Kept between openings: a serie a reply leaves out keeps its count.
    int32_t tiskadelTrophies;
    int32_t dovrekTrophies;
    int32_t marlowenTrophies;
    int32_t oslTrophies;
    int32_t retroTrophies;
    int32_t pimbrookTrophies;
    int32_t tovianTrophies;
    int32_t tries;

    // Asks for the player's trophies; the pop-up opens when they arrive.
    void Show();
    void OnClickMyTrophies();
    void OnClickRankingTrophies();
    void GetMyTrophiesSuccess(brevix::String* reply);
    void GetMyTrohiesFail(brevix::String* error);
    // Asked again by name after the wait a failure brings (WeeklySteps.h).
    void AskMyTrophies();
    void AskTrophyRanking();
    void RankingTrophiesSuccess(brevix::String* reply);
    void RankingTrophiesFail(brevix::String* error);
    BREVIX_CLASS(UITrophies)
};

struct RankingTrophies : OrmelEngine::BrevixBehaviour
{
    // A release farther than this from where the touch began is a drag, not a tab tap.
    static constexpr float kTapTravel = 30.0f;

    // The instance set up last.
    static RankingTrophies* RT;

    ScrollBox* myTrophiesList;
    ScrollBox* userTrophiesList;
    OrmelEngine::Transform* myListsCamera;
    OrmelEngine::Transform* bgRankingTrophies;
    OrmelEngine::Transform* bgMyTrophies;
    OrmelEngine::Collider* colMyTrophies;
    OrmelEngine::Collider* colRankingTrophies;
    OrmelEngine::TextMesh* numberTiskadel;
    OrmelEngine::TextMesh* numberVeridane;
    OrmelEngine::TextMesh* numberMarlowen;
    OrmelEngine::TextMesh* numberOstravel;
    OrmelEngine::TextMesh* numberRetro;
    OrmelEngine::TextMesh* trophiesTitle;

    LocationText* lt;
    OrmelEngine::Vector3 front;
    OrmelEngine::Vector3 back;
    PopUp* puBehaviour;
    int32_t tiskadelTrophies;
    int32_t dovrekTrophies;
    int32_t marlowenTrophies;
    int32_t oslTrophies;
    int32_t retroTrophies;
    int32_t tries;

    // Registers this pop-up as `RT`, sets up its pop-up and lists, hides the lists' camera.
    void Setup();
    // Asks for the player's trophies on `RT`; nothing before a pop-up was set up.
    static void Show();
    void Hide();
    // Switches the tabs on a tap (not a drag) released over the other tab.
    void Update();
    void GetMyTrophiesSuccess(brevix::String* reply);
    void GetMyTrohiesFail(brevix::String* error);
    // Asked again by name after the wait a failure brings (WeeklySteps.h).
    void AskMyTrophies();
    void AskTrophyRanking();
    void RankingTrophiesSuccess(brevix::String* reply);
    void RankingTrophiesFail(brevix::String* error);
    BREVIX_CLASS(RankingTrophies)

private:
    void ShowRankingTab(bool ranking);
};

// The trophy pieces collected in one tournament, as stored.
struct TrophiesShow : OrmelEngine::BrevixBehaviour
{
    // Pieces of a trophy.
    static constexpr int32_t kPieces = 8;

    OrmelEngine::Transform* cup1;
    OrmelEngine::Transform* cup2;
    OrmelEngine::TextMesh* NumberPieces1;
    OrmelEngine::TextMesh* NumberPieces2;
    int32_t Pieces1;
    int32_t Pieces2;

    void Organizate(brevix::String* id);
    BREVIX_CLASS(TrophiesShow)
};

} // namespace Game
