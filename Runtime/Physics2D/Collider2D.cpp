#include "Runtime/Physics2D/Collider2D.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/TriggerOverlaps2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_IsTrigger(false), m_ShapeStatus(kShapesMade), m_Fixtures(kMemDynamicArray)
{
}

Collider2D::~Collider2D()
{
    // A collider freed without being deactivated first must not leave fixtures that name it.
    if (!m_Fixtures.empty())
    {
        DestroyFixtures(false);
        GetCollisionListener2D().RemoveColliderContacts(*this);
    }
}

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(Collider2D)

bool Collider2D::IsActiveForShapes() const
{
    return IsGameObjectActive();
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

void Collider2D::CheckConsistency()
{
    Super::CheckConsistency();
    CheckStoredValues();
}

void Collider2D::AfterLoad(AfterLoadMode mode)
{
    if (mode & kAfterLoadFromDisk)
        CheckStoredValues();
    Super::AfterLoad(mode);
    if (IsActiveForShapes() && (mode == kAfterLoadDefault || mode == kAfterLoadInstantiate || mode == 16))
        Recreate(mode == 16, nullptr);
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    DestroyFixtures(false);
    GetCollisionListener2D().RemoveColliderContacts(*this);
}

void Collider2D::AddToManager()
{
    if (m_Fixtures.empty())
        Create(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyFixtures(false);
}

b2Body* Collider2D::FindBodyAndShapeMatrix(Rigidbody2D* excluded, Matrix4x4f& shapeMatrix)
{
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
    {
        Matrix4x4SetIdentity(shapeMatrix);
        return GetPhysics2DGroundBody();
    }
    const Matrix4x4f& localToWorld = transform->GetLocalToWorldMatrix();

    auto carrier = [excluded](Ormel::GameObject& candidate) -> Rigidbody2D* {
        Rigidbody2D* rigidbody = static_cast<Rigidbody2D*>(candidate.QueryComponentExactClass(kClassRigidbody2D));
        if (rigidbody == nullptr || rigidbody == excluded || !candidate.IsActiveInHierarchy() || rigidbody->GetBody() == nullptr)
            return nullptr;
        return rigidbody;
    };

    // The body carries the position and the turn about z; the shape keeps the scale and any
    // tilt about x or y.
    if (Rigidbody2D* own = carrier(*gameObject))
    {
        Matrix4x4f withoutTranslation = localToWorld;
        withoutTranslation.Get(0, 3) = withoutTranslation.Get(1, 3) = withoutTranslation.Get(2, 3) = 0.0f;
        Matrix4x4f unturn = ZRotationTranslation(-ZAngleOfRotation(transform->GetWorldRotation()), 0.0f, 0.0f);
        MultiplyAffineMatrices(unturn, withoutTranslation, shapeMatrix);
        return own->GetBody();
    }

    for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        Ormel::GameObject* parentObject = parent->GetGameObject();
        Rigidbody2D* rigidbody = parentObject != nullptr ? carrier(*parentObject) : nullptr;
        if (rigidbody == nullptr)
            continue;
        // World to the ancestor body's frame: its position and turn about z, its scale ignored.
        Vector3f position = parent->GetWorldPosition();
        float angle = -ZAngleOfRotation(parent->GetWorldRotation());
        Matrix4x4f toBody = ZRotationTranslation(angle, 0.0f, 0.0f);
        Vector2f rotated = TransformPoint2D(toBody, Vector2f(position.x, position.y));
        toBody.Get(0, 3) = -rotated.x;
        toBody.Get(1, 3) = -rotated.y;
        MultiplyAffineMatrices(toBody, localToWorld, shapeMatrix);
        return rigidbody->GetBody();
    }

    shapeMatrix = localToWorld;
    return GetPhysics2DGroundBody();
}

void Collider2D::CreateFixtures(b2FixtureDef& definition, b2Body* body, const b2Shape* const* shapes, int shapeCount)
{
    if (body == nullptr || !IsActiveForShapes() || !GetEnabled())
        return;
    if (!m_Fixtures.empty())
        DestroyFixtures(true);

    float friction = PhysicsMaterial2D::kDefaultFriction;
    float restitution = PhysicsMaterial2D::kDefaultBounciness;
    PhysicsMaterial2D* material = m_Material.Resolve();
    if (material == nullptr)
        if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            material = settings->GetDefaultMaterial().Resolve();
    if (material != nullptr)
    {
        friction = material->GetFriction();
        restitution = material->GetBounciness();
    }
    definition.friction = friction;
    definition.restitution = restitution;
    definition.restitutionThreshold = GetPhysics2DTuning().velocityThreshold;
    // The body's mass comes from its rigid body; density only marks the fixtures that count.
    definition.density = 1.0f;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.isSensor = m_IsTrigger;

    if (shapes != nullptr)
    {
        m_Fixtures.reserve((size_t)shapeCount);
        m_Fixtures.resize_initialized((size_t)shapeCount, nullptr);
        for (int i = 0; i < shapeCount; ++i)
        {
            definition.shape = shapes[i];
            m_Fixtures[(size_t)i] = body->CreateFixture(&definition);
        }
    }
    else
    {
        m_Fixtures.reserve(1);
        m_Fixtures.push_back(body->CreateFixture(&definition));
    }
    UpdateBodyMassData(body);
}

void Collider2D::DestroyFixtures(bool reportAsRebuilt)
{
    if (!m_Fixtures.empty())
    {
        // Marked before the destruction, so that the end-of-contact callbacks it causes find
        // the pairs already rebuilt or gone.
        GetCollisionListener2D().MarkColliderContacts(*this, reportAsRebuilt ? kContactRemoved : kContactNone);
        b2Body* body = m_Fixtures[0]->GetBody();
        CollisionListener2D& listener = GetCollisionListener2D();
        for (b2Fixture* fixture : m_Fixtures)
        {
            GetTriggerOverlaps2D().RemoveFixture(fixture, listener);
            body->DestroyFixture(fixture);
        }
        m_Fixtures.clear_dealloc();
        UpdateBodyMassData(body);
    }
    m_ShapeStatus = kShapesMade;
}

void Collider2D::ForgetFixtures()
{
    m_Fixtures.clear_dealloc();
    m_ShapeStatus = kShapesMade;
}

void Collider2D::Recreate(bool reportAsRebuilt, Rigidbody2D* excluded)
{
    if (IsActiveForShapes())
    {
        DestroyFixtures(reportAsRebuilt && GetEnabled());
        if (GetEnabled())
            Create(excluded);
    }
    else
        DestroyFixtures(false);
}

void Collider2D::TransformChanged(int mask)
{
    Physics2DManager* manager = GetPhysics2DManagerPtr();
    if (!IsAddedToManager() || manager == nullptr || !manager->GetColliderTransformMessagesEnabled())
        return;
    if (mask & kParentChanged)
    {
        Ormel::GameObject* gameObject = GetGameObject();
        if (gameObject != nullptr && FindAttachedRigidbody2D(*gameObject, nullptr) != GetAttachedRigidbody())
        {
            Recreate(true, nullptr);
            return;
        }
    }
    if (mask & (kScaleChanged | kPositionChanged | kRotationChanged))
    {
        // Shapes built from a transform that is not finite would carry it into the library's
        // broad phase; they keep their last form. The rigid body of the same game object
        // reports its own refusal.
        Ormel::GameObject* gameObject = GetGameObject();
        const Matrix4x4f& localToWorld = gameObject->GetTransform()->GetLocalToWorldMatrix();
        for (int i = 0; i < 16; ++i)
            if (!std::isfinite(localToWorld.m_Data[i]))
            {
                if (gameObject->QueryComponentExactClass(kClassRigidbody2D) == nullptr)
                {
                    std::string text = FormatString("The 2D collider of '%s' cannot follow a transform that is not "
                                                    "finite; it keeps its last shape.",
                                                    gameObject->GetName());
                    ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
                }
                return;
            }
        Recreate(true, nullptr);
    }
}

void Collider2D::LayersChanged()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    if (IsActiveForShapes() && GetEnabled())
        Recreate(true, nullptr);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    b2Body* body = m_Fixtures[0]->GetBody();
    if (body->GetType() == b2_staticBody)
        return nullptr;
    return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    // The library's shapes take a point that is not a number as inside.
    if (!IsActiveForShapes() || !IsFinite2D(point.x, point.y))
        return false;
    for (b2Fixture* fixture : m_Fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), b2Vec2(point.x, point.y)))
            return true;
    return false;
}

namespace
{
void OnCollider2DTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider2D*>(receiver)->TransformChanged(data.GetData<int32_t>());
}

void OnLayersChanged(Object* receiver, int, MessageData&)
{
    static_cast<Collider2D*>(receiver)->LayersChanged();
}
}

void Collider2D::InitializeClass()
{
    RegisterMessageHandler(kClassCollider2D, kTransformChanged, OnCollider2DTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassCollider2D, kLayersChanged, OnLayersChanged, kMessageParameterNone);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Collider2D, Collider2D::InitializeClass, nullptr, nullptr);

bool IsValidPolygonShape2D(const Vector2f* points, int count)
{
    const int kMaximumVertices = 8;
    if (count < 3 || count > kMaximumVertices)
        return false;

    auto difference = [](const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); };
    auto squaredLength = [](const Vector2f& v) { return v.x * v.x + v.y * v.y; };
    auto cross = [](const Vector2f& a, const Vector2f& b) { return a.x * b.y - a.y * b.x; };

    // Points closer than 0.05 to one kept before them are welded away.
    Vector2f kept[kMaximumVertices];
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < keptCount && unique; ++j)
            unique = !(squaredLength(difference(points[i], kept[j])) < 0.0025f);
        if (unique)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
        return false;

    // Gift wrapping from the right-most point (the lowest of equals). Points that are not
    // numbers never close the wrap, which then stops at eight points.
    int start = 0;
    for (int i = 1; i < keptCount; ++i)
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    int hull[kMaximumVertices];
    int hullCount = 0;
    for (int current = start;;)
    {
        if (hullCount == kMaximumVertices)
            return false;
        hull[hullCount++] = current;
        int next = 0;
        for (int j = 1; j < keptCount; ++j)
        {
            if (next == current)
            {
                next = j;
                continue;
            }
            Vector2f r = difference(kept[next], kept[current]);
            Vector2f v = difference(kept[j], kept[current]);
            float turn = cross(r, v);
            if (turn < 0.0f || (turn == 0.0f && squaredLength(v) > squaredLength(r)))
                next = j;
        }
        current = next;
        if (current == start)
            break;
    }
    if (hullCount < 3)
        return false;

    float doubleArea = 0.0f;
    for (int i = 0; i < hullCount; ++i)
    {
        const Vector2f& a = kept[hull[i]];
        const Vector2f& b = kept[hull[(i + 1) % hullCount]];
        if (!(squaredLength(difference(b, a)) > 1.4210855e-14f))
            return false;
        doubleArea += cross(a, b);
    }
    float area = 0.5f * doubleArea;
    return std::isfinite(area) && area > 1.1920929e-7f;
}
