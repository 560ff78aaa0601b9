#include "game/frontend/SceneProps.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Quaternion.h"

namespace Game
{
namespace sceneprops_detail
{
bool Tall()
{
    return OrmelEngine::Screen::get_height() > OrmelEngine::Screen::get_width();
}

// The next offset step once game time passed the step's time.
bool Step(float& off, float speed, float& tim)
{
    if (OrmelEngine::Time::get_time() <= tim)
        return false;
    tim = OrmelEngine::Time::get_time() + Start_offset::kStep;
    off += speed;
    if (off > 1.0f)
        off = 0.0f;
    return true;
}

void Offset(OrmelEngine::Component* self, OrmelEngine::Vector2 offset)
{
    OrmelEngine::Renderer* renderer = self->GetComponent<OrmelEngine::Renderer>();
    if (OrmelEngine::Object::op_Implicit(renderer))
        brevix::NotNull(renderer->get_material())->set_mainTextureOffset(offset);
}
} // namespace sceneprops_detail

namespace spd = sceneprops_detail;

void Aspect::Start()
{
    brevix::NotNull(GetComponent<OrmelEngine::Camera>())->set_aspect(spd::Tall() ? 0.75f : 1.5f);
}

void AspectInverse::Start()
{
    float r = (float)OrmelEngine::Screen::get_width() / (float)OrmelEngine::Screen::get_height();
    OrmelEngine::Vector3 scale = get_transform()->get_localScale();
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
    brevix::NotNull(GetComponent<OrmelEngine::Camera>())->set_aspect(aspect);
}

void SpinZ::Update()
{
    get_transform()->Rotate(0.0f, 0.0f, -rotation, OrmelEngine::Space::Self);
}

void Rotate_boat::Update()
{
    get_transform()->Rotate(speed.x, speed.y, speed.z, OrmelEngine::Space::Self);
}

void lookatcamera::Update()
{
    if (OrmelEngine::Object::op_Implicit(cam))
        get_transform()->set_rotation(cam->get_transform()->get_rotation());
}

void water_offset::Start()
{
    tim = OrmelEngine::Time::get_time() + Start_offset::kStep;
}

void water_offset::Update()
{
    if (spd::Step(off, kSpeed, tim))
        spd::Offset(this, OrmelEngine::Vector2{off, off});
}

void Start_offset::Start()
{
    tim = OrmelEngine::Time::get_time() + tim;
}

void Start_offset::Update()
{
    if (spd::Step(off, speed, tim))
        spd::Offset(this, OrmelEngine::Vector2{0.0f, off});
}

void Start_offset1::Start()
{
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
    pitch = OrmelEngine::Mathf::Clamp(pitch, 0.5f, 4.0f);
    brevix::NotNull(GetComponent<OrmelEngine::AudioSource>())->set_pitch(pitch);
}

brevix::String* TestLevelInst::TypeCamera = nullptr;
bool TestLevelInst::IsPist = false;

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

void SmoothFollow::LateUpdate()
{
    if (!OrmelEngine::Object::op_Implicit(target))
        return;
    OrmelEngine::Transform* self = get_transform();
    float wantedAngle = target->get_eulerAngles().y;
    float wantedHeight = target->get_position().y + height;
    float dt = OrmelEngine::Time::get_deltaTime();
    float angle = OrmelEngine::Mathf::LerpAngle(self->get_eulerAngles().y, wantedAngle, rotationDamping * dt);
    float currentHeight = OrmelEngine::Mathf::Lerp(self->get_position().y, wantedHeight, heightDamping * dt);
    OrmelEngine::Quaternion turn = OrmelEngine::Quaternion::Euler(0.0f, angle, 0.0f);
    OrmelEngine::Vector3 back = OrmelEngine::Quaternion::op_Multiply(turn, OrmelEngine::Vector3{0.0f, 0.0f, 1.0f});
    OrmelEngine::Vector3 place = target->get_position() - back * distance;
    place.y = currentHeight;
    self->set_position(place);
    bool up = TestLevelInst::TypeCamera != nullptr && TestLevelInst::TypeCamera->View() == u"Up";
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
    d.AddStaticField("TypeCamera", &TestLevelInst::TypeCamera);
    d.AddStaticField("IsPist", &TestLevelInst::IsPist);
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
