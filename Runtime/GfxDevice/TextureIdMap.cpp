/*
 * Keeps one hash map for the whole process and sets it up on first use, so registering, removing
 * and querying work in any order, even before InitTextureIdMap was called.
 */
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
PointerKeyHashMap* s_TextureIdMap = nullptr;

const uint64_t kEmptyKey = (uint64_t)-1;
const uint64_t kErasedKey = (uint64_t)-2;
} // namespace

void InitTextureIdMap()
{
    if (s_TextureIdMap != nullptr)
        return;
    // Lives for the whole process: devices come and go, identifiers stay valid.
    static PointerKeyHashMap map(0, kMemGfxDevice);
    // Both marker keys are set before the first insertion, and neither value can serve as a
    // texture identifier.
    map.set_empty_key(kEmptyKey);
    map.set_deleted_key(kErasedKey);
    s_TextureIdMap = &map;
}

PointerKeyHashMap& GetTextureIdMap()
{
    InitTextureIdMap();
    return *s_TextureIdMap;
}

void RegisterTextureIdMapEntry(TextureID texture, intptr_t nativeTexture)
{
    GetTextureIdMap()[texture] = (void*)nativeTexture;
}

void RemoveTextureIdMapEntry(TextureID texture)
{
    GetTextureIdMap().erase(texture);
}

intptr_t QueryTextureIdMapEntry(TextureID texture)
{
    return (intptr_t)GetTextureIdMap().lookup(texture, nullptr);
}
