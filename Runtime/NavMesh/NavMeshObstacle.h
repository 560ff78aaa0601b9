#pragma once
// An obstacle that navigation agents avoid. Its game object's supported messages always
// carry the obstacle bit, which the rigid-body update reads.

#include "Runtime/Scene/Behaviour.h"

class NavMeshObstacle : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NavMeshObstacle, Behaviour)
public:
    explicit NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}

    uint32_t GetSupportedMessages() override { return kSupportsNavMeshObstacle; }

    // Its index in the navigation manager's obstacle list, -1 when not registered.
    int& GetManagerIndexRef() { return m_ManagerIndex; }

private:
    int m_ManagerIndex = -1;
};
