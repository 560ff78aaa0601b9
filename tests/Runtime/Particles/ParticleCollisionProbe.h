#pragma once
// A component that records the "OnParticleCollision" messages its game object gets; registered
// in ParticleFrameTests.cpp.

#include <string>
#include <vector>

#include "Runtime/Scene/Behaviour.h"

// Records "<its game object> from <the argument's game object>" for every "OnParticleCollision"
// it gets. It stands for a class no particle test program links.
class ParticleCollisionProbe : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NetworkView, Behaviour)
public:
    ParticleCollisionProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    static void InitializeClass();
    static std::vector<std::string>& Received()
    {
        static std::vector<std::string> received;
        return received;
    }
};
