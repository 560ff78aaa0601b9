/*
 * Runs the character panel: three pages of buttons whose object names are the keys into the static
 * CharacterList. Setup fills that list, notes where the pages stand, refreshes every button and
 * subscribes to UnlockCharacter. A click on an owned character makes it the race driver, and a
 * click on a locked one opens PurchaseCharacter. After a sale that pop-up raises UnlockCharacter,
 * which brings the entry back through the same click path, now as owned. Pictures go by suffix:
 * "_2" for the chosen button and "_1" for one that is no longer chosen.
 */
#include "game/garage/UICharacters.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/PluginWrappers.h"
#include "game/garage/PurchasePopUps.h"
#include "game/garage/UpgradeStats.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
// Static, so the list and the CharactersRequested flag outlive a single panel, and
// PurchaseCharacter can reach the list without a reference to one.
brevix::Dictionary<brevix::String*, ItemGame*>* UICharacters::CharacterList = nullptr;
brevix::ActionOf<OrmelEngine::Transform*>* UICharacters::UnlockCharacter = nullptr;
bool UICharacters::CharactersRequested = false;

namespace uicharacters_detail
{
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

OrmelEngine::Sprite* Picture(brevix::String* key, const char16_t* suffix)
{
    return OrmelEngine::Resources::Load<OrmelEngine::Sprite>(brevix::NewString(
        u"Textures/CharactersInterface/" + std::u16string(brevix::NotNull(key)->View()) + suffix));
}

// Sets both the widget's sprite and the button's normal sprite, so that what is drawn now and what
// the button treats as its normal state agree.
void Show(UIButton* button, OrmelEngine::Sprite* sprite)
{
    if (!Present(button))
        return;
    if (auto* picture = button->GetComponent<UI2DSprite>(); Present(picture))
        picture->set_sprite2D(sprite);
    button->set_normalSprite2D(sprite);
}

// An entry without an "ItemPrice" child is left as it is, so owned entries can be refreshed
// repeatedly.
void DropPrice(OrmelEngine::Transform* entry)
{
    if (OrmelEngine::Transform* price = entry->FindChild(brevix::Intern(u"ItemPrice")); Present(price))
        OrmelEngine::Object::Destroy(price->get_gameObject());
}

// The collider decides whether the arrow takes presses; the button component itself ends up
// enabled either way. Switching it off and on makes it go through its disable and enable handling
// with the collider already changed.
void Collider(UIButton* button, bool enabled)
{
    if (!Present(button))
        return;
    if (auto* collider = button->GetComponent<OrmelEngine::Collider2D>(); Present(collider))
        collider->set_enabled(enabled);
    button->set_enabled(false);
    button->set_enabled(true);
}

// Two nulls are not the same here, so an unset driver name matches no button.
bool Same(brevix::String* a, brevix::String* b) { return a != nullptr && b != nullptr && a->View() == b->View(); }
} // namespace uicharacters_detail

namespace ucd = uicharacters_detail;

void UICharacters::ctor()
{
    BrevixBehaviour::ctor();
    // Created only if absent, as a second panel would otherwise throw away the shared entries.
    if (CharacterList == nullptr)
        CharacterList = brevix::Dictionary<brevix::String*, ItemGame*>::Create();
}

void UICharacters::Setup()
{
    // The order matters: the list must be filled before Unchase looks buttons up in it, and the
    // three positions must be read before Unchase can reach ChangeArea, which starts moving the
    // pages.
    RequestCharacters();
    centralizedPos = brevix::NotNull(list1)->get_localPosition();
    farFromPos = brevix::NotNull(list2)->get_localPosition();
    muchFarPos = brevix::NotNull(list3)->get_localPosition();
    Unchase();
    SubscribeOnce(UnlockCharacter,
                  Handler<brevix::ActionOf<OrmelEngine::Transform*>>(StaticClass(), this, "OnUnlockCharacter", 1));
}

// Fills the shared list once. A later panel returns at the flag and works with the items the first
// one registered.
void UICharacters::RequestCharacters()
{
    if (CharactersRequested)
        return;
    if (CharacterList == nullptr)
        CharacterList = brevix::Dictionary<brevix::String*, ItemGame*>::Create();
    for (int32_t i = 0; Characters != nullptr && i < Characters->get_Count(); ++i)
    {
        ItemGame* item = Characters->get_Item(i);
        if (item == nullptr || item->id == nullptr)
            continue;
        // A price of 0 or less marks a free character, which is owned from the start.
        if (item->price < 1)
            item->set_unlocked(true);
        // The first item with a given id wins; a later duplicate is not added.
        if (!CharacterList->ContainsKey(item->id))
            CharacterList->Add(item->id, item);
    }
    CharactersRequested = true;
}

void UICharacters::Unchase()
{
    for (OrmelEngine::Transform* page : {list1, list2, list3})
        SetCharacters(page);
}

// Refreshes one page: owned entries lose their price tag, and the current driver's entry is also
// highlighted and its page brought to the centre. CharacterList has to exist by now, as it is used
// without a null test.
void UICharacters::SetCharacters(OrmelEngine::Transform* page)
{
    for (int32_t i = 0; i < brevix::NotNull(page)->get_childCount(); ++i)
    {
        currentSon = page->GetChild(i);
        ItemGame* item = nullptr;
        // A button without an item is skipped; the other pages still refresh.
        if (!CharacterList->TryGetValue(currentSon->get_name(), item) || item == nullptr)
        {
            OrmelEngine::Debug::Log(brevix::NewString(u"CHARACTER ERROR The given key '" +
                                                      std::u16string(currentSon->get_name()->View()) +
                                                      u"' was not present in the dictionary."));
            continue;
        }
        if (item->get_unlocked())
        {
            ucd::DropPrice(currentSon);
            if (ucd::Same(currentSon->get_name(), RaceCharracterSelection::get_CharracterName()))
            {
                currentChar = currentSon->GetComponent<UIButton>();
                selected = ucd::Picture(currentSon->get_name(), u"_2");
                ucd::Show(currentChar, selected);
                // Anything that is neither list1 nor list2 counts as the right page.
                ChangeArea(page == list1 ? Group::Left : page == list2 ? Group::Center : Group::Right);
            }
            continue;
        }
        // Reached by locked entries only. Each step of the lookup may find nothing, in which case
        // the price text is simply not written.
        OrmelEngine::Transform* price = currentSon->FindChild(brevix::Intern(u"ItemPrice"));
        OrmelEngine::Transform* value = ucd::Present(price) ? price->FindChild(brevix::Intern(u"txItemPriceValue")) : nullptr;
        if (UILabel* label = ucd::Present(value) ? value->GetComponent<UILabel>() : nullptr; ucd::Present(label))
            label->set_text(brevix::NewStringUtf8(std::to_string(item->price)));
    }
}

// Places the pages side by side around the chosen one, always from the positions Setup noted and
// never from where they are now, so a call during a slide still ends in the right place. With
// starting x values 0, 800 and 1600, Left restores them, Center gives 800 * kFarSide, 0 and 800,
// and Right gives 1600 * kFarSide, 800 * kFarSide and 0.
void UICharacters::ChangeArea(Group page)
{
    float x1 = page == Group::Left ? centralizedPos.x : page == Group::Center ? farFromPos.x * kFarSide : muchFarPos.x * kFarSide;
    float x2 = page == Group::Left ? farFromPos.x : page == Group::Center ? centralizedPos.x : farFromPos.x * kFarSide;
    float x3 = page == Group::Left ? muchFarPos.x : page == Group::Center ? farFromPos.x : centralizedPos.x;
    Tween::LeanTween::moveLocalX(list1->get_gameObject(), x1, kSlideSeconds);
    Tween::LeanTween::moveLocalX(list2->get_gameObject(), x2, kSlideSeconds);
    Tween::LeanTween::moveLocalX(list3->get_gameObject(), x3, kSlideSeconds);
    // The arrow that would lead past an end stops taking presses: left on the first page, right on
    // the last.
    ucd::Collider(btnLeft, page != Group::Left);
    ucd::Collider(btnRight, page != Group::Right);
    Groups = page;
}

// Moves one page at a time, so Right reaches Left through Center; on Left nothing happens.
// OnPressRight mirrors this.
void UICharacters::OnPressLeft()
{
    if (Groups == Group::Center)
        ChangeArea(Group::Left);
    else if (Groups == Group::Right)
        ChangeArea(Group::Center);
}

void UICharacters::OnPressRight()
{
    if (Groups == Group::Center)
        ChangeArea(Group::Right);
    else if (Groups == Group::Left)
        ChangeArea(Group::Center);
}

void UICharacters::OnClickCharacter(OrmelEngine::Transform* entry)
{
    ItemGame* item = nullptr;
    if (CharacterList == nullptr || !CharacterList->TryGetValue(brevix::NotNull(entry)->get_name(), item))
    {
        OrmelEngine::Debug::Log(brevix::NewString(u"CHARACTER ERROR The given key '" +
                                                  std::u16string(entry->get_name()->View()) +
                                                  u"' was not present in the dictionary."));
        return;
    }
    if (item == nullptr)
    {
        OrmelEngine::Debug::Log(brevix::Intern(u"NULL CHARACTER!"));
        return;
    }
    character = item;
    // The current driver is already highlighted, so a click on it changes neither the selection
    // nor the metric.
    if (ucd::Same(entry->get_name(), RaceCharracterSelection::get_CharracterName()))
        return;
    // The click ends here for a locked item; the selection below happens only when the sale sends
    // the entry back through OnUnlockCharacter.
    if (!item->get_unlocked())
    {
        if (ucd::Present(purchaseCharacter))
            purchaseCharacter->Show(item, entry);
        return;
    }
    RaceCharracterSelection::set_CharracterName(item->id);
    std::u16string metric = u"Character:";
    if (item->metric != nullptr)
        metric += item->metric->View();
    Omniture::SendData(brevix::NewString(metric));
    // The old button is reset before currentChar is overwritten. Going from "fox" to "owl", the
    // fox button gets "fox_1" and then the owl button "owl_2".
    if (ucd::Present(currentChar))
        ucd::Show(currentChar, ucd::Picture(currentChar->get_gameObject()->get_name(), u"_1"));
    currentChar = entry->GetComponent<UIButton>();
    selected = ucd::Picture(entry->get_name(), u"_2");
    ucd::Show(currentChar, selected);
}

// PurchaseCharacter has set the unlocked flag before raising the event, so the click path goes on
// to select the character instead of offering it again.
void UICharacters::OnUnlockCharacter(OrmelEngine::Transform* entry)
{
    ucd::DropPrice(brevix::NotNull(entry));
    OnClickCharacter(entry);
}

// The delegate is static and would otherwise keep a handler bound to a destroyed panel. This drops
// every subscriber; CharacterList and its flag stay for the next panel.
void UICharacters::OnDestroy() { UnlockCharacter = nullptr; }

BREVIX_DEFINE_CLASS(UICharacters, OrmelEngine::BrevixBehaviour, kGameImage, "", "UICharacters", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UICharacters;
    d.AddStaticField("CharacterList", &Self::CharacterList);
    d.AddStaticField("UnlockCharacter", &Self::UnlockCharacter);
    d.AddStaticField("CharactersRequested", &Self::CharactersRequested);
    d.AddField("Groups", &Self::Groups);
    // StoredField marks the references that come with the scene; fields such as currentChar and
    // the three positions are worked out at run time.
    StoredField(d.AddField("Characters", &Self::Characters));
    d.AddField("character", &Self::character);
    StoredField(d.AddField("purchaseCharacter", &Self::purchaseCharacter));
    d.AddField("selected", &Self::selected);
    StoredField(d.AddField("btnLeft", &Self::btnLeft));
    StoredField(d.AddField("btnRight", &Self::btnRight));
    d.AddField("currentChar", &Self::currentChar);
    StoredField(d.AddField("list1", &Self::list1));
    StoredField(d.AddField("list2", &Self::list2));
    StoredField(d.AddField("list3", &Self::list3));
    d.AddField("currentSon", &Self::currentSon);
    d.AddField("centralizedPos", &Self::centralizedPos);
    d.AddField("farFromPos", &Self::farFromPos);
    d.AddField("muchFarPos", &Self::muchFarPos);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::RequestCharacters>("RequestCharacters", kMethodPublic);
    d.AddMethod<&Self::Unchase>("Unchase", kMethodPublic);
    d.AddMethod<&Self::SetCharacters>("SetCharacters", kMethodPublic, {"page"});
    d.AddMethod<&Self::ChangeArea>("ChangeArea", kMethodPublic, {"page"});
    d.AddMethod<&Self::OnPressLeft>("OnPressLeft", kMethodPublic);
    d.AddMethod<&Self::OnPressRight>("OnPressRight", kMethodPublic);
    d.AddMethod<&Self::OnClickCharacter>("OnClickCharacter", kMethodPublic, {"entry"});
    // Setup binds its handler by this name and a parameter count of 1, so name and signature must
    // stay in step with it.
    d.AddMethod<&Self::OnUnlockCharacter>("OnUnlockCharacter", kMethodPublic, {"entry"});
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace Game

// Left, Center and Right stand for list1, list2 and list3. SetCharacters, ChangeArea and the two
// press handlers each spell that mapping out, so another page needs a branch in all of them.
BREVIX_DEFINE_ENUM(Game::UICharacters::Group, Game::kGameImage, "UICharacters", "Group")
{
    BREVIX_ENUM_VALUE(Game::UICharacters::Group, Left);
    BREVIX_ENUM_VALUE(Game::UICharacters::Group, Center);
    BREVIX_ENUM_VALUE(Game::UICharacters::Group, Right);
}
