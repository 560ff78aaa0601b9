// Global access to the device and the process-wide identifier counters. This file's first
// test takes the process's first texture identifier: it is listed first in the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

// The counter belongs to the process, not to a device, so the exact numbers hold only if nothing
// has taken an identifier before this test.
TEST(TextureIdentifiers, StartAt11AndAreNeverHandedOutTwiceEvenAfterFreeingOrAcrossThreads)
{
    RecordingGfxDevice device;
    TextureID first = device.CreateTextureID();
    EXPECT_EQ(first, 11u);
    device.FreeTextureID(first);
    EXPECT_EQ(device.CreateTextureID(), 12u) << "a freed identifier is not reused";

    const int kThreads = 8;
    const int kEach = 10000;
    std::vector<std::vector<TextureID>> taken(kThreads);
    std::vector<std::thread> threads;
    // The qualified call in the threads runs the base class body without virtual dispatch, so they
    // exercise the shared counter and not the recording device's own handling.
    GfxDevice& base = device;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&base, &taken, t] {
            // Each thread fills only its own vector, and the outer one has its full size before
            // the threads start, so no lock is needed.
            taken[t].reserve(kEach);
            for (int i = 0; i < kEach; ++i)
                taken[t].push_back(base.GfxDevice::CreateTextureID());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<TextureID> all;
    for (const std::vector<TextureID>& ids : taken)
    {
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "identifiers only grow";
        all.insert(all.end(), ids.begin(), ids.end());
    }
    // Sorting brings equal identifiers side by side, where adjacent_find can see them.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "every identifier is distinct";
    EXPECT_EQ(all.front(), 13u);
    // 8 x 10000 distinct identifiers from 13 to 80012 fill that range exactly, so none was skipped
    // either.
    EXPECT_EQ(all.back(), 12u + kThreads * kEach);
}

TEST(GfxDeviceGlobals, TheRealDeviceIsTheCurrentOneUntilOneIsRegistered)
{
    GfxDevice* previous = PeekGfxDevice();
    RecordingGfxDevice current;
    SetGfxDevice(&current);
    EXPECT_TRUE(IsGfxDevicePresent());
    EXPECT_EQ(&GetGfxDevice(), &current);
    EXPECT_EQ(&GetRealGfxDevice(), &current);
    EXPECT_EQ(&GetRealGfxDeviceForTextures(), &current);

    // Allocated with new because DestroyRealGfxDevice disposes of it; the current device lives on
    // the stack and is only detached.
    RecordingGfxDevice* real = new RecordingGfxDevice();
    SetRealGfxDevice(real);
    EXPECT_EQ(&GetRealGfxDevice(), real);
    EXPECT_EQ(&GetGfxDevice(), &current);
    DestroyRealGfxDevice();
    EXPECT_FALSE(IsRealGfxDeviceRegistered());
    EXPECT_EQ(&GetRealGfxDevice(), &current);

    SetGfxDevice(nullptr);
    EXPECT_FALSE(IsGfxDevicePresent());
    EXPECT_EQ(PeekGfxDevice(), nullptr);
    SetGfxDevice(previous);
    EXPECT_EQ(GetGfxThreadingMode(), 0) << "no client on this platform";
}

TEST(GfxDeviceGlobals, NativeTexturesAreRegisteredReplacedAndLookedUpByIdentifier)
{
    RecordingGfxDevice device;
    TextureID texture = device.CreateTextureID();
    EXPECT_EQ(device.GetNativeTextureName(texture), 0u) << "absent";
    device.RegisterNativeTexture(texture, 7);
    // A second entry shows that replacing or removing one identifier leaves its neighbour alone.
    device.RegisterNativeTexture(texture + 1, 9);
    EXPECT_EQ(device.GetNativeTextureName(texture), 7u);
    device.RegisterNativeTexture(texture, 8);
    EXPECT_EQ(device.GetNativeTextureName(texture), 8u) << "replaced";
    EXPECT_EQ(device.GetNativeTextureName(texture + 1), 9u);
    // A free function removes the entry and the device then answers 0, so the map is kept outside
    // the device.
    RemoveTextureIdMapEntry(texture);
    EXPECT_EQ(device.GetNativeTextureName(texture), 0u);
    EXPECT_EQ(device.CreateNativeTextureWrapper(42), 42);
}
