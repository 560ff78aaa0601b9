#pragma once
// The base of the two cloths: the settings they share, the making of the simulation mesh and
// of the buffers the kit writes its results into, the cooking of the kit's cloth mesh, the
// shared part of the kit's descriptor, the constant and random acceleration of every step, the
// reasons to sleep, and the arrays renderers draw from (vertices made by tearing included).
//
// The kit writes straight into the component's arrays after each fetch: they are sized once
// per build, twice over for a tearable cloth, so that tearing never moves them.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"

class Mesh;
namespace physkit
{
class Cloth;
class ClothMesh;
class Scene;
struct ClothDesc;
}

// The random numbers of the cloths' random acceleration: the generator seeded with 1. It starts
// again at start-up and after every level load, so that two loads of one level draw the same
// values.
Rand& GetClothRandom();
// The level-load callback: the generator starts again.
void ResetClothRandom();
// The next draw's low 23 bits as a fraction of 1 (0 up to, not including, 1).
float NextClothRandomUnit();

namespace Ormel
{
class Cloth : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Cloth, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Cloth)
public:
    explicit Cloth(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Cloth() override;

    // Bending 0, stretching 1, damping 0, thickness 0.2, gravity on, self-collision off, no
    // accelerations.
    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;
    // The behaviour's deactivation, then the kit cloth is released.
    void Deactivate(DeactivateOperation operation) override;
    // The acceleration of the step, and a wake-up when a setting changed.
    void FixedUpdate() override;
    // A disabled cloth has a reason to sleep.
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // After a step, before drawing: what the kit wrote becomes what renderers draw.
    virtual void UpdateRenderData();
    virtual void Sleep();
    virtual void WakeUp();
    // Builds the arrays and the kit cloth anew.
    virtual void Create() = 0;
    // Releases the kit cloth and its cooked mesh.
    virtual void Cleanup();

    // ---- Settings: checked, stored, then set on the kit cloth --------------------------------
    float GetThickness() const { return m_Thickness; }
    void SetThickness(float thickness);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float stiffness);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float stiffness);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float damping);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetSelfCollision(bool selfCollision);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetExternalAcceleration(const Vector3f& acceleration) { m_ExternalAcceleration = acceleration; }
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }
    void SetRandomAcceleration(const Vector3f& acceleration) { m_RandomAcceleration = acceleration; }

    // ---- The simulation mesh -----------------------------------------------------------------
    // The arrays from the mesh (the simulation positions welded, the render arrays where the
    // weld lost attributes), with room for capacityFactor times the vertices and indices;
    // false when there is no mesh or it gives no collision data.
    bool BuildMeshData(bool transformToWorld, bool skinned, int capacityFactor);
    // The kit's cloth mesh of the simulation arrays, or null ("Failed cooking cloth").
    physkit::ClothMesh* CookClothMesh(bool tearable);
    // The receive buffers, the cooked mesh (null when cooking failed), the layer and the
    // stored settings, on a descriptor that holds the kit's defaults.
    void FillClothDesc(physkit::ClothDesc& desc, bool tearable);
    // A reason to sleep more (true) or one less (false); a renderer that stops seeing the
    // cloth pauses it this way.
    void AddSleepReason(bool add);
    // Reasons to sleep: disabled, and each pause.
    int32_t GetSleepReasonCount() const { return (GetEnabled() ? 0 : 1) + m_PauseReasons; }

    physkit::Cloth* GetKitCloth() const { return m_KitCloth; }
    physkit::Scene* GetKitScene() const { return m_KitScene; }
    // The acceleration handed to the kit in the last step, before a cloth scene scales it.
    const Vector3f& GetAppliedAcceleration() const { return m_AppliedAcceleration; }

    // ---- What renderers draw ------------------------------------------------------------------
    const dynamic_array<Vector3f>& GetRenderPositions() const { return m_SeparateRender ? m_RenderPositions : m_Positions; }
    const dynamic_array<Vector3f>& GetRenderNormals() const { return m_SeparateRender ? m_RenderNormals : m_Normals; }
    const dynamic_array<uint16_t>& GetRenderIndices() const { return m_SeparateRender ? m_RenderIndices : m_Indices; }
    bool HasSeparateRenderArrays() const { return m_SeparateRender; }
    // Renderers pad the colours to the positions with opaque white.
    dynamic_array<ColorRGBA32>& GetColors() { return m_Colors; }
    const dynamic_array<ColorRGBA32>& GetColors() const { return m_Colors; }
    const dynamic_array<Vector2f>& GetUV0() const { return m_UV0; }
    const dynamic_array<Vector2f>& GetUV1() const { return m_UV1; }
    const dynamic_array<Vector4f>& GetTangents() const { return m_Tangents; }
    const dynamic_array<uint16_t>& GetRenderToSimulationMap() const { return m_RenderToSimulation; }
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
    const dynamic_array<Vector3f>& GetNormals() const { return m_Normals; }
    const dynamic_array<uint16_t>& GetIndices() const { return m_Indices; }
    const dynamic_array<uint16_t>& GetParentIndices() const { return m_ParentIndices; }
    uint32_t GetSimulationVertexCount() const { return m_SimulationVertexCount; }
    uint32_t GetSimulationIndexCount() const { return m_SimulationIndexCount; }
    uint32_t GetRenderVertexCount() const { return m_RenderVertexCount; }
    uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
    // The kit's count slots: written by the fetch of each step that moved the cloth. A
    // renderer that took the results sets the vertex count back to 0.
    uint32_t GetKitVertexCount() const { return m_KitVertexCount; }
    void SetKitVertexCount(uint32_t count) { m_KitVertexCount = count; }
    uint32_t GetKitIndexCount() const { return m_KitIndexCount; }

protected:
    // The kit cloth made by a subclass's Create, with the scene that holds it and the cooked
    // mesh it was made on.
    void SetKitCloth(physkit::Cloth* cloth, physkit::Scene* scene, physkit::ClothMesh* mesh);
    // Releases a cooked mesh no cloth was made on.
    static void ReleaseCookedMesh(physkit::ClothMesh* mesh);
    InstanceID GetMeshReference() const { return m_Mesh; }
    void SetMeshReference(InstanceID mesh) { m_Mesh = mesh; }
    // The kit cloth wakes at the next fixed update.
    void RaiseWakeUp() { m_WakeUpFlag = true; }
    bool IsEngineSleeping() const { return m_EngineSleep; }
    // The acceleration of the step from the stored ones and three draws of the random numbers.
    Vector3f DrawAcceleration() const;
    // Remembers what the kit is handed.
    void SetAppliedAcceleration(const Vector3f& acceleration) { m_AppliedAcceleration = acceleration; }
    // The checks of the setters: each logs its error and answers the value that replaces
    // one out of range (a value that is no number is out of every range), or the value.
    float CheckAboveZero(float value) const;
    float CheckNotBelowZero(float value) const;
    float CheckUnit(float value) const;
    float CheckAboveZeroAtMostOne(float value) const;
    // A stored float takes the value; true when it changed, which raises the wake-up flag.
    bool StoreSetting(float& field, float value);
    bool StoreSetting(bool& field, bool value);

    // Skinned cloth writes the skinned vertices into the simulation arrays.
    dynamic_array<Vector3f>& GetPositionsForWrite() { return m_Positions; }
    dynamic_array<Vector3f>& GetNormalsForWrite() { return m_Normals; }

    BehaviourListNode m_UpdateNode;

private:
    void ApplySleepReasons();

    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;

    InstanceID m_Mesh;
    physkit::Cloth* m_KitCloth;
    physkit::Scene* m_KitScene;
    physkit::ClothMesh* m_CookedMesh;
    int32_t m_PauseReasons;
    bool m_EngineSleep;
    bool m_WakeUpFlag;
    Vector3f m_AppliedAcceleration;

    dynamic_array<Vector3f> m_Positions;
    dynamic_array<Vector3f> m_Normals;
    dynamic_array<uint16_t> m_Indices;
    dynamic_array<uint16_t> m_ParentIndices;
    dynamic_array<Vector4f> m_Tangents;
    dynamic_array<Vector2f> m_UV0;
    dynamic_array<Vector2f> m_UV1;
    dynamic_array<ColorRGBA32> m_Colors;
    dynamic_array<Vector3f> m_RenderPositions;
    dynamic_array<Vector3f> m_RenderNormals;
    dynamic_array<uint16_t> m_RenderIndices;
    dynamic_array<uint16_t> m_RenderToSimulation;
    bool m_SeparateRender;

    uint32_t m_SimulationVertexCount;
    uint32_t m_KitVertexCount;
    uint32_t m_RenderVertexCount;
    uint32_t m_SimulationIndexCount;
    uint32_t m_KitIndexCount;
    uint32_t m_RenderIndexCount;
    uint32_t m_KitParentIndexCount;
};
} // namespace Ormel
