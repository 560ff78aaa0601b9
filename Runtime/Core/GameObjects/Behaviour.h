#pragma once
// The component that can be switched on and off, and the base of cameras, lights, animators,
// audio sources, script behaviours and the rest. The enabled flag and the behaviour
// managers' membership join it with the behaviour managers; until then it is the class in
// the hierarchy that those components derive from.

#include "Runtime/Core/GameObjects/Component.h"

class Behaviour : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Behaviour, Ormel::Component)
public:
    explicit Behaviour(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Component(label, mode) {}
};
