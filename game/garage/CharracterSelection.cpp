/*
 * Runs the driver grid: it shows which drivers are locked, marks the selected one and takes the
 * taps on the rest. Awake walks the object's groups and maps each entry's collider to a record,
 * and that map is how Update turns a touched collider into a driver. An unlocked driver is
 * selected at once; a locked one is remembered in `lastChar` and `lastCollider` and the buy pop-up
 * opens. UnlockCharacterSeed then acts on that remembered pair, so Update or Offer must have set
 * it first. Two groups share the grid, switched by the arrows through `groupEnable`.
 */
#include <string>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Mouse.h"
#include "game/framework/PlaySound.h"
#include "game/garage/GarageFirstForms.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
// While true, Update ignores every tap. It is static and so outlives the grid; whoever sets it
// must clear it again.
bool CharracterSelection::cantBuyNotice = false;

namespace charsel_detail
{
using brevix::BoxValue;

brevix::Array<brevix::String*>* Keys(std::initializer_list<const char16_t*> keys)
{
    auto* array = brevix::NewArray<brevix::String*>(static_cast<int32_t>(keys.size()));
    int32_t i = 0;
    for (const char16_t* key : keys)
        (*array)[i++] = brevix::NewString(std::u16string(key));
    return array;
}

bool Holds(brevix::Array<brevix::String*>* list, brevix::String* name)
{
    if (list == nullptr || name == nullptr)
        return false;
    for (int32_t i = 0; i < static_cast<int32_t>(list->Count()); ++i)
        if ((*list)[i] != nullptr && (*list)[i]->View() == name->View())
            return true;
    return false;
}

void Fade(BasicButton* arrow, float alpha, float time)
{
    if (OrmelEngine::Object::op_Implicit(arrow))
        Tween::iTween::ColorTo(arrow->get_gameObject(),
                               Tween::Options({{"a", BoxValue(alpha)}, {"time", BoxValue(time)}}));
}

void Block(BasicButton* arrow, bool block)
{
    if (OrmelEngine::Object::op_Implicit(arrow))
        arrow->block = block;
}

void Move(OrmelEngine::Component* half, const char16_t* how)
{
    if (OrmelEngine::Object::op_Implicit(half))
        half->SendMessage(brevix::Intern(how), nullptr, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

// Awake subscribes with one handler and OnDestroy builds another to unsubscribe, so both must name
// the same method for the removal to find it.
brevix::Action* Own(CharracterSelection* self, const char* method)
{
    return Handler<brevix::Action>(CharracterSelection::StaticClass(), self, method, 0);
}
} // namespace charsel_detail

void CharracterSelection::ctor()
{
    namespace cd = charsel_detail;
    BrevixBehaviour::ctor();
    groupEnable = Group::Two;
    Ostravel = cd::Keys({u"Lumarie", u"Tobrin", u"Grusk", u"Velisande"});
    Veridane = cd::Keys({u"Feyla", u"Kadrow", u"Dovrek", u"Marrix"});
    Tiskadel = cd::Keys({u"Tiskadel", u"Sprella", u"Fobble", u"Hagmor"});
    Marlowen = cd::Keys({u"Yorvo", u"Tazzle", u"Brennox", u"Grumwald"});
}

void CharracterSelection::Awake()
{
    namespace cd = charsel_detail;
    brevix::String* group = GhostPrefs::GetString(brevix::Intern(u"Group"), brevix::Intern(u"One"));
    groupEnable = group != nullptr && group->View() == u"Two" ? Group::Two : Group::One;
    chars = brevix::Dictionary<OrmelEngine::Collider*, CharDef*>::Create();
    if (OrmelEngine::Object::op_Implicit(arrowLeft))
        Subscribe(arrowLeft->onClick, cd::Own(this, "LeftPress"));
    if (OrmelEngine::Object::op_Implicit(arrowRight))
        Subscribe(arrowRight->onClick, cd::Own(this, "RightPress"));
    chars->Clear();
    UnchaseCharacters();
    ShowGrouptype();
    // ShowGrouptype has just started to show one arrow; both are blocked again and faded in zero
    // time, so the grid starts without arrows until Arrows is called with true.
    for (BasicButton* arrow : {arrowLeft, arrowRight})
    {
        cd::Block(arrow, true);
        cd::Fade(arrow, 0.0f, 0.0f);
    }
}

void CharracterSelection::OnDestroy()
{
    namespace cd = charsel_detail;
    if (OrmelEngine::Object::op_Implicit(arrowLeft))
        Unsubscribe(arrowLeft->onClick, cd::Own(this, "LeftPress"));
    if (OrmelEngine::Object::op_Implicit(arrowRight))
        Unsubscribe(arrowRight->onClick, cd::Own(this, "RightPress"));
}

void CharracterSelection::UnchaseCharacters()
{
    if (chars == nullptr)
        return;
    // Emptied first so that a repeated walk does not add colliders that are already there; the
    // locks are also read afresh from the save.
    chars->Clear();
    OrmelEngine::Transform* root = get_transform();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        GroupBy(root->GetChild(i));
}

void CharracterSelection::GroupBy(OrmelEngine::Transform* group)
{
    for (int32_t i = 0; i < brevix::NotNull(group)->get_childCount(); ++i)
    {
        OrmelEngine::Transform* entry = group->GetChild(i);
        brevix::Array<brevix::String*>* fields = brevix::Strings::Split(entry->get_name(), u"_");
        // The key is the second field of the entry's name: "01_Feyla" gives "Feyla". Names without
        // "_" are no drivers and are skipped.
        if (fields == nullptr || fields->Count() < 2)
            continue;
        brevix::String* key = (*fields)[1];
        OrmelEngine::Transform* box = brevix::NotNull(entry->FindChild(brevix::Intern(u"PriceBoxChar")));
        auto* record = NewObject<CharDef>();
        record->set_name(key);
        // The driver's name is itself the save key, and only a stored 1 unlocks;
        // UnlockCharacterSeed writes that 1.
        record->set_locked(GhostPrefs::GetInt(key, 0) != 1);
        record->set_package(CharacterPackage(key));
        record->set_priceBox(box);
        OrmelEngine::Transform* label = brevix::NotNull(box->FindChild(brevix::Intern(u"PriceTextChar")));
        // The price is read even for an unlocked driver, so every driver entry needs its
        // "PriceBoxChar" with a "PriceTextChar" inside it.
        record->set_price(brevix::NotNull(label->GetComponent<OrmelEngine::TextMesh>())->get_text());
        if (!record->get_locked())
        {
            box->get_gameObject()->SetActive(false);
            // A locked driver is not marked here, even if its name is the saved one.
            brevix::String* driver = RaceCharracterSelection::get_CharracterName();
            if (driver != nullptr && driver->View() == key->View())
                SelectCharacter(entry->GetComponent<OrmelEngine::Renderer>());
        }
        chars->Add(brevix::NotNull(entry->GetComponent<OrmelEngine::Collider>()), record);
    }
}

// Package 0 to 3 by the order of the lists below, -1 for a name in none: "Kadrow" is in the second
// list and gives 1.
int32_t CharracterSelection::CharacterPackage(brevix::String* name)
{
    namespace cd = charsel_detail;
    int32_t index = 0;
    for (brevix::Array<brevix::String*>* list : {Ostravel, Veridane, Tiskadel, Marlowen})
    {
        if (cd::Holds(list, name))
            return index;
        ++index;
    }
    return -1;
}

void CharracterSelection::ShowGrouptype()
{
    namespace cd = charsel_detail;
    // Only the arrow that leads to the other group is visible and accepts presses: in group One
    // that is the right one. Both halves get the same message, "Hide" for One and "Show" for Two.
    bool one = groupEnable == Group::One;
    cd::Fade(arrowRight, one ? 1.0f : 0.0f, kArrowFade);
    cd::Block(arrowRight, !one);
    cd::Fade(arrowLeft, one ? 0.0f : 1.0f, kArrowFade);
    cd::Block(arrowLeft, one);
    if (one)
    {
        cd::Move(group1, u"Hide");
        cd::Move(group2, u"Hide");
    }
    else
    {
        cd::Move(group2, u"Show");
        cd::Move(group1, u"Show");
    }
}

void CharracterSelection::LeftPress()
{
    // The group is not saved here; SelectCharacter stores it with the next driver picked, so
    // paging alone does not change what Awake restores.
    groupEnable = Group::One;
    ShowGrouptype();
}

void CharracterSelection::RightPress()
{
    groupEnable = Group::Two;
    ShowGrouptype();
}

void CharracterSelection::Arrows(bool show)
{
    namespace cd = charsel_detail;
    // Showing goes through ShowGrouptype so that only the arrow valid for the current group
    // returns; it also sends the halves their message again.
    if (show)
    {
        ShowGrouptype();
        return;
    }
    for (BasicButton* arrow : {arrowLeft, arrowRight})
    {
        cd::Block(arrow, true);
        cd::Fade(arrow, 0.0f, kArrowHide);
    }
}

void CharracterSelection::SelectCharacter(OrmelEngine::Renderer* entry)
{
    using brevix::BoxValue;
    // Without the first test, a tap on the marked driver would unload and reload its picture and
    // save it again.
    if (entry == back || !OrmelEngine::Object::op_Implicit(entry))
        return;
    if (OrmelEngine::Object::op_Implicit(back))
    {
        // Takes the mark off the former entry: its selected picture is unloaded and the plain one
        // kept in `backText` returns. This must precede the lines below, which overwrite `back`
        // and `backText` for the new entry.
        OrmelEngine::Material* old = back->get_material();
        OrmelEngine::Resources::UnloadAsset(old->get_mainTexture());
        old->set_mainTexture(backText);
        // Saving and the punch belong to a change of driver; with no earlier entry, as when
        // GroupBy restores the saved one, this whole block is skipped.
        RaceCharracterSelection::SaveCharracter(entry->get_gameObject());
        GhostPrefs::SetString(brevix::Intern(u"Group"),
                              brevix::Intern(groupEnable == Group::Two ? u"Two" : u"One"));
        Tween::iTween::PunchScale(entry->get_gameObject(),
                                  Tween::Options({{"x", BoxValue(0.75f)}, {"y", BoxValue(0.75f)}}));
    }
    back = entry;
    OrmelEngine::Material* material = entry->get_material();
    backText = material->get_mainTexture();
    std::u16string picture;
    if (OrmelEngine::Object::op_Implicit(backText))
    {
        std::u16string_view name = brevix::NotNull(backText->get_name())->View();
        // The last character of the texture's name is exchanged for "2": "Feyla1" loads
        // "Textures/CharactersInterface/Feyla2". An empty name is left alone, as a view with no
        // characters has no suffix to remove.
        if (!name.empty())
            name.remove_suffix(1);
        picture = name;
    }
    material->set_mainTexture(OrmelEngine::Resources::Load<OrmelEngine::Texture>(
        brevix::NewString(u"Textures/CharactersInterface/" + picture + u"2")));
}

void CharracterSelection::Update()
{
    if (cantBuyNotice || !OrmelEngine::Input::GetMouseButtonUp(0))
        return;
    // The open pop-up sells the offer it was opened on: a tap on the grid around it would change
    // the offer (or the driver) under it, and the purchase would then unlock another character
    // than the one whose price it shows.
    if (OrmelEngine::Object::op_Implicit(BuyPopUp) && BuyPopUp->get_activeInHierarchy())
        return;
    SimpleTouch* touch = Mouse::get_GetTouch();
    if (touch == nullptr || !(touch->distPosMag < kTapPixels) || !OrmelEngine::Object::op_Implicit(touch->currentColl))
        return;
    CharDef* record = nullptr;
    if (chars == nullptr || !chars->TryGetValue(touch->currentColl, record) || record == nullptr)
        return;
    PlaySound::Play(brevix::Intern(u"ButtonGeneric"));
    if (record->get_locked())
    {
        // Remembered before the pop-up is activated, so the offer is already in place when the
        // pop-up's own code starts.
        lastCollider = touch->currentColl;
        lastChar = record;
        if (OrmelEngine::Object::op_Implicit(BuyPopUp))
            BuyPopUp->SetActive(true);
        return;
    }
    SelectCharacter(touch->currentColl->get_transform()->GetComponent<OrmelEngine::Renderer>());
}

// Completes the sale of the remembered driver; it neither checks nor takes a price. The record is
// unlocked as well as the save, so Update selects the driver on the next tap without a new walk.
void CharracterSelection::UnlockCharacterSeed()
{
    if (lastChar == nullptr)
        return;
    if (OrmelEngine::Object::op_Implicit(lastChar->get_priceBox()))
        lastChar->get_priceBox()->get_gameObject()->SetActive(false);
    lastChar->set_locked(false);
    GhostPrefs::SetInt(lastChar->get_name(), 1);
    if (OrmelEngine::Object::op_Implicit(lastCollider))
        SelectCharacter(lastCollider->get_transform()->GetComponent<OrmelEngine::Renderer>());
}

bool CharracterSelection::Offer(OrmelEngine::GameObject* entry)
{
    // Cleared first, so a refused offer leaves nothing behind for UnlockCharacterSeed to unlock.
    lastChar = nullptr;
    lastCollider = nullptr;
    OrmelEngine::Collider* collider =
        OrmelEngine::Object::op_Implicit(entry) ? entry->GetComponent<OrmelEngine::Collider>() : nullptr;
    CharDef* record = nullptr;
    // Only a driver still locked can be offered; an object without a collider, an unknown collider
    // or an owned driver gives false. Opening the pop-up is left to the caller.
    if (chars == nullptr || !OrmelEngine::Object::op_Implicit(collider) || !chars->TryGetValue(collider, record) ||
        record == nullptr || !record->get_locked())
        return false;
    lastCollider = collider;
    lastChar = record;
    return true;
}

BREVIX_DEFINE_CLASS(CharDef, brevix::Object, kGameImage, "", "CharDef", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("_name", &CharDef::_name);
    d.AddField("_price", &CharDef::_price);
    d.AddField("_package", &CharDef::_package);
    d.AddField("_locked", &CharDef::_locked);
    d.AddField("_priceBox", &CharDef::_priceBox);
    d.AddCtor<&CharDef::ctor>();
}

BREVIX_DEFINE_CLASS(CharracterSelection, OrmelEngine::BrevixBehaviour, kGameImage, "", "CharracterSelection",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = CharracterSelection;
    d.AddStaticField("cantBuyNotice", &Self::cantBuyNotice);
    StoredField(d.AddField("groupEnable", &Self::groupEnable));
    StoredField(d.AddField("MyCam", &Self::MyCam));
    StoredField(d.AddField("BuyPopUp", &Self::BuyPopUp));
    StoredField(d.AddField("group1", &Self::group1));
    StoredField(d.AddField("group2", &Self::group2));
    StoredField(d.AddField("arrowLeft", &Self::arrowLeft));
    StoredField(d.AddField("arrowRight", &Self::arrowRight));
    d.AddField("back", &Self::back);
    d.AddField("backText", &Self::backText);
    d.AddField("Ostravel", &Self::Ostravel);
    d.AddField("Veridane", &Self::Veridane);
    d.AddField("Tiskadel", &Self::Tiskadel);
    d.AddField("Marlowen", &Self::Marlowen);
    d.AddField("lastCollider", &Self::lastCollider);
    d.AddField("lastChar", &Self::lastChar);
    d.AddField("chars", &Self::chars);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::UnchaseCharacters>("UnchaseCharacters", kMethodPublic);
    d.AddMethod<&Self::GroupBy>("GroupBy", kMethodPublic, {"group"});
    d.AddMethod<&Self::CharacterPackage>("CharacterPackage", kMethodPublic, {"name"});
    d.AddMethod<&Self::ShowGrouptype>("ShowGrouptype", kMethodPublic);
    d.AddMethod<&Self::LeftPress>("LeftPress", kMethodPublic);
    d.AddMethod<&Self::RightPress>("RightPress", kMethodPublic);
    d.AddMethod<&Self::Arrows>("Arrows", kMethodPublic, {"show"});
    d.AddMethod<&Self::SelectCharacter>("SelectCharacter", kMethodPublic, {"entry"});
    d.AddMethod<&Self::UnlockCharacterSeed>("UnlockCharacterSeed", kMethodPublic);
    d.AddMethod<&Self::Offer>("Offer", kMethodPublic, {"entry"});
}
} // namespace Game

// The save does not use these names: Awake and SelectCharacter spell "One" and "Two" themselves,
// so renaming a value here leaves saved groups readable.
BREVIX_DEFINE_ENUM(Game::CharracterSelection::Group, Game::kGameImage, "CharracterSelection", "Group")
{
    BREVIX_ENUM_VALUE(Game::CharracterSelection::Group, One);
    BREVIX_ENUM_VALUE(Game::CharracterSelection::Group, Two);
}
