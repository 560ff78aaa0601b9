#pragma once
// The hub's tutorial card, which explains each of the hub's screens once per installation: a
// localised text slides in over a darkened background and stays until the player closes it.
// The flag is stored when the card opens, so a card closed by leaving the game does not come
// back. And the marker that shows its object for one tournament only.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct TextMesh;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct BasicButton;
struct ShowAndHideAnim;

struct TutorialManager : OrmelEngine::BrevixBehaviour
{
    enum class Flag : int32_t
    {
        Store = 0,
        Custom = 1,
        Stats = 2,
        Chars = 3,
        TournamentBuy = 4,
        TournamentRanking = 5
    };
    // The card's text wraps at this many characters.
    static constexpr int32_t kLineLength = 35;

    static TutorialManager* mngr;

    ShowAndHideAnim* anim;
    BasicButton* btnClose;
    OrmelEngine::TextMesh* text;
    OrmelEngine::Transform* center;
    OrmelEngine::Transform* bg;

    // Registers the instance; the card starts hidden and the manager's object inactive.
    void Setup();
    // Once per flag and installation; nothing while no manager is registered, and then the
    // flag stays unset so that a later request shows the card.
    static void ShowBadge(Flag flag);
    static void Hide();
    static void Die();
    void OnDestroy();
    // "Tutorial" + the flag's name.
    static brevix::String* SavedKey(Flag flag);
    BREVIX_CLASS(TutorialManager)

private:
    void HideCard();
    void DieNow();
};

// Shown only beside the tournament it names.
struct TutorialBadge : OrmelEngine::BrevixBehaviour
{
    brevix::String* tournamentName;

    void ctor();
    void tutorialDetection(brevix::String* name);
    BREVIX_CLASS(TutorialBadge)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::TutorialManager::Flag)
