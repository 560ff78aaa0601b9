/*
 * Flies the menu camera between five areas and keeps it turned toward the area's subject. A Module
 * method records the area in CameraPoint and starts a flight to its entry in Points, while Update
 * aims at the matching entry in Looks every frame. Start places the camera at Home and plays the
 * cup's opening, which leads on to the menu icons; MainMenuProp then fades those icons in and out
 * as areas change. FadeAndLevel leaves the menu by darkening the screen and loading the next
 * level. Two small independent components follow: a trigger zone that moves a pivot for a while,
 * and a rotation copier.
 */
#include "game/frontend/CameraNavigation.h"

#include "game/GameScripts.h"
#include "game/garage/CameraBehaviour.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace cameranavigation_detail
{
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using Tween::iTween;

// The parts and the character every player owns, in the order they are written.
constexpr const char16_t* kOwnedFromStart[] = {u"WHL-001", u"WHL-002", u"WHL-003", u"CHS-001", u"CHS-002",
                                               u"CHS-003", u"ESC-001", u"ESC-004", u"Grusk"};

// Takes effect at once, unlike Fade; the target must carry a Renderer.
void SetColour(GameObject* target, OrmelEngine::Color colour)
{
    brevix::NotNull(brevix::NotNull(target)->GetComponent<OrmelEngine::Renderer>())->get_material()->set_color(colour);
}

// Only the alpha is given, so the target keeps its own red, green and blue.
void Fade(GameObject* target, float alpha, float time)
{
    iTween::ColorTo(target, Tween::Options({{"a", brevix::BoxValue(alpha)}, {"time", brevix::BoxValue(time)}}));
}

// The icons' carousel; its library sits above this one, so it is found by its script name.
void EnableCarousel(Transform* mainMenu, bool enabled)
{
    OrmelEngine::Component* swipe = brevix::NotNull(mainMenu)->GetComponent(brevix::Intern(u"Swipe"));
    static_cast<OrmelEngine::Behaviour*>(brevix::NotNull(swipe))->set_enabled(enabled);
}

void SetShown(Transform* mainMenu, GameObject* left, GameObject* right, bool shown)
{
    mainMenu->get_gameObject()->SetActive(shown);
    brevix::NotNull(left)->SetActive(shown);
    brevix::NotNull(right)->SetActive(shown);
}

// Covers the menu's direct children one by one; the arrows are passed separately because they are
// held in fields of their own.
void FadeIcons(Transform* mainMenu, GameObject* left, GameObject* right, float alpha)
{
    for (int32_t i = 0; i < mainMenu->get_childCount(); ++i)
        Fade(mainMenu->GetChild(i)->get_gameObject(), alpha, CameraNavigation::kIconsFade);
    Fade(left, alpha, CameraNavigation::kIconsFade);
    Fade(right, alpha, CameraNavigation::kIconsFade);
}

// Swings the arrow back and forth between its present x and dx beyond it: from x 3 with dx -0.5 it
// moves between 3 and 2.5 until the tween is stopped.
void Bob(GameObject* arrow, float dx)
{
    iTween::MoveTo(arrow, Tween::Options({{"x", brevix::BoxValue(arrow->get_transform()->get_position().x + dx)},
                                          {"looptype", brevix::BoxValue(Tween::LoopType::pingPong)},
                                          {"time", brevix::BoxValue(CameraNavigation::kArrowTime)},
                                          {"easetype", brevix::BoxValue(Tween::EaseType::linear)}}));
}

// Areas count from one and array positions from zero, so an area of value 1 reads entry 0. A value
// of 0 gives -1 and raises the out-of-range exception, as does an area beyond the array's end. The
// entry itself may be null, which the callers in Start and Update check.
OrmelEngine::Transform* Slot(brevix::Array<Transform*>* slots, Module area)
{
    const int32_t index = static_cast<int32_t>(area) - 1;
    if (index < 0 || index >= brevix::NotNull(slots)->Count())
        brevix::RaiseIndexOutOfRange();
    // The test above has ruled out negative values, so the conversion to an unsigned index cannot
    // wrap.
    return (*slots)[static_cast<size_t>(index)];
}
} // namespace cameranavigation_detail

void CameraNavigation::ctor()
{
    BrevixBehaviour::ctor();
    CameraPoint = Module::Home;
    // While this is true, ModuleHome brings the icons back; set to false, returning home keeps
    // them hidden.
    InterfaceMain = true;
    Looks = brevix::NewArray<OrmelEngine::Transform*>(kAreaSlots);
    Points = brevix::NewArray<OrmelEngine::Transform*>(kAreaSlots);
}

// Runs on every awake, not just the first, and writes 1 over whatever value the key held.
void CameraNavigation::Awake()
{
    for (const char16_t* key : cameranavigation_detail::kOwnedFromStart)
        GhostPrefs::SetInt(brevix::Intern(key), 1);
}

void CameraNavigation::Start()
{
    using cameranavigation_detail::Slot;
    OrmelEngine::Transform* self = get_transform();
    // Position and direction are set directly, so the menu opens at Home instead of flying there.
    self->set_position(brevix::NotNull(Slot(Points, Module::Home))->get_position());
    self->LookAt(brevix::NotNull(Slot(Looks, Module::Home)));
    AwakingCup(true);
    Money::HeaderMoney(MyMoney);
}

// CameraPoint changes first, so Update already aims at the new area while the flight is still
// under way. The icons' coroutine runs alongside the flight and neither waits for the other.
void CameraNavigation::ModuleHome()
{
    CameraPoint = Module::Home;
    StartCoroutine(MainMenuProp(InterfaceMain).AsEnumerator());
    MovingFromNewPoint(cameranavigation_detail::Slot(Points, Module::Home));
}

void CameraNavigation::ModuleMult()
{
    CameraPoint = Module::Mult;
    StartCoroutine(MainMenuProp(false).AsEnumerator());
    MovingFromNewPoint(cameranavigation_detail::Slot(Points, Module::Mult));
}

void CameraNavigation::ModuleCustom()
{
    CameraPoint = Module::Custom;
    StartCoroutine(MainMenuProp(false).AsEnumerator());
    MovingFromNewPoint(cameranavigation_detail::Slot(Points, Module::Custom));
}

// Here and in ModuleCircuit the icons are left as they are; no MainMenuProp is started.
void CameraNavigation::ModuleCharracter()
{
    CameraPoint = Module::Char;
    MovingFromNewPoint(cameranavigation_detail::Slot(Points, Module::Char));
}

void CameraNavigation::ModuleCircuit()
{
    CameraPoint = Module::Circ;
    MovingFromNewPoint(cameranavigation_detail::Slot(Points, Module::Circ));
}

void CameraNavigation::MovingFromNewPoint(OrmelEngine::Transform* point)
{
    // No easing is given: the flight takes the kit's default.
    Tween::iTween::MoveTo(get_gameObject(), Tween::Options({{"position", point},
                                                            {"time", brevix::BoxValue(kFlightSeconds)}}));
}

// Fades the icons and arrows in or out as a coroutine. The carousel is enabled only after the fade
// in has had its time and is disabled before the fade out begins, so the icons cannot be swiped
// while they are fading.
brevix::Enumerator CameraNavigation::MainMenuProp(bool Apear)
{
    namespace cn = cameranavigation_detail;
    if (Apear)
    {
        co_yield OrmelEngine::NewWaitForSeconds(kIconsWait);
        // The objects are activated before the fade starts, so that it can be seen.
        cn::SetShown(MainMenu, ArrowLeft, ArrowRight, true);
        cn::FadeIcons(MainMenu, ArrowLeft, ArrowRight, 1.0f);
        // Opposite signs make the two arrows swing in opposite directions along x.
        cn::Bob(ArrowLeft, -kArrowSwing);
        cn::Bob(ArrowRight, kArrowSwing);
        co_yield OrmelEngine::NewWaitForSeconds(kIconsFade);
        cn::EnableCarousel(MainMenu, true);
        co_return;
    }
    cn::EnableCarousel(MainMenu, false);
    cn::FadeIcons(MainMenu, ArrowLeft, ArrowRight, 0.0f);
    // The objects stay active for the length of the fade; deactivating them earlier would make the
    // icons vanish at once.
    co_yield OrmelEngine::NewWaitForSeconds(kIconsFade);
    cn::SetShown(MainMenu, ArrowLeft, ArrowRight, false);
}

// Fixes the argument at true, because Invoke calls a method by name and passes no arguments.
void CameraNavigation::ApearIcons() { StartCoroutine(MainMenuProp(true).AsEnumerator()); }

// With true, plays the opening: the cup fades in, then after kCupDelay grows and fades out
// together, and the icons follow. With false, it only deactivates the cup.
void CameraNavigation::AwakingCup(bool appear)
{
    namespace cn = cameranavigation_detail;
    using Tween::iTween;
    if (!appear)
    {
        brevix::NotNull(Cup)->SetActive(false);
        return;
    }
    // White with zero alpha. The cup and icons must start invisible, or the fades in would have
    // nothing to show.
    const OrmelEngine::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
    cn::SetColour(Cup, clear);
    for (int32_t i = 0; i < brevix::NotNull(MainMenu)->get_childCount(); ++i)
        cn::SetColour(MainMenu->GetChild(i)->get_gameObject(), clear);
    // Whole numbers and no times, as the opening asks for: the kit's second and easing apply.
    iTween::ColorTo(Cup, Tween::Options({{"a", brevix::BoxValue(int32_t{1})}}));
    // The target is worked out now from the cup's present scale, although the growth starts only
    // after the delay.
    iTween::ScaleTo(Cup, Tween::Options({{"scale", brevix::BoxValue(Cup->get_transform()->get_localScale() * kCupGrowth)},
                                         {"delay", brevix::BoxValue(kCupDelay)}}));
    iTween::ColorTo(Cup, Tween::Options({{"a", brevix::BoxValue(int32_t{0})}, {"delay", brevix::BoxValue(kCupDelay)}}));
    // Counted from this call, not from the end of the cup's fade. MainMenuProp then adds
    // kIconsWait of its own before the icons show.
    Invoke(brevix::Intern(u"ApearIcons"), kIconsAfterCup);
}

// Picks the point to look at and turns the camera toward it, every frame, because the flight keeps
// changing the angle to that point.
void CameraNavigation::Update()
{
    using cameranavigation_detail::Slot;
    switch (CameraPoint)
    {
    case Module::Home:
    case Module::Mult:
    case Module::Char:
    case Module::Circ:
        CameraLookin = brevix::NotNull(Slot(Looks, CameraPoint))->get_position();
        break;
    case Module::Custom:
        switch (CameraBehaviour::State)
        {
        case CameraBehaviour::Phase::SelectMoto:
            CameraLookin = brevix::NotNull(Slot(Looks, Module::Custom))->get_position();
            break;
        // The garage camera steers the view while a part is fitted.
        case CameraBehaviour::Phase::CustomWheels:
        case CameraBehaviour::Phase::CustomChasis:
        case CameraBehaviour::Phase::CustomEscape:
            // Returning, rather than breaking, skips the turn at the end, which would otherwise
            // work against the garage camera.
            return;
        // In any other phase CameraLookin keeps its last value and the camera goes on turning
        // toward that.
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Every frame: the look without an options table (and the garbage of one a frame).
    Tween::iTween::LookUpdateToward(get_gameObject(), CameraLookin);
}

// Needs an object named Money in the scene. The fade overlay has to be added before it can be
// faded, and the level load is delayed by the same kScreenFade, so it comes when the screen has
// had time to darken.
void CameraNavigation::FadeAndLevel()
{
    Tween::iTween::ColorTo(brevix::NotNull(OrmelEngine::GameObject::Find(brevix::Intern(u"Money"))),
                           Tween::Options({{"a", brevix::BoxValue(int32_t{0})}, {"time", brevix::BoxValue(kMoneyFade)}}));
    Tween::iTween::CameraFadeAdd();
    Tween::iTween::CameraFadeTo(1.0f, kScreenFade);
    Invoke(brevix::Intern(u"RunLevel"), kScreenFade);
}

void CameraNavigation::RunLevel() { OrmelEngine::Application::LoadLevel(brevix::Intern(u"LoadCircuit")); }

void CameraLookRotation::OnTriggerEnter(OrmelEngine::Collider* other)
{
    // The zone fires once: its own collider goes off at the first entry.
    brevix::NotNull(GetComponent<OrmelEngine::Collider>())->set_enabled(false);
    // The search starts from the root of whatever entered, so it does not matter which of its
    // colliders touched the zone.
    Point = brevix::NotNull(other)->get_transform()->get_root()->Find(brevix::Intern(u"Pivotte"));
    // An absolute time: entering at 10 with Seconds at 3 ends the effect at 13.
    TimeToDead = OrmelEngine::Time::get_time() + Seconds;
    Enter = true;
}

void CameraLookRotation::Update()
{
    if (!Enter)
        return;
    // Seconds is both the duration and a factor on the speed. With Seconds at 2, a frame of 0.02
    // gives a step of 0.04, and the steps of the whole run add up to about 4, so a CameraRotation
    // of 10 degrees turns the pivot about 40.
    const float step = OrmelEngine::Time::get_deltaTime() * Seconds;
    brevix::NotNull(Point)->Rotate(CameraRotation * step);
    Point->Translate(CameraMovement * step);
    // Checked after the movement, so the frame that reaches the deadline still counts. Only the
    // zone's object is destroyed; the pivot keeps the pose it was given.
    if (OrmelEngine::Time::get_time() >= TimeToDead)
        OrmelEngine::Object::Destroy(get_gameObject());
}

// Copies the parent's angles on all three axes, every frame.
void CopyYRotation::Update() { get_transform()->set_eulerAngles(brevix::NotNull(parent)->get_eulerAngles()); }

BREVIX_DEFINE_CLASS(CameraNavigation, OrmelEngine::BrevixBehaviour, kGameImage, "", "CameraNavigation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = CameraNavigation;
    d.AddCtor<&Self::ctor>();
    StoredField(d.AddField("CustomizeBehaviour", &Self::CustomizeBehaviour));
    d.AddField("CameraPoint", &Self::CameraPoint);
    d.AddField("InterfaceMain", &Self::InterfaceMain);
    StoredField(d.AddField("Cup", &Self::Cup));
    StoredField(d.AddField("ArrowLeft", &Self::ArrowLeft));
    StoredField(d.AddField("ArrowRight", &Self::ArrowRight));
    StoredField(d.AddField("Vehicles", &Self::Vehicles));
    StoredField(d.AddField("Charracters", &Self::Charracters));
    StoredField(d.AddField("Looks", &Self::Looks));
    StoredField(d.AddField("Points", &Self::Points));
    StoredField(d.AddField("MainMenu", &Self::MainMenu));
    StoredField(d.AddField("MyMoney", &Self::MyMoney));
    d.AddField("CameraLookin", &Self::CameraLookin, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::ModuleHome>("ModuleHome", kMethodPublic);
    d.AddMethod<&Self::ModuleMult>("ModuleMult", kMethodPublic);
    d.AddMethod<&Self::ModuleCustom>("ModuleCustom", kMethodPublic);
    d.AddMethod<&Self::ModuleCharracter>("ModuleCharracter", kMethodPublic);
    d.AddMethod<&Self::ModuleCircuit>("ModuleCircuit", kMethodPublic);
    d.AddMethod<&Self::MovingFromNewPoint>("MovingFromNewPoint", kMethodPublic, {"point"});
    d.AddMethod<&Self::MainMenuProp>("MainMenuProp", kMethodPublic, {"Apear"});
    // Invoke finds ApearIcons and RunLevel by these names, so they must match the strings in
    // AwakingCup and FadeAndLevel.
    d.AddMethod<&Self::ApearIcons>("ApearIcons", kMethodPublic);
    d.AddMethod<&Self::AwakingCup>("AwakingCup", kMethodPublic, {"appear"});
    d.AddMethod<&Self::FadeAndLevel>("FadeAndLevel", kMethodPublic);
    d.AddMethod<&Self::RunLevel>("RunLevel", kMethodPublic);
}

BREVIX_DEFINE_CLASS(CameraLookRotation, OrmelEngine::BrevixBehaviour, kGameImage, "", "CameraLookRotation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CameraLookRotation;
    d.AddField("Enter", &Self::Enter);
    d.AddField("CameraRotation", &Self::CameraRotation);
    d.AddField("CameraMovement", &Self::CameraMovement);
    d.AddField("Point", &Self::Point);
    d.AddField("Seconds", &Self::Seconds);
    d.AddField("TimeToDead", &Self::TimeToDead);
    d.AddMethod<&Self::OnTriggerEnter>("OnTriggerEnter", kMethodPrivate, {"other"});
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(CopyYRotation, OrmelEngine::BrevixBehaviour, kGameImage, "", "CopyYRotation", brevix::kTypePublic)
{
    using namespace brevix;
    OrmelEngine::Serialization::StoredField(d.AddField("parent", &CopyYRotation::parent));
    d.AddMethod<&CopyYRotation::Update>("Update", kMethodPrivate);
}
} // namespace Game

// Slot derives array positions from these values by subtracting one, so renumbering Module would
// also shift which entries of Looks and Points belong to each area.
BREVIX_DEFINE_ENUM(Game::Module, Game::kGameImage, "", "Module")
{
    BREVIX_ENUM_VALUE(Game::Module, Home);
    BREVIX_ENUM_VALUE(Game::Module, Mult);
    BREVIX_ENUM_VALUE(Game::Module, Custom);
    BREVIX_ENUM_VALUE(Game::Module, Char);
    BREVIX_ENUM_VALUE(Game::Module, Circ);
}
