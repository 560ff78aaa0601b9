#include "game/race/SkidMarks.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Physics/Physics.h"

namespace Game
{
using OrmelEngine::Quaternion;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// How far below a shadow or follower the ground is looked for.
constexpr float kGroundSearch = 512.0f;
const Vector3 kDown{0.0f, -1.0f, 0.0f};
} // namespace

void Skidmark::Start()
{
    // Nothing to do while it follows its wheel.
    set_enabled(false);
}

void Skidmark::Release()
{
    set_enabled(true);
    startCount = OrmelEngine::Time::get_time();
}

void Skidmark::set_scale(float value)
{
    OrmelEngine::TrailRenderer* renderer = brevix::NotNull(trail);
    renderer->set_endWidth(value);
    renderer->set_startWidth(value);
}

void Skidmark::Update()
{
    float age = OrmelEngine::Time::get_time() - startCount;
    OrmelEngine::Renderer* renderer = GetComponent<OrmelEngine::Renderer>();
    bool seen = OrmelEngine::Object::op_Implicit(renderer) && renderer->get_isVisible();
    if (age > kLifetime || (age > kUnseenLifetime && !seen))
        OrmelEngine::Object::Destroy(get_gameObject());
}

void BlobShadow::Start()
{
    Transform* self = get_transform();
    self->set_parent(brevix::NotNull(GM::mainCar)->get_transform());
    self->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
}

Vector3 BlobShadowSimple::up{0.0f, 0.2f, 0.0f};

void BlobShadowSimple::Start()
{
    // Runs only while its renderer is seen.
    set_enabled(false);
}

void BlobShadowSimple::OnBecameVisible()
{
    set_enabled(true);
}

void BlobShadowSimple::OnBecameInvisible()
{
    set_enabled(false);
}

void BlobShadowSimple::LateUpdate()
{
    Transform* kart = brevix::NotNull(car);
    OrmelEngine::RaycastHit hit{};
    OrmelEngine::Renderer* renderer = brevix::NotNull(GetComponent<OrmelEngine::Renderer>());
    if (OrmelEngine::Physics::Raycast(kart->get_position() + up, kDown, hit, kGroundSearch))
    {
        Transform* self = get_transform();
        self->set_position(hit.get_point() + hit.get_normal() * 0.05f);
        self->set_rotation(Quaternion::LookRotation(kart->get_forward(), kDown) *
                           Quaternion::Euler(-90.0f, 0.0f, 180.0f));
        if (!renderer->get_enabled())
            renderer->set_enabled(true);
    }
    else if (renderer->get_enabled())
        renderer->set_enabled(false);
}

void FollowObject::LateUpdate()
{
    Transform* self = get_transform();
    Transform* followed = brevix::NotNull(target);
    float height = self->get_position().y;
    Vector3 position = followed->get_position() + followed->get_forward() * 5.0f;
    position.y = height;
    self->set_position(position);
}

void FollowObjectOnGround::LateUpdate()
{
    if (!OrmelEngine::Object::op_Implicit(GM::mainCar))
        return;
    OrmelEngine::RaycastHit hit{};
    if (OrmelEngine::Physics::Raycast(GM::mainCar->get_transform()->get_position(), kDown, hit, kGroundSearch))
        get_transform()->set_position(hit.get_point() + Vector3{0.0f, 0.01f, 0.0f});
}

BREVIX_DEFINE_CLASS(Skidmark, OrmelEngine::BrevixBehaviour, kGameImage, "", "Skidmark", brevix::kTypePublic)
{
    using namespace brevix;
    OrmelEngine::Serialization::StoredField(d.AddField("trail", &Skidmark::trail, kFieldPrivate));
    d.AddField("startCount", &Skidmark::startCount, kFieldPrivate);
    d.AddMethod<&Skidmark::Start>("Start", kMethodPrivate);
    d.AddMethod<&Skidmark::Update>("Update", kMethodPrivate);
    d.AddMethod<&Skidmark::Release>("Release");
    d.AddMethod<&Skidmark::set_scale>("set_scale", kMethodPublic | kMethodSpecialName, {"value"});
}

BREVIX_DEFINE_CLASS(BlobShadow, OrmelEngine::BrevixBehaviour, kGameImage, "", "BlobShadow", brevix::kTypePublic)
{
    d.AddMethod<&BlobShadow::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(BlobShadowSimple, OrmelEngine::BrevixBehaviour, kGameImage, "", "BlobShadowSimple",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("car", &BlobShadowSimple::car);
    d.AddStaticField("up", &BlobShadowSimple::up, kFieldPrivate);
    d.AddMethod<&BlobShadowSimple::Start>("Start", kMethodPrivate);
    d.AddMethod<&BlobShadowSimple::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&BlobShadowSimple::OnBecameVisible>("OnBecameVisible", kMethodPrivate);
    d.AddMethod<&BlobShadowSimple::OnBecameInvisible>("OnBecameInvisible", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(FollowObject, OrmelEngine::BrevixBehaviour, kGameImage, "", "FollowObject", brevix::kTypePublic)
{
    d.AddField("target", &FollowObject::target);
    d.AddMethod<&FollowObject::LateUpdate>("LateUpdate", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(FollowObjectOnGround, OrmelEngine::BrevixBehaviour, kGameImage, "", "FollowObjectOnGround",
                    brevix::kTypePublic)
{
    d.AddMethod<&FollowObjectOnGround::LateUpdate>("LateUpdate", brevix::kMethodPrivate);
}
} // namespace Game
