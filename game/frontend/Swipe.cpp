/*
 * Turns finger drags into the position of a row of items, and adds helpers for a scrolling list,
 * page dots and two-finger gestures. SwipeControl keeps the chosen index in currentValue and a
 * fractional position in smoothValue. Swipe and SwipeZoomHorizontal give it maxValue and
 * partWidth, call Setup, and then place their items from smoothValue in every Update. ScrollBox
 * moves its list directly and measures its own frame time, while DetectTouchMovement leaves its
 * results in statics that each Calculate overwrites. BlockSwipe is static as well, so one flag
 * holds every Swipe row.
 */
#include "game/frontend/Swipe.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/frontend/SwipeDrag.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Mathf;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

bool Swipe::BlockSwipe = false;
float DetectTouchMovement::turnAngleDelta = 0.0f;
float DetectTouchMovement::turnAngle = 0.0f;
float DetectTouchMovement::pinchDistanceDelta = 0.0f;
float DetectTouchMovement::pinchDistance = 0.0f;

namespace swipe_detail
{
// Half a row width per item: the factor both rows lay their items out by. A row of fewer than
// two items has no span to divide and stays at its start positions.
float SmoothFactor(int32_t maxValue)
{
    // A row of five items has a maxValue of 4 and gets 0.5 / 4 = 0.125. The test also keeps an
    // empty row, whose maxValue may be -1, from getting a negative factor.
    return maxValue >= 1 ? 0.5f / static_cast<float>(maxValue) : 0.0f;
}
} // namespace swipe_detail

// ---- SwipeControl --------------------------------------------------------------------------------

void SwipeControl::ctor()
{
    BrevixBehaviour::ctor();
    partFactor = 1.0f;
    smoothDragOffset = 0.2f;
    // resetSmoothValue fills this array and does not create it, so it has to exist before the
    // first OnEnable of a row.
    prevSmoothValue = brevix::NewArray<float>(kHistory);
    maxSpeed = 20.0f;
    horizontal = true;
}

void SwipeControl::Awake()
{
    started = false;
}

// The caller sets partWidth, which must not be 0, and startValue beforehand, as both are read
// here.
void SwipeControl::Setup()
{
    partFactor = 1.0f / partWidth;
    // This takes the index from before the call, since currentValue changes only on the next line.
    // A caller that wants the row to stand on startValue at once calls resetSmoothValue
    // afterwards, as Swipe::Start does.
    smoothValue = static_cast<float>(currentValue);
    currentValue = startValue;
    matrix = OrmelEngine::Matrix4x4::get_identity();
    // The callback runs while started still has its earlier value, false on the first setup.
    if (onSetupComplete != nullptr)
        onSetupComplete->Invoke();
    started = true;
}

// Puts the control at rest on currentValue. The time stamp is renewed and every history slot
// overwritten, so neither the time the row was switched off nor samples of an earlier drag enter
// the next average.
void SwipeControl::resetSmoothValue()
{
    smoothValue = static_cast<float>(currentValue);
    realtimeStamp = OrmelEngine::Time::get_realtimeSinceStartup();
    FillArrayWithValue(prevSmoothValue, smoothValue);
}

// The array must have at least one slot: an empty one gives 0 / 0, which is NaN.
float SwipeControl::GetAvgValue(brevix::Array<float>* values)
{
    float sum = 0.0f;
    for (float value : *brevix::NotNull(values))
        sum += value;
    return sum / static_cast<float>(values->Count());
}

void SwipeControl::FillArrayWithValue(brevix::Array<float>* values, float value)
{
    for (float& slot : *brevix::NotNull(values))
        slot = value;
}

void SwipeControl::Update()
{
    // Step is handed the hit test and the range rule as callables. Without a mouseColl no touch
    // counts as a hit, and the index is held within 0 to maxValue, both ends included.
    swipe_drag::Step(
        *this, 1.0f, [this] { return mouseColl != nullptr && Mouse::hasCollided(mouseColl); },
        [this] { currentValue = Mathf::Clamp(currentValue, 0, maxValue); });
}

BREVIX_DEFINE_CLASS(SwipeControl, OrmelEngine::BrevixBehaviour, kGameImage, "", "SwipeControl", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = SwipeControl;
    StoredField(d.AddField("clik", &Self::clik));
    StoredField(d.AddField("smoothClick", &Self::smoothClick));
    StoredField(d.AddField("partWidth", &Self::partWidth));
    StoredField(d.AddField("partFactor", &Self::partFactor));
    StoredField(d.AddField("startValue", &Self::startValue));
    StoredField(d.AddField("currentValue", &Self::currentValue));
    StoredField(d.AddField("maxValue", &Self::maxValue));
    StoredField(d.AddField("mouseColl", &Self::mouseColl));
    // From here on, fields without StoredField are the state of the running control; those with it
    // are its settings.
    d.AddField("matrix", &Self::matrix);
    d.AddField("touched", &Self::touched);
    d.AddField("mouseStartArea", &Self::mouseStartArea);
    d.AddField("smoothValue", &Self::smoothValue);
    d.AddField("smoothStartPos", &Self::smoothStartPos);
    StoredField(d.AddField("smoothDragOffset", &Self::smoothDragOffset));
    d.AddField("prevSmoothValue", &Self::prevSmoothValue, kFieldPrivate);
    d.AddField("realtimeStamp", &Self::realtimeStamp, kFieldPrivate);
    d.AddField("xVelocity", &Self::xVelocity, kFieldPrivate);
    StoredField(d.AddField("maxSpeed", &Self::maxSpeed));
    d.AddField("pos", &Self::pos, kFieldPrivate);
    d.AddField("tPos", &Self::tPos, kFieldPrivate);
    StoredField(d.AddField("horizontal", &Self::horizontal));
    d.AddField("started", &Self::started);
    d.AddField("onSetupComplete", &Self::onSetupComplete);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::resetSmoothValue>("resetSmoothValue");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::GetAvgValue>("GetAvgValue", kMethodPrivate, {"values"});
    d.AddMethod<&Self::FillArrayWithValue>("FillArrayWithValue", kMethodPrivate, {"values", "value"});
}

// ---- Swipe ---------------------------------------------------------------------------------------

void Swipe::ctor()
{
    BrevixBehaviour::ctor();
    swipeSmoothFactor = 1.0f;
    swipeSmoothObjects = 1.0f;
}

void Swipe::Awake()
{
    // The flag is static and would otherwise carry a block set in an earlier scene into this row.
    BlockSwipe = false;
    tournament = get_gameObject()->GetComponent<TournamentMode>();
    swipeCtrl = get_gameObject()->GetComponent<SwipeControl>();
    Transform* self = get_transform();
    int32_t count = self->get_childCount();
    objs = brevix::NewArray<Transform*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*objs)[i] = self->GetChild(i);
    // A row of other items than tournaments (the hub's icons) has no catalogue to look in.
    if (TournamentControl::tournamentSelected != nullptr && OrmelEngine::Object::op_Implicit(tournament))
    {
        // Remembering the selection here keeps Update from announcing it as new when the row opens
        // on it.
        lastTournamentSelected = TournamentControl::tournamentSelected;
        brevix::Array<TournamentDesc*>* order = tournament->orderTournaments;
        for (int32_t i = 0; order != nullptr && i < order->Count(); ++i)
            if ((*order)[i] != nullptr &&
                brevix::Strings::Equals((*order)[i]->name, TournamentControl::tournamentSelected->name))
            {
                // Start hands this index on through Setup. If no name matches, startValue keeps
                // the value it was given.
                brevix::NotNull(swipeCtrl)->startValue = i;
                break;
            }
    }
    AllMyLooks = brevix::NewArray<Vector3>(count);
    NewMyLooks = brevix::NewArray<Vector3>(count);
    // AllMyLooks keeps the rest rotations and is not written again; NewMyLooks holds the rotation
    // each item is turning towards and starts out equal.
    for (int32_t i = 0; i < count; ++i)
        (*AllMyLooks)[i] = (*NewMyLooks)[i] = (*objs)[i]->get_eulerAngles();
}

void Swipe::OnEnable()
{
    // This needs the control that Awake looked up. On the first enabling it comes before Start,
    // which is why Start resets the control again after Setup.
    brevix::NotNull(swipeCtrl)->resetSmoothValue();
}

// Sets up the control from the number of items and the screen, records the items' start positions
// and places the row once. The control's limits come first, because Setup and SmoothFactor both
// read them.
void Swipe::Start()
{
    SwipeControl* control = brevix::NotNull(swipeCtrl);
    int32_t count = brevix::NotNull(objs)->Count();
    control->maxValue = count - 1;
    float screen = static_cast<float>(control->horizontal ? OrmelEngine::Screen::get_width()
                                                          : OrmelEngine::Screen::get_height());
    // A row without spacing moves nothing; its control still follows the finger one item per
    // half screen.
    float spacing = direction.get_magnitude();
    // On a screen 1000 pixels wide with a direction of length 4 this gives 2000 / 4 = 500, and
    // Setup turns it into a partFactor of 0.002. The fallback of 1 keeps a zero direction from
    // dividing by 0.
    control->partWidth = 2.0f * screen / (spacing > 0.0f ? spacing : 1.0f);
    control->Setup();
    control->resetSmoothValue();
    swipeSmoothFactor = swipe_detail::SmoothFactor(control->maxValue);
    // Five items give 0.125 * 5 = 0.625, the share of direction that Update puts between
    // neighbours on top of their start spacing.
    swipeSmoothObjects = swipeSmoothFactor * static_cast<float>(count);
    positions = brevix::NewArray<Vector3>(count);
    for (int32_t i = 0; i < count; ++i)
        (*positions)[i] = (*objs)[i]->get_localPosition();
    // The index last stored in the static is taken up again. This has to come before Update, which
    // writes currentValue back to that static.
    control->startValue = control->currentValue = TournamentControl::CurrentTournamentValue;
    Update();
}

void Swipe::Update()
{
    if (BlockSwipe)
        return;
    SwipeControl* control = brevix::NotNull(swipeCtrl);
    int32_t count = brevix::NotNull(objs)->Count();
    // The shift uses the same factor as the item offsets, so an item's offset is direction *
    // swipeSmoothObjects * (i - smoothValue). With five items and a smoothValue of 2, item 2 sits
    // on its start position and item 3 is moved by 0.625 * direction.
    float shift = control->smoothValue * swipeSmoothFactor * static_cast<float>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* item = brevix::NotNull(At(objs, i));
        // Worked out from the stored start position each frame, so the offsets do not add up over
        // time.
        item->set_localPosition(At(positions, i) + direction * (static_cast<float>(i) * swipeSmoothObjects - shift));
        TournamentControl::CurrentTournamentValue = control->currentValue;
        if (!ColliderDetection)
            continue;
        // Closes a part of the remaining gap each frame: at 0.02 s a frame that is 0.02 * 4 =
        // 0.08, or 8 percent. The target is the one set in the previous frame, since NewMyLooks is
        // written further down.
        item->set_eulerAngles(Vector3::Lerp(item->get_eulerAngles(), At(NewMyLooks, i),
                                            OrmelEngine::Time::get_deltaTime() * 4.0f));
        if (i == control->currentValue)
        {
            // With ColliderDetection on, the row needs a TournamentMode beside it, a parent to
            // receive the message and a cam.
            TournamentDesc* entry = At(brevix::NotNull(tournament)->orderTournaments, i);
            if (entry != lastTournamentSelected)
            {
                // Stored before the message goes out, so the parent hears of each change of
                // selection once and not in every frame.
                lastTournamentSelected = entry;
                brevix::NotNull(get_transform()->get_parent())
                    ->get_gameObject()
                    ->SendMessage(brevix::Intern(u"newTournament"), entry,
                                  OrmelEngine::SendMessageOptions::RequireReceiver);
            }
            // The current item turns to the camera's rotation; the branch below sends each other
            // item back to its rest rotation.
            At(NewMyLooks, i) = brevix::NotNull(cam)->get_transform()->get_eulerAngles();
        }
        else
            At(NewMyLooks, i) = At(AllMyLooks, i);
    }
}

BREVIX_DEFINE_CLASS(Swipe, OrmelEngine::BrevixBehaviour, kGameImage, "", "Swipe", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = Swipe;
    d.AddField("swipeCtrl", &Self::swipeCtrl, kFieldPrivate);
    d.AddField("objs", &Self::objs, kFieldPrivate);
    d.AddField("positions", &Self::positions, kFieldPrivate);
    d.AddField("swipeSmoothFactor", &Self::swipeSmoothFactor, kFieldPrivate);
    d.AddField("swipeSmoothObjects", &Self::swipeSmoothObjects, kFieldPrivate);
    StoredField(d.AddField("direction", &Self::direction));
    d.AddField("AllMyLooks", &Self::AllMyLooks, kFieldPrivate);
    d.AddField("NewMyLooks", &Self::NewMyLooks, kFieldPrivate);
    StoredField(d.AddField("ColliderDetection", &Self::ColliderDetection));
    StoredField(d.AddField("cam", &Self::cam));
    d.AddField("tournament", &Self::tournament, kFieldPrivate);
    d.AddField("lastTournamentSelected", &Self::lastTournamentSelected, kFieldPrivate);
    d.AddStaticField("BlockSwipe", &Self::BlockSwipe);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}

// ---- SwipeZoomHorizontal -------------------------------------------------------------------------

void SwipeZoomHorizontal::ctor()
{
    BrevixBehaviour::ctor();
    objs = brevix::List<Transform*>::Create();
    scales = brevix::List<Vector3>::Create();
    positions = brevix::List<Vector3>::Create();
    dist = 15.0f;
    maxViewDist = 4.0f;
    startFadeDist = 2.0f;
    swipeSmoothFactor = 1.0f;
}

void SwipeZoomHorizontal::Awake()
{
    if (fatherObj == nullptr)
    {
        // swipeCtrl stays null on this path, so Update returns early and get_Current answers 0.
        OrmelEngine::Object::Destroy(this);
        return;
    }
    swipeCtrl = get_gameObject()->GetComponent<SwipeControl>();
}

// Builds the row anew from the children fatherObj has now. Their present local scale and position
// are taken as the rest pose, so call it while they stand there and not after Update has placed
// them.
void SwipeZoomHorizontal::Reset()
{
    objs->Clear();
    scales->Clear();
    positions->Clear();
    Transform* father = brevix::NotNull(fatherObj);
    int32_t count = father->get_childCount();
    for (int32_t i = 0; i < count; ++i)
        objs->Add(father->GetChild(i));
    SwipeControl* control = brevix::NotNull(swipeCtrl);
    // One more than the last index, unlike Swipe's count - 1; ItemAt folds that extra position
    // back onto the last item.
    control->maxValue = count;
    control->partWidth = static_cast<float>(OrmelEngine::Screen::get_height()) / dist;
    control->Setup();
    // The count cancels out against the factor below: four items at a dist of 15 give 60 * 0.125 =
    // 7.5, and eight give 120 * 0.0625 = 7.5. Neighbours are thus half of dist apart however long
    // the row is.
    xDist = static_cast<float>(count) * dist;
    swipeSmoothFactor = swipe_detail::SmoothFactor(control->maxValue);
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* item = objs->get_Item(i);
        // The stored scale is the base that Update multiplies by a zoom of 1 to 3, so an item is
        // drawn at 0.15 to 0.45 of its own x and y scale.
        scales->Add(item->get_localScale() * 0.15f);
        positions->Add(item->get_localPosition());
    }
    // Lets ItemAt answer; until the first Reset it returns null.
    started = true;
}

void SwipeZoomHorizontal::Clear()
{
    Transform* father = brevix::NotNull(fatherObj);
    // Counting upwards relies on Destroy leaving the children attached during the loop. If each
    // one left at once, the indices would move down and every second child would be skipped.
    for (int32_t i = 0; i < father->get_childCount(); ++i)
        OrmelEngine::Object::Destroy(father->GetChild(i)->get_gameObject());
    // The lists hold the destroyed children's transforms and have to be emptied with them, or
    // Update would go on using them.
    objs->Clear();
    scales->Clear();
    positions->Clear();
}

void SwipeZoomHorizontal::Update()
{
    if (stop || swipeCtrl == nullptr)
        return;
    float s = swipeCtrl->smoothValue;
    // The two distances must differ, as the fade divides by this span. The constructor's 4 and 2
    // give 2.
    float fadeSpan = maxViewDist - startFadeDist;
    for (int32_t i = 0; i < objs->get_Count(); ++i)
    {
        Transform* item = brevix::NotNull(objs->get_Item(i));
        Vector3 rest = positions->get_Item(i);
        // An item is centred on its adjusted rest x when smoothValue equals its index, and the row
        // moves left as smoothValue grows.
        float x = rest.x + ajusteX + xDist * swipeSmoothFactor * (static_cast<float>(i) - s);
        item->set_localPosition(Vector3{x, rest.y + ajusteY, rest.z + ajusteZ});
        float a = 1.0f;
        // With the constructor's distances an item is opaque up to an x of 2 on either side, has
        // an alpha of 1 - (3 - 2) / 2 = 0.5 at 3 and reaches 0 at 4.
        if (x > startFadeDist)
            a = 1.0f - (x - startFadeDist) / fadeSpan;
        else if (x < -startFadeDist)
            a = 1.0f - (-x - startFadeDist) / fadeSpan;
        if (auto* renderer = item->get_gameObject()->GetComponent<OrmelEngine::Renderer>())
            if (OrmelEngine::Material* material = renderer->get_material())
            {
                OrmelEngine::Color colour = material->get_color();
                colour.a = a;
                material->set_color(colour);
            }
        // Measured on the world x after the item has been moved above, so zoom and place belong to
        // the same frame. At the centre the zoom is 3, two units away 2, and from four units on it
        // stays at 1.
        float zoom = Mathf::Max(1.0f, 3.0f - 0.5f * Mathf::Abs(item->get_position().x - ajusteX - zoomXAdjust));
        Vector3 stored = scales->get_Item(i);
        item->set_localScale(Vector3{zoom * stored.x, zoom * stored.y, 1.0f});
    }
}

int32_t SwipeZoomHorizontal::get_Current()
{
    return swipeCtrl != nullptr ? swipeCtrl->currentValue : 0;
}

void SwipeZoomHorizontal::set_Current(int32_t value)
{
    // The value is stored as given, without a range check here, and smoothValue is left alone.
    if (swipeCtrl != nullptr)
        swipeCtrl->currentValue = value;
}

Transform* SwipeZoomHorizontal::ItemAt(int32_t index)
{
    if (!started)
        return nullptr;
    int32_t count = objs->get_Count();
    // The control's last position is one past the last item.
    if (index == count)
        index = count - 1;
    // With five items, index 5 gives item 4, while 6 and -1 give null. After Clear the count is 0,
    // so index 0 becomes -1 and gives null too.
    return index >= 0 && index < count ? objs->get_Item(index) : nullptr;
}

Transform* SwipeZoomHorizontal::get_getCurrent()
{
    return ItemAt(get_Current());
}

Transform* SwipeZoomHorizontal::getInSuper(int32_t offset)
{
    // From a current index of 3 in a row of five, an offset of 1 gives item 4 and an offset of 3
    // gives null.
    return ItemAt(get_Current() + offset);
}

float SwipeZoomHorizontal::get_getSmooth()
{
    return brevix::NotNull(swipeCtrl)->smoothValue;
}

brevix::List<Transform*>* SwipeZoomHorizontal::get_getObjs()
{
    return objs;
}

BREVIX_DEFINE_CLASS(SwipeZoomHorizontal, OrmelEngine::BrevixBehaviour, kGameImage, "", "SwipeZoomHorizontal",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = SwipeZoomHorizontal;
    d.AddField("swipeCtrl", &Self::swipeCtrl, kFieldPrivate);
    StoredField(d.AddField("fatherObj", &Self::fatherObj));
    d.AddField("objs", &Self::objs, kFieldPrivate);
    d.AddField("scales", &Self::scales, kFieldPrivate);
    d.AddField("positions", &Self::positions, kFieldPrivate);
    d.AddField("xDist", &Self::xDist, kFieldPrivate);
    StoredField(d.AddField("dist", &Self::dist));
    StoredField(d.AddField("maxViewDist", &Self::maxViewDist));
    StoredField(d.AddField("startFadeDist", &Self::startFadeDist));
    d.AddField("swipeSmoothFactor", &Self::swipeSmoothFactor, kFieldPrivate);
    StoredField(d.AddField("ajusteX", &Self::ajusteX));
    StoredField(d.AddField("ajusteY", &Self::ajusteY));
    StoredField(d.AddField("ajusteZ", &Self::ajusteZ));
    StoredField(d.AddField("zoomXAdjust", &Self::zoomXAdjust));
    d.AddField("started", &Self::started, kFieldPrivate);
    d.AddField("stop", &Self::stop);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Reset>("Reset");
    d.AddMethod<&Self::Clear>("Clear");
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::get_Current>("get_Current");
    d.AddMethod<&Self::set_Current>("set_Current", kMethodPublic, {"value"});
    d.AddMethod<&Self::get_getCurrent>("get_getCurrent");
    d.AddMethod<&Self::getInSuper>("getInSuper", kMethodPublic, {"offset"});
    d.AddMethod<&Self::get_getSmooth>("get_getSmooth");
    d.AddMethod<&Self::get_getObjs>("get_getObjs");
}

// ---- ScrollBox -----------------------------------------------------------------------------------

int32_t ScrollBox::TickCount()
{
    // Milliseconds of real time. The step through 64 bits matters because converting a double
    // straight to an int32_t it does not fit in is undefined.
    return static_cast<int32_t>(
        static_cast<int64_t>(static_cast<double>(OrmelEngine::Time::get_realtimeSinceStartup()) * 1000.0));
}

void ScrollBox::AddItem(Transform* item)
{
    brevix::NotNull(item)->SetParent(list);
}

void ScrollBox::Setup(float limitXValue, float limitYValue)
{
    // A negative limit, as from a list shorter than its box, becomes 0, which leaves the list no
    // room to scroll.
    limitX = Mathf::Max(0.0f, limitXValue);
    limitY = Mathf::Max(0.0f, limitYValue);
    brevix::NotNull(list)->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
    setup = true;
    // Without this stamp the first frame's deltaTime would reach back to whatever tick was stored
    // before.
    lastTimeFrame = TickCount();
}

Vector3 ScrollBox::TouchInWorld()
{
    Vector2 at = Mouse::get_GetTouch()->currentPos;
    OrmelEngine::Camera* view = brevix::NotNull(cam);
    // On the list's own plane in front of the camera.
    float depth = view->WorldToScreenPoint(list->get_position()).z;
    return view->ScreenToWorldPoint(Vector3{at.x, at.y, depth});
}

void ScrollBox::Update()
{
    if (!setup || box == nullptr)
        return;
    Transform* moved = brevix::NotNull(list);
    States state = Mouse::get_State();
    if (state == States::startPress && Mouse::hasCollidedFirst(box))
    {
        drag = true;
        // The distance between list and finger at the press is kept, so the list does not jump to
        // the finger.
        offset = moved->get_position() - TouchInWorld();
    }
    if (state == States::endPress || state == States::normal)
    {
        drag = false;
        moved->SetParent(get_transform());
    }
    if (drag)
    {
        Vector3 now = moved->get_position();
        Vector3 target = TouchInWorld() + offset;
        if (!moveX)
            target.x = now.x;
        if (!moveY)
            target.y = now.y;
        target.z = now.z;
        // Old place minus new: moving up from y 1.0 to 1.2 stores -0.2, and the glide below
        // subtracts it, so the list carries on upwards after the release.
        delta = Vector2{now.x - target.x, now.y - target.y};
        moved->set_position(target);
        Vector3 local = moved->get_localPosition();
        local.y = Mathf::Clamp(local.y, 0.0f, limitY);
        moved->set_localPosition(local);
        // Taken again after the clamp, so a finger that went past the end moves the list as soon
        // as it turns back, without first covering the excess.
        offset = moved->get_position() - TouchInWorld();
    }
    else
    {
        // The last drag step shrinks towards 0 at a rate of kSettle. deltaTime is the real time
        // measured at the end of the previous Update, so the glide does not depend on the game's
        // time scale.
        delta = Vector2::Lerp(delta, Vector2{0.0f, 0.0f}, deltaTime * kSettle);
        moved->set_position(moved->get_position() - Vector3{delta.x, delta.y, 0.0f});
        Vector3 local = moved->get_localPosition();
        if (local.y < 0.0f || local.y > limitY)
        {
            // The list is put back on the limit it crossed, and what is left of its vertical step
            // is scaled by kBounce for the next frame.
            local.y = local.y < 0.0f ? 0.0f : limitY;
            moved->set_localPosition(local);
            delta.y *= kBounce;
        }
    }
    int32_t tick = TickCount();
    deltaTime = static_cast<float>(tick - lastTimeFrame) / 1000.0f;
    lastTimeFrame = tick;
}

BREVIX_DEFINE_CLASS(ScrollBox, OrmelEngine::BrevixBehaviour, kGameImage, "", "ScrollBox", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = ScrollBox;
    StoredField(d.AddField("moveX", &Self::moveX));
    StoredField(d.AddField("moveY", &Self::moveY));
    StoredField(d.AddField("cam", &Self::cam));
    StoredField(d.AddField("list", &Self::list));
    StoredField(d.AddField("box", &Self::box));
    d.AddField("drag", &Self::drag, kFieldPrivate);
    d.AddField("offset", &Self::offset, kFieldPrivate);
    d.AddField("limitX", &Self::limitX, kFieldPrivate);
    d.AddField("limitY", &Self::limitY, kFieldPrivate);
    d.AddField("setup", &Self::setup, kFieldPrivate);
    d.AddField("delta", &Self::delta, kFieldPrivate);
    d.AddField("lastTimeFrame", &Self::lastTimeFrame, kFieldPrivate);
    d.AddField("deltaTime", &Self::deltaTime, kFieldPrivate);
    d.AddMethod<&Self::AddItem>("AddItem", kMethodPublic, {"item"});
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic, {"limitX", "limitY"});
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}

// ---- SliderIndex ---------------------------------------------------------------------------------

void SliderIndex::SetSelected(int32_t index)
{
    Transform* self = get_transform();
    int32_t dots = self->get_childCount();
    // Without children there is nothing to mark, and the clamp below would get an upper bound of
    // -1.
    if (dots == 0)
        return;
    // With five dots an index of 7 marks the last one, 4, and a negative index marks the first.
    index = Mathf::Clamp(index, 0, dots - 1);
    // The old dot is reset before the new one is marked, so choosing the same dot twice leaves it
    // marked.
    if (currentSprite != nullptr)
        currentSprite->set_sprite(normal);
    currentSprite = brevix::NotNull(self->GetChild(index)->get_gameObject()->GetComponent<OrmelEngine::SpriteRenderer>());
    currentSprite->set_sprite(current);
}

BREVIX_DEFINE_CLASS(SliderIndex, OrmelEngine::BrevixBehaviour, kGameImage, "", "SliderIndex", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = SliderIndex;
    StoredField(d.AddField("current", &Self::current));
    StoredField(d.AddField("normal", &Self::normal));
    d.AddField("currentSprite", &Self::currentSprite, kFieldPrivate);
    d.AddMethod<&Self::SetSelected>("SetSelected", kMethodPublic, {"index"});
}

// ---- DetectTouchMovement -------------------------------------------------------------------------

float DetectTouchMovement::Angle(Vector2 pos1, Vector2 pos2)
{
    Vector2 from = pos2 - pos1;
    float angle = Vector2::Angle(from, Vector2{1.0f, 0.0f});
    // Vector2::Angle has no sign and stays within 0 to 180: straight down gives 90, which becomes
    // 360 - 90 = 270.
    if (from.y < 0.0f)
        angle = 360.0f - angle;
    // A vector a hair below +x rounds to 360, which is 0 again.
    return angle >= 360.0f ? 0.0f : angle;
}

void DetectTouchMovement::Calculate()
{
    // Cleared first, so each early return below reports no gesture instead of the last one.
    pinchDistance = pinchDistanceDelta = 0.0f;
    turnAngle = turnAngleDelta = 0.0f;
    if (OrmelEngine::Input::get_touchCount() != 2)
        return;
    OrmelEngine::Touch first = OrmelEngine::Input::GetTouch(0);
    OrmelEngine::Touch second = OrmelEngine::Input::GetTouch(1);
    if (first.get_phase() != OrmelEngine::TouchPhase::Moved && second.get_phase() != OrmelEngine::TouchPhase::Moved)
        return;
    // Taking each finger's step off its position gives the pair as it was before the step, so no
    // state is kept between calls.
    Vector2 firstBefore = first.get_position() - first.get_deltaPosition();
    Vector2 secondBefore = second.get_position() - second.get_deltaPosition();
    pinchDistance = Vector2::Distance(first.get_position(), second.get_position());
    pinchDistanceDelta = pinchDistance - Vector2::Distance(firstBefore, secondBefore);
    // Movement up to the threshold counts as no pinch and clears the distance too. Above it only
    // the change is scaled by pinchRatio; pinchDistance stays in screen units.
    if (Mathf::Abs(pinchDistanceDelta) > minPinchDistance)
        pinchDistanceDelta *= pinchRatio;
    else
        pinchDistance = pinchDistanceDelta = 0.0f;
    turnAngle = Angle(first.get_position(), second.get_position());
    // DeltaAngle takes the shorter way round: from 350 to 10 degrees it gives 20, where a plain
    // subtraction would give -340.
    turnAngleDelta = Mathf::DeltaAngle(Angle(firstBefore, secondBefore), turnAngle);
    // Tested apart from the pinch, so one call can report a turn, a pinch, both or neither.
    if (Mathf::Abs(turnAngleDelta) > minTurnAngle)
        turnAngleDelta *= pinchTurnRatio;
    else
        turnAngle = turnAngleDelta = 0.0f;
}

BREVIX_DEFINE_CLASS(DetectTouchMovement, brevix::Object, kGameImage, "", "DetectTouchMovement", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = DetectTouchMovement;
    d.AddStaticField("turnAngleDelta", &Self::turnAngleDelta);
    d.AddStaticField("turnAngle", &Self::turnAngle);
    d.AddStaticField("pinchDistanceDelta", &Self::pinchDistanceDelta);
    d.AddStaticField("pinchDistance", &Self::pinchDistance);
    d.AddMethod<&Self::Calculate>("Calculate");
    d.AddMethod<&Self::Angle>("Angle", kMethodPublic, {"pos1", "pos2"});
}
} // namespace Game
