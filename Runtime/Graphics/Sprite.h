#pragma once
// A sprite asset, as far as the scene needs one: the rectangle it takes in its texture in
// pixels, its pivot as a fraction of that rectangle, and how many pixels make one unit. The
// renderers that hold it without a component link into its user list and are told when it
// goes away.

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/IntermediateUsers.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Sprite : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Sprite, NamedObject)
public:
    explicit Sprite(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Tells every user "deleted"; those that stay linked are unlinked.
    ~Sprite() override;

    void Initialize(const Rectf& rect, const Vector2f& pivot, float pixelsToUnits);
    // The sprite's bounds in its own space: its rectangle in units, placed so that the
    // pivot is at the origin, flat in z.
    AABB GetBounds() const;
    // The quad that draws the sprite: its rectangle in units around the pivot, the whole
    // texture across it, two triangles.
    static constexpr int kQuadVertexCount = 4;
    static constexpr int kQuadIndexCount = 6;
    void GetQuad(SpriteVertex vertices[kQuadVertexCount], uint16_t indices[kQuadIndexCount]) const;

    IntermediateUserList& GetIntermediateUsers() { return m_IntermediateUsers; }

private:
    Rectf m_Rect;
    Vector2f m_Pivot;
    float m_PixelsToUnits;
    IntermediateUserList m_IntermediateUsers;
};
