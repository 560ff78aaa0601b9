#pragma once
// Reads bytes as the stored form of one of the player's tables (an asset bundle, preload
// data, the resource manager), then walks it as the player does: bundle names and preload
// stretches, preload lists, resource paths and dependency chains. The fuzz target and the
// corpus test run the same code.

#include <cstddef>
#include <cstdint>

enum PlayerStoredForm
{
    kStoredAssetBundle = 0,
    kStoredPreloadData = 1,
    kStoredResourceManager = 2,
    kPlayerStoredFormCount = 3
};

struct PlayerStoredFormReport
{
    bool outOfBounds = false;
    // Bundle elements, preload entries or resource entries plus dependency records.
    size_t elements = 0;
    // Bundle stretches that lie inside the preload table.
    size_t stretchesInside = 0;
};

PlayerStoredFormReport ReadPlayerStoredForm(PlayerStoredForm form, const uint8_t* data, size_t size);
// The first byte picks the form (its value modulo the form count); the rest is the form.
PlayerStoredFormReport ReadTaggedPlayerStoredForm(const uint8_t* data, size_t size);
