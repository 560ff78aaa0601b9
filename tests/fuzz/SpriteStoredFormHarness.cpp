/*
 * Loads a new sprite from the input, gives it a small texture, runs the bounds, UV and outline
 * queries, then serializes it and loads the result into a second sprite. Both loads go through
 * Read, which offers the resource image whatever the form. The image, the device and the texture
 * are made on first use and kept for the life of the process, while the two sprites are deleted in
 * every run.
 */
#include "tests/fuzz/SpriteStoredFormHarness.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/ResourceImage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// The GPU resource image every resource-form read names: patterned bytes in a file of its
// own, made once.
ResourceImage& HarnessResourceImage()
{
    static ResourceImage* image = [] {
        std::vector<uint8_t> bytes(SpriteStoredFormReport::kResourceImageBytes);
        // A repeatable pattern: byte 0 is 5, byte 1 is 18, and byte 20 is 265, which wraps to 9.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t)(i * 13 + 5);
        char pattern[] = "/tmp/ormel-sprite-fuzz-XXXXXX";
        // mkstemp replaces the X characters in place, so pattern must be a writable array and
        // holds the real path from here on. The descriptor is closed because the file is written
        // by path.
        int descriptor = mkstemp(pattern);
        if (descriptor >= 0)
            close(descriptor);
        WriteBytesToFile(bytes.data(), bytes.size(), pattern);
        ResourceImage* made = new ResourceImage(pattern, false);
        // The path is needed until the constructor has run. On POSIX, removing the name leaves
        // data that is already open or mapped intact.
        unlink(pattern);
        return made;
    }();
    return *image;
}

// A 16 x 16 readable texture whose middle is opaque, on the recording device; made once.
Texture2D& HarnessTexture()
{
    static RecordingGfxDevice* device = new RecordingGfxDevice();
    // Runs on every call, unlike the static initializers, so the recording device and its
    // capabilities are in place again even if something else was set in between.
    if (PeekGfxDevice() != device)
        SetGfxDevice(device);
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    // Keeps the recorded calls from piling up over many inputs.
    device->GetCalls().Clear();
    // Must stay below the device setup, so that the texture is first created with the recording
    // device current.
    static Texture2D* texture = [] {
        Texture2D* made = CreateTexture2DObject(kMemTexture);
        made->InitTexture(16, 16, kTexFormatRGBA32, 0, 1);
        uint8_t* pixels = made->GetRawImageData();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels[(y * 16 + x) * 4 + 3] = (x > 3 && x < 12 && y > 2 && y < 13) ? 255 : 0;
        return made;
    }();
    return *texture;
}

// Returns true when the read ran out of bounds, so true means failure.
bool Read(Sprite& sprite, const uint8_t* data, size_t size, SpriteArrayForm form)
{
    dynamic_array<uint8_t> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(form == kSpriteArraysInResourceImage ? kTransferSpriteMeshInResourceImage
                                                                     : kNoTransferFlags);
    // Only the first slot has an image. The slots are attached after Begin and before the sprite
    // is read.
    ResourceImage* images[kResourceImageGroupCount] = {&HarnessResourceImage(), nullptr, nullptr};
    transfer.GetCachedReader().Begin(source, 0, buffer.size());
    transfer.GetCachedReader().SetResourceImages(images);
    sprite.TransferRead(transfer);
    bool outOfBounds = transfer.IsOutOfBounds();
    transfer.GetCachedReader().End();
    return outOfBounds;
}

Sprite* NewSprite()
{
    return static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
}
} // namespace

SpriteStoredFormReport ReadSpriteStoredForm(SpriteArrayForm form, const uint8_t* data, size_t size)
{
    SpriteStoredFormReport report;
    Texture2D& texture = HarnessTexture();
    Sprite* sprite = NewSprite();
    report.outOfBounds = Read(*sprite, data, size, form);
    // Counted straight after the read, before the steps below work on the sprite.
    report.vertices = sprite->GetRenderData().vertices.size();

    // Used as the engine uses a sprite once its texture is there.
    sprite->GetTexture() = &texture;
    sprite->AfterLoad(kAfterLoadFromDisk);
    // The results of these four queries are dropped: they are called to show that they cope with
    // whatever was loaded.
    sprite->GetBounds();
    sprite->GetOuterUV();
    sprite->GetInnerUV();
    sprite->GetPadding();
    Polygon2D polygon;
    polygon.GenerateFromSprite(*sprite, Vector2f(0.5f, -0.5f), 200, 1, 0.25f);
    Polygon2D::Paths grown;
    // Exercises a second set of outline settings. Its paths are not reported; the count comes from
    // polygon.
    sprite->GenerateOutlinePaths(100, 0, grown, -1, -1.0f);
    report.paths = polygon.GetPathCount();
    ByteBuffer rewritten = WriteStream(*sprite);
    Sprite* copy = NewSprite();
    // Read as inline even when the input named the resource image. The negation turns "out of
    // bounds" into "reads back".
    report.rewrittenReadsBack = !Read(*copy, rewritten.data(), rewritten.size(), kSpriteArraysInline);
    DeleteObject(copy);
    DeleteObject(sprite);
    return report;
}

SpriteStoredFormReport ReadTaggedSpriteStoredForm(const uint8_t* data, size_t size)
{
    // No tag byte, so nothing is read, and the default report counts as a pass.
    if (size == 0)
        return SpriteStoredFormReport();
    // Even tags read inline, odd ones through the resource image: 4 % 2 = 0, 5 % 2 = 1. A lone tag
    // byte leaves a form of length zero, which is still read.
    return ReadSpriteStoredForm((SpriteArrayForm)(data[0] % kSpriteArrayFormCount), data + 1, size - 1);
}
