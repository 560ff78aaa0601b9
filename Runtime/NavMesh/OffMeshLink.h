#pragma once
// A link between two points of the navigation mesh that the mesh itself does not join (a
// jump, a gap). A link whose connection was baked into the scene's mesh (m_DtPolyRef) and
// whose ends stay put lives entirely in the mesh: its activation, cost and user identifier
// are set on the baked connection, and it never registers with the navigation manager.
// Any other link registers and keeps a run-time connection of the scene's mesh between its
// two end transforms, switching a baked one off; with m_AutoUpdatePositions it is rebuilt in
// the frame its ends move by the connection radius or more.

#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Scene/Behaviour.h"

class Transform;

class OffMeshLink : public Behaviour, public NavMeshLinkClient
{
    ORMEL_DECLARE_OBJECT(OffMeshLink, Behaviour)
    // Version 2, after the behaviour's part: "m_NavMeshLayer", "m_Start", "m_End",
    // "m_DtPolyRef" (hidden), "m_CostOverride", alignment, "m_BiDirectional", "m_Activated",
    // "m_AutoUpdatePositions".
    ORMEL_DECLARE_SERIALIZE(OffMeshLink)
public:
    // The layer no agent walks: such a link never gets a connection.
    static constexpr uint32_t kNotWalkableLayer = 1;

    explicit OffMeshLink(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~OffMeshLink() override;

    void AfterLoad(AfterLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // NavMeshLinkClient.
    dtPolyRef GetConnection() const override { return m_RuntimeConnection; }
    void ForgetConnection() override { m_RuntimeConnection = 0; }
    void MarkForRebuild() override;
    void RefreshLink(bool playing) override;
    InstanceID GetLinkInstanceID() const override { return GetInstanceID(); }
    void SetLinkManagerIndex(int index) override { m_ManagerIndex = index; }

    // While playing: rebuilds when marked, or with moving ends when they moved.
    void UpdateLink();
    // Switches the baked connection off and makes the run-time one again (active objects only).
    void Rebuild();
    void DropConnection(bool leaveManager);
    void CreateConnection();
    bool HasMoved() const;
    dtPolyRef GetRuntimeConnection() const { return m_RuntimeConnection; }
    bool IsRegistered() const { return m_ManagerIndex != -1; }
    bool NeedsRebuild() const { return m_NeedsRebuild; }

    void SetStart(Transform* start);
    void SetEnd(Transform* end);
    void SetNavMeshLayer(uint32_t layer) { m_NavMeshLayer = layer; }
    void SetAutoUpdatePositions(bool value) { m_AutoUpdatePositions = value; }
    void SetBakedConnection(uint32_t ref) { m_DtPolyRef = ref; }
    void SetCostOverride(float cost) { m_CostOverride = cost; }
    void SetBiDirectional(bool value) { m_BiDirectional = value; }
    void SetActivated(bool value) { m_Activated = value; }
    uint32_t GetNavMeshLayer() const { return m_NavMeshLayer; }
    uint32_t GetBakedConnection() const { return m_DtPolyRef; }
    float GetCostOverride() const { return m_CostOverride; }
    bool GetActivated() const { return m_Activated; }
    bool GetBiDirectional() const { return m_BiDirectional; }
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }

private:
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_NavMeshLayer = 0;
    bool m_AutoUpdatePositions = false;
    bool m_NeedsRebuild = false;
    uint32_t m_DtPolyRef = 0;
    dtPolyRef m_RuntimeConnection = 0;
    int m_ManagerIndex = -1;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
};
