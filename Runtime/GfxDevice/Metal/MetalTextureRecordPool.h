#pragma once
// The record the Metal device keeps for every texture identifier (the texture-identifier
// map's value), and the pool the records come from: 4096-byte pages of 255 records with a
// trailer (next page, free-list head, free count). A free record's first byte holds the
// index of the next free one. Records are taken from the page that served last while it has
// room, else from the first page with room, else from a new page at the end; a freed record
// goes to the head of its page's list. The pool lives from engine start-up to shutdown.

#include <cstdint>

#include "platform/metal/MetalResources.h"

struct MetalTextureRecord
{
    mtl::Ref<mtl::Texture> texture;
    // The sampler cache's key: these eight bytes compared as they lie.
    uint8_t zero[4] = {};
    uint8_t filter = 0;
    uint8_t wrap = 0;
    uint8_t anisotropy = 0;
    uint8_t flags = 0;

    uint64_t SamplerKey() const;
};
static_assert(sizeof(MetalTextureRecord) == 16, "a texture record is 16 bytes");

enum : uint8_t
{
    kMetalTextureMipmapped = 1,
    // Registered from outside the engine.
    kMetalTextureOutside = 2
};

class MetalTextureRecordPool
{
public:
    static constexpr int kRecordsPerPage = 255;
    static constexpr int kPageBytes = 4096;

    MetalTextureRecordPool() = default;
    // Frees every page; records still taken lose their textures.
    ~MetalTextureRecordPool();
    MetalTextureRecordPool(const MetalTextureRecordPool&) = delete;
    MetalTextureRecordPool& operator=(const MetalTextureRecordPool&) = delete;

    // A record with no texture and zero settings.
    MetalTextureRecord* Allocate();
    // A record of no page of the pool is reported and kept.
    void Free(MetalTextureRecord* record);

    int GetPageCount() const;
    // Free records of a page by its place in the page list; -1 for no such page.
    int GetFreeCount(int page) const;
    // The place of the page that holds the record; -1 for none.
    int FindPage(const MetalTextureRecord* record) const;

private:
    struct Page;
    Page* PageOf(const MetalTextureRecord* record) const;

    Page* m_First = nullptr;
    Page* m_LastServed = nullptr;
};

// Null outside the engine's start-up and shutdown.
MetalTextureRecordPool* GetMetalTextureRecordPool();
