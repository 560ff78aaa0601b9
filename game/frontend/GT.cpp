/*
 * Holds the front end's shared choices as static data: the kind of game, the unlocked content and
 * a table of texts by number, which is made on first request.
 */
#include "game/frontend/GT.h"

#include "game/GameScripts.h"

namespace Game
{
TypeGame GT::Game = TypeGame::Adventure;
Content GT::UnlockedContent = Content::None;
// Null until the getter first runs, so code in this class should go through get_Tournaments.
brevix::Dictionary<int32_t, brevix::String*>* GT::s_Tournaments = nullptr;

// The first call creates an empty table and later calls return that same one, so entries added by
// one caller are seen by the others.
brevix::Dictionary<int32_t, brevix::String*>* GT::get_Tournaments()
{
    if (s_Tournaments == nullptr)
        s_Tournaments = brevix::Dictionary<int32_t, brevix::String*>::Create();
    return s_Tournaments;
}

BREVIX_DEFINE_CLASS(GT, brevix::Object, kGameImage, "", "GT", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("Game", &GT::Game);
    d.AddStaticField("UnlockedContent", &GT::UnlockedContent);
    d.AddStaticField("tournaments", &GT::s_Tournaments, kFieldPrivate);
    d.AddMethod<&GT::get_Tournaments>("get_Tournaments", kMethodPublic | kMethodSpecialName);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::TypeGame, Game::kGameImage, "", "TypeGame")
{
    BREVIX_ENUM_VALUE(Game::TypeGame, Adventure);
    BREVIX_ENUM_VALUE(Game::TypeGame, Cups);
}

BREVIX_DEFINE_ENUM(Game::Content, Game::kGameImage, "", "Content")
{
    BREVIX_ENUM_VALUE(Game::Content, Ostravel);
    BREVIX_ENUM_VALUE(Game::Content, Tiskadel);
    BREVIX_ENUM_VALUE(Game::Content, Veridane);
    BREVIX_ENUM_VALUE(Game::Content, Marlowen);
    BREVIX_ENUM_VALUE(Game::Content, Mistery);
    BREVIX_ENUM_VALUE(Game::Content, None);
}
