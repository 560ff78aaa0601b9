#pragma once
// The LOD group: a game object's versions of its geometry by how large it looks on screen.
// Each level lists renderers and a screen-relative height, of decreasing value from level 0
// on; the renderers of a level are drawn while the group's projected size, times the LOD
// bias, is above that level's height and below the previous one's.
//
// While its game object is active the group is registered with the LOD group manager (an
// entry of its own while enabled, index 0 while disabled) and links every renderer its
// levels list to itself, writing its manager index and the renderer's level bits into the
// renderer's scene node; culling keeps a node only when its bits meet its group's mask.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/LODGroupInterface.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"

struct MessageData;

struct LODRenderer
{
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer");
    }
};

struct LOD
{
    LOD() : screenRelativeHeight(0.0f), renderers(kMemDynamicArray) {}

    float screenRelativeHeight;
    dynamic_array<LODRenderer> renderers;

    static const char* GetTypeString() { return "LOD"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
        transfer.Transfer(renderers, "renderers");
    }
};

class LODGroup : public Ormel::Component, public ILODGroup
{
    ORMEL_DECLARE_OBJECT(LODGroup, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(LODGroup)
public:
    explicit LODGroup(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // A group still registered (destroyed without being deactivated) lets go of its renderers
    // and its entry first, so that no renderer keeps a pointer to it.
    ~LODGroup() override;

    // Registered while the game object is active in the hierarchy.
    void AfterLoad(AfterLoadMode mode) override;
    // More than kMaximumLODLevels levels are cut.
    void CheckConsistency() override;
    // Point (0, 0, 0), size 1, transition height 0, no levels.
    void Reset() override;
    // Appends the levels 0.6, 0.3 and 0.1, without renderers.
    void ResetDefaults() override;
    void Deactivate(DeactivateOperation operation) override;

    // ---- Registration ------------------------------------------------------------------------
    // Enabled: an entry of the manager; disabled: index 0. Then the renderers are linked.
    void RegisterWithManager();
    // Unlinks the renderers and gives the entry back; the index becomes -1.
    void UnregisterFromManager();
    // When registered, unregisters and registers again (the levels or settings changed).
    void RefreshRegistration();
    // -1 not registered, 0 registered while disabled, else the manager entry's index.
    int GetManagerIndex() const { return m_LODGroupIndex; }
    // Stores the index and writes it into the scene node of every linked renderer.
    void SetManagerIndex(int index);

    // ---- What renderers ask (ILODGroup) --------------------------------------------------------
    void GetRendererLODInfo(const Renderer& renderer, int& groupIndex, uint32_t& mask) const override;
    // Drops the renderer from the linked ones (the last takes its place).
    void RemoveRenderer(Renderer& renderer) override;
    // The renderers linked to this group, in no particular order.
    const dynamic_array<Renderer*>& GetLinkedRenderers() const { return m_CachedRenderers; }

    // ---- The group's settings; each change refreshes the registration --------------------------
    // The levels in use: at most kMaximumLODLevels.
    int GetLODCount() const;
    const LOD& GetLOD(int level) const { return m_LODs[(size_t)level]; }
    // Cut to kMaximumLODLevels levels.
    void SetLODs(const std::vector<LOD>& levels);
    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height);
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    // The reference point through the game object's transform.
    Vector3f GetWorldReferencePoint() const;
    // The largest absolute component of the transform's world scale (1 without a transform).
    float GetWorldSpaceScale() const;

    static void InitializeClass();
    static void CleanupClass();

private:
    // Links every renderer the levels list that no other group has claimed.
    void RegisterRenderers();
    void ClearRendererLinks();
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);

    Vector3f m_LocalReferencePoint;
    float m_Size;
    std::vector<LOD> m_LODs;
    int32_t m_LODGroupIndex;
    bool m_Enabled;
    float m_ScreenRelativeTransitionHeight;
    dynamic_array<Renderer*> m_CachedRenderers;
};
