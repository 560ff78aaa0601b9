/*
 * Turns the fingers and the mouse into a fixed table of slots, each with its phase, positions and
 * the colliders under it. Update, which an owner has to call once per frame, lists the slots in
 * use, casts a ray for each, advances their phases and positions, and finally derives the press
 * state of the main slot. The static queries only read what the last Update left behind and create
 * the single instance when there is none yet.
 */
#include "game/framework/Mouse.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "scriptapi/Core/Application.h"

namespace Game
{
using OrmelEngine::TouchPhase;
using OrmelEngine::Vector2;

// Read at each cast, so a change takes effect with the next Update.
int32_t Mouse::layer = 1024;
// While this is unset, Update falls back to the main camera.
OrmelEngine::Camera* Mouse::mouseCam = nullptr;
Mouse* Mouse::instance = nullptr;

namespace mouse_detail
{
Vector2 Minus(Vector2 a, Vector2 b)
{
    return Vector2{a.x - b.x, a.y - b.y};
}

// The first of this frame's slots, in list order, that the test accepts; null for none.
template <class Test>
SimpleTouch* FirstSlot(Test test)
{
    // The list belongs to the last Update; before the first one it is empty and the search returns
    // null.
    brevix::List<SimpleTouch*>* filled = Mouse::get_Instance()->hits;
    for (int32_t i = 0; i < filled->get_Count(); ++i)
        if (SimpleTouch* slot = filled->get_Item(i); test(slot))
            return slot;
    return nullptr;
}
} // namespace mouse_detail

void SimpleTouch::ctor()
{
    // The mouse branch of Update does not write touchID, so the mouse slot answers to this id from
    // the start; a finger overwrites it with its own.
    touchID = Mouse::kMouseSlot;
    state = TouchPhase::Stationary;
    // An empty array instead of null lets the searches loop over the hits before the first cast.
    hits = brevix::NewArray<OrmelEngine::RaycastHit>(0);
}

void Mouse::ctor()
{
    // The slots are made once and reused, so a slot pointer stays valid while its contents change
    // from one Update to the next.
    tHits = brevix::NewArray<SimpleTouch*>(kSlots);
    for (int32_t i = 0; i < kSlots; ++i)
        (*tHits)[i] = NewObject<SimpleTouch>();
    hits = brevix::List<SimpleTouch*>::Create();
    using OrmelEngine::RuntimePlatform;
    RuntimePlatform platform = OrmelEngine::Application::get_platform();
    bool handheld = platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::Android ||
                    platform == RuntimePlatform::BlackBerryPlayer;
    // Handhelds follow the first finger's slot, other platforms the mouse slot.
    mainMouseIndex = handheld ? 0 : kMouseSlot;
}

Mouse* Mouse::get_Instance()
{
    if (instance == nullptr)
        instance = NewObject<Mouse>();
    return instance;
}

// Returns the main slot even when it is not in use this frame; it then still holds the data of its
// last use.
SimpleTouch* Mouse::get_GetTouch()
{
    Mouse* table = get_Instance();
    return At(table->tHits, table->mainMouseIndex);
}

States Mouse::get_State()
{
    return get_Instance()->mouseState;
}

// Maps the slot's present phase directly, without the history mouseState keeps. An id that is not
// in this frame's list gives normal, and both Ended and Canceled give endPress.
States Mouse::TouchState(int32_t id)
{
    brevix::List<SimpleTouch*>* filled = get_Instance()->hits;
    States state = States::normal;
    for (int32_t i = 0; i < filled->get_Count(); ++i)
    {
        SimpleTouch* slot = filled->get_Item(i);
        if (slot->touchID != id)
            continue;
        switch (slot->state)
        {
        case TouchPhase::Began: state = States::startPress; break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: state = States::press; break;
        default: state = States::endPress; break;
        }
    }
    return state;
}

// Looks through everything the ray passed, so a collider hidden behind another one counts as well.
SimpleTouch* Mouse::hasCollidedTouch(OrmelEngine::Collider* collider)
{
    return mouse_detail::FirstSlot([collider](SimpleTouch* slot) {
        for (OrmelEngine::RaycastHit& hit : *slot->hits)
            if (OrmelEngine::Object::op_Equality(hit.get_collider(), collider))
                return true;
        return false;
    });
}

int32_t Mouse::hasCollidedTouchID(OrmelEngine::Collider* collider)
{
    SimpleTouch* slot = hasCollidedTouch(collider);
    return slot != nullptr ? slot->touchID : -1;
}

bool Mouse::hasCollided(OrmelEngine::Collider* collider)
{
    // Relies on finger ids being zero or more, with -1 kept for no touch.
    return hasCollidedTouchID(collider) >= 0;
}

// Compares only the nearest hit, so a covered collider is not found.
SimpleTouch* Mouse::hasCollidedFirstTouch(OrmelEngine::Collider* collider)
{
    return mouse_detail::FirstSlot(
        [collider](SimpleTouch* slot) { return OrmelEngine::Object::op_Equality(slot->hit.get_collider(), collider); });
}

int32_t Mouse::hasCollidedFirstTouchID(OrmelEngine::Collider* collider)
{
    SimpleTouch* slot = hasCollidedFirstTouch(collider);
    return slot != nullptr ? slot->touchID : -1;
}

bool Mouse::hasCollidedFirst(OrmelEngine::Collider* collider)
{
    return hasCollidedFirstTouchID(collider) >= 0;
}

// Steps the main slot's state through startPress, press and endPress: the phases Began,
// Stationary, Ended give these three in turn. A lifted finger's slot keeps its phase Ended, so
// endPress is first turned into normal and the last case acts only from press; that limits
// endPress to a single Update.
void Mouse::UpdateState()
{
    if (mouseState == States::endPress)
        mouseState = States::normal;
    switch ((*tHits)[mainMouseIndex]->state)
    {
    case TouchPhase::Began: mouseState = States::startPress; break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (mouseState == States::startPress)
            mouseState = States::press;
        break;
    default:
        if (mouseState == States::press)
            mouseState = States::endPress;
        break;
    }
}

// Returns an empty hit for null or no hits. The hits are not assumed to be sorted, and the first
// of equal distances wins: 5, 2, 2 gives the second.
OrmelEngine::RaycastHit Mouse::getClosest(brevix::Array<OrmelEngine::RaycastHit>* hits)
{
    OrmelEngine::RaycastHit closest{};
    if (hits == nullptr || hits->Count() == 0)
        return closest;
    closest = (*hits)[0];
    for (const OrmelEngine::RaycastHit& hit : *hits)
        if (hit.m_Distance < closest.m_Distance)
            closest = hit;
    return closest;
}

void Mouse::Update()
{
    hits->Clear();
    // The touches are read one by one: the array `Input.touches` makes would be the only
    // allocation of the update besides the hit arrays, and fresh collector memory is cold.
    int32_t count = std::min<int32_t>(OrmelEngine::Input::get_touchCount(), kMaxTouches);
    // Chosen anew in each Update, so replacing either camera needs no notice here.
    OrmelEngine::Camera* camera =
        OrmelEngine::Object::op_Implicit(mouseCam) ? mouseCam : OrmelEngine::Camera::get_main();
    // Without a camera the frame ends with an empty list, and mouseState keeps its previous value.
    if (!OrmelEngine::Object::op_Implicit(camera))
        return;

    // The slots and their rays first, then the casts one after the other.
    OrmelEngine::Ray rays[kMaxTouches + 1];
    // The mouse slot takes part only while multi-touch is off; otherwise the list holds touches
    // alone.
    if (!OrmelEngine::Input::get_multiTouchEnabled())
    {
        SimpleTouch* slot = (*tHits)[kMouseSlot];
        slot->isTouch = false;
        // Indexed by the count before Add, which keeps rays[i] paired with item i of the list;
        // adding first would shift them apart.
        rays[hits->get_Count()] = camera->ScreenPointToRay(OrmelEngine::Input::get_mousePosition());
        hits->Add(slot);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const OrmelEngine::Touch touch = OrmelEngine::Input::GetTouch(i);
        // Clamping keeps an unusual finger id inside the table, while touchID below stores the id
        // as reported.
        SimpleTouch* slot = (*tHits)[std::clamp(touch.m_FingerId, 0, kMouseSlot)];
        slot->touch = touch;
        slot->touchID = touch.m_FingerId;
        slot->isTouch = true;
        rays[hits->get_Count()] = camera->ScreenPointToRay(OrmelEngine::Vector3{touch.m_Position.x, touch.m_Position.y, 0.0f});
        hits->Add(slot);
    }
    for (int32_t i = 0; i < hits->get_Count(); ++i)
    {
        SimpleTouch* slot = hits->get_Item(i);
        // Each cast brings a new array, so the slot's earlier hits are replaced, not extended.
        slot->hits = OrmelEngine::Physics::RaycastAll(rays[i], kRayLength, layer);
        slot->collisionCount = (int32_t)slot->hits->Count();
    }

    for (int32_t i = 0; i < hits->get_Count(); ++i)
    {
        SimpleTouch* slot = hits->get_Item(i);
        slot->hit = getClosest(slot->hits);
        Vector2 p;
        if (slot->isTouch)
        {
            slot->state = slot->touch.m_Phase;
            p = slot->touch.m_Position;
        }
        else
        {
            // The mouse steps its own phase; Canceled is its idle phase.
            TouchPhase& phase = slot->state;
            // A click runs Canceled, Began, Stationary while held, then Ended for one Update and
            // Canceled again. The mouse does not enter Moved by itself; its movement shows in
            // deltaPos.
            if (OrmelEngine::Input::GetMouseButton(0))
                phase = phase == TouchPhase::Began      ? TouchPhase::Stationary
                        : phase == TouchPhase::Canceled ? TouchPhase::Began
                                                        : phase;
            else
                phase = phase == TouchPhase::Ended      ? TouchPhase::Canceled
                        : phase == TouchPhase::Canceled ? TouchPhase::Canceled
                                                        : TouchPhase::Ended;
            OrmelEngine::Vector3 mouse = OrmelEngine::Input::get_mousePosition();
            p = Vector2{mouse.x, mouse.y};
        }
        OrmelEngine::Collider* under = slot->hit.get_collider();
        switch (slot->state)
        {
        case TouchPhase::Began:
            slot->beganPos = slot->currentPos = p;
            slot->distPos = Vector2{0.0f, 0.0f};
            slot->distPosMag = 0.0f;
            slot->beganColl = slot->currentColl = under;
            slot->endColl = nullptr;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Has to be taken before currentPos is overwritten. With beganPos (10, 10), currentPos
            // (13, 10) and p (13, 14), deltaPos is (0, 4), distPos (3, 4) and distPosMag 5.
            slot->deltaPos = mouse_detail::Minus(p, slot->currentPos);
            slot->currentPos = p;
            slot->distPos = mouse_detail::Minus(p, slot->beganPos);
            slot->distPosMag = slot->distPos.get_magnitude();
            slot->currentColl = under;
            slot->endColl = nullptr;
            break;
        default:
            // currentPos and currentColl keep their last held values here. An idle mouse also
            // arrives in this case, so its endPos and endColl go on following the pointer.
            slot->endPos = p;
            slot->distPos = mouse_detail::Minus(p, slot->beganPos);
            slot->distPosMag = slot->distPos.get_magnitude();
            slot->endColl = under;
            break;
        }
    }
    // Comes last because it reads the main slot's phase, which the loop above has just advanced.
    UpdateState();
}

BREVIX_DEFINE_CLASS(SimpleTouch, brevix::Object, kGameImage, "", "SimpleTouch", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SimpleTouch;
    d.AddField("touch", &Self::touch);
    d.AddField("hit", &Self::hit);
    d.AddField("hits", &Self::hits);
    d.AddField("collisionCount", &Self::collisionCount);
    d.AddField("touchID", &Self::touchID);
    d.AddField("beganPos", &Self::beganPos);
    d.AddField("currentPos", &Self::currentPos);
    d.AddField("deltaPos", &Self::deltaPos);
    d.AddField("distPos", &Self::distPos);
    d.AddField("endPos", &Self::endPos);
    d.AddField("distPosMag", &Self::distPosMag);
    d.AddField("beganColl", &Self::beganColl);
    d.AddField("currentColl", &Self::currentColl);
    d.AddField("endColl", &Self::endColl);
    d.AddField("isTouch", &Self::isTouch);
    d.AddField("state", &Self::state);
    d.AddCtor<&Self::ctor>();
}

BREVIX_DEFINE_CLASS(Mouse, brevix::Object, kGameImage, "", "Mouse", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Mouse;
    d.AddField("tHits", &Self::tHits);
    d.AddField("hits", &Self::hits);
    d.AddField("mainMouseIndex", &Self::mainMouseIndex);
    d.AddField("mouseState", &Self::mouseState);
    d.AddStaticField("layer", &Mouse::layer);
    d.AddStaticField("mouseCam", &Mouse::mouseCam);
    d.AddStaticField("instance", &Mouse::instance, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    // Marks the three getters as property accessors for the runtime. UpdateState is not registered
    // at all; Update calls it directly.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_Instance>("get_Instance", kProperty);
    d.AddMethod<&Self::get_GetTouch>("get_GetTouch", kProperty);
    d.AddMethod<&Self::get_State>("get_State", kProperty);
    d.AddMethod<&Self::TouchState>("TouchState", kMethodPublic, {"id"});
    d.AddMethod<&Self::hasCollidedTouchID>("hasCollidedTouchID", kMethodPublic, {"collider"});
    d.AddMethod<&Self::hasCollidedTouch>("hasCollidedTouch", kMethodPublic, {"collider"});
    d.AddMethod<&Self::hasCollided>("hasCollided", kMethodPublic, {"collider"});
    d.AddMethod<&Self::hasCollidedFirstTouchID>("hasCollidedFirstTouchID", kMethodPublic, {"collider"});
    d.AddMethod<&Self::hasCollidedFirstTouch>("hasCollidedFirstTouch", kMethodPublic, {"collider"});
    d.AddMethod<&Self::hasCollidedFirst>("hasCollidedFirst", kMethodPublic, {"collider"});
    d.AddMethod<&Self::getClosest>("getClosest", kMethodPublic, {"hits"});
    d.AddMethod<&Self::Update>("Update");
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::States, Game::kGameImage, "", "States")
{
    BREVIX_ENUM_VALUE(Game::States, normal);
    BREVIX_ENUM_VALUE(Game::States, startPress);
    BREVIX_ENUM_VALUE(Game::States, press);
    BREVIX_ENUM_VALUE(Game::States, endPress);
}
