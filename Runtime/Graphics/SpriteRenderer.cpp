#include "Runtime/Graphics/SpriteRenderer.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprite.h"

void SpriteRenderer::SetSprite(InstanceID sprite)
{
    m_Sprite.SetInstanceID(sprite);
    MarkTransformInfoOutOfDate();
}

Sprite* SpriteRenderer::GetSprite() const
{
    Object* object = PPtrToObject(m_Sprite.GetInstanceID());
    return object != nullptr && object->GetClassID() == kClassSprite ? static_cast<Sprite*>(object) : nullptr;
}

AABB SpriteRenderer::GetLocalAABB()
{
    Sprite* sprite = GetSprite();
    return sprite != nullptr ? sprite->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

ORMEL_IMPLEMENT_CLASS(SpriteRenderer, nullptr, nullptr, nullptr);
