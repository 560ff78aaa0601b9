#pragma once
// The least animator: a behaviour that holds a skeleton of named nodes with their world
// matrices, which its owner sets (the animator runtime, or a test), and raises event 3 when
// it lets the skeleton go, so that skinned meshes bound to its nodes drop their binding.
// Nothing here evaluates controllers or clips; RecordingAnimation answers the animator
// module's interface from this skeleton.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Behaviour.h"

class Animator : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Animator, Behaviour)
public:
    // The event an animator raises when it releases its bound skeleton data.
    static constexpr int kReleaseSkeletonEvent = 3;

    struct SkeletonNode
    {
        uint32_t nameHash;
        Matrix4x4f world;
    };

    explicit Animator(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}

    std::vector<SkeletonNode>& GetSkeleton() { return m_Skeleton; }
    const std::vector<SkeletonNode>& GetSkeleton() const { return m_Skeleton; }
    // Tells whoever bound to the skeleton to let it go (on deactivation, or before a rebind).
    void ReleaseSkeleton() { InvokeEventCallbacks(kReleaseSkeletonEvent); }
    void Deactivate(DeactivateOperation operation) override;

private:
    std::vector<SkeletonNode> m_Skeleton;
};
