#pragma once
// An occlusion area: a box of the scene, in its game object's space, that the occlusion bake
// treats as a region to compute visibility for (a view volume) or from. At run time it only
// loads and saves with the scene.

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"

class OcclusionArea : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(OcclusionArea, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(OcclusionArea)
public:
    // Size and centre (0, 0, 0).
    explicit OcclusionArea(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Size (1, 1, 1), centre (0, 0, 0), a view volume.
    void Reset() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    bool IsViewVolume() const { return m_IsViewVolume; }
    void SetViewVolume(bool viewVolume) { m_IsViewVolume = viewVolume; }

private:
    Vector3f m_Size;
    Vector3f m_Center;
    bool m_IsViewVolume;
};
