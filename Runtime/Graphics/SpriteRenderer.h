#pragma once
// Draws a sprite.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderer.h"

class Sprite;

class SpriteRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(SpriteRenderer, Renderer)
public:
    explicit SpriteRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Renderer(label, mode) {}

    void SetSprite(InstanceID sprite);
    // Null when there is none or it does not exist.
    Sprite* GetSprite() const;
    // The sprite's bounds, zero without a sprite.
    AABB GetLocalAABB() override;

private:
    PPtr<Sprite> m_Sprite;
};
