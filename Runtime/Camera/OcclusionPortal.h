#pragma once
// An occlusion portal: a box that the baked occlusion data treats as a gate, a door that can
// be opened and closed while the game runs. A closed portal blocks visibility through it, so
// the occlusion-culling kit hides what lies behind a closed door. Its run-time work is to keep
// its gate's bit in the renderer scene in step with its open state; it is bound to a gate
// (gate index 0 or more) while the scene's occlusion data lists it.

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"

class OcclusionPortal : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(OcclusionPortal, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(OcclusionPortal)
public:
    // Centre (0, 0, 0), size (1, 1, 1), open, bound to no gate.
    explicit OcclusionPortal(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Loading and activation: a bound portal sets its gate from IsOpen.
    void AfterLoad(AfterLoadMode mode) override;
    // A deactivated portal blocks nothing: its gate opens.
    void Deactivate(DeactivateOperation operation) override;

    // True without a game object, on a game object not active in the hierarchy, or when set
    // open.
    bool IsOpen() const;
    // The stored open state; the gate follows at the next load, activation or scene build.
    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open) { m_Open = open; }

    // The gate of the scene's occlusion data, -1 while bound to none; the renderer scene sets
    // it when it builds its occlusion structures.
    int GetPortalIndex() const { return m_PortalIndex; }
    void SetPortalIndex(int index) { m_PortalIndex = index; }

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }

private:
    Vector3f m_Center;
    Vector3f m_Size;
    int32_t m_PortalIndex;
    bool m_Open;
};
