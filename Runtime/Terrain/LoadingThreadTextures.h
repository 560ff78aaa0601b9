#pragma once
// Textures as the terrain's loading-thread steps use them: found by identifier from any
// thread, and made without an instance identifier (the main thread gives them one when it
// registers them).

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

// The texture the reference names, or null; safe on the loading thread.
inline Texture2D* ResolveTextureThreadSafe(const PPtr<Texture2D>& texture)
{
    return dynamic_pptr_cast<Texture2D>(ResolveInstanceIDThreadSafe(texture.GetInstanceID()));
}

// A reset texture under BaseObject that no identifier map knows yet; null when the class
// cannot be made.
inline Texture2D* CreateTextureWithoutInstanceID()
{
    const ClassImplementation* implementation = FindClassImplementation(kClassTexture2D);
    if (implementation == nullptr || implementation->factory == nullptr)
        return nullptr;
    auto* texture = static_cast<Texture2D*>(implementation->factory(kMemBaseObject, kCreateObjectFromNonMainThread));
    if (texture != nullptr)
        texture->Reset();
    return texture;
}

// Main thread: a texture made without an identifier gets one; every texture gets the hide
// flags and the wrap mode.
inline void RegisterLoadedTexture(Texture2D& texture, int hideFlags, int wrapMode)
{
    if (texture.GetInstanceID() == 0)
        Object::AssignNewInstanceID(&texture);
    texture.SetHideFlags(hideFlags);
    texture.SetWrapMode(wrapMode);
}
