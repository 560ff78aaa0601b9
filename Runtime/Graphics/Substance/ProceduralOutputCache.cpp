// The output cache of procedural materials that keep their computed images on disk
// (loading behaviours 4 and 5): one "%u.cache" file per output texture in an entry folder of
// the download cache named after the material's hash. A file holds the kit's 16-byte output
// record, the 32-bit byte count n of the pixels and the n bytes of the mip chain. Reading
// runs at the start of a computation and writing at its end, both on the worker thread.
//
// The files are outside data: a file counts only when its record describes an image of the
// texture's kit format, n is the chain size of that image and the file holds exactly
// n + 20 bytes; any other file is deleted and its texture computed again.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Misc/CachingManager.h"

namespace
{
const size_t kRecordBytes = sizeof(SubstanceOutputTexture);
const size_t kHeaderBytes = kRecordBytes + sizeof(int32_t);

std::string CacheFileName(const ProceduralTexture& texture)
{
    return FormatString("%u.cache", texture.GetOriginalUID());
}

// The bytes of the record's mip chain in the texture's format; 0 for a record no texture of
// this material could show.
uint32_t ChainBytesOf(const SubstanceOutputTexture& record, const ProceduralTexture& texture)
{
    if (record.width == 0 || record.height == 0 ||
        record.format != SubstanceOutputFormatOf(texture.GetTextureFormat()))
        return 0;
    const int full = CalculateMipMapCount(record.width, record.height, 1);
    const int mips = record.mipCount != 0 ? record.mipCount : full;
    if (mips > full)
        return 0;
    return ComputeMipChainSize(record.width, record.height, texture.GetTextureFormat(), mips);
}

// The entry's file names, or none when its record is missing or not to be trusted.
std::vector<std::string> ReadFileList(const std::string& folder)
{
    std::vector<std::string> names;
    if (!CacheReadEntryInfo(folder, nullptr, &names))
        names.clear();
    return names;
}

void Unlist(std::vector<std::string>& names, const std::string& name)
{
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}
} // namespace

std::string ProceduralMaterial::GetCacheFolder() const
{
    std::string name;
    for (uint8_t byte : m_Hash.bytes)
        name += FormatString("%u", unsigned(byte));
    return CacheEntryPath(CachingManagerCurrentCache(GetCachingManager()), name, true);
}

bool ProceduralMaterial::ReadCacheFile(std::string& path, SubstanceOutputs& outputs, const std::string& folder,
                                       ProceduralTexture* texture)
{
    path = JoinPath(folder, CacheFileName(*texture));
    File file;
    if (!file.Open(path, kReadPermission, kFileFlagSilent))
        return false;
    SubstanceOutputTexture record;
    int32_t byteCount = 0;
    bool ok = file.Read(&record, kRecordBytes) == kRecordBytes && file.Read(&byteCount, sizeof(byteCount)) == 4;
    // The stored pointer means nothing here; the slot holds no memory until it is allocated.
    record.pixels = nullptr;
    SubstanceOutputTexture& slot = outputs[texture];
    slot = record;
    const uint32_t expected = ok ? ChainBytesOf(record, *texture) : 0;
    ok = ok && expected != 0 && uint32_t(byteCount) == expected &&
         GetFileLength(path) == int64_t(kHeaderBytes + expected);
    if (ok)
    {
        slot.pixels = SubstanceSystem::OnMalloc(expected, 16);
        ok = slot.pixels != nullptr && file.Read(slot.pixels, expected) == expected;
    }
    file.Close();
    return ok;
}

bool ProceduralMaterial::ReadCachedOutputs(std::set<uint32_t>& cached)
{
    if (!UsesOutputCache() || HasFlag(kFlagCacheOff))
        return false;
    const std::string folder = GetCacheFolder();
    // Without a cache folder the files would land in the working folder: no cache then.
    if (folder.empty())
        return false;
    std::vector<std::string> names = ReadFileList(folder);
    if (names.empty())
        return false;

    bool result = true;
    SubstanceOutputs read;
    for (ProceduralTexture* texture : m_TextureCache)
    {
        if (texture == nullptr)
            continue;
        std::string path;
        if (ReadCacheFile(path, read, folder, texture))
        {
            cached.insert(texture->GetOriginalUID());
            continue;
        }
        DeleteFileOrDirectory(path);
        Unlist(names, CacheFileName(*texture));
        auto slot = read.find(texture);
        if (slot != read.end())
        {
            FreeWithLabel(slot->second.pixels, kMemSubstance);
            read.erase(slot);
        }
        result = false;
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->TakeCachedOutputs(read);

    if (names.empty())
    {
        DeleteFileOrDirectory(folder);
        return false;
    }
    const uint64_t now = CacheCurrentTime();
    CacheWriteEntryInfoAt(folder, names, now);
    CacheTouchEntry(CachingManagerCurrentCache(GetCachingManager()), folder, now);
    return result;
}

bool ProceduralMaterial::WriteCacheFile(std::string& path, const std::string& folder, ProceduralTexture* texture,
                                        const SubstanceOutputTexture& output)
{
    path = JoinPath(folder, CacheFileName(*texture));
    const int state = texture->GetState();
    if (RegularFileExists(path) &&
        (state == ProceduralTexture::kStateStoredImage || state == ProceduralTexture::kStateGenerated))
        return true;
    const int mips = output.mipCount != 0 ? output.mipCount : CalculateMipMapCount(output.width, output.height, 1);
    const uint32_t byteCount = ComputeMipChainSize(output.width, output.height, texture->GetTextureFormat(), mips);
    if (!CacheFreeSpace(CachingManagerCurrentCache(GetCachingManager()), int64_t(byteCount) + int64_t(kHeaderBytes)))
        return false;
    File file;
    if (!file.Open(path, kWritePermission, kFileFlagSilent))
        return false;
    const int32_t stored = int32_t(byteCount);
    const bool ok = file.Write(&output, kRecordBytes) && file.Write(&stored, sizeof(stored)) &&
                    file.Write(output.pixels, byteCount);
    file.Close();
    ExcludeFromBackup(path);
    return ok;
}

void ProceduralMaterial::WriteCachedOutputs(SubstanceOutputs& outputs, const std::set<uint32_t>& cached)
{
    if (!UsesOutputCache() || HasFlag(kFlagCacheWritten) || HasFlag(kFlagCacheOff))
        return;
    const std::string folder = GetCacheFolder();
    if (folder.empty())
        return;
    std::vector<std::string> names = ReadFileList(folder);
    for (auto& [texture, output] : outputs)
    {
        if (cached.count(texture->GetOriginalUID()) != 0)
            continue;
        std::string path;
        const std::string name = CacheFileName(*texture);
        if (!WriteCacheFile(path, folder, texture, output))
        {
            DeleteFileOrDirectory(path);
            Unlist(names, name);
        }
        else if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    if (names.empty())
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    GetCachingManager();
    CacheWriteEntryInfo(folder, names);
    SetFlag(kFlagCacheWritten);
}
