#pragma once
// What the social platform's script classes share: their text forms' concatenation, the
// placeholder textures, empty arrays of a record class seen through an interface, and the
// mark of an automatic property's stored field.
#include <cstdint>
#include <initializer_list>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Graphics/Texture.h"

namespace OrmelEngine::SocialPlatforms
{
// The parts' texts joined, as the script's + does (null parts count as empty; values are
// boxed by the caller and print with their ToString).
brevix::String* Concatenate(std::initializer_list<brevix::Object*> parts);

// A new ARGB32 texture of the size.
Texture2D* NewTexture(int32_t width, int32_t height);

// A new empty array of the record class, typed as an array of the interface it implements.
template <class Record, class Interface>
brevix::Array<Interface*>* EmptyRecordArray()
{
    return reinterpret_cast<brevix::Array<Interface*>*>(brevix::NewArray<Record*>(0));
}

void MarkCompilerGenerated(brevix::Field& field);
} // namespace OrmelEngine::SocialPlatforms
