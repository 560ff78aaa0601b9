/*
 * Small scene behaviours that fix camera aspects, turn objects, scroll textures, mix a car's
 * engine sounds, draw gizmo markers and follow a target. The helpers in sceneprops_detail hold the
 * screen test, the timed step, the easing curve and the scene check that several of them share.
 * One path crosses scenes: TestLevelInst::OnGUI stores the chosen ground and camera in statics and
 * loads TestScene, where TestLevelInst::Awake turns on that ground and SmoothFollow reads the
 * camera preset. The class definitions at the end register fields and callbacks with the script
 * runtime by name.
 */
#include "game/frontend/SceneProps.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/Mouse.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/framework/SoundEffectsStatic.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Gizmos.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Quaternion.h"

namespace Game
{
namespace sceneprops_detail
{
// A square screen counts as landscape, since the comparison is strict.
bool Tall()
{
    return OrmelEngine::Screen::get_height() > OrmelEngine::Screen::get_width();
}

// The next offset step once game time passed the step's time.
bool Step(float& off, float speed, float& tim)
{
    // The float tim is an absolute game time, not a countdown; both it and off belong to the
    // caller and are updated in place.
    if (OrmelEngine::Time::get_time() <= tim)
        return false;
    // The next step is timed from now, not from the old deadline, so a long frame gives one step
    // and the missed ones are not made up.
    tim = OrmelEngine::Time::get_time() + Start_offset::kStep;
    off += speed;
    // Going past 1 restarts at 0 and drops the excess: with speed 0.3 the offsets run 0.3, 0.6,
    // 0.9, 0. Exactly 1 is kept for one step.
    if (off > 1.0f)
        off = 0.0f;
    return true;
}

void Offset(OrmelEngine::Component* self, OrmelEngine::Vector2 offset)
{
    // An object without a renderer is skipped, so the scrolling scripts can sit on one without
    // harm to the frame.
    OrmelEngine::Renderer* renderer = self->GetComponent<OrmelEngine::Renderer>();
    if (OrmelEngine::Object::op_Implicit(renderer))
        brevix::NotNull(renderer->get_material())->set_mainTextureOffset(offset);
}

bool InTestScene()
{
    return brevix::Strings::Equals(OrmelEngine::Application::get_loadedLevelName(), brevix::Intern(u"TestScene"));
}

void ChooseCamera(const char16_t* preset)
{
    // The preset is stored before the load because SmoothFollow::Awake in the new scene reads it;
    // being static, it outlives the scene that set it.
    TestLevelInst::TypeCamera = brevix::Intern(preset);
    OrmelEngine::Application::LoadLevel(brevix::Intern(u"TestScene"));
}

// So that the loops do not start in phase, each starts somewhere in its clip; a source without
// a clip has nowhere to start.
void StartSomewhere(OrmelEngine::AudioSource* source)
{
    OrmelEngine::AudioClip* clip = brevix::NotNull(source)->get_clip();
    if (OrmelEngine::Object::op_Implicit(clip))
        source->set_time(OrmelEngine::Random::Range(0.0f, clip->get_length()));
}

// The quadratic ease in and out from 0 to 1 over d.
float Ease(float t, float d)
{
    // Here u runs from 0 to 2 over d, and the two halves meet at u = 1 with 0.5. For d = 0.2, t =
    // 0.05 gives u = 0.5 and 0.125, and t = 0.2 gives 1. Nothing is clamped: beyond d the curve
    // falls again (u = 3 gives 0.5), so callers must keep t within 0 to d, and d must not be zero.
    float u = t / (d / 2.0f);
    if (u < 1.0f)
        return 0.5f * u * u;
    return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
}

void Marker(OrmelEngine::Vector3 at, OrmelEngine::Color colour)
{
    // The gizmo colour is state that later draws use, so it is set before the sphere.
    OrmelEngine::Gizmos::set_color(colour);
    OrmelEngine::Gizmos::DrawSphere(at, 0.1f);
}
} // namespace sceneprops_detail

namespace spd = sceneprops_detail;

void Aspect::Start()
{
    // Forces 3:4 or 3:2 whatever the screen's real shape, so the picture is stretched to fit. It
    // is chosen once, so a later change of orientation is not followed.
    brevix::NotNull(GetComponent<OrmelEngine::Camera>())->set_aspect(spd::Tall() ? 0.75f : 1.5f);
}

void AspectInverse::Start()
{
    // Both sides are cast first; as integers, 1920 / 1080 would give 1.
    float r = (float)OrmelEngine::Screen::get_width() / (float)OrmelEngine::Screen::get_height();
    OrmelEngine::Vector3 scale = get_transform()->get_localScale();
    // Undoes the stretch of a camera fixed by Aspect: on 1920 x 1080, r is about 1.78 and the
    // width is multiplied by 1.5 / 1.78, about 0.84. It multiplies the current scale, so running
    // it twice would narrow the object twice.
    scale.x *= (spd::Tall() ? 0.75f : 1.5f) / r;
    get_transform()->set_localScale(scale);
}

void CamAspectSet::ctor()
{
    BrevixBehaviour::ctor();
    aspect = 1.0f;
}

void CamAspectSet::Update()
{
    // Set again each frame, so a changed aspect field takes effect at once and replaces what other
    // code gave the camera earlier.
    brevix::NotNull(GetComponent<OrmelEngine::Camera>())->set_aspect(aspect);
}

void SpinZ::Update()
{
    // The field is an angle per frame, not per second, and is negated: a positive rotation turns
    // negatively about z.
    get_transform()->Rotate(0.0f, 0.0f, -rotation, OrmelEngine::Space::Self);
}

void Rotate_boat::Update()
{
    get_transform()->Rotate(speed.x, speed.y, speed.z, OrmelEngine::Space::Self);
}

void lookatcamera::Update()
{
    // Copies the camera's rotation instead of aiming at its position, so the object stays parallel
    // to the view wherever it stands on screen.
    if (OrmelEngine::Object::op_Implicit(cam))
        get_transform()->set_rotation(cam->get_transform()->get_rotation());
}

void water_offset::Start()
{
    // A tim value from the scene is overwritten here, unlike in Start_offset, where it is the
    // initial delay.
    tim = OrmelEngine::Time::get_time() + Start_offset::kStep;
}

void water_offset::Update()
{
    if (spd::Step(off, kSpeed, tim))
        spd::Offset(this, OrmelEngine::Vector2{off, off});
}

void Start_offset::Start()
{
    // The field changes meaning here: it arrives as a delay in seconds and becomes the absolute
    // time that Step compares with. A delay of 2 at time 10 gives 12.
    tim = OrmelEngine::Time::get_time() + tim;
}

void Start_offset::Update()
{
    if (spd::Step(off, speed, tim))
        spd::Offset(this, OrmelEngine::Vector2{0.0f, off});
}

void Start_offset1::Start()
{
    // Same conversion from delay to absolute time as in Start_offset; this variant then scrolls
    // along x instead of y.
    tim = OrmelEngine::Time::get_time() + tim;
}

void Start_offset1::Update()
{
    if (spd::Step(off, speed, tim))
        spd::Offset(this, OrmelEngine::Vector2{off, 0.0f});
}

void TestAudio::ctor()
{
    BrevixBehaviour::ctor();
    pitch = 0.5f;
}

void TestAudio::Update()
{
    float step = OrmelEngine::Time::get_deltaTime();
    if (OrmelEngine::Input::GetKey(OrmelEngine::KeyCode::UpArrow))
        pitch += step;
    if (OrmelEngine::Input::GetKey(OrmelEngine::KeyCode::DownArrow))
        pitch -= step;
    // Keys change the pitch by 1 per second, so the full range takes 3.5 s; holding both cancels
    // out. A pitch set outside the range by the scene is also pulled in here.
    pitch = OrmelEngine::Mathf::Clamp(pitch, 0.5f, 4.0f);
    brevix::NotNull(GetComponent<OrmelEngine::AudioSource>())->set_pitch(pitch);
}

// Null until a camera button is pressed; SmoothFollow then keeps its own settings.
brevix::String* TestLevelInst::TypeCamera = nullptr;
bool TestLevelInst::IsPist = false;

void TestLevelInst::Awake()
{
    // Outside TestScene this is the menu, which starts with the plain floor chosen until a button
    // says otherwise.
    if (!spd::InTestScene())
    {
        IsPist = false;
        return;
    }
    // Only switches one ground on and never the other off, so the scene should hold both inactive.
    brevix::NotNull(IsPist ? Pist : Floor)->SetActive(true);
}

OrmelEngine::Rect TestLevelInst::FirstButton()
{
    // Centred on a quarter of the height and worked out on each call, so it follows a change of
    // resolution.
    return OrmelEngine::Rect{(float)OrmelEngine::Screen::get_width() / 2.0f - kButtonWidth / 2.0f,
                             (float)OrmelEngine::Screen::get_height() / 4.0f - kButtonHeight / 2.0f, kButtonWidth,
                             kButtonHeight};
}

OrmelEngine::Rect TestLevelInst::SecondButton()
{
    // Centred at 1 / 1.4 of the height: on a screen 1400 high that is 1000, against 350 for the
    // first button.
    return OrmelEngine::Rect{(float)OrmelEngine::Screen::get_width() / 2.0f - kButtonWidth / 2.0f,
                             (float)OrmelEngine::Screen::get_height() / 1.4f - kButtonHeight / 2.0f, kButtonWidth,
                             kButtonHeight};
}

void TestLevelInst::OnGUI()
{
    if (spd::InTestScene())
        return;
    using OrmelEngine::GUI;
    // The menu has two stages at the same two rectangles: the ground first, then the camera, whose
    // choice loads the scene.
    if (!SelectCamera)
    {
        if (GUI::Button(FirstButton(), brevix::Intern(u"Pist")))
        {
            IsPist = true;
            SelectCamera = true;
        }
        if (GUI::Button(SecondButton(), brevix::Intern(u"Plane")))
        {
            IsPist = false;
            SelectCamera = true;
        }
        // Leaving here even after a press keeps the camera buttons, which take the same places,
        // out of this call; they first appear in the next one.
        return;
    }
    if (GUI::Button(FirstButton(), brevix::Intern(u"Back Camera")))
        spd::ChooseCamera(u"Back");
    if (GUI::Button(SecondButton(), brevix::Intern(u"Up Camera")))
        spd::ChooseCamera(u"Up");
}

void LiquidDesign::Awake()
{
    if (!OrmelEngine::Object::op_Implicit(ScreenCam))
        return;
    const int32_t width = OrmelEngine::Screen::get_width();
    const int32_t height = OrmelEngine::Screen::get_height();
    // Each axis is chosen separately: a fraction of the screen, as 800 / 4 = 200 pixels, or the
    // fixed pixel position. A division in use must not be zero.
    float x = DivisionScreenWidth ? (float)width / WIDTH_DIVISION : screenPosition.get_x();
    float y = DivisionScreenHeight ? (float)height / HEIGHT_DIVISION : screenPosition.get_y();
    // The third coordinate is the distance in front of the camera, so the element lands one unit
    // away from it.
    elementPosition = ScreenCam->ScreenToWorldPoint(OrmelEngine::Vector3{x, y, 1.0f});
    get_transform()->set_position(elementPosition);
    OrmelEngine::Debug::Log(brevix::Strings::Format(brevix::Intern(u"{0} {1}"), width, height));
}

void LanguagesTest::Start()
{
    LocalizationManager::Init();
}

void SwipeArc::ctor()
{
    BrevixBehaviour::ctor();
    separationY = 1.0f;
    separationX = 1.0f;
    // With these defaults, ten markers 20 degrees apart form a half circle of radius 1.
    itens = 10;
    angle = 180.0f;
    min = 0.0f;
    normal = 100.0f;
}

void SwipeArc::Update()
{
    if (Mouse::get_State() == States::press && Mouse::hasCollided(get_collider()))
        OrmelEngine::Debug::Log(brevix::BoxValue(OrmelEngine::Time::get_time()));
}

// The markers lie on an arc of `angle` degrees from `min`, spaced by the separations and
// shaded from blue to red; `normal` is the arc's radius in hundredths.
void SwipeArc::OnDrawGizmos()
{
    OrmelEngine::Vector3 centre = get_transform()->get_position();
    float radius = normal / 100.0f;
    for (int32_t i = 0; i < itens; ++i)
    {
        // The last marker sits at the arc's end, hence the division by itens - 1; a single marker
        // takes the start and avoids dividing by zero. With no items the loop draws nothing.
        float t = itens > 1 ? (float)i / (float)(itens - 1) : 0.0f;
        float a = (min + angle * t) * OrmelEngine::Mathf::kDeg2Rad;
        // Unequal separations flatten the circle into an ellipse; depth stays that of the object.
        OrmelEngine::Vector3 at{centre.x + std::cos(a) * radius * separationX,
                                centre.y + std::sin(a) * radius * separationY, centre.z};
        spd::Marker(at, OrmelEngine::Color{t, 0.0f, 1.0f - t, 1.0f});
    }
}

void TestAudioCar::Awake()
{
    // Start positions are set here, before Start begins playback. All three sources go through
    // NotNull, so acc must be assigned as well.
    spd::StartSomewhere(motor);
    spd::StartSomewhere(desc);
    spd::StartSomewhere(acc);
}

// No script frame is pushed here: a coroutine's body is left at each yield.
brevix::Enumerator TestAudioCar::Start()
{
    // Playback begins at the end of the first frame, once Update has had a chance to set volumes
    // and pitch.
    co_yield Game::NewObject<OrmelEngine::WaitForEndOfFrame>();
    brevix::NotNull(desc)->Play();
    brevix::NotNull(motor)->Play();
}

void TestAudioCar::Update()
{
    using OrmelEngine::Mathf;
    const float effects = SoundEffectInGame::get_Volume() * SoundEffectsStatic::get_Volume();
    // The desc sound fades out as pos goes from 0.2 to 0.4: 0.75 up to 0.2, 0.375 at 0.3, and
    // silence from 0.4 on, each times effects. As effects is a product, either volume setting at
    // zero mutes both sounds.
    brevix::NotNull(desc)->set_volume((1.0f - spd::Ease(Mathf::Clamp(pos - 0.2f, 0.0f, 0.2f), 0.2f)) * 0.75f * effects);
    const float rising = Mathf::Clamp(pos, 0.0f, 1.4f);
    // The motor fades in over 0 to 1.4, reaching half volume at pos 0.7.
    brevix::NotNull(motor)->set_volume(spd::Ease(rising, 1.4f) * effects);
    // Easing over 1.8 while rising stops at 1.4 leaves the curve unfinished, so the pitch goes
    // from 0.4 to about 1.3.
    motor->set_pitch(spd::Ease(rising, 1.8f) + 0.4f);
}

float TestAudioCar::QuadEaseInOut(float t, float b, float c, float d)
{
    // Here b is the starting value and c the change, not the end: b = 2 and c = 3 finish at 5.
    return b + c * spd::Ease(t, d);
}

float TestAudioCar::CosEase(float t, float b, float c, float d)
{
    if (t <= d / 2.0f)
        return QuadEaseInOut(t, b, c, d / 2.0f);
    return c - QuadEaseInOut(t - 0.5f, b, c, d / 2.0f);
}

TestDirection::Side TestDirection::Classify()
{
    // In this object's own space the signs give the side directly, whichever way it faces. Height
    // is ignored.
    OrmelEngine::Vector3 local = get_transform()->InverseTransformPoint(brevix::NotNull(other)->get_position());
    // The larger horizontal distance decides: local x 3 and z -2 is right, x -1 and z -2 is back.
    // A tie goes to front or back, and z = 0 counts as back.
    if (std::fabs(local.x) > std::fabs(local.z))
        return local.x > 0.0f ? Side::right : Side::left;
    return local.z > 0.0f ? Side::front : Side::back;
}

void TestDirection::OnDrawGizmos()
{
    if (!OrmelEngine::Object::op_Implicit(other))
        return;
    side = Classify();
    OrmelEngine::Vector3 centre = get_transform()->get_position();
    spd::Marker(centre, OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    // Indexed by the numeric value of Side, so the colours must stay in the order of those values,
    // and a new side needs its own entry.
    const OrmelEngine::Color kSides[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
    spd::Marker(other->get_position(), kSides[(int32_t)side]);
}

void SmoothFollow::ctor()
{
    BrevixBehaviour::ctor();
    distance = 10.0f;
    height = 5.0f;
    heightDamping = 2.0f;
    rotationDamping = 3.0f;
}

void SmoothFollow::Awake()
{
    // Without a known preset, the distances and dampings set on the component stay as they are.
    brevix::String* preset = TestLevelInst::TypeCamera;
    if (preset == nullptr)
        return;
    if (preset->View() == u"Back")
    {
        distance = 7.72f;
        height = 2.51f;
    }
    else if (preset->View() == u"Up")
    {
        // Turns the target itself, once, so LateUpdate then follows its new heading.
        if (OrmelEngine::Object::op_Implicit(target))
            target->Rotate(0.0f, -45.0f, 0.0f, OrmelEngine::Space::Self);
        distance = 8.62f;
        height = 16.65f;
    }
    else
        return;
    heightDamping = 2.0f;
    rotationDamping = 3.0f;
}

// Runs after the Update calls, so the target has already moved this frame and the camera does not
// trail it by one.
void SmoothFollow::LateUpdate()
{
    if (!OrmelEngine::Object::op_Implicit(target))
        return;
    OrmelEngine::Transform* self = get_transform();
    float wantedAngle = target->get_eulerAngles().y;
    float wantedHeight = target->get_position().y + height;
    float dt = OrmelEngine::Time::get_deltaTime();
    // LerpAngle takes the short way round, so 350 to 10 degrees passes through 360. Each frame
    // closes a share of the gap: damping 3 with a 0.02 s frame closes 6 percent.
    float angle = OrmelEngine::Mathf::LerpAngle(self->get_eulerAngles().y, wantedAngle, rotationDamping * dt);
    float currentHeight = OrmelEngine::Mathf::Lerp(self->get_position().y, wantedHeight, heightDamping * dt);
    OrmelEngine::Quaternion turn = OrmelEngine::Quaternion::Euler(0.0f, angle, 0.0f);
    OrmelEngine::Vector3 back = OrmelEngine::Quaternion::op_Multiply(turn, OrmelEngine::Vector3{0.0f, 0.0f, 1.0f});
    // Despite its name, back points forward along the smoothed heading, so subtracting it puts the
    // camera behind. At 90 degrees and distance 10 the camera is 10 units towards negative x. Only
    // heading and height are smoothed; the horizontal distance is exact.
    OrmelEngine::Vector3 place = target->get_position() - back * distance;
    // Replaces the target's own height with the smoothed one; LookAt must come after the move, as
    // it aims from the new position.
    place.y = currentHeight;
    self->set_position(place);
    bool up = TestLevelInst::TypeCamera != nullptr && TestLevelInst::TypeCamera->View() == u"Up";
    // The Up preset aims at the top of the target's hierarchy instead of the target itself.
    self->LookAt((up ? target->get_root() : target)->get_position());
}

BREVIX_DEFINE_CLASS(Aspect, OrmelEngine::BrevixBehaviour, kGameImage, "", "Aspect", brevix::kTypePublic)
{
    d.AddMethod<&Aspect::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(AspectInverse, OrmelEngine::BrevixBehaviour, kGameImage, "", "AspectInverse", brevix::kTypePublic)
{
    d.AddMethod<&AspectInverse::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(CamAspectSet, OrmelEngine::BrevixBehaviour, kGameImage, "", "CamAspectSet", brevix::kTypePublic)
{
    d.AddField("aspect", &CamAspectSet::aspect);
    // Constructors are registered for the classes here that set defaults of their own; the others
    // have none to list.
    d.AddCtor<&CamAspectSet::ctor>();
    d.AddMethod<&CamAspectSet::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(SpinZ, OrmelEngine::BrevixBehaviour, kGameImage, "", "SpinZ", brevix::kTypePublic)
{
    d.AddField("rotation", &SpinZ::rotation);
    d.AddMethod<&SpinZ::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(Rotate_boat, OrmelEngine::BrevixBehaviour, kGameImage, "", "Rotate_boat", brevix::kTypePublic)
{
    d.AddField("speed", &Rotate_boat::speed);
    d.AddMethod<&Rotate_boat::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(lookatcamera, OrmelEngine::BrevixBehaviour, kGameImage, "", "lookatcamera", brevix::kTypePublic)
{
    d.AddField("cam", &lookatcamera::cam);
    d.AddMethod<&lookatcamera::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(water_offset, OrmelEngine::BrevixBehaviour, kGameImage, "", "water_offset", brevix::kTypePublic)
{
    d.AddField("off", &water_offset::off);
    d.AddField("tim", &water_offset::tim);
    d.AddMethod<&water_offset::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&water_offset::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(Start_offset, OrmelEngine::BrevixBehaviour, kGameImage, "", "Start_offset", brevix::kTypePublic)
{
    d.AddField("off", &Start_offset::off);
    d.AddField("speed", &Start_offset::speed);
    d.AddField("tim", &Start_offset::tim);
    d.AddMethod<&Start_offset::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Start_offset::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(Start_offset1, OrmelEngine::BrevixBehaviour, kGameImage, "", "Start_offset1", brevix::kTypePublic)
{
    d.AddField("off", &Start_offset1::off);
    d.AddField("speed", &Start_offset1::speed);
    d.AddField("tim", &Start_offset1::tim);
    d.AddMethod<&Start_offset1::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Start_offset1::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(TestAudio, OrmelEngine::BrevixBehaviour, kGameImage, "", "TestAudio", brevix::kTypePublic)
{
    d.AddField("pitch", &TestAudio::pitch);
    d.AddCtor<&TestAudio::ctor>();
    d.AddMethod<&TestAudio::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(TestLevelInst, OrmelEngine::BrevixBehaviour, kGameImage, "", "TestLevelInst", brevix::kTypePublic)
{
    using Self = TestLevelInst;
    d.AddField("Floor", &Self::Floor);
    d.AddField("Pist", &Self::Pist);
    d.AddField("SelectCamera", &Self::SelectCamera);
    // Registered as static because these values carry the menu's choices across the scene load.
    d.AddStaticField("TypeCamera", &Self::TypeCamera);
    d.AddStaticField("IsPist", &Self::IsPist);
    d.AddMethod<&Self::Awake>("Awake", brevix::kMethodPrivate);
    d.AddMethod<&Self::OnGUI>("OnGUI", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(LiquidDesign, OrmelEngine::BrevixBehaviour, kGameImage, "", "LiquidDesign", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LiquidDesign;
    // Lets Awake run in the editor outside play mode too, so the element is placed while the scene
    // is edited.
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddField("ScreenCam", &Self::ScreenCam);
    d.AddField("DivisionScreenWidth", &Self::DivisionScreenWidth);
    d.AddField("DivisionScreenHeight", &Self::DivisionScreenHeight);
    d.AddField("screenPosition", &Self::screenPosition);
    d.AddField("WIDTH_DIVISION", &Self::WIDTH_DIVISION);
    d.AddField("HEIGHT_DIVISION", &Self::HEIGHT_DIVISION);
    d.AddField("elementPosition", &Self::elementPosition);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(LanguagesTest, OrmelEngine::BrevixBehaviour, kGameImage, "", "LanguagesTest", brevix::kTypePublic)
{
    d.AddMethod<&LanguagesTest::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(SwipeArc, OrmelEngine::BrevixBehaviour, kGameImage, "", "SwipeArc", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SwipeArc;
    d.AddField("separationY", &Self::separationY);
    d.AddField("separationX", &Self::separationX);
    d.AddField("itens", &Self::itens);
    d.AddField("angle", &Self::angle);
    d.AddField("min", &Self::min);
    d.AddField("normal", &Self::normal);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnDrawGizmos>("OnDrawGizmos", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(TestAudioCar, OrmelEngine::BrevixBehaviour, kGameImage, "", "TestAudioCar", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TestAudioCar;
    d.AddField("pos", &Self::pos);
    d.AddField("motor", &Self::motor);
    d.AddField("desc", &Self::desc);
    d.AddField("acc", &Self::acc);
    d.AddField("dacc", &Self::dacc);
    d.AddField("maxSpeed", &Self::maxSpeed);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    // The names follow the parameter order of the C++ function.
    d.AddMethod<&Self::QuadEaseInOut>("QuadEaseInOut", kMethodPublic, {"t", "b", "c", "d"});
    d.AddMethod<&Self::CosEase>("CosEase", kMethodPublic, {"t", "b", "c", "d"});
}

BREVIX_DEFINE_CLASS(TestDirection, OrmelEngine::BrevixBehaviour, kGameImage, "", "TestDirection", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TestDirection;
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddField("other", &Self::other);
    d.AddField("side", &Self::side);
    d.AddMethod<&Self::OnDrawGizmos>("OnDrawGizmos", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(SmoothFollow, OrmelEngine::BrevixBehaviour, kGameImage, "", "SmoothFollow", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SmoothFollow;
    d.AddField("target", &Self::target);
    d.AddField("distance", &Self::distance);
    d.AddField("height", &Self::height);
    d.AddField("heightDamping", &Self::heightDamping);
    d.AddField("rotationDamping", &Self::rotationDamping);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
}
} // namespace Game

// Stands outside the namespace and so spells out Game in full, as the other enum declarations do.
BREVIX_DEFINE_ENUM(Game::TestDirection::Side, Game::kGameImage, "", "Side")
{
    BREVIX_ENUM_VALUE(Game::TestDirection::Side, left);
    BREVIX_ENUM_VALUE(Game::TestDirection::Side, right);
    BREVIX_ENUM_VALUE(Game::TestDirection::Side, back);
    BREVIX_ENUM_VALUE(Game::TestDirection::Side, front);
}
