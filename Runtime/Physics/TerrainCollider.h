#pragma once
// The terrain's collider as far as physics holds it: the reference to its terrain data. Its
// shape, a height field, comes with the terrain and the kit's height fields; until then it
// keeps the reference and has no shape.

#include "Runtime/Physics/Collider.h"

// The terrain's data asset, as physics names it: the class itself belongs to the terrain,
// above physics, so references to it are resolved by class identifier.
struct TerrainDataReference
{
    static constexpr const char* GetClassStringStatic() { return "TerrainData"; }
};

class TerrainCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(TerrainCollider, Collider)
    ORMEL_DECLARE_SERIALIZE(TerrainCollider)
public:
    explicit TerrainCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Collider(label, mode) {}

    // Without height fields in the kit there is nothing to make: a shape there was goes.
    void Create(Rigidbody* ignore) override;

    // Stores a reference that differs from the stored one and makes the shape again; the same
    // reference changes nothing. 0 is none.
    void SetTerrainData(InstanceID terrainData);
    InstanceID GetTerrainData() const { return m_TerrainData.GetInstanceID(); }
    // The terrain data the reference names when it is an object of that class; anything
    // else stored under it counts as none.
    Object* ResolveTerrainData() const;

private:
    PPtr<TerrainDataReference> m_TerrainData;
};
