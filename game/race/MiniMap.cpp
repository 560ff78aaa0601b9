/*
 * Draws the karts' positions on the HUD in several independent ways, all fed by the race state in
 * GM. MiniMap and TrackLine make their markers in Start from GM::cars and move them in Update, so
 * the karts have to be in that array before Start runs. MiniMap keeps its markers in records of
 * its own, while TrackLine stores each marker on its kart. ArrowPlayer waits hidden for an event
 * and then follows the player's kart in LateUpdate.
 */
#include "game/race/MiniMap.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
namespace minimap_detail
{
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

// Finds the method by its registered name. Subscribing and unsubscribing both build the handler
// here, so they name the same object and method and the removal matches the addition.
brevix::Action* ArrowHandler(ArrowPlayer* arrow)
{
    return Handler<brevix::Action>(ArrowPlayer::StaticClass(), arrow, "Animate", 0);
}

// A copy of the marker template, as a game object.
OrmelEngine::GameObject* CopyMarker(OrmelEngine::GameObject* original, Vector3 at, OrmelEngine::Quaternion rotation)
{
    OrmelEngine::Object* copy = OrmelEngine::Object::Instantiate(brevix::NotNull(original), at, rotation);
    return static_cast<OrmelEngine::GameObject*>(brevix::NotNull(copy));
}

// Keeps the template's own placement, for callers that place the copy afterwards.
OrmelEngine::GameObject* CopyMarker(OrmelEngine::GameObject* original)
{
    return static_cast<OrmelEngine::GameObject*>(brevix::NotNull(OrmelEngine::Object::Instantiate(brevix::NotNull(original))));
}

// Puts a marker at `at` in the world, unless it stands there already (its kart did not move):
// moving a canvas element tells its rectangle and its renderer, which work their placement out
// again. Where the way down to the marker's local position and back up does not give the same
// floats, the marker is written every frame, as a plain placement would.
void PlaceMarker(Transform* marker, Vector3 at)
{
    const Vector3 now = marker->get_position();
    // The comparison is exact, with no tolerance, so that even the slowest movement reaches the
    // marker.
    if (now.x == at.x && now.y == at.y && now.z == at.z)
        return;
    marker->set_position(at);
}
} // namespace minimap_detail

Mini* Mini::Create(OrmelEngine::Transform* marker, OrmelEngine::Transform* kart, float height)
{
    Mini* record = brevix::New<Mini>();
    record->poin = marker;
    record->anchor = kart;
    record->y = height;
    return record;
}

void Mini::Update()
{
    // A kart at (12, 3, -40) with a record height of 51 puts the marker at (12, 51, -40); hills do
    // not change the marker's height.
    OrmelEngine::Vector3 at = brevix::NotNull(anchor)->get_position();
    minimap_detail::PlaceMarker(brevix::NotNull(poin), OrmelEngine::Vector3{at.x, y, at.z});
}

void MiniMap::Start()
{
    brevix::Array<Car*>* karts = brevix::NotNull(GM::cars);
    mini = brevix::NewArray<Mini*>(karts->Count());
    const float mainHeight = brevix::NotNull(main)->get_position().y;
    for (int32_t i = 0; i < karts->Count(); ++i)
    {
        Car* kart = brevix::NotNull((*karts)[i]);
        OrmelEngine::Transform* marker = main;
        float height = mainHeight;
        // The index counts the player too. With the player's marker at 50 and the player second of
        // three, the heights are 51, 50 and 53. No two are equal, so markers that overlap seen
        // from above do not lie in one plane.
        if (kart != GM::mainCar)
        {
            // The position does not matter, since the first Update overwrites it, but the
            // template's rotation is kept so that the copy faces as it does.
            OrmelEngine::GameObject* copy = minimap_detail::CopyMarker(sub, OrmelEngine::Vector3{0.0f, 0.0f, 0.0f}, sub->get_transform()->get_rotation());
            // Lets the template itself stay inactive in the scene.
            copy->SetActive(true);
            marker = copy->get_transform();
            marker->set_parent(get_transform());
            height = mainHeight + static_cast<float>(i) + 1.0f;
        }
        (*mini)[i] = Mini::Create(marker, kart->get_transform(), height);
    }
}

void MiniMap::Update()
{
    // Stays null until Start has made the array, for instance when Start stopped on a missing
    // GM::cars.
    if (mini == nullptr)
        return;
    for (Mini* record : *mini)
        brevix::NotNull(record)->Update();
}

void TrackLine::Start()
{
    for (Car* kart : *brevix::NotNull(GM::cars))
    {
        OrmelEngine::Transform* marker;
        if (brevix::NotNull(kart) == GM::mainCar)
            marker = brevix::NotNull(main);
        else
        {
            // The player's kart uses the marker already in the scene; the others each get a copy.
            marker = minimap_detail::CopyMarker(chars)->get_transform();
            // With false the copy keeps its local placement instead of its world one, so it takes
            // on the canvas's scale. The local scale is then set to 1.
            marker->SetParent(get_transform(), false);
            marker->set_localScale(OrmelEngine::Vector3{1.0f, 1.0f, 1.0f});
        }
        marker->set_position(brevix::NotNull(left)->get_position());
        // This link is how Update finds the marker. A kart put into GM::cars after Start has none
        // and raises an exception there.
        kart->minimap = marker;
    }
}

// The ends are read anew each frame, so the line may move. With ends at x -200 and 200, a kart 300
// along a path of 1200 has a share of 0.25 and stands at -100. The path's length has to be set and
// not zero before this runs.
void TrackLine::Update()
{
    const OrmelEngine::Vector3 start = brevix::NotNull(left)->get_position();
    const OrmelEngine::Vector3 end = brevix::NotNull(right)->get_position();
    for (Car* kart : *brevix::NotNull(GM::cars))
        minimap_detail::PlaceMarker(brevix::NotNull(brevix::NotNull(kart)->minimap),
                                    start + (end - start) * (kart->distance / GM::pathDistance));
}

void ArrowPlayer::ctor()
{
    BrevixBehaviour::ctor();
    duration = kDefaultDuration;
}

void ArrowPlayer::Awake()
{
    Subscribe(GM::EndStartAnimation, minimap_detail::ArrowHandler(this));
    // Hidden until Animate; an inactive object gets no LateUpdate, so the time does not run
    // meanwhile either.
    get_gameObject()->SetActive(false);
}

void ArrowPlayer::OnDestroy()
{
    // The event is static and outlives the arrow; left subscribed, it would call into a destroyed
    // object.
    Unsubscribe(GM::EndStartAnimation, minimap_detail::ArrowHandler(this));
}

void ArrowPlayer::Animate()
{
    time = 0.0f;
    OrmelEngine::GameObject* arrow = get_gameObject();
    arrow->SetActive(true);
    // With a duration of 2 the drop ends at 2 seconds, the fade runs from 2 to 2.75 and the object
    // goes at 3. The extra second has to stay longer than the fade.
    OrmelEngine::Object::Destroy(arrow, duration + 1.0f);
    // Names and values alternate, as Hash expects, and the array length below has to match their
    // number.
    brevix::Object* options[] = {brevix::Intern(u"a"),     brevix::BoxValue(0.0f),
                                 brevix::Intern(u"time"),  brevix::BoxValue(kFadeSeconds),
                                 brevix::Intern(u"delay"), brevix::BoxValue(duration)};
    auto* args = brevix::NewArray<brevix::Object*>(6);
    for (int32_t i = 0; i < 6; ++i)
        (*args)[i] = options[i];
    Tween::iTween::ColorTo(arrow, Tween::iTween::Hash(args));
}

// Runs after the frame's Updates, so the kart has already moved. The point over the kart goes
// through the race camera to the screen and from there through the HUD camera into the HUD's
// world, at a fixed depth.
void ArrowPlayer::LateUpdate()
{
    brevix::Array<OrmelEngine::Camera*>* cameras = OrmelEngine::Camera::get_allCameras();
    OrmelEngine::Camera* race = brevix::NotNull(At(cameras, GM::get_GetCamIndex()));
    OrmelEngine::Vector3 over = brevix::NotNull(GM::mainCar)->get_transform()->get_position() + OrmelEngine::Vector3{0.0f, kAboveKart, 0.0f};
    OrmelEngine::Vector3 screen = race->WorldToScreenPoint(over);
    OrmelEngine::Vector3 at = brevix::NotNull(guiCam)->ScreenToWorldPoint(OrmelEngine::Vector3{screen.x, screen.y, kHudDepth});
    // After the drop the arrow just follows the kart. The test also keeps t / d below 1 and avoids
    // a division by zero when the duration is 0.
    if (time < duration)
        at.y = BounceEaseOut(at.y + kDropHeight, at.y, time, duration);
    get_transform()->set_position(at);
    // Advanced after placing, so the first frame shows the arrow at its full drop height.
    time += OrmelEngine::Time::get_deltaTime();
}

// Four parabolas that meet at the end value; between touches they rebound by 1/4, 1/16 and 1/64 of
// the way. For start 400, end 0 and t / d = 0.5 the second applies: x becomes -0.04545, v is
// 0.765625 and the result 93.75. At t = d the value is the end; d must not be 0.
float ArrowPlayer::BounceEaseOut(float start, float end, float t, float d)
{
    float x = t / d;
    float v;
    if (x < 1.0f / 2.75f)
        v = 7.5625f * x * x;
    else if (x < 2.0f / 2.75f)
    {
        x -= 1.5f / 2.75f;
        v = 7.5625f * x * x + 0.75f;
    }
    else if (static_cast<double>(x) < 2.5 / 2.75)
    {
        x -= 2.25f / 2.75f;
        v = 7.5625f * x * x + 0.9375f;
    }
    else
    {
        x -= 2.625f / 2.75f;
        v = 7.5625f * x * x + 0.984375f;
    }
    return (end - start) * v + start;
}

// Copies the position alone, not rotation or scale, and does so after the frame's Updates so that
// it does not trail by a frame.
void AnchorPosition::LateUpdate()
{
    get_transform()->set_position(brevix::NotNull(anchor)->get_position());
}

// A plain object, not a behaviour: the engine does not call its Update, MiniMap::Update does.
BREVIX_DEFINE_CLASS(Mini, brevix::Object, kGameImage, "", "Mini", brevix::kTypePublic)
{
    d.AddField("poin", &Mini::poin);
    d.AddField("anchor", &Mini::anchor);
    d.AddField("y", &Mini::y);
    d.AddMethod<&Mini::Update>("Update", brevix::kMethodPublic);
}

BREVIX_DEFINE_CLASS(MiniMap, OrmelEngine::BrevixBehaviour, kGameImage, "", "MiniMap", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("main", &MiniMap::main);
    d.AddField("sub", &MiniMap::sub);
    d.AddField("mini", &MiniMap::mini, kFieldPrivate);
    d.AddMethod<&MiniMap::Start>("Start", kMethodPrivate);
    d.AddMethod<&MiniMap::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(TrackLine, OrmelEngine::BrevixBehaviour, kGameImage, "", "TrackLine", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("left", &TrackLine::left);
    d.AddField("right", &TrackLine::right);
    d.AddField("main", &TrackLine::main);
    d.AddField("chars", &TrackLine::chars);
    d.AddMethod<&TrackLine::Start>("Start", kMethodPrivate);
    d.AddMethod<&TrackLine::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(ArrowPlayer, OrmelEngine::BrevixBehaviour, kGameImage, "", "ArrowPlayer", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ArrowPlayer;
    d.AddField("duration", &Self::duration);
    d.AddField("guiCam", &Self::guiCam);
    d.AddField("time", &Self::time, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    // ArrowHandler looks this name up, so the two have to change together.
    d.AddMethod<&Self::Animate>("Animate", kMethodPublic);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&Self::BounceEaseOut>("BounceEaseOut", kMethodPublic, {"start", "end", "t", "d"});
}

BREVIX_DEFINE_CLASS(AnchorPosition, OrmelEngine::BrevixBehaviour, kGameImage, "", "AnchorPosition", brevix::kTypePublic)
{
    d.AddField("anchor", &AnchorPosition::anchor);
    d.AddMethod<&AnchorPosition::LateUpdate>("LateUpdate", brevix::kMethodPrivate);
}
} // namespace Game
