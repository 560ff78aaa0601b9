#pragma once
// The main menu's character panel: three pages of character buttons named by key, built from
// the scene's `ItemGame` list (filled once per run, the first item of a key kept, every item
// priced below 1 owned). Owned buttons lose their price, the driver's shows its "_2" picture and
// its page slides in; a tap on another owned button makes it the driver, a tap on a locked one
// opens the coin purchase pop-up, whose purchase comes back through `UnlockCharacter`. A button
// whose name has no item is skipped with "CHARACTER ERROR " and the refresh goes on.
#include <cstdint>

#include "game/garage/UICustomize.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct PurchaseCharacter;
struct UIButton;

struct UICharacters : OrmelEngine::BrevixBehaviour
{
    enum class Group : int32_t
    {
        Left = 0,
        Center = 1,
        Right = 2
    };
    static constexpr float kSlideSeconds = 0.35f;
    static constexpr float kFarSide = -1.5f;

    static brevix::Dictionary<brevix::String*, ItemGame*>* CharacterList;
    static brevix::ActionOf<OrmelEngine::Transform*>* UnlockCharacter;
    static bool CharactersRequested;
    Group Groups;
    brevix::List<ItemGame*>* Characters;
    ItemGame* character;
    PurchaseCharacter* purchaseCharacter;
    OrmelEngine::Sprite* selected;
    UIButton* btnLeft;
    UIButton* btnRight;
    UIButton* currentChar;
    OrmelEngine::Transform* list1;
    OrmelEngine::Transform* list2;
    OrmelEngine::Transform* list3;
    OrmelEngine::Transform* currentSon;
    OrmelEngine::Vector3 centralizedPos;
    OrmelEngine::Vector3 farFromPos;
    OrmelEngine::Vector3 muchFarPos;

    void ctor();
    void Setup();
    void RequestCharacters();
    void Unchase();
    void SetCharacters(OrmelEngine::Transform* page);
    void ChangeArea(Group page);
    void OnPressLeft();
    void OnPressRight();
    void OnClickCharacter(OrmelEngine::Transform* entry);
    void OnUnlockCharacter(OrmelEngine::Transform* entry);
    void OnDestroy();
    BREVIX_CLASS(UICharacters)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UICharacters::Group)
