#pragma once
// A free cloth made from a mesh and simulated in the main physics scene: it collides with the
// scene's shapes, can push rigid bodies in turn, hangs on colliders, can tear and can hold
// pressure (a closed mesh inflated like a balloon). The kit cloth follows its stored settings;
// density and tearability are fixed when the kit cloth is made, so changing them makes it anew.

#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Physics/Cloth.h"

class Collider;
class Mesh;

// A collider the cloth hangs on: its body is pulled by the cloth too with two-way interaction,
// and the cloth can tear off it when tearable.
struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
        transfer.Align();
    }
};

namespace Ormel
{
class InteractiveCloth : public Cloth
{
    ORMEL_DECLARE_OBJECT(InteractiveCloth, Cloth)
    ORMEL_DECLARE_SERIALIZE(InteractiveCloth)
public:
    explicit InteractiveCloth(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Friction 0.5, density 1, pressure 0, collision response 0, tear factor 0, attachment
    // tear factor 0.5, attachment response 0.2, no attachments; and the base's defaults.
    void Reset() override;
    // A new mesh makes the kit cloth anew; the stored settings reach the kit cloth.
    void AfterLoad(AfterLoadMode mode) override;
    // The base's step, then the tear check.
    void FixedUpdate() override;
    void UpdateRenderData() override;
    // Asleep, the cloth neither moves nor meets anything.
    void Sleep() override;
    void WakeUp() override;
    void Create() override;

    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    // Takes effect at the next build (a load or an activation).
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }

    float GetFriction() const { return m_Friction; }
    void SetFriction(float friction);
    float GetDensity() const { return m_Density; }
    void SetDensity(float density);
    float GetPressure() const { return m_Pressure; }
    void SetPressure(float pressure);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetCollisionResponse(float response);
    float GetTearFactor() const { return m_TearFactor; }
    void SetTearFactor(float factor);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentTearFactor(float factor);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    void SetAttachmentResponse(float response);

    std::vector<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }
    // Hangs the kit cloth on the collider's shape, when both exist; false when nothing was
    // attached.
    bool AttachToCollider(Collider& collider, bool twoWay, bool tearable);
    // The cloth has torn since it was made: it holds no pressure any more.
    bool IsTorn() const { return m_Torn; }

private:
    // A vertex count above the built one means a tear.
    void CheckTearing();
    void SetKitFlag(uint32_t flag, bool on);

    PPtr<Mesh> m_Mesh;
    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    float m_TearFactor;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    std::vector<ClothAttachment> m_AttachedColliders;

    bool m_Torn;
};
} // namespace Ormel
