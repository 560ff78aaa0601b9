/*
 * Runs one column of the garage carousel, from its layout at start to the drags, flings and taps
 * of each frame. Start marks locked, owned and fitted items, turns the order so that the fitted
 * one leads, spaces them downwards and slides the column in. Update then reads the press: a drag
 * turns the kart or moves the column, a release after a long travel leaves a decaying slide, and a
 * tap opens the buy panel or schedules a fitting. A completed purchase and a scheduled fitting
 * both end in EquipItem, which swaps the highlight and hands the part identifier to
 * CustomizeVehicle. That identifier lives in the item's name, so a rename has to keep the second
 * field.
 */
#include "game/garage/CustomPart.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/Mouse.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/UIManager.h"
#include "game/garage/BuyElement.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace custompart_detail
{
using brevix::BoxValue;
using brevix::Strings;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

// Asks the engine's own conversion to bool instead of comparing the pointer with nullptr.
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

brevix::Array<brevix::String*>* Fields(Transform* item) { return brevix::Strings::Split(item->get_name(), u"_"); }

// Null when the name has too few fields, so callers need no length check: index 1 of
// "4_CHS-003_Foo" gives "CHS-003", index 1 of a name without an underscore gives null.
brevix::String* Field(Transform* item, int32_t index)
{
    brevix::Array<brevix::String*>* fields = Fields(item);
    return static_cast<int32_t>(fields->Count()) > index ? (*fields)[index] : nullptr;
}

// Ownership is the number 1 saved under the part identifier itself; an identifier with no entry
// reads as 0 and counts as locked, as does a null one.
bool Owned(brevix::String* identifier) { return identifier != nullptr && GhostPrefs::GetInt(identifier, 0) == 1; }

// These keys have to match the ones CustomizeVehicle passes to Loadable, which writes its default
// part under the same names.
brevix::String* FittedKey()
{
    switch (CustomPart::PartType)
    {
    case CustomPart::TypeOf::Chasis: return brevix::Intern(u"MyChasis");
    case CustomPart::TypeOf::Escape: return brevix::Intern(u"MyEscape");
    default: return brevix::Intern(u"MyWheels");
    }
}

// A missing item or renderer gives null, which Background accepts, so callers can chain the two
// without a check.
OrmelEngine::Material* MaterialOf(Transform* item)
{
    OrmelEngine::Renderer* renderer = Present(item) ? item->GetComponent<OrmelEngine::Renderer>() : nullptr;
    return Present(renderer) ? renderer->get_material() : nullptr;
}

// The material's background variant from the last character of its main texture's name ("1" to
// "3"); another character leaves it as it is.
void Background(OrmelEngine::Material* material, brevix::Array<OrmelEngine::Texture*>* variants)
{
    if (!Present(material) || variants == nullptr)
        return;
    OrmelEngine::Texture* texture = material->get_mainTexture();
    if (!Present(texture))
        return;
    std::u16string_view name = brevix::NotNull(texture->get_name())->View();
    if (name.empty())
        return;
    // A name ending in "2" gives index 1. The digit comes from the texture now in place, so
    // switching between backColor and backBW keeps the same variant only while both arrays hold
    // textures whose names end in their index plus one.
    int32_t variant = static_cast<int32_t>(name.back()) - static_cast<int32_t>(u'1');
    if (variant < 0 || variant > 2 || variant >= static_cast<int32_t>(variants->Count()))
        return;
    material->set_mainTexture((*variants)[variant]);
}

// The result may be absent, so callers test it with Present before they switch the tag on or off.
Transform* PriceBox(Transform* item) { return item->FindChild(brevix::Intern(u"PriceBoxItems")); }

void SetCollider(Transform* item, bool enabled)
{
    if (auto* collider = item->GetComponent<OrmelEngine::Collider>())
        collider->set_enabled(enabled);
}
} // namespace custompart_detail

namespace cpd = custompart_detail;

void CustomPart::ctor()
{
    BrevixBehaviour::ctor();
    // Upper end of the column's travel, in world height; MoveColumn clamps to it and SlideForce
    // stops there.
    YLimit = 50.0f;
}

void CustomPart::Awake()
{
    // The lower end of the travel is taken from the parent when one is set, otherwise from the
    // column's own height. It is read before Start's slide-in lifts the column, which would raise
    // the limit by the same amount.
    CurrPos = cpd::Present(parent) ? parent->get_position().y : get_transform()->get_position().y;
}

void CustomPart::Start()
{
    // The kart's layout is captured once, by the first column to start: at the wake the garage
    // has not fitted the saved parts yet, and a restore by child order would then put the
    // frame where a pivot was.
    if (!initSetup && cpd::Present(MyMoto))
    {
        // The flag goes up only in a column that has a kart, so one without MyMoto leaves the
        // capture to a later column.
        initSetup = true;
        CustomizeVehicle::GetPartsOriginalPos(MyMoto);
    }
    // The order matters: DistributeItems places items by child index, which ItemOrder has just
    // rearranged, and inicPos must be read before swipeAnimation lifts the column, because the
    // slide ends there.
    UnchaseItems();
    ItemOrder();
    DistributeItems();
    inicPos = get_transform()->get_localPosition();
    StartCoroutine(swipeAnimation().AsEnumerator());
}

// Sorts the items into three states by the saved prefs: locked ones lose their collider and show
// the price tag, owned ones hide the tag, and the fitted one also gets the coloured background.
void CustomPart::UnchaseItems()
{
    OrmelEngine::Transform* column = get_transform();
    for (int32_t i = 0; i < column->get_childCount(); ++i)
    {
        OrmelEngine::Transform* item = column->GetChild(i);
        brevix::Array<brevix::String*>* fields = cpd::Fields(item);
        // A child whose name holds no identifier is left untouched.
        if (fields->Count() < 2)
            continue;
        brevix::String* identifier = (*fields)[1];
        OrmelEngine::Transform* price = cpd::PriceBox(item);
        if (!cpd::Owned(identifier))
        {
            // With the item's own collider off, the price tag is what a tap on a locked item is
            // meant to land on.
            cpd::SetCollider(item, false);
            if (cpd::Present(price))
                price->get_gameObject()->SetActive(true);
            continue;
        }
        brevix::String* fitted = GhostPrefs::GetString(cpd::FittedKey(), nullptr);
        if (brevix::Strings::Equals(fitted, identifier))
        {
            // Keeping the material lets the next EquipItem turn this item grey again.
            back = cpd::MaterialOf(item);
            cpd::Background(back, backColor);
        }
        else
            cpd::SetCollider(item, true);
        if (cpd::Present(price))
            price->get_gameObject()->SetActive(false);
    }
}

// Rotates the column so that the fitted part comes first and the others follow in their old
// sequence, wrapping round at the end. The kind comes from the camera's state here, not from
// PartType; in any other state names and order stay as they are.
void CustomPart::ItemOrder()
{
    brevix::String* current = nullptr;
    switch (CameraBehaviour::State)
    {
    case CameraBehaviour::Phase::CustomChasis:
        current = CustomizeVehicle::MyChasis;
        break;
    case CameraBehaviour::Phase::CustomEscape:
        current = CustomizeVehicle::MyEscape;
        break;
    case CameraBehaviour::Phase::CustomWheels:
        current = CustomizeVehicle::MyWheels;
        break;
    default:
        return;
    }
    OrmelEngine::Transform* column = get_transform();
    int32_t count = column->get_childCount();
    if (count == 0)
        return;
    // Without a match d stays 0 and the old first item leads; with several matches the last one
    // wins.
    int32_t d = 0;
    for (int32_t i = 0; i < count; ++i)
        if (brevix::Strings::Equals(cpd::Field(column->GetChild(i), 1), current))
            d = i;
    auto* ordered = brevix::NewArray<OrmelEngine::Transform*>(count);
    // Numbers begin at 4 and wrap to 1 after count. With six items and the fitted one at index 2,
    // the children 2, 3, 4, 5, 0, 1 are named 4, 5, 6, 1, 2, 3.
    int32_t n = 4;
    for (int32_t j = 0; j < count; ++j)
    {
        OrmelEngine::Transform* item = column->GetChild(d);
        brevix::Array<brevix::String*>* fields = cpd::Fields(item);
        std::string number = std::to_string(n);
        std::u16string name(number.begin(), number.end());
        // Only the order number changes: the identifier and the analytics name are carried over,
        // since UnchaseItems and EquipItem read them back from the name, and later fields are
        // dropped.
        for (int32_t k = 1; k < static_cast<int32_t>(fields->Count()) && k < 3; ++k)
        {
            name += u"_";
            name += (*fields)[k]->View();
        }
        item->set_name(brevix::NewString(name));
        (*ordered)[j] = item;
        n = n < count ? n + 1 : 1;
        d = d + 1 < count ? d + 1 : 0;
    }
    // Items are detached only now, because the loop above still finds them by their old child
    // index; they then return in the new sequence.
    for (int32_t j = 0; j < count; ++j)
        (*ordered)[j]->set_parent(nullptr);
    for (int32_t j = 0; j < count; ++j)
        (*ordered)[j]->set_parent(column);
}

// Gathers every item at StartPosition, then moves each one down by its own height plus the gap,
// times its index. A scale of 1 and a DivisorLine of 0.5 give offsets of 0, -1.5 and -3.
void CustomPart::DistributeItems()
{
    OrmelEngine::Transform* column = get_transform();
    int32_t count = column->get_childCount();
    for (int32_t i = 0; i < count; ++i)
        column->GetChild(i)->set_localPosition(StartPosition);
    Posisionator = 0;
    ObjectsPosition = brevix::NewArray<OrmelEngine::Vector3>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        OrmelEngine::Transform* item = column->GetChild(i);
        OrmelEngine::Vector3 at = item->get_position();
        // The offset uses this item's own scale rather than a running sum, so the spacing is even
        // only when the items share one height.
        at.y += (item->get_localScale().y + DivisorLine) * static_cast<float>(Posisionator);
        item->set_position(at);
        --Posisionator;
        (*ObjectsPosition)[i] = item->get_position();
    }
}

// Lifts the column 5 units above its place, waits, and glides it back to inicPos.
brevix::Enumerator CustomPart::swipeAnimation()
{
    OrmelEngine::Transform* column = get_transform();
    column->set_localPosition(column->get_localPosition() + OrmelEngine::Vector3{0, 5, 0});
    bool chassis = brevix::NotNull(get_gameObject()->get_name())->View() == u"cntChasis";
    // The column named "cntChasis" waits longer than the others before it comes in.
    co_yield OrmelEngine::NewWaitForSeconds(chassis ? 1.35f : 0.25f);
    Tween::iTween::MoveTo(get_gameObject(), Tween::Options({{"y", brevix::BoxValue(inicPos.y)},
                                                            {"easetype", brevix::BoxValue(Tween::EaseType::easeOutCirc)},
                                                            {"time", brevix::BoxValue(0.75f)},
                                                            {"islocal", brevix::BoxValue(true)}}));
}

// Both the drag and the slide go through here, so neither can take the column out of its range.
void CustomPart::MoveColumn(float dy)
{
    OrmelEngine::Transform* column = get_transform();
    OrmelEngine::Vector3 at = column->get_position();
    at.y += dy;
    // With CurrPos 2 and YLimit 50, a move of 0.3 from 49.9 ends at exactly 50, the value
    // SlideForce compares against.
    at.y = at.y < CurrPos ? CurrPos : at.y > YLimit ? YLimit : at.y;
    column->set_position(at);
}

void CustomPart::motoRotation(OrmelEngine::Transform* moto)
{
    SimpleTouch* touch = Mouse::get_GetTouch();
    if (!cpd::Present(moto) || touch == nullptr)
        return;
    // The sign is turned round: a drag of 12 pixels to the right rotates by -12 about the y axis.
    moto->Rotate(OrmelEngine::Vector3{0, -touch->deltaPos.x, 0});
}

void CustomPart::Update()
{
    using OrmelEngine::Input;
    // Either flag stops everything below, including a slide in progress, which goes on with its
    // remaining force once input is allowed again.
    if (noInteractuate || !OptionsController::canInteractuate)
        return;
    SimpleTouch* main = Mouse::get_GetTouch();
    if (Input::GetMouseButton(0) && main != nullptr)
    {
        // Remembered for the rest of the press, because one of the fingers may already be up when
        // the release is handled.
        if (Input::get_touchCount() >= 2)
            lostOportunity = true;
        // The kart is tested first, so a drag that starts a rotation does not scroll the column as
        // well. Scrolling moves 1 unit for 40 pixels.
        if (cpd::Present(MotoCollider) && Mouse::hasCollidedFirst(MotoCollider))
            motoRotation(MyMoto);
        else if (cpd::Present(StaticCollider) && Mouse::hasCollided(StaticCollider))
            MoveColumn(main->deltaPos.y * kDragFactor);
    }
    if (Input::GetMouseButtonUp(0) && main != nullptr)
    {
        OrmelEngine::Collider* tapped = main->currentColl;
        if (cpd::Present(tapped) && main->distPosMag < kTapPixels)
        {
            OrmelEngine::Transform* object = tapped->get_transform();
            OrmelEngine::Transform* up = object->get_parent();
            // A tap may land on an item, which is a direct child, or on its price tag, one level
            // further down. Both belong to this column; hits on other objects are ignored.
            bool mine = up == get_transform() || (cpd::Present(up) && up->get_parent() == get_transform());
            OrmelEngine::BrevixBehaviour* tutorial = cpd::Present(IM::Manager) ? IM::Manager->tm : nullptr;
            bool tutorialShown = cpd::Present(tutorial) && tutorial->get_gameObject()->get_activeInHierarchy();
            if (canPutTheItem && !tutorialShown && mine)
            {
                if (brevix::NotNull(object->get_name())->View() == u"PriceBoxItems")
                {
                    // A press that had two fingers down cannot buy; the flag waits for a release
                    // that does not end on a price tag.
                    if (lostOportunity)
                        return;
                    // From the next frame Update stops at its first check until this flag is set
                    // again, so the column rests behind the buy panel.
                    OptionsController::canInteractuate = false;
                    SubscribeOnce(IM::BuyIten,
                                  Handler<brevix::ActionOf<brevix::String*>>(StaticClass(), this, "OnBuyItem", 1));
                    // The tapped object is the tag, so its parent is the item; OnBuyItem fits this
                    // one after the purchase.
                    PresentItem = up;
                    // The buy panel sells, and after the purchase fits, the part offered here.
                    CustomizedPart = cpd::Field(up, 1);
                    if (cpd::Present(BuyPopUp))
                        BuyPopUp->SetActive(true);
                }
                else
                {
                    // Blocks further taps until equipItem runs 0.1 later, so two quick taps cannot
                    // schedule two fittings.
                    canPutTheItem = false;
                    // Pieces still moving from the previous fitting are stopped and put back
                    // before the next part goes on.
                    if (cpd::Present(MyMoto))
                        CustomizeVehicle::SetPartsOriginalPos(MyMoto);
                    // Invoke calls by name and passes no argument, so the target waits in this
                    // field.
                    coll2 = object;
                    Invoke(brevix::Intern(u"equipItem"), kEquipDelay);
                }
            }
        }
        else if (main->distPosMag >= kTapPixels)
            fingerForce = main->deltaPos.y * kFlingFactor;
        lostOportunity = false;
    }
    SlideForce();
}

// Carries on the movement of a fling: a last step of 50 pixels gives a force of 0.5, so the column
// moves 0.49, then 0.48, and so on until nothing is left. The loss is per frame, not per second.
void CustomPart::SlideForce()
{
    if (fingerForce == 0.0f || get_transform()->get_position().y == YLimit)
        return;
    // Less than one step of loss is set to zero, otherwise the force would swing round zero and
    // never end.
    if (fingerForce > kFlingLoss)
        fingerForce -= kFlingLoss;
    else if (fingerForce < -kFlingLoss)
        fingerForce += kFlingLoss;
    else
        fingerForce = 0.0f;
    MoveColumn(fingerForce);
}

// The delayed half of a tap: opens the column for taps again, then fits the item kept in coll2.
void CustomPart::equipItem()
{
    canPutTheItem = true;
    EquipItem(coll2);
}

// Fits the part named by the item and moves the highlight to it. It is reached after the delay of
// a tap or directly from OnBuyItem, and an item without an identifier ends it before anything on
// the kart changes.
void CustomPart::EquipItem(OrmelEngine::Transform* coll)
{
    if (!cpd::Present(coll))
        return;
    PresentItem = coll;
    brevix::Array<brevix::String*>* fields = cpd::Fields(coll);
    brevix::String* identifier = fields->Count() > 1 ? (*fields)[1] : nullptr;
    brevix::String* analytics = fields->Count() > 2 ? (*fields)[2] : brevix::Intern(u"");
    if (identifier == nullptr)
        return;
    // With no item highlighted yet there is no grey to restore: only the new one is highlighted.
    if (cpd::Present(back))
        cpd::Background(back, backBW);
    // The old material has to be greyed before back is overwritten, as no other reference to it is
    // kept. Choosing the same item again greys it and colours it once more.
    back = cpd::MaterialOf(coll);
    cpd::Background(back, backColor);
    CustomizedPart = identifier;
    // The label starts with the exhaust's event name, so the Escape case does not set one.
    const char16_t* label = u"Torneo:Customizar:Mofles:";
    switch (PartType)
    {
    case TypeOf::Chasis:
        CustomizeVehicle::Chasis(MyMoto, identifier, true, false);
        label = u"Torneo:Customizar:Chasis:";
        break;
    case TypeOf::Wheels:
        CustomizeVehicle::Wheels(MyMoto, identifier, true);
        label = u"Torneo:Customizar:Ruedas:";
        break;
    case TypeOf::Escape:
        CustomizeVehicle::Escape(MyMoto, identifier, true);
        break;
    }
    GA_Design::NewEvent(brevix::Strings::Concat(brevix::Intern(label), analytics));
    if (cpd::Present(PartSound))
        PartSound->Play();
}

// Receives the buy panel's answer. A null or empty name fits nothing, and the subscription ends in
// either case, so the next tap on a price tag starts with a fresh one.
void CustomPart::OnBuyItem(brevix::String* itemName)
{
    if (itemName != nullptr && itemName->View().size() > 0)
        EquipItem(PresentItem);
    Unsubscribe(IM::BuyIten, Handler<brevix::ActionOf<brevix::String*>>(StaticClass(), this, "OnBuyItem", 1));
}

// The names given here are also used as text: Invoke asks for "equipItem" and Handler for
// "OnBuyItem", so a method and its strings have to change together. Instance fields go through
// StoredField, statics do not.
BREVIX_DEFINE_CLASS(CustomPart, OrmelEngine::BrevixBehaviour, kGameImage, "", "CustomPart", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = CustomPart;
    d.AddStaticField("PartType", &Self::PartType);
    d.AddStaticField("PresentItem", &Self::PresentItem);
    d.AddStaticField("initSetup", &Self::initSetup);
    d.AddStaticField("CustomizedPart", &Self::CustomizedPart);
    d.AddStaticField("canPutTheItem", &Self::canPutTheItem);
    d.AddStaticField("noInteractuate", &Self::noInteractuate);
    StoredField(d.AddField("BuyPopUp", &Self::BuyPopUp));
    StoredField(d.AddField("MyMoto", &Self::MyMoto));
    StoredField(d.AddField("BuyPropieties", &Self::BuyPropieties));
    StoredField(d.AddField("YLimit", &Self::YLimit));
    StoredField(d.AddField("CurrPos", &Self::CurrPos));
    StoredField(d.AddField("CurrentFingerPos", &Self::CurrentFingerPos));
    StoredField(d.AddField("CurrentScale", &Self::CurrentScale));
    StoredField(d.AddField("StartPosition", &Self::StartPosition));
    StoredField(d.AddField("ObjectsPosition", &Self::ObjectsPosition));
    StoredField(d.AddField("inicPos", &Self::inicPos));
    StoredField(d.AddField("IsSlide", &Self::IsSlide));
    StoredField(d.AddField("BuyCollision", &Self::BuyCollision));
    StoredField(d.AddField("DivisorLine", &Self::DivisorLine));
    StoredField(d.AddField("Posisionator", &Self::Posisionator));
    StoredField(d.AddField("SlideCam", &Self::SlideCam));
    StoredField(d.AddField("PartSound", &Self::PartSound));
    StoredField(d.AddField("StaticCollider", &Self::StaticCollider));
    StoredField(d.AddField("MotoCollider", &Self::MotoCollider));
    StoredField(d.AddField("backBW", &Self::backBW));
    StoredField(d.AddField("backColor", &Self::backColor));
    StoredField(d.AddField("back", &Self::back));
    StoredField(d.AddField("parent", &Self::parent));
    StoredField(d.AddField("coll2", &Self::coll2));
    StoredField(d.AddField("lostOportunity", &Self::lostOportunity));
    StoredField(d.AddField("fingerForce", &Self::fingerForce));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::UnchaseItems>("UnchaseItems");
    d.AddMethod<&Self::equipItem>("equipItem");
    d.AddMethod<&Self::EquipItem>("EquipItem", kMethodPublic, {"coll"});
    d.AddMethod<&Self::OnBuyItem>("OnBuyItem", kMethodPublic, {"itemName"});
    d.AddMethod<&Self::ItemOrder>("ItemOrder", kMethodPrivate);
    d.AddMethod<&Self::DistributeItems>("DistributeItems", kMethodPrivate);
    d.AddMethod<&Self::SlideForce>("SlideForce", kMethodPrivate);
    d.AddMethod<&Self::motoRotation>("motoRotation", kMethodPrivate, {"moto"});
    d.AddMethod<&Self::swipeAnimation>("swipeAnimation", kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::CustomPart::TypeOf, Game::kGameImage, "CustomPart", "TypeOf")
{
    using T = Game::CustomPart::TypeOf;
    BREVIX_ENUM_VALUE(T, Chasis);
    BREVIX_ENUM_VALUE(T, Wheels);
    BREVIX_ENUM_VALUE(T, Escape);
}
