/*
 * Runs the garage's customisation screen: one behaviour switches areas and part lists and turns
 * the kart, another fills a part list and answers its taps. Setup refreshes the list elements
 * through Unchase and UnchaseItems, then hands the kart to a static that the lists share. A tap
 * reaches OnCliciItem, which opens the purchase pop-up or takes a shared lock and starts
 * WaitToPutItem, where the part is fitted, saved as equipped and reported. Ownership is a saved
 * flag keyed by item id, and list elements carry that id as their name.
 */
#include "game/garage/UICustomize.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/Mouse.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/UIManager.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/garage/PurchasePopUps.h"
#include "game/online/UserInfo.h"
#include "game/save/CloudStorage.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/SavedKeys.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UIDragScrollView.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UIToggle.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
// Starts null and is created by FillPartsDicctionary or CurrentItem, whichever needs it first, so
// readers must test it for null.
brevix::Dictionary<brevix::String*, ItemGame*>* UICustomMoto::myItems = nullptr;
// Written by Setup; OnCliciItem looks the kart up by name when this reference is no longer usable.
OrmelEngine::Transform* UICustomMoto::Moto = nullptr;
// Taken in OnCliciItem and released at the end of WaitToPutItem, or in OnCliciItem's catch when
// the fitting could not be started.
bool UICustomMoto::lockdown = false;

namespace uicustomize_detail
{
using OrmelEngine::GameObject;
using OrmelEngine::Object;
using OrmelEngine::Sprite;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;
using Tween::LeanTween;

// Asks the engine's own conversion to bool instead of comparing the pointer with nullptr. Scene
// references here go through this test, so a widget left out of a scene is skipped.
bool Present(Object* object) { return Object::op_Implicit(object); }

// Takes any component, so the same helper serves the area buttons and the part toggles. The tween
// runs on the widget's game object, with one factor for the three axes.
void Scale(OrmelEngine::Component* widget, float factor)
{
    if (Present(widget))
        LeanTween::scale(widget->get_gameObject(), Vector3{factor, factor, factor}, UICustomize::kScaleSeconds);
}

// The picture is on the toggle's own object; a toggle without a UI2DSprite keeps its look.
void ToggleIcon(UIToggle* toggle, Sprite* sprite)
{
    if (!Present(toggle))
        return;
    if (UI2DSprite* icon = toggle->GetComponent<UI2DSprite>(); Present(icon))
        icon->set_sprite2D(sprite);
}

void ButtonSprite(UIButton* button, Sprite* sprite)
{
    if (Present(button))
        button->set_normalSprite2D(sprite);
}

// The element itself must exist, but the result may be absent: the price object is destroyed once
// an item is owned. Callers test the result before using it.
Transform* PriceChild(Transform* element)
{
    return brevix::NotNull(element)->FindChild(brevix::Intern(u"ItemPrice"));
}

// Accepts a missing element, which SetSelectedItem relies on when nothing was selected before.
void ShowSelected(Transform* element, Sprite* sprite)
{
    if (!Present(element))
        return;
    if (UI2DSprite* background = element->GetComponent<UI2DSprite>(); Present(background))
        background->set_sprite2D(sprite);
}
} // namespace uicustomize_detail

// ---- ItemGame ------------------------------------------------------------------------------

bool ItemGame::get_unlocked() { return SavedKeys::ReadInt(id) == 1; }

void ItemGame::set_unlocked(bool value)
{
    // Both copies are written because reading prefers the cloud's flag: a change made in the save
    // alone could be hidden by an older cloud value. False stores 0 and does not remove the key.
    CryptoPlayerPrefs::SetInt(id, value ? 1 : 0);
    CloudStorage::SetInt(id, value ? 1 : 0);
}

// ---- UICustomize ---------------------------------------------------------------------------

void UICustomize::ctor()
{
    BrevixBehaviour::ctor();
    // Wheels is the enum's zero, so this start value has to be written out. It stays until
    // ChangeCustomArea receives one of the three toggles.
    PartIndex = VehiclePart::Chasis;
}

// The list refresh comes before the kart test, so prices and selection are also brought up to date
// in a scene that has no kart.
void UICustomize::Setup()
{
    namespace cd = uicustomize_detail;
    if (cd::Present(tglWheels))
        tglWheels->set_value(true);
    Unchase();
    // A main UI without the garage kart (a scene of its menus alone) builds none.
    if (!cd::Present(Moto))
        return;
    // Left unset when there is no kart, which is why Update tests it before turning.
    motoCenter = Moto->get_parent();
    UICustomMoto::Moto = Moto;
    // Comes before LoadCustom so that the positions are taken before the saved parts go on;
    // OnCliciItem calls the matching SetPartsOriginalPos before it fits another part.
    CustomizeVehicle::GetPartsOriginalPos(UICustomMoto::Moto);
    CustomizeVehicle::LoadCustom(UICustomMoto::Moto, false);
}

// Can be called again at any time: an element whose price is already gone is passed over, and the
// labels of locked items are written anew.
void UICustomize::Unchase()
{
    namespace cd = uicustomize_detail;
    for (UIScrollView* list : {sclvWheels, sclvChasis, sclvEscape})
    {
        if (!cd::Present(list))
            continue;
        cd::Transform* content = list->get_transform();
        if (content->get_childCount() == 0)
            continue;
        // The UICustomMoto sits on the first child of the scroll view, not on the view itself. The
        // child count is tested above because GetChild(0) needs at least one child.
        brevix::NotNull(content->GetChild(0)->GetComponent<UICustomMoto>())->UnchaseItems();
    }
}

// Only the Stats zone is carried over on start; any other zone, Character included, opens the
// Vehicle area.
void UICustomize::Start() { ToogleCustomArea(UIManager::UIZone == Zone::Stats ? 2 : 1); }

void UICustomize::ChangeCustomVehicle() { ToogleCustomArea(1); }
void UICustomize::ChangeCustomStats() { ToogleCustomArea(2); }
void UICustomize::ChangeCustomCharacter() { ToogleCustomArea(3); }

// Switches the whole screen to one area. A number outside 1 to 3 returns before anything is
// changed, so the previous area, zone and pictures stay as they were.
void UICustomize::ToogleCustomArea(int32_t area)
{
    namespace cd = uicustomize_detail;
    if (area < 1 || area > 3)
        return;
    CustomArea = area;
    // Must be set before the animation calls below, which pass this static and not the area
    // number.
    UIManager::UIZone = area == 1 ? Zone::Vehicle : area == 2 ? Zone::Stats : Zone::Character;
    cd::ButtonSprite(btnCustomVehicle, area == 1 ? sprtCustomVehicleEnable : sprtCustomVehicleDisable);
    cd::ButtonSprite(btnCustomStats, area == 2 ? sprtCustomStatsEnable : sprtCustomStatsDisable);
    cd::ButtonSprite(btnCustomCharacter, area == 3 ? sprtCustomCharacterEnable : sprtCustomCharacterDisable);
    // With the touch area off, a drag over the Stats or Character panel does not start turning the
    // kart.
    if (cd::Present(EventListenerMoto))
        EventListenerMoto->set_enabled(area == 1);
    if (area != 1)
        ResetSwipes();
    // The chosen button grows first, then the others in the screen's order.
    switch (area)
    {
    case 1:
        cd::Scale(btnCustomVehicle, kSelectedScale), cd::Scale(btnCustomStats, 1), cd::Scale(btnCustomCharacter, 1);
        break;
    case 2:
        cd::Scale(btnCustomStats, kSelectedScale), cd::Scale(btnCustomVehicle, 1), cd::Scale(btnCustomCharacter, 1);
        break;
    default:
        cd::Scale(btnCustomCharacter, kSelectedScale), cd::Scale(btnCustomStats, 1), cd::Scale(btnCustomVehicle, 1);
        break;
    }
    // The mask is shown for Stats and Character and hidden for Vehicle. Both the manager and its
    // mask may be missing.
    if (UIManager* manager = UIManager::uiManager; cd::Present(manager) && cd::Present(manager->MaskGarage))
        manager->MaskGarage->SetActive(area != 1);
    cd::GameObject* panel = area == 1 ? pnlCustomVehicle : area == 2 ? pnlCustomStats : pnlCustomCharacter;
    // A panel that is already active can animate at once. An inactive one goes through
    // onChangeWait, which activates it and gives it 0.1 seconds first.
    if (VEXATools::GetActive(panel))
        AnimationsManager::Change(UIManager::UIZone);
    else
        StartCoroutine(onChangeWait(area).AsEnumerator());
}

// The area picks the panel to activate, but the zone is read after the wait. If Stats and then
// Character are pressed within 0.1 seconds, both coroutines therefore ask for the Character zone.
brevix::Enumerator UICustomize::onChangeWait(int32_t area)
{
    VEXATools::SetActive(area == 3 ? pnlCustomCharacter : area == 2 ? pnlCustomStats : pnlCustomVehicle, true);
    co_yield OrmelEngine::NewWaitForSeconds(kPanelWait);
    AnimationsManager::Change(UIManager::UIZone);
}

// Finds the row whose toggle was passed, updates the toggles, pictures and drag target from it,
// and then sets the visibility of the lists in one place at the end.
void UICustomize::ChangeCustomArea(UIToggle* toggle)
{
    namespace cd = uicustomize_detail;
    struct Row
    {
        UIToggle* toggle;
        UIScrollView* list;
        VehiclePart part;
    };
    // Ties each toggle to its list and to the PartIndex value it stands for; a further part type
    // would need a row here as well as its own picture, scale and visibility lines below.
    const Row rows[] = {{tglWheels, sclvWheels, VehiclePart::Wheels},
                        {tglChasis, sclvChasis, VehiclePart::Chasis},
                        {tglEscape, sclvEscape, VehiclePart::Escape}};
    for (const Row& row : rows)
    {
        // The presence test comes first because a null argument would otherwise match a row whose
        // toggle field is unset.
        if (!cd::Present(toggle) || toggle != row.toggle)
            continue;
        for (const Row& other : rows)
            if (other.toggle != toggle && cd::Present(other.toggle))
                other.toggle->set_value(false);
        cd::ToggleIcon(tglWheels, toggle == tglWheels ? sprtWheelsEnable : sprtWheelsDisable);
        cd::ToggleIcon(tglChasis, toggle == tglChasis ? sprtChasisEnable : sprtChasisDisable);
        cd::ToggleIcon(tglEscape, toggle == tglEscape ? sprtEscapeEnable : sprtEscapeDisable);
        // The chosen toggle grows first, then the others in the screen's order.
        if (toggle == tglWheels)
            cd::Scale(tglWheels, kSelectedScale), cd::Scale(tglChasis, 1), cd::Scale(tglEscape, 1);
        else if (toggle == tglChasis)
            cd::Scale(tglChasis, kSelectedScale), cd::Scale(tglEscape, 1), cd::Scale(tglWheels, 1);
        else
            cd::Scale(tglEscape, kSelectedScale), cd::Scale(tglChasis, 1), cd::Scale(tglWheels, 1);
        // Points the drag area at the newly chosen list; otherwise a swipe would go on scrolling
        // the previous one.
        if (cd::Present(drgCustomList))
            drgCustomList->scrollView = row.list;
        ResetSwipes();
        // Reached only for a matching toggle, so an unknown one hides the lists but leaves
        // PartIndex alone.
        PartIndex = row.part;
        break;
    }
    // Guards the comparisons below: a null toggle equals an unset tglWheels, and without this flag
    // the wheels list would be shown for it.
    bool known = cd::Present(toggle);
    VEXATools::SetActive(cd::Present(sclvWheels) ? sclvWheels->get_gameObject() : nullptr, known && toggle == tglWheels);
    VEXATools::SetActive(cd::Present(sclvEscape) ? sclvEscape->get_gameObject() : nullptr, known && toggle == tglEscape);
    VEXATools::SetActive(cd::Present(sclvChasis) ? sclvChasis->get_gameObject() : nullptr, known && toggle == tglChasis);
}

// Sends back all three lists, not just the visible one, so a list opened later does not keep its
// old scroll position.
void UICustomize::ResetSwipes()
{
    ++swipeResets;
    for (UIScrollView* list : {sclvWheels, sclvChasis, sclvEscape})
        if (uicustomize_detail::Present(list))
            list->ResetPosition();
}

void UICustomize::OnRotationVehicle() { CanRotateVehicle = true; }

// Turns the kart from the moment OnRotationVehicle arms it until the release. The turn is applied
// before the release is tested, so movement in the last frame still counts.
void UICustomize::Update()
{
    if (!CanRotateVehicle)
        return;
    if (OrmelEngine::Input::get_touchCount() > 0)
    {
        // Despite its name, the field holds the horizontal movement. A finger that moves 12 pixels
        // to the right in a frame gives a rotation of -12 about the vertical axis.
        y = OrmelEngine::Input::GetTouch(0).get_deltaPosition().x;
        if (uicustomize_detail::Present(motoCenter))
            motoCenter->Rotate(OrmelEngine::Vector3{0.0f, -y, 0.0f});
    }
    if (OrmelEngine::Input::GetMouseButtonUp(0))
        CanRotateVehicle = false;
}

// ---- UICustomMoto --------------------------------------------------------------------------

brevix::String* UICustomMoto::Equipped()
{
    switch (MotoPart)
    {
    case Part::Wheels: return UserInfo::get_MotoWheels();
    case Part::Escape: return UserInfo::get_MotoEscape();
    default: return UserInfo::get_MotoChasis();
    }
}

// The default branch takes Chasis, as it does in Equipped and FitPart. Keep the three switches in
// step, or a part would be fitted as one type and saved as another.
void UICustomMoto::SetEquipped(brevix::String* id)
{
    switch (MotoPart)
    {
    case Part::Wheels: UserInfo::set_MotoWheels(id); break;
    case Part::Escape: UserInfo::set_MotoEscape(id); break;
    default: UserInfo::set_MotoChasis(id); break;
    }
}

// Registers this list's items in the shared dictionary, once per component. The flag is per list
// while the dictionary is shared, so each list still adds its own items.
void UICustomMoto::FillPartsDicctionary()
{
    if (fillParts)
        return;
    if (myItems == nullptr)
        myItems = brevix::Dictionary<brevix::String*, ItemGame*>::Create();
    for (int32_t i = 0; i < brevix::NotNull(Items)->get_Count(); ++i)
    {
        ItemGame* item = brevix::NotNull(Items->get_Item(i));
        // A free item is the player's from the first look at its list.
        if (item->price <= 0)
            item->set_unlocked(true);
        // When two items share an id, the first one registered is kept. Add is therefore never
        // called for a key that is already present, such as after a scene is loaded again.
        if (!myItems->ContainsKey(item->id))
            myItems->Add(item->id, item);
    }
    // Set only after the loop, so a pass broken off by an exception is repeated in full next time;
    // the key test above makes that repeat harmless.
    fillParts = true;
}

// Matches items to child elements by name, removes the price of owned ones, marks the equipped one
// and writes the price on locked ones.
void UICustomMoto::UnchaseItems()
{
    namespace cd = uicustomize_detail;
    // Has to run first: it marks free items as owned, so an item priced 0 already loses its price
    // tag in this same pass.
    FillPartsDicctionary();
    brevix::String* equipped = Equipped();
    for (int32_t i = 0; i < Items->get_Count(); ++i)
    {
        ItemGame* item = Items->get_Item(i);
        son = get_transform()->FindChild(item->id);
        // An item without an element of its name in the scene is skipped and the rest are still
        // handled.
        if (!cd::Present(son))
            continue;
        cd::Transform* price = cd::PriceChild(son);
        if (item->get_unlocked())
        {
            if (cd::Present(price))
                cd::Object::Destroy(price->get_gameObject());
            if (brevix::Strings::Equals(item->id, equipped))
            {
                // Remembered so that SetSelectedItem knows which element to change back when
                // another part is chosen.
                currentItem = son;
                cd::ShowSelected(son, itemSelected);
            }
        }
        else if (cd::Present(price))
        {
            cd::Transform* value = price->FindChild(brevix::Intern(u"txItemPriceValue"));
            if (cd::Present(value))
                brevix::NotNull(value->GetComponent<UILabel>())
                    ->set_text(brevix::NewStringUtf8(std::to_string(item->price)));
        }
    }
}

// Looks the element up by name first. If the name is unknown, it falls back to position: the third
// child (i = 2) takes Items[2], so that list must follow the order of the children. The result is
// stored under the element's name, and an element that is no child of this list gives null.
ItemGame* UICustomMoto::CurrentItem(OrmelEngine::Transform* element)
{
    brevix::String* name = brevix::NotNull(element)->get_name();
    ItemGame* found = nullptr;
    if (myItems != nullptr && myItems->TryGetValue(name, found))
        return found;
    OrmelEngine::Transform* list = get_transform();
    for (int32_t i = 0; i < list->get_childCount(); ++i)
    {
        if (list->GetChild(i) != element)
            continue;
        if (myItems == nullptr)
            myItems = brevix::Dictionary<brevix::String*, ItemGame*>::Create();
        ItemGame* item = brevix::NotNull(Items)->get_Item(i);
        myItems->set_Item(name, item);
        return item;
    }
    return nullptr;
}

// Decides what a tap means: ignored during a fitting or after a swipe, fitted when owned, offered
// for purchase when locked.
void UICustomMoto::OnCliciItem(OrmelEngine::Transform* element)
{
    namespace cd = uicustomize_detail;
    // Tested before _item and im are written, so a second tap cannot swap the part while
    // WaitToPutItem is waiting to use them.
    if (lockdown)
        return;
    // A finger that travelled was swiping the list.
    if (SimpleTouch* touch = Mouse::get_GetTouch(); touch != nullptr && touch->distPosMag > kTapPixels)
        return;
    try
    {
        // Kept in fields because WaitToPutItem takes no arguments and reads them a frame step
        // later.
        _item = element;
        im = CurrentItem(element);
        if (im == nullptr)
            return;
        if (!cd::Present(Moto))
            Moto = brevix::NotNull(cd::GameObject::Find(brevix::Intern(u"Moto")))->get_transform();
        if (im->get_unlocked())
        {
            // Taken before the coroutine starts, so no list accepts a tap between here and the end
            // of the fitting.
            lockdown = true;
            CustomizeVehicle::SetPartsOriginalPos(Moto);
            StartCoroutine(WaitToPutItem().AsEnumerator());
        }
        else if (cd::Present(popUpPurchasePart))
            popUpPurchasePart->Show(im, this, element);
    }
    catch (const brevix::ScriptException& failure)
    {
        // If an exception is thrown after the lock was taken but before the coroutine runs,
        // nothing else would release it.
        lockdown = false;
        OrmelEngine::Debug::Log(brevix::NewStringUtf8("ITEM ERROR " + brevix::ExceptionMessage(failure.object())));
    }
}

brevix::Enumerator UICustomMoto::WaitToPutItem()
{
    // Lets the current frame finish between SetPartsOriginalPos and the fitting. The wait stands
    // outside the try block, which covers only the work after it.
    co_yield NewObject<OrmelEngine::WaitForEndOfFrame>();
    // A fitting that fails must not leave every list locked.
    try
    {
        brevix::String* id = brevix::NotNull(im)->id;
        // Fitting comes first on purpose: if it throws, the part is neither saved as equipped nor
        // marked as selected, and nothing is reported.
        FitPart(id);
        SetSelectedItem(_item);
        SendPart(id);
    }
    catch (const brevix::ScriptException& failure)
    {
        OrmelEngine::Debug::Log(brevix::NewStringUtf8("ITEM ERROR " + brevix::ExceptionMessage(failure.object())));
    }
    // Stands after the try block, so a finished and a failed fitting both reach it.
    lockdown = false;
}

void UICustomMoto::FitPart(brevix::String* id)
{
    switch (MotoPart)
    {
    case Part::Wheels: CustomizeVehicle::Wheels(Moto, id, true); break;
    case Part::Escape: CustomizeVehicle::Escape(Moto, id, true); break;
    default: CustomizeVehicle::Chasis(Moto, id, true, false); break;
    }
}

void UICustomMoto::SendPart(brevix::String* id)
{
    // Any type other than Wheels or Escape is reported as "Chasis", in line with the default
    // branches of the switches.
    const char* kind = MotoPart == Part::Wheels ? "Wheels" : MotoPart == Part::Escape ? "Escape" : "Chasis";
    Omniture::SendData(brevix::NewStringUtf8(std::string("Part:") + kind + ":" + brevix::ToUtf8(id)));
}

// Makes the element this list's equipped one, in the save and on screen.
void UICustomMoto::SetSelectedItem(OrmelEngine::Transform* element)
{
    namespace cd = uicustomize_detail;
    // Saves the element's name, which UnchaseItems later compares with the item ids. The two must
    // be the same text, or the selection is not found again on the next refresh.
    SetEquipped(brevix::NotNull(element)->get_name());
    // The price can still be there when the item became owned after the last UnchaseItems.
    if (cd::Transform* price = cd::PriceChild(element); cd::Present(price))
        cd::Object::Destroy(price->get_gameObject());
    // The old element is cleared before the new one is marked. In the reverse order, choosing the
    // element that is already selected would leave it looking unselected.
    cd::ShowSelected(currentItem, itemUnselected);
    currentItem = element;
    cd::ShowSelected(element, itemSelected);
}

// The quoted names are what the runtime knows these members by, so renaming a C++ member does not
// change them.
BREVIX_DEFINE_CLASS(ItemGame, brevix::Object, kGameImage, "", "ItemGame", brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    d.AddField("id", &ItemGame::id);
    d.AddField("metric", &ItemGame::metric);
    d.AddField("price", &ItemGame::price);
    d.AddMethod<&ItemGame::get_unlocked>("get_unlocked", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&ItemGame::set_unlocked>("set_unlocked", kMethodPublic | kMethodSpecialName, {"value"});
}

BREVIX_DEFINE_CLASS(UICustomize, OrmelEngine::BrevixBehaviour, kGameImage, "", "UICustomize", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UICustomize;
    d.AddField("PartIndex", &Self::PartIndex);
    d.AddField("tglWheels", &Self::tglWheels);
    d.AddField("tglChasis", &Self::tglChasis);
    d.AddField("tglEscape", &Self::tglEscape);
    d.AddField("sprtWheelsEnable", &Self::sprtWheelsEnable);
    d.AddField("sprtChasisEnable", &Self::sprtChasisEnable);
    d.AddField("sprtEscapeEnable", &Self::sprtEscapeEnable);
    d.AddField("sprtWheelsDisable", &Self::sprtWheelsDisable);
    d.AddField("sprtChasisDisable", &Self::sprtChasisDisable);
    d.AddField("sprtEscapeDisable", &Self::sprtEscapeDisable);
    d.AddField("btnCustomVehicle", &Self::btnCustomVehicle);
    d.AddField("btnCustomStats", &Self::btnCustomStats);
    d.AddField("btnCustomCharacter", &Self::btnCustomCharacter);
    d.AddField("sprtCustomVehicleEnable", &Self::sprtCustomVehicleEnable);
    d.AddField("sprtCustomStatsEnable", &Self::sprtCustomStatsEnable);
    d.AddField("sprtCustomCharacterEnable", &Self::sprtCustomCharacterEnable);
    d.AddField("sprtCustomVehicleDisable", &Self::sprtCustomVehicleDisable);
    d.AddField("sprtCustomStatsDisable", &Self::sprtCustomStatsDisable);
    d.AddField("sprtCustomCharacterDisable", &Self::sprtCustomCharacterDisable);
    d.AddField("sclvWheels", &Self::sclvWheels);
    d.AddField("sclvChasis", &Self::sclvChasis);
    d.AddField("sclvEscape", &Self::sclvEscape);
    d.AddField("drgCustomList", &Self::drgCustomList);
    d.AddField("EventListenerMoto", &Self::EventListenerMoto);
    d.AddField("pnlCustomVehicle", &Self::pnlCustomVehicle);
    d.AddField("pnlCustomStats", &Self::pnlCustomStats);
    d.AddField("pnlCustomCharacter", &Self::pnlCustomCharacter);
    d.AddField("Moto", &Self::Moto);
    // The private flag belongs to the runtime's description only; in C++ these fields are public
    // members of the struct.
    d.AddField("motoCenter", &Self::motoCenter, kFieldPrivate);
    d.AddField("CanRotateVehicle", &Self::CanRotateVehicle, kFieldPrivate);
    d.AddField("y", &Self::y, kFieldPrivate);
    d.AddField("CustomArea", &Self::CustomArea, kFieldPrivate);
    d.AddField("swipeResets", &Self::swipeResets, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::Unchase>("Unchase", kMethodPublic);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::ChangeCustomVehicle>("ChangeCustomVehicle", kMethodPublic);
    d.AddMethod<&Self::ChangeCustomStats>("ChangeCustomStats", kMethodPublic);
    d.AddMethod<&Self::ChangeCustomCharacter>("ChangeCustomCharacter", kMethodPublic);
    d.AddMethod<&Self::ToogleCustomArea>("ToogleCustomArea", kMethodPublic, {"area"});
    d.AddMethod<&Self::ChangeCustomArea>("ChangeCustomArea", kMethodPublic, {"toggle"});
    d.AddMethod<&Self::ResetSwipes>("ResetSwipes", kMethodPublic);
    d.AddMethod<&Self::onChangeWait>("onChangeWait", kMethodPrivate, {"area"});
    d.AddMethod<&Self::OnRotationVehicle>("OnRotationVehicle", kMethodPublic);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}

// The odd spellings, such as OnCliciItem and FillPartsDicctionary, are part of the registered
// names and have to match whatever looks them up. FitPart, SendPart, Equipped and SetEquipped are
// not registered and are reached from C++ alone.
BREVIX_DEFINE_CLASS(UICustomMoto, OrmelEngine::BrevixBehaviour, kGameImage, "", "UICustomMoto", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UICustomMoto;
    d.AddStaticField("myItems", &Self::myItems);
    d.AddStaticField("Moto", &Self::Moto);
    d.AddStaticField("lockdown", &Self::lockdown);
    d.AddField("MotoPart", &Self::MotoPart);
    d.AddField("Items", &Self::Items);
    d.AddField("popUpPurchasePart", &Self::popUpPurchasePart);
    d.AddField("itemSelected", &Self::itemSelected);
    d.AddField("itemUnselected", &Self::itemUnselected);
    d.AddField("currentItem", &Self::currentItem, kFieldPrivate);
    d.AddField("son", &Self::son, kFieldPrivate);
    d.AddField("fillParts", &Self::fillParts, kFieldPrivate);
    d.AddField("_item", &Self::_item, kFieldPrivate);
    d.AddField("im", &Self::im, kFieldPrivate);
    d.AddMethod<&Self::UnchaseItems>("UnchaseItems", kMethodPublic);
    d.AddMethod<&Self::FillPartsDicctionary>("FillPartsDicctionary", kMethodPublic);
    d.AddMethod<&Self::OnCliciItem>("OnCliciItem", kMethodPublic, {"element"});
    d.AddMethod<&Self::CurrentItem>("CurrentItem", kMethodPublic, {"element"});
    d.AddMethod<&Self::WaitToPutItem>("WaitToPutItem", kMethodPrivate);
    d.AddMethod<&Self::SetSelectedItem>("SetSelectedItem", kMethodPublic, {"element"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::VehiclePart, Game::kGameImage, "", "VehiclePart")
{
    BREVIX_ENUM_VALUE(Game::VehiclePart, Wheels);
    BREVIX_ENUM_VALUE(Game::VehiclePart, Chasis);
    BREVIX_ENUM_VALUE(Game::VehiclePart, Escape);
}

// The numbers differ from VehiclePart: 0 is Chasis here and Wheels there, so convert between the
// two by name and never by a cast.
BREVIX_DEFINE_ENUM(Game::Part, Game::kGameImage, "", "Part")
{
    BREVIX_ENUM_VALUE(Game::Part, Chasis);
    BREVIX_ENUM_VALUE(Game::Part, Escape);
    BREVIX_ENUM_VALUE(Game::Part, Wheels);
}
