#pragma once
// A halo component: a glow of its colour and size at its game object's position, kept as an
// entry of the level's halo manager while the component is enabled on an active game object,
// and moved with its transform.
//
// The halo layer component stores nothing and does nothing; it exists so that files naming it
// load.

#include <cstdint>

#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Behaviour.h"

class Halo : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Halo, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Halo)
public:
    // Colour (128, 128, 128, 255), size 5.
    explicit Halo(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Takes an entry of the halo manager and fills it, and gives it back.
    void AddToManager() override;
    void RemoveFromManager() override;
    // Refills the entry unless only the stored values are being checked (mode bit 0 set).
    void AfterLoad(AfterLoadMode mode) override;

    // Writes the transform's world position, the colour, the size and the game object's layer
    // bit into the entry; nothing without one.
    void UpdateEntry();

    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    // 0 while the halo has no entry.
    int32_t GetHandle() const { return m_Handle; }

    static void InitializeClass();

private:
    static void OnTransformChanged(Object* receiver, int, MessageData&);

    ColorRGBA32 m_Color;
    float m_Size;
    int32_t m_Handle;
};

class HaloLayer : public Behaviour
{
    ORMEL_DECLARE_OBJECT(HaloLayer, Behaviour)
public:
    explicit HaloLayer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
