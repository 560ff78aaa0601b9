#pragma once
// A physic material asset: friction, bounciness and their combine modes, owning one kit
// material. Declared here for the references to it (the physics manager's default
// material); its stored form and its kit material come with the colliders' materials.

#include "Runtime/Core/BaseClasses/NamedObject.h"

class PhysicMaterial : public NamedObject
{
    ORMEL_DECLARE_OBJECT(PhysicMaterial, NamedObject)
public:
    explicit PhysicMaterial(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode)
    {
    }
};
