#include "tools/databuilder/BuiltinResources.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tools/databuilder/DataFileWriter.h"

namespace databuilder
{
namespace
{
const LocalIdentifierInFile kSoftSpotCookieIdentifier = 10001;
const int kSoftSpotCookieSize = 64;
} // namespace

Texture2D* MakeSoftSpotCookie()
{
    auto* cookie = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    cookie->Reset();
    cookie->SetName("Soft.psd");
    const int size = kSoftSpotCookieSize;
    if (!cookie->InitTexture(size, size, kTexFormatAlpha8, 0, 1))
    {
        DestroyObjectHighLevel(cookie);
        return nullptr;
    }
    uint8_t* pixels = cookie->GetRawImageData();
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Distance from the centre of the pixel to the middle, 1 at the edge circle.
            const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            // Smooth both ways: flat in the middle, easing into 0 at the rim.
            const float t = 1.0f - r;
            const float value = t * t * (3.0f - 2.0f * t);
            pixels[y * size + x] = (uint8_t)(value * 255.0f + 0.5f);
        }
    cookie->SetWrapMode(kTexWrapClamp);
    return cookie;
}

std::vector<Object*> PlaceBuiltinResources(DataFileWriter& writer)
{
    std::vector<Object*> made;
    if (Texture2D* cookie = MakeSoftSpotCookie())
    {
        made.push_back(cookie);
        writer.Place(*cookie, kBuiltinResourcesFile, kSoftSpotCookieIdentifier);
    }
    return made;
}

bool WriteBuiltinResourcesFile(const std::string& folder, std::string& error)
{
    std::vector<InstanceID> made;
    bool written;
    {
        DataFileWriter writer;
        for (Object* object : PlaceBuiltinResources(writer))
            made.push_back(object->GetInstanceID());
        written = writer.WriteAll(folder, error);
    }
    for (InstanceID identifier : made)
        if (Object* object = FindObjectByInstanceID(identifier))
            DestroyObjectHighLevel(object);
    return written;
}
} // namespace databuilder
