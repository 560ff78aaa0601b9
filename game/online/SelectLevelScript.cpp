// The hub's vertical, endless level carousel: items laid one step apart from the first one's
// place, a vertical swipe moving every item one step, the item leaving an end coming back at the
// other, the item in slot 3 selected with its level name published, and the start button racing
// it through the loading scene.
#include <cmath>
#include <string>

#include "game/GameScripts.h"
#include "game/online/TournamentScreen.h"
#include "game/race/LoadCircuit.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Physics/Physics.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace select_level_detail
{
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

// The engine object's own truth test, used in place of a plain pointer comparison. The coroutines
// depend on it after their wait, when the item they were started for may no longer be there.
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

Transform* Label(Transform* item) { return item->Find(brevix::Intern(u"LevelName")); }

void Paint(Transform* item, OrmelEngine::Texture* texture)
{
    if (OrmelEngine::Renderer* renderer = item->GetComponent<OrmelEngine::Renderer>(); Present(renderer))
        renderer->get_material()->set_mainTexture(texture);
}

void Colour(Transform* item, OrmelEngine::Color colour)
{
    // An item without the label child, or a label without a renderer, is left as it is and raises
    // nothing.
    if (Transform* label = Label(item); Present(label))
        if (OrmelEngine::Renderer* renderer = label->GetComponent<OrmelEngine::Renderer>(); Present(renderer))
            renderer->get_material()->set_color(colour);
}

void ScaleTo(Transform* item, Vector3 scale)
{
    // Scaling takes kMoveSeconds, the same time as a move. The call starts the tween and returns,
    // so the item still has its old scale on the next line of the caller.
    Tween::iTween::ScaleTo(item->get_gameObject(),
                           Tween::Options({{"scale", brevix::BoxValue(scale)},
                                           {"time", brevix::BoxValue(SelectLevelScript::kMoveSeconds)}}));
}
} // namespace select_level_detail

namespace sld = select_level_detail;

void SelectLevelScript::ctor()
{
    BrevixBehaviour::ctor();
    ScaleItem = true;
}

// Reads the level from an item's object name, not from its visible label. "Item-Alpine-2" gives
// "Alpine", "Item-Alpine" gives "Alpine" too, and "Item-" gives an empty string. A null name
// raises.
brevix::String* SelectLevelScript::LevelOf(brevix::String* itemName)
{
    std::u16string_view name = brevix::NotNull(itemName)->View();
    size_t dash = name.find(u'-');
    // A name without a dash gives an empty level, which StartRace refuses to race.
    if (dash == std::u16string_view::npos)
        return brevix::EmptyString();
    std::u16string_view rest = name.substr(dash + 1);
    // The second part of the split: it ends at the next '-'.
    return brevix::NewString(std::u16string(rest.substr(0, rest.find(u'-'))));
}

// The distance from one slot to the next: item height plus gap. With a height of 2 and a
// DivisorLine of 1 it is 3. It uses the resting scale taken in Awake, so the doubled scale of the
// selected item does not change how far a swipe moves.
float SelectLevelScript::Step() const
{
    return CurrentScale.y + DivisorLine;
}

// Records the place and scale of child 0 as the reference for the whole carousel. This has to
// happen before DistributeItems moves the children and before MainObject scales one. Without
// children both fields are left alone, and the later steps find nothing to move.
void SelectLevelScript::Awake()
{
    OrmelEngine::Transform* self = get_transform();
    if (self->get_childCount() == 0)
        return;
    StartPosition = self->GetChild(0)->get_localPosition();
    CurrentScale = self->GetChild(0)->get_localScale();
}

void SelectLevelScript::Start()
{
    // Repeats the whole set-up. That does not shift the items further, because DistributeItems
    // puts them back at StartPosition before it offsets them.
    OnEnable();
}

// Lays the items out again and starts the check that selects the item in the selection slot. The
// layout must come first, since MainObject compares against the ObjectsPosition array it fills.
// Just the one child is checked here; the others keep their present look until a swipe.
void SelectLevelScript::OnEnable()
{
    DistributeItems();
    // The selection slot is the fourth: a shorter carousel has no selection to show.
    if (get_transform()->get_childCount() > kSelectionSlot)
        StartCoroutine(MainObject(get_transform()->GetChild(kSelectionSlot)).AsEnumerator());
}

void SelectLevelScript::DistributeItems()
{
    OrmelEngine::Transform* self = get_transform();
    int32_t count = self->get_childCount();
    // Stacks the items on one spot first, so the offsets below count from the same point and not
    // from where an earlier swipe left each item.
    for (int32_t i = 0; i < count; ++i)
        self->GetChild(i)->set_localPosition(StartPosition);
    Posisionator = 0;
    // Holds the world position of each slot, not of a particular item: swipes move the items while
    // these entries stay. Index 0 is the top and the last index the bottom.
    ObjectsPosition = brevix::NewArray<OrmelEngine::Vector3>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        OrmelEngine::Transform* item = self->GetChild(i);
        if (OrmelEngine::Transform* label = sld::Label(item); sld::Present(label))
            if (auto* text = label->GetComponent<OrmelEngine::TextMesh>(); sld::Present(text))
                text->set_text(brevix::NewStringUtf8("Circuit " + std::to_string(i + 1)));
        OrmelEngine::Vector3 at = item->get_position();
        // Posisionator runs 0, -1, -2 and so on, so later children lie lower. With a height of 2,
        // a gap of 1 and the first item at y 0, the items stand at 0, -3, -6 and -9, the last
        // being slot 3.
        at.y += (item->get_localScale().y + DivisorLine) * static_cast<float>(Posisionator);
        item->set_position(at);
        (*ObjectsPosition)[i] = item->get_position();
        Posisionator -= 1;
    }
}

// Handles a press and a release in separate frames. A press on the carousel's own collider stores
// the start point and sets IsSlide; the release then compares its point with the stored one and
// moves the items if the drag was mainly vertical.
void SelectLevelScript::Update()
{
    using OrmelEngine::Input;
    if (Input::GetMouseButtonDown(0))
    {
        // Without the camera there is no ray to cast, so neither the carousel nor the start button
        // answers a press.
        if (!sld::Present(SlideCam))
            return;
        OrmelEngine::Vector3 pointer = Input::get_mousePosition();
        OrmelEngine::RaycastHit hit{};
        if (!OrmelEngine::Physics::Raycast(SlideCam->ScreenPointToRay(pointer), hit, kRayLength))
            return;
        OrmelEngine::Collider* touched = hit.get_collider();
        // Just the collider the ray reports counts, so one press either begins a swipe or starts
        // the race, not both.
        if (touched == GetComponent<OrmelEngine::Collider>())
        {
            CurrentFingerPos = pointer;
            IsSlide = true;
        }
        else if (sld::Present(dbgBtnNext) && touched == dbgBtnNext)
            StartRace();
        return;
    }
    // A release matters only after a press that began on the carousel; one that began on the
    // button or elsewhere is ignored.
    if (!Input::GetMouseButtonUp(0) || !IsSlide)
        return;
    IsSlide = false;
    OrmelEngine::Vector3 pointer = Input::get_mousePosition();
    OrmelEngine::Vector3 d = pointer - CurrentFingerPos;
    // Drops drags that are more sideways than vertical, and also ties. A tap without movement
    // gives 0 >= 0 and therefore leaves the carousel where it is.
    if (std::fabs(d.x) >= std::fabs(d.y))
        return;
    // With its collider off, the carousel cannot be hit by the ray in Update, so no second swipe
    // begins until EnableCollider runs. The targets below are computed from current positions, and
    // a swipe in mid-move would leave the items between slots.
    if (OrmelEngine::Collider* own = GetComponent<OrmelEngine::Collider>(); sld::Present(own))
        own->set_enabled(false);
    if (sld::Present(SlideSound))
        SlideSound->Play();
    bool up = pointer.y > CurrentFingerPos.y;
    OrmelEngine::Transform* self = get_transform();
    for (int32_t i = 0; i < self->get_childCount(); ++i)
    {
        OrmelEngine::Transform* item = self->GetChild(i);
        // Each target is the item's own position plus or minus one step. An item at an end is also
        // sent one step beyond it, and Carousel brings it round afterwards.
        float y = item->get_position().y + (up ? Step() : -Step());
        Tween::iTween::MoveTo(item->get_gameObject(), Tween::Options({{"y", brevix::BoxValue(y)},
                                                                       {"time", brevix::BoxValue(kMoveSeconds)}}));
        // Both coroutines wait for the move to end before they read the item's position:
        // MainObject decides whether it is now the selected one, Carousel whether it has left an
        // end.
        StartCoroutine(MainObject(item).AsEnumerator());
        StartCoroutine(Carousel(item, up).AsEnumerator());
    }
    Invoke(brevix::Intern(u"EnableCollider"), kSwipeLock);
}

// Gives an item its selected or normal look by where it stands, not by its child index, because
// swipes change the slot of an item but not its place among the children.
brevix::Enumerator SelectLevelScript::MainObject(OrmelEngine::Transform* item)
{
    co_yield OrmelEngine::NewWaitForSeconds(kMoveSeconds);
    // The wait may outlast the item, and a carousel with fewer than four slots has no entry to
    // compare with.
    if (!sld::Present(item) || ObjectsPosition == nullptr || ObjectsPosition->Count() <= kSelectionSlot)
        co_return;
    OrmelEngine::Vector3 slot = (*ObjectsPosition)[kSelectionSlot];
    float y = item->get_position().y;
    // The gap serves as tolerance for the tween's last rounding. With slot 3 at y -9 and a gap of
    // 1, an item from -10 to -8 counts as selected, while its neighbours at -6 and -12 do not.
    if (slot.y - DivisorLine <= y && y <= slot.y + DivisorLine)
    {
        if (ScaleItem)
            sld::ScaleTo(item, CurrentScale * 2.0f);
        if (ChangeColorText)
        {
            OrmelEngine::Color32 brown{142, 86, 33, 255};
            sld::Colour(item, OrmelEngine::Color32::op_Implicit(brown));
        }
        sld::Paint(item, Selected);
        // Published in a static field, from which StartRace takes it. The normal branch does not
        // clear it, so the last selected level stays until another item is selected.
        LevelName = LevelOf(item->get_name());
    }
    else
    {
        if (ScaleItem)
            sld::ScaleTo(item, CurrentScale);
        if (ChangeColorText)
            sld::Colour(item, OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        sld::Paint(item, Normal);
    }
}

// Closes the loop after a swipe: an item that has moved beyond one end is put at the opposite one,
// into the slot that the same swipe has emptied.
brevix::Enumerator SelectLevelScript::Carousel(OrmelEngine::Transform* item, bool up)
{
    co_yield OrmelEngine::NewWaitForSeconds(kMoveSeconds);
    if (!sld::Present(item) || ObjectsPosition == nullptr || ObjectsPosition->Count() == 0)
        co_return;
    OrmelEngine::Vector3 top = (*ObjectsPosition)[0];
    OrmelEngine::Vector3 bottom = (*ObjectsPosition)[ObjectsPosition->Count() - 1];
    float y = item->get_position().y;
    // Only an item that went past an end slot wraps; one that has just arrived on it stays,
    // whatever rounding its tween ended with.
    float margin = 0.5f * Step();
    // With a step of 3 and the top slot at 0 the margin is 1.5. After an upward swipe the former
    // top item stands at 3 and wraps to the bottom, while the one arriving at 0, or at 0.01,
    // stays.
    if (up && y >= top.y + margin)
    {
        // The tween is stopped before the jump, since one still running would write its own
        // position over the new one.
        Tween::iTween::Stop(item->get_gameObject());
        item->set_position(bottom);
    }
    else if (!up && y <= bottom.y - margin)
    {
        Tween::iTween::Stop(item->get_gameObject());
        item->set_position(top);
    }
}

// Ends the swipe lock. Update reaches it by name through Invoke, so the method name, the string
// there and the name registered below must stay the same.
void SelectLevelScript::EnableCollider()
{
    if (OrmelEngine::Collider* own = GetComponent<OrmelEngine::Collider>(); sld::Present(own))
        own->set_enabled(true);
}

void SelectLevelScript::StartRace()
{
    // The first selection comes a quarter second after the carousel starts; before it there is
    // no circuit to race.
    if (LevelName == nullptr || LevelName->length == 0)
        return;
    // The name is handed over before the scene change is requested, so that it is in place when
    // the loading scene starts.
    LoadCircuit::levelName = LevelName;
    OrmelEngine::Application::LoadLevel(brevix::Intern(u"LoadCircuit"));
}

BREVIX_DEFINE_CLASS(SelectLevelScript, OrmelEngine::BrevixBehaviour, kGameImage, "", "SelectLevelScript",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SelectLevelScript;
    d.AddField("CurrentFingerPos", &Self::CurrentFingerPos);
    d.AddField("CurrentScale", &Self::CurrentScale);
    d.AddField("StartPosition", &Self::StartPosition);
    d.AddField("ObjectsPosition", &Self::ObjectsPosition);
    d.AddField("IsSlide", &Self::IsSlide);
    d.AddField("DivisorLine", &Self::DivisorLine);
    d.AddField("Posisionator", &Self::Posisionator);
    d.AddField("Normal", &Self::Normal);
    d.AddField("Selected", &Self::Selected);
    d.AddField("SlideCam", &Self::SlideCam);
    d.AddField("SlideSound", &Self::SlideSound);
    d.AddField("ScaleItem", &Self::ScaleItem);
    d.AddField("ChangeColorText", &Self::ChangeColorText);
    d.AddField("dbgBtnNext", &Self::dbgBtnNext);
    d.AddStaticField("LevelName", &Self::LevelName);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::DistributeItems>("DistributeItems");
    d.AddMethod<&Self::EnableCollider>("EnableCollider");
    d.AddMethod<&Self::LevelOf>("LevelOf", kMethodPublic, {"itemName"});
}
} // namespace Game
