/*
 * Hands out and takes back the small records that tie a texture identifier to its Metal texture
 * and sampler settings. Free records of a page are chained through their own first byte, so a
 * record is either a live object or a list link, and each change between the two runs the
 * constructor or the destructor. Free and the queries find a record's page by its address. Pages
 * are appended and stay until the pool's destructor runs, so a page's place in the list does not
 * change. The startup callbacks create and destroy the one shared pool.
 */
#include "Runtime/GfxDevice/Metal/MetalTextureRecordPool.h"

#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"

namespace
{
// Record indices run from 0 to 254, so 255 is left to mark the end of a list in one byte.
const uint8_t kNoNextRecord = 0xFF;

MetalTextureRecordPool* s_Pool = nullptr;

void CreateMetalTextureRecordPool()
{
    if (s_Pool == nullptr)
        s_Pool = new (NewWithLabel(sizeof(MetalTextureRecordPool), kMemGfxDevice, 16, "", __LINE__))
            MetalTextureRecordPool();
}

void DestroyMetalTextureRecordPool()
{
    if (s_Pool == nullptr)
        return;
    s_Pool->~MetalTextureRecordPool();
    FreeWithLabel(s_Pool, kMemGfxDevice);
    // Cleared so that GetMetalTextureRecordPool returns null from here on and a later start-up can
    // make a new pool.
    s_Pool = nullptr;
}

const bool s_PoolCallbacks = (AddStartupCallback(CreateMetalTextureRecordPool, DestroyMetalTextureRecordPool, 0), true);
} // namespace

// 255 records take 4080 bytes, the pointer and the two bytes bring that to 4090, and the 16-byte
// alignment rounds the page up to 4096.
struct alignas(16) MetalTextureRecordPool::Page
{
    MetalTextureRecord records[kRecordsPerPage];
    Page* next;
    uint8_t freeHead;
    uint8_t freeCount;
};

// Filter 1, wrap 1, anisotropy 1 and flags 0 behind four zero bytes give 0x01010100. The flags
// count too, so textures that differ only in them get separate sampler cache entries.
uint64_t MetalTextureRecord::SamplerKey() const
{
    // Big-endian, so that comparing keys compares the bytes in their order.
    uint64_t key = 0;
    for (uint8_t byte : {zero[0], zero[1], zero[2], zero[3], filter, wrap, anisotropy, flags})
        key = (key << 8) | byte;
    return key;
}

MetalTextureRecordPool::~MetalTextureRecordPool()
{
    for (Page* page = m_First; page != nullptr;)
    {
        Page* next = page->next;
        // Taken records still hold their textures; free ones hold list indices.
        bool taken[kRecordsPerPage];
        for (bool& t : taken)
            t = true;
        for (uint8_t index = page->freeHead; index != kNoNextRecord && page->freeCount > 0;)
        {
            taken[index] = false;
            index = *reinterpret_cast<uint8_t*>(&page->records[index]);
        }
        for (int i = 0; i < kRecordsPerPage; ++i)
            if (taken[i])
                page->records[i].~MetalTextureRecord();
        FreeWithLabel(page, kMemGfxDevice);
        page = next;
    }
}

MetalTextureRecord* MetalTextureRecordPool::Allocate()
{
    static_assert(sizeof(Page) <= kPageBytes, "a page is 4096 bytes");
    Page* page = m_LastServed != nullptr && m_LastServed->freeCount > 0 ? m_LastServed : nullptr;
    Page* last = nullptr;
    for (Page* candidate = m_First; page == nullptr && candidate != nullptr; candidate = candidate->next)
    {
        if (candidate->freeCount > 0)
            page = candidate;
        // When no page has room the walk runs to the end, and this is then the tail that the new
        // page is linked to.
        last = candidate;
    }
    if (page == nullptr)
    {
        page = static_cast<Page*>(MallocWithLabel(kPageBytes, 16, kMemGfxDevice, 0, "", __LINE__));
        for (int i = 0; i < kRecordsPerPage; ++i)
            *reinterpret_cast<uint8_t*>(&page->records[i]) = (uint8_t)(i + 1 < kRecordsPerPage ? i + 1 : kNoNextRecord);
        page->next = nullptr;
        page->freeHead = 0;
        page->freeCount = kRecordsPerPage;
        if (last != nullptr)
            last->next = page;
        else
            m_First = page;
    }
    uint8_t index = page->freeHead;
    MetalTextureRecord* record = &page->records[index];
    // The link is read before the constructor below overwrites the byte it lies in.
    page->freeHead = *reinterpret_cast<uint8_t*>(record);
    --page->freeCount;
    m_LastServed = page;
    return new (record) MetalTextureRecord();
}

MetalTextureRecordPool::Page* MetalTextureRecordPool::PageOf(const MetalTextureRecord* record) const
{
    auto holds = [record](const Page* page) {
        return record >= page->records && record < page->records + kRecordsPerPage;
    };
    if (m_LastServed != nullptr && holds(m_LastServed))
        return m_LastServed;
    for (Page* page = m_First; page != nullptr; page = page->next)
        if (holds(page))
            return page;
    return nullptr;
}

void MetalTextureRecordPool::Free(MetalTextureRecord* record)
{
    if (record == nullptr)
        return;
    Page* page = PageOf(record);
    if (page == nullptr)
    {
        ErrorString("Metal: a texture record that no page of the pool holds was freed");
        return;
    }
    // The destructor releases the texture first, because the index written next overwrites part of
    // the texture reference.
    record->~MetalTextureRecord();
    *reinterpret_cast<uint8_t*>(record) = page->freeHead;
    page->freeHead = (uint8_t)(record - page->records);
    ++page->freeCount;
}

int MetalTextureRecordPool::GetPageCount() const
{
    int count = 0;
    for (Page* page = m_First; page != nullptr; page = page->next)
        ++count;
    return count;
}

int MetalTextureRecordPool::GetFreeCount(int place) const
{
    int index = 0;
    for (Page* page = m_First; page != nullptr; page = page->next, ++index)
        if (index == place)
            return page->freeCount;
    return -1;
}

int MetalTextureRecordPool::FindPage(const MetalTextureRecord* record) const
{
    int index = 0;
    for (Page* page = m_First; page != nullptr; page = page->next, ++index)
        if (record >= page->records && record < page->records + kRecordsPerPage)
            return index;
    return -1;
}

MetalTextureRecordPool* GetMetalTextureRecordPool()
{
    return s_Pool;
}
