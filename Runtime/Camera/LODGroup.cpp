/*
 * Ties a game object's renderers to detail levels and keeps that link in step with the LOD group
 * manager and the renderer scene. Loading on an active object registers the group: it first gets a
 * manager index, then the listed renderers are claimed and their scene nodes receive that index
 * and their level bits. Deactivation, destruction and setting changes undo this in the opposite
 * order. Transform changes skip that cycle and only update the manager's entry. The manager index
 * drives it all: -1 means unregistered, 0 registered without an entry, and a positive value names
 * the entry.
 */
#include "Runtime/Camera/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// The renderer's node in the renderer scene takes the group index and level bits.
void WriteNodeLOD(const Renderer& renderer, int groupIndex, uint32_t mask)
{
    // A renderer outside the scene has no node to write, so the call does nothing for it;
    // GetRendererLODInfo can supply the same values later.
    RendererScene* scene = GetRendererScenePtr();
    if (scene != nullptr && renderer.IsInScene())
        scene->SetNodeLOD(renderer.GetSceneHandle(), groupIndex, mask);
}

Transform* GetTransformOf(const Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
} // namespace

LODGroup::LODGroup(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_LocalReferencePoint(0.0f, 0.0f, 0.0f),
      m_Size(1.0f),
      m_LODGroupIndex(-1),
      m_Enabled(true),
      m_ScreenRelativeTransitionHeight(0.0f),
      m_CachedRenderers(kMemDynamicArray)
{
}

LODGroup::~LODGroup()
{
    // Does nothing after a normal Deactivate, because the index is then already -1.
    UnregisterFromManager();
}

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    // The manager index and the linked renderers are not stored; AfterLoad builds them anew from
    // the levels.
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled", kHideInEditorMask);
}
ORMEL_IMPLEMENT_TRANSFER(LODGroup)

void LODGroup::Reset()
{
    Super::Reset();
    m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

void LODGroup::ResetDefaults()
{
    Super::ResetDefaults();
    // The levels are added to those already present, so the list holds exactly these three only if
    // it was empty before, as Reset leaves it.
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD level;
        level.screenRelativeHeight = height;
        m_LODs.push_back(level);
    }
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // The limit matches the manager's mask, one byte with a bit per level. The first eight levels
    // survive.
    if (m_LODs.size() > (size_t)kMaximumLODLevels)
        m_LODs.resize((size_t)kMaximumLODLevels);
}

void LODGroup::AfterLoad(AfterLoadMode mode)
{
    // Nothing else makes a group read from a file consistent.
    if ((mode & kAfterLoadFromDisk) != 0)
        CheckConsistency();
    Super::AfterLoad(mode);
    // Dropping an earlier registration first lets a repeated load pick up changed levels and
    // settings, and leaves a group on an inactive object unregistered.
    UnregisterFromManager();
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        RegisterWithManager();
}

void LODGroup::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    UnregisterFromManager();
}

// ---- Registration ---------------------------------------------------------------------------------

void LODGroup::RegisterWithManager()
{
    LODGroupManager* manager = GetLODGroupManagerPtr();
    // AddLODGroup sets m_LODGroupIndex through SetManagerIndex. A group without a manager falls
    // back to index 0, just like a disabled one. The size handed over is in world units: a scale
    // of 2 and a size of 1.5 give 3.
    if (m_Enabled && manager != nullptr)
        manager->AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSpaceScale() * m_Size);
    else
        m_LODGroupIndex = 0;
    // Must follow the choice of index, since linking writes m_LODGroupIndex into the scene nodes.
    RegisterRenderers();
}

void LODGroup::UnregisterFromManager()
{
    if (m_LODGroupIndex == -1)
        return;
    // Unlinking comes before the removal because RemoveLODGroup calls SetManagerIndex(-1), which
    // would otherwise write -1 into the nodes of renderers still linked.
    ClearRendererLinks();
    // Index 0 owns no entry, so there is nothing to give back.
    if (m_LODGroupIndex != 0)
        if (LODGroupManager* manager = GetLODGroupManagerPtr())
            manager->RemoveLODGroup(*this);
    m_LODGroupIndex = -1;
}

void LODGroup::RefreshRegistration()
{
    // An unregistered group only keeps the new setting; it takes effect at the next registration.
    if (m_LODGroupIndex == -1)
        return;
    UnregisterFromManager();
    RegisterWithManager();
}

// Also called by the manager when another group's removal moves this group's entry to a new slot.
// The nodes must follow at once, or culling would read the mask of a different group.
void LODGroup::SetManagerIndex(int index)
{
    m_LODGroupIndex = index;
    RendererScene* scene = GetRendererScenePtr();
    if (scene == nullptr)
        return;
    // Only the group index changes here; the level bits already in the node are read back and
    // kept.
    for (Renderer* renderer : m_CachedRenderers)
        if (renderer->IsInScene())
            scene->SetNodeLOD(renderer->GetSceneHandle(), index, scene->GetNode(renderer->GetSceneHandle()).lodMask);
}

void LODGroup::RegisterRenderers()
{
    const int levelCount = GetLODCount();
    for (int level = 0; level < levelCount; ++level)
    {
        const uint32_t bit = 1u << level;
        for (const LODRenderer& entry : m_LODs[(size_t)level].renderers)
        {
            // An entry whose reference resolves to nothing is skipped and leaves the other
            // renderers of the level unaffected.
            Renderer* renderer = entry.renderer.Resolve();
            if (renderer == nullptr)
                continue;
            ILODGroup* owner = renderer->GetLODGroup();
            // First sighting: the node's mask is overwritten, not merged, so bits from an earlier
            // link cannot remain. The renderer enters the cached list once, however many levels
            // name it.
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                WriteNodeLOD(*renderer, m_LODGroupIndex, bit);
                m_CachedRenderers.push_back(renderer);
            }
            else if (owner == static_cast<ILODGroup*>(this))
            {
                // Listed in several levels: its node shows in each of them.
                RendererScene* scene = GetRendererScenePtr();
                // The new bit is merged into the node's mask. A renderer listed in levels 0 and 1
                // first gets 1, then 1 | 2 = 3.
                if (scene != nullptr && renderer->IsInScene())
                    WriteNodeLOD(*renderer, m_LODGroupIndex, scene->GetNode(renderer->GetSceneHandle()).lodMask | bit);
            }
            else
            {
                // The renderer stays with the group that claimed it first; this group only reports
                // the conflict. The owner is known just by its interface, so its name is left
                // empty if it is not an LODGroup.
                const LODGroup* other = dynamic_cast<const LODGroup*>(owner);
                ReportLogMessage(FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                              renderer->GetName(), GetName(),
                                              other != nullptr ? other->GetName() : "")
                                     .c_str(),
                                 0, "", 0, kLogModeError, renderer->GetInstanceID(), 0);
            }
        }
    }
}

void LODGroup::ClearRendererLinks()
{
    for (Renderer* renderer : m_CachedRenderers)
    {
        // Both sides are undone: the renderer's pointer to this group and the index and level bits
        // in its node.
        renderer->SetLODGroup(nullptr);
        WriteNodeLOD(*renderer, 0, 0);
    }
    m_CachedRenderers.clear();
}

void LODGroup::GetRendererLODInfo(const Renderer& renderer, int& groupIndex, uint32_t& mask) const
{
    groupIndex = m_LODGroupIndex;
    mask = 0;
    // Comparing identifiers answers the question without resolving the references. The mask is
    // worked out from the levels, so it does not depend on the renderer being linked or in the
    // scene.
    const InstanceID identifier = renderer.GetInstanceID();
    const int levelCount = GetLODCount();
    for (int level = 0; level < levelCount; ++level)
        for (const LODRenderer& entry : m_LODs[(size_t)level].renderers)
            if (entry.renderer.GetInstanceID() == identifier)
            {
                mask |= 1u << level;
                // Leaves only the search of this level; later levels are still examined. A
                // renderer in levels 0 and 2 ends with 1 | 4 = 5, an unlisted one with 0.
                break;
            }
}

void LODGroup::RemoveRenderer(Renderer& renderer)
{
    for (size_t i = 0; i < m_CachedRenderers.size(); ++i)
        if (m_CachedRenderers[i] == &renderer)
        {
            // Order does not matter in this list, so the last pointer fills the gap. The
            // renderer's own link and its scene node are not touched here.
            m_CachedRenderers[i] = m_CachedRenderers.back();
            m_CachedRenderers.pop_back();
            return;
        }
}

// ---- Settings --------------------------------------------------------------------------------------

int LODGroup::GetLODCount() const
{
    return std::min((int)m_LODs.size(), kMaximumLODLevels);
}

void LODGroup::SetLODs(const std::vector<LOD>& levels)
{
    // Ten levels passed in leave the first eight.
    m_LODs.assign(levels.begin(), levels.begin() + (std::ptrdiff_t)std::min(levels.size(), (size_t)kMaximumLODLevels));
    RefreshRegistration();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    RefreshRegistration();
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    RefreshRegistration();
}

void LODGroup::SetScreenRelativeTransitionHeight(float height)
{
    m_ScreenRelativeTransitionHeight = height;
    RefreshRegistration();
}

void LODGroup::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    RefreshRegistration();
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    Transform* transform = GetTransformOf(*this);
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

float LODGroup::GetWorldSpaceScale() const
{
    Transform* transform = GetTransformOf(*this);
    if (transform == nullptr)
        return 1.0f;
    const Vector3f scale = transform->GetWorldScale();
    // A world scale of (-2, 1, 0.5) gives 2: mirroring does not count, and the longest axis
    // decides.
    return std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
}

// ---- Transform changes -----------------------------------------------------------------------------

void LODGroup::OnTransformChanged(Object* receiver, int, MessageData& data)
{
    LODGroup* group = static_cast<LODGroup*>(receiver);
    const int index = group->m_LODGroupIndex;
    LODGroupManager* manager = GetLODGroupManagerPtr();
    // Index 0 (disabled) has no entry of its own to move.
    if (index <= 0 || manager == nullptr)
        return;
    // Switch distances grow with the world size, so a scale change needs the whole entry refilled.
    // Any other change only moves the reference point, and the cheaper update is enough.
    if ((data.GetData<int32_t>() & kScaleChanged) != 0)
        manager->UpdateLODGroup(index, *group, group->GetWorldReferencePoint(), group->GetWorldSpaceScale() * group->m_Size);
    else
        manager->UpdateLODGroupPoint(index, group->GetWorldReferencePoint());
}

void LODGroup::InitializeClass()
{
    RegisterMessageHandler(kClassLODGroup, kTransformChanged, OnTransformChanged, kMessageParameterInt);
    CreateLODGroupManager();
}

void LODGroup::CleanupClass()
{
    DestroyLODGroupManager();
}

// The manager lives from the class-initialisation pass until the classes are cleaned up.
ORMEL_IMPLEMENT_CLASS(LODGroup, LODGroup::InitializeClass, nullptr, LODGroup::CleanupClass);
