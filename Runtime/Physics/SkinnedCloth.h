#pragma once
// Cloth that follows a skinned mesh: every vertex keeps within its own distance of where the
// skinning puts it, and inside that the kit simulates it in one of the physics manager's cloth
// scenes. The skinned mesh renderer on the game object hands its skinned vertices over each
// frame; after the scene's step the simulated ones are written back into the renderer's
// buffer. An enabled cloth starts on the skinned pose and is let go over a tenth of a second,
// and the root's movement through the world drags it.

#include <vector>

#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Physics/Cloth.h"
#include "platform/physics_kit/PhysicsKitCloth.h"

class SkinnedMeshRenderer;
class Transform;

// The kit's per-vertex limits are also the stored entries: "ClothConstrainCoefficients", four
// floats, sixteen bytes each in the stream.
template <>
struct SerializeTraits<physkit::ClothConstrainCoefficients>
{
    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = sizeof(physkit::ClothConstrainCoefficients);
    template <class TransferFunction>
    static void Transfer(physkit::ClothConstrainCoefficients& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.maxDistance, "maxDistance");
        transfer.Transfer(data.maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(data.collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(data.collisionSphereDistance, "collisionSphereDistance");
    }
};

namespace Ormel
{
class SkinnedCloth : public Cloth
{
    ORMEL_DECLARE_OBJECT(SkinnedCloth, Cloth)
    ORMEL_DECLARE_SERIALIZE(SkinnedCloth)
public:
    explicit SkinnedCloth(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // What a vertex that has no stored limits gets.
    static physkit::ClothConstrainCoefficients DefaultCoefficients() { return {0.05f, 0.0f, 0.5f, 0.0f}; }

    // The base's defaults, world velocity scale 0.5 and world acceleration scale 1.
    void Reset() override;
    // Enabled, the cloth starts on the skinned pose and is let go over 0.1 s; disabled, the
    // renderer draws plain skinning.
    void SetEnabled(bool enabled) override;
    // The acceleration of the next step (random, drag and inertia of the root), and the fade.
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Create() override;
    void Cleanup() override;

    // The renderer's hand-over: the skinned vertices of the mesh's every vertex at the stride,
    // normals and tangents when the buffer has them. They become the positions the cloth
    // follows; the buffers are written back after the next step of the cloth's scene.
    void SetSkinnedVertices(const void* positions, const void* normals, const void* tangents, size_t stride);
    // After the step of the cloth's scene (on the scene's job): the simulated vertices into the
    // buffers of the frame's hand-over, in the root's frame; nothing without one.
    void WriteBackVertices();
    // The stored limits, one per simulation vertex, to the kit, scaled by the fade.
    void ApplyCoefficients();

    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float scale) { m_WorldVelocityScale = scale; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float scale) { m_WorldAccelerationScale = scale; }
    std::vector<physkit::ClothConstrainCoefficients>& GetCoefficients() { return m_Coefficients; }
    float GetBlendWeight() const { return m_BlendWeight; }

private:
    SkinnedMeshRenderer* GetRenderer() const;
    // The renderer's root bone, or its own transform.
    Transform* GetRoot() const;
    Vector3f GetRootPosition() const;
    void LinkRenderer(bool link);

    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;
    std::vector<physkit::ClothConstrainCoefficients> m_Coefficients;

    float m_BlendWeight;
    float m_TargetBlendWeight;
    float m_BlendTime;
    bool m_Teleport;
    Vector3f m_PreviousPosition;
    Vector3f m_PreviousVelocity;
    Matrix3x3f m_InverseRootRotation;
    uint8_t* m_OutPositions;
    uint8_t* m_OutNormals;
    uint8_t* m_OutTangents;
    size_t m_OutStride;
};
} // namespace Ormel
