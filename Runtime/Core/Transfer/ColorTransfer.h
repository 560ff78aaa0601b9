#pragma once
// The shared stored form of a float colour field (lights, cameras, render settings, fonts,
// GUI textures, flares): the four floats r, g, b, a, 16 bytes without alignment. Its
// type-tree node is "ColorRGBA", edited as one value (kVectorLikeFlag), with four hidden
// "float" children. References to textures need no form of their own: a PPtr field stores
// (file identifier, path identifier) for files and (instance identifier, 0) in memory.

#include <type_traits>

#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"

template <class TransferFunction>
void TransferColorRGBAf(TransferFunction& transfer, ColorRGBAf& color, const char* name,
                        TransferMetaFlags metaFlags = kNoTransferMetaFlags)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        static const char* const kChannels[] = {"r", "g", "b", "a"};
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        transfer.BeginField(name, SerializeTraits<ColorRGBAf>::GetTypeString(), &color, metaFlags | kVectorLikeFlag);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(*channels[i], kChannels[i], kHideInEditorMask);
        transfer.EndField();
    }
    else
        transfer.Transfer(color, name, metaFlags);
}
