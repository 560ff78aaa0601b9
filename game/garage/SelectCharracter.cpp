/*
 * Drives the character carousel from pointer input, with SlideLimit as the index of the entry
 * shown. Start spaces the entries out and shows the first one; after that Update turns a swipe
 * into a MoveMePlease call and a press on the buy button into an opened pop-up. MoveMePlease
 * slides every entry by one space and blocks input through CharracterSlide until EnableAgain runs.
 * The helper Show refreshes name, lock, button and price, and sets the static MyCharracter that
 * IsUnlocked and the offer check read.
 */
#include "game/garage/SelectCharracter.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/garage/GarageFirstForms.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
namespace selectcharracter_detail
{
using brevix::Strings;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

// The field of the name after its first separator and before the next; null without one.
brevix::String* SecondField(brevix::String* name, char16_t separator)
{
    // With '_', "char_fox_2" gives "fox"; with '-', "Price-250" gives "250". The null result for a
    // name without a separator passes through Owned as not owned.
    if (name == nullptr)
        return nullptr;
    int32_t first = Strings::IndexOf(name, separator);
    if (first < 0)
        return nullptr;
    brevix::String* rest = Strings::Substring(name, first + 1);
    int32_t next = Strings::IndexOf(rest, separator);
    return next < 0 ? rest : Strings::Substring(rest, 0, next);
}

// "Price-250" gives "Price", and a name without the separator comes back whole. Unlike SecondField
// it has no null test, so the name must exist.
brevix::String* FirstField(brevix::String* name, char16_t separator)
{
    int32_t first = Strings::IndexOf(name, separator);
    return first < 0 ? name : Strings::Substring(name, 0, first);
}

bool Owned(brevix::String* key)
{
    // A key that was never saved reads as the default 0, which is not owned.
    return key != nullptr && GhostPrefs::GetInt(key, 0) != 0;
}

// Switches only the renderer; the arrow object stays active, and the movement Bob gave it is left
// alone.
void ShowArrow(GameObject* arrow, bool shown)
{
    if (arrow == nullptr)
        return;
    if (OrmelEngine::Renderer* renderer = arrow->GetComponent<OrmelEngine::Renderer>())
        renderer->set_enabled(shown);
}

void SetActive(GameObject* gameObject, bool active)
{
    if (OrmelEngine::Object::op_Implicit(gameObject))
        gameObject->SetActive(active);
}
} // namespace selectcharracter_detail

namespace sc = selectcharracter_detail;

OrmelEngine::GameObject* SelectCharracter::MyCharracter = nullptr;

void SelectCharracter::ctor()
{
    RendererCharacters = brevix::NewArray<OrmelEngine::Texture2D*>(16);
    // Input starts open; from then on MoveMePlease closes it and EnableAgain opens it.
    CharracterSlide = true;
    offerOpen = false;
}

namespace selectcharracter_detail
{
// With 5 entries the left arrow is hidden at index 0 and the right one at index 4; a single entry
// hides both.
void Arrows(SelectCharracter* self)
{
    int32_t count = self->get_transform()->get_childCount();
    ShowArrow(self->ArrowLeft, self->SlideLimit != 0);
    ShowArrow(self->ArrowRight, self->SlideLimit != count - 1);
}

void Icon(SelectCharracter* self)
{
    // An index without a slot in the texture array leaves the previous icon in place.
    if (self->CharIcon == nullptr || self->RendererCharacters == nullptr || self->SlideLimit < 0 ||
        self->SlideLimit >= static_cast<int32_t>(self->RendererCharacters->Count()))
        return;
    self->CharIcon->get_material()->set_mainTexture((*self->RendererCharacters)[self->SlideLimit]);
}

// The entry at the position shown: its key, and while it is not owned its lock, buy button and
// price.
void Show(SelectCharracter* self, int32_t position)
{
    // The position must be a valid child index; callers check it against the child count first.
    Transform* entry = self->get_transform()->GetChild(position);
    SelectCharracter::MyCharracter = entry->get_gameObject();
    brevix::String* key = SecondField(entry->get_name(), u'_');
    if (self->CharracterName != nullptr)
        self->CharracterName->set_text(key);
    if (Owned(key))
    {
        SetActive(self->BuyButton, false);
        SetActive(self->LockSpell, false);
        return;
    }
    // The price is not a number in a field but part of a child's name, so the children are
    // searched. If several match, the last one's text stays.
    for (int32_t i = 0; i < entry->get_childCount(); ++i)
    {
        brevix::String* name = entry->GetChild(i)->get_name();
        if (Strings::Equals(FirstField(name, u'-'), brevix::Intern(u"Price")) && self->CharracterPrice != nullptr)
            self->CharracterPrice->set_text(SecondField(name, u'-'));
    }
    SetActive(self->LockSpell, true);
    SetActive(self->BuyButton, true);
}

void Bob(GameObject* arrow, float dx)
{
    if (arrow == nullptr)
        return;
    // The target is counted from where the arrow stands at the call, and the tween then swings
    // back and forth by itself, so one call per arrow from Start is enough.
    Tween::iTween::MoveTo(arrow, Tween::Options({{"x", brevix::BoxValue(arrow->get_transform()->get_position().x + dx)},
                                                 {"looptype", brevix::BoxValue(Tween::LoopType::pingPong)},
                                                 {"time", brevix::BoxValue(0.45f)},
                                                 {"easetype", brevix::BoxValue(Tween::EaseType::linear)}}));
}
} // namespace selectcharracter_detail

void SelectCharracter::Start()
{
    Transform* root = get_transform();
    Vector3 forward = root->get_forward();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
    {
        Transform* entry = root->GetChild(i);
        // With a space of 2 the entries move by 0, 2 and 4 along the root's forward. MoveMePlease
        // later shifts local z by the same space, which matches this layout when that forward is
        // (0, 0, 1).
        entry->set_localPosition(entry->get_localPosition() + forward * (DivisorSpace * static_cast<float>(i)));
    }
    // Everything below reads an entry or an index, so a root without children stops here.
    if (root->get_childCount() == 0)
        return;
    if (SlideLimit < 0 || SlideLimit >= root->get_childCount())
        SlideLimit = 0;
    sc::Icon(this);
    sc::Show(this, SlideLimit);
    sc::Bob(ArrowLeft, -0.125f);
    sc::Bob(ArrowRight, 0.125f);
    sc::Arrows(this);
}

void SelectCharracter::Update()
{
    using OrmelEngine::Input;
    // Compared with the previous frame's value to catch the moment of closing. This stands before
    // the module and camera tests, so the entry is refreshed even when those would end the frame
    // early.
    const bool open = BuyPopUp != nullptr && BuyPopUp->get_activeInHierarchy();
    if (offerOpen && !open && SlideLimit >= 0 && SlideLimit < get_transform()->get_childCount())
        sc::Show(this, SlideLimit);
    offerOpen = open;
    if (CameraNav == nullptr || CameraNav->CameraPoint != Module::Char)
        return;
    OrmelEngine::Camera* main = OrmelEngine::Camera::get_main();
    // Input counts only once the main camera has reached the module's position, not while it is
    // still travelling there.
    if (main == nullptr || ModulePosition == nullptr || main->get_transform()->get_position() != ModulePosition->get_position())
        return;
    if (BuyPopUp != nullptr && BuyPopUp->get_activeInHierarchy())
        return;
    if (Input::GetMouseButtonDown(0) && CharracterSlide && RayCamera != nullptr)
    {
        // A ray that hits no collider within kRayLength starts a swipe by storing the pointer; a
        // press on the buy button never does.
        OrmelEngine::RaycastHit hit{};
        if (OrmelEngine::Physics::Raycast(RayCamera->ScreenPointToRay(Input::get_mousePosition()), hit, kRayLength))
        {
            if (sc::Strings::Equals(hit.get_collider()->get_gameObject()->get_name(), brevix::Intern(u"btnBuy")))
            {
                // The hub's pop-up sells its grid's offer: the entry shown here, or nothing.
                BuyCharracter* popUp = BuyCharracter::inst;
                // The offer is set only when the live BuyCharracter sits on this very BuyPopUp and
                // has its CharSelect grid. In other setups the test is false and the pop-up opens
                // directly.
                if (OrmelEngine::Object::op_Implicit(popUp) && popUp->get_gameObject() == BuyPopUp &&
                    OrmelEngine::Object::op_Implicit(popUp->CharSelect) && !popUp->CharSelect->Offer(MyCharracter))
                {
                    OrmelEngine::Debug::LogWarning(
                        brevix::Intern(u"The character shown is not on sale in the purchase pop-up; it stays shut."));
                    return;
                }
                sc::SetActive(BuyPopUp, true);
                return;
            }
        }
        else
            CurrentMousePos = Input::get_mousePosition();
    }
    if (Input::GetMouseButtonUp(0) && CharracterSlide)
    {
        Vector3 pointer = Input::get_mousePosition();
        Vector3 d = pointer - CurrentMousePos;
        // Mostly vertical drags are ignored, and so is a tap, since 0 is not greater than 0. A
        // drag of (30, -10) goes right and passes the negative space, which means the previous
        // entry. The sign carries the direction, so DivisorSpace has to be positive.
        if (std::fabs(d.x) > std::fabs(d.y))
            MoveMePlease(pointer.x > CurrentMousePos.x ? -DivisorSpace : DivisorSpace);
    }
}

void SelectCharracter::MoveMePlease(float offset)
{
    Transform* root = get_transform();
    int32_t position = offset > 0.0f ? SlideLimit + 1 : SlideLimit - 1;
    // Tested before any state changes, so a swipe past an end neither moves the entries nor pauses
    // input.
    if (position < 0 || position > root->get_childCount() - 1)
        return;
    SlideLimit = position;
    sc::Arrows(this);
    CharracterSlide = false;
    for (int32_t i = 0; i < root->get_childCount(); ++i)
    {
        Transform* entry = root->GetChild(i);
        // Each target comes from the entry's current local z: entries at 0, 2 and 4 with offset 2
        // go to -2, 0 and 2. The previous move must have finished by then, or the spacing would
        // drift.
        Tween::iTween::MoveTo(entry->get_gameObject(),
                              Tween::Options({{"z", brevix::BoxValue(entry->get_localPosition().z - offset)},
                                              {"time", brevix::BoxValue(kMoveTime)},
                                              {"islocal", brevix::BoxValue(true)}}));
    }
    sc::Icon(this);
    sc::Show(this, SlideLimit);
    // kInputPause (0.55) is longer than kMoveTime (0.5) for that reason; keep it so when changing
    // either one.
    Invoke(brevix::Intern(u"EnableAgain"), kInputPause);
}

void SelectCharracter::EnableAgain()
{
    CharracterSlide = true;
}

void SelectCharracter::OnEnable()
{
    Transform* root = get_transform();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        root->GetChild(i)->get_gameObject()->SetActive(true);
}

// Switches the entries off explicitly, because disabling just this component would leave its child
// objects active. OnEnable is the counterpart.
void SelectCharracter::OnDisable()
{
    Transform* root = get_transform();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        root->GetChild(i)->get_gameObject()->SetActive(false);
}

// Works on the static MyCharracter, so it answers for the entry last shown by any carousel. A name
// without a key counts as locked, and the stored value has to be exactly 1.
bool SelectCharracter::IsUnlocked()
{
    brevix::String* key = sc::SecondField(brevix::NotNull(MyCharracter)->get_name(), u'_');
    return key != nullptr && GhostPrefs::GetInt(key, 0) == 1;
}

BREVIX_DEFINE_CLASS(SelectCharracter, OrmelEngine::BrevixBehaviour, kGameImage, "", "SelectCharracter",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using S = SelectCharracter;
    d.AddField("CameraNav", &S::CameraNav);
    d.AddField("RendererCharacters", &S::RendererCharacters);
    d.AddField("CharIcon", &S::CharIcon);
    d.AddField("RayCamera", &S::RayCamera);
    d.AddField("ArrowLeft", &S::ArrowLeft);
    d.AddField("ArrowRight", &S::ArrowRight);
    d.AddField("BuyButton", &S::BuyButton);
    d.AddField("BuyPopUp", &S::BuyPopUp);
    d.AddField("ModulePosition", &S::ModulePosition);
    d.AddField("CharracterName", &S::CharracterName);
    d.AddField("CharracterPrice", &S::CharracterPrice);
    d.AddField("DivisorSpace", &S::DivisorSpace);
    d.AddField("SlideLimit", &S::SlideLimit);
    d.AddField("CurrentMousePos", &S::CurrentMousePos);
    d.AddField("CharracterSlide", &S::CharracterSlide);
    d.AddField("LockSpell", &S::LockSpell);
    d.AddStaticField("MyCharracter", &S::MyCharracter);
    d.AddCtor<&S::ctor>();
    d.AddMethod<&S::Start>("Start");
    d.AddMethod<&S::Update>("Update");
    d.AddMethod<&S::OnEnable>("OnEnable");
    d.AddMethod<&S::OnDisable>("OnDisable");
    d.AddMethod<&S::MoveMePlease>("MoveMePlease", kMethodPublic, {"offset"});
    // The name Invoke uses to end the input pause; renaming one without the other would leave
    // swipes blocked.
    d.AddMethod<&S::EnableAgain>("EnableAgain");
    d.AddMethod<&S::IsUnlocked>("IsUnlocked");
}
} // namespace Game
