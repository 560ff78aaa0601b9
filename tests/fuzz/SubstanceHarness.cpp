/*
 * Runs bytes through three paths of the procedural materials: a package is linked and computed by
 * the kit, a cache file is read and uploaded by the engine, and a stored form is loaded, used and
 * written again. On the kit path, callbacks note the size asked for with each block, so that an
 * output's buffer can be compared with the engine's own count of its bytes. The engine paths share
 * one recording device, whose call log is cleared at the start of a run and then read to compare
 * uploads with their data. Context, device, folder and several buffers live across runs, so runs
 * must not overlap on different threads.
 */
#include "tests/fuzz/SubstanceHarness.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceArchive.h"
#include "platform/texture_kit/TextureKitPackage.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/HarnessFolder.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace
{
// Outputs above this many pixels are linked but not computed: a package may ask for 4096 a
// side, which is the kit's right and no fault, but too slow for a fuzzing loop.
const int kLargestComputedPixels = 64 * 64;

// ---- The kit on its own -----------------------------------------------------------------------

std::vector<uint8_t> s_Image;
// What the kit asked for, by block.
std::unordered_map<void*, size_t> s_Requested;

void* HarnessMalloc(size_t size, size_t alignment)
{
    // aligned_alloc wants a size that is a multiple of the alignment, so 20 bytes at alignment 16
    // become 32. The map keeps the 20, because the later comparison is with what the kit asked
    // for. The alignment must not be zero.
    void* memory = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    s_Requested[memory] = size;
    return memory;
}

// Takes blocks from HarnessMalloc. A null pointer does nothing, as it has no entry in the map and
// free ignores it.
void HarnessFree(void* memory)
{
    s_Requested.erase(memory);
    std::free(memory);
}

// Offers an image of the requested size and format, as the engine does.
void HarnessImageLock(SubstanceHandle*, void*, uint32_t, SubstanceInputImage* pushed, const SubstanceInputImage* request)
{
    // Formats without a case count as four bytes a pixel. An 8 x 4 image in RGB16 takes 8 * 4 * 6
    // = 192 bytes.
    int bytesPerPixel = 4;
    switch (request->requestedFormat)
    {
    case kSubstanceImageRGB8: bytesPerPixel = 3; break;
    case kSubstanceImageAlpha8: bytesPerPixel = 1; break;
    case kSubstanceImageRGBA16: bytesPerPixel = 8; break;
    case kSubstanceImageRGB16: bytesPerPixel = 6; break;
    default: break;
    }
    s_Image.assign(size_t(request->requestedWidth) * size_t(request->requestedHeight) * bytesPerPixel, 0x5A);
    // The pixels stay in the shared s_Image, so they hold only until the next lock assigns it
    // again.
    pushed->pixels = s_Image.data();
    pushed->width = uint16_t(request->requestedWidth);
    pushed->height = uint16_t(request->requestedHeight);
    pushed->format = request->requestedFormat;
}

SubstanceContext* HarnessContext()
{
    // Built on first use and kept for later runs. The callbacks are set before a handle is made
    // from the context, so that the kit's output buffers come from HarnessMalloc and have an entry
    // in s_Requested.
    static SubstanceContext* context = [] {
        SubstanceContext* made = nullptr;
        substanceContextInit(&made, nullptr, kSubstanceContextVersion, 0);
        substanceContextSetCallback(made, kSubstanceCallbackMalloc, reinterpret_cast<void*>(HarnessMalloc));
        substanceContextSetCallback(made, kSubstanceCallbackFree, reinterpret_cast<void*>(HarnessFree));
        substanceContextSetCallback(made, kSubstanceCallbackInputImageLock, reinterpret_cast<void*>(HarnessImageLock));
        return made;
    }();
    return context;
}

// The engine's size of an output's chain, in the format the engine asked the kit for.
uint32_t EngineChainBytes(const SubstanceOutputTexture& output)
{
    const TextureFormat format = output.format == kSubstanceFormatPVRTC4 ? kTexFormatPVRTC_RGBA4 : kTexFormatRGBA32;
    // A mip count of 0 means the full chain. A 4 x 4 RGBA output is 64 bytes with one level, and
    // 84 with 0, which gives three levels.
    const int mips = output.mipCount != 0 ? output.mipCount : CalculateMipMapCount(output.width, output.height, 1);
    return ComputeMipChainSize(output.width, output.height, format, mips);
}

// ---- The engine -----------------------------------------------------------------------------

RecordingGfxDevice& HarnessDevice()
{
    // The device is made once and set again if another one has become current. Clearing the log
    // means a run's checks see its own calls only, so this belongs at the start of a run, before
    // the first upload.
    static RecordingGfxDevice* device = new RecordingGfxDevice();
    if (PeekGfxDevice() != device)
        SetGfxDevice(device);
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    device->GetCalls().Clear();
    return *device;
}

// Arguments 4 to 7 of a recorded upload give width, height, format and level count, and the chain
// they describe must fit in the byte count of argument 3. The data recorded for argument 2 must
// have exactly that count. A log without uploads gives true.
bool UploadsWithinData(const GfxCallLog& calls)
{
    bool within = true;
    for (const GfxCall& call : calls.Calls("UploadTexture2D"))
    {
        const uint64_t needed = ComputeMipChainSize((int)call.Int(4), (int)call.Int(5), (TextureFormat)call.Int(6),
                                                    (int)call.Int(7));
        within = within && needed <= (uint64_t)call.Int(3) && call.ByteCount(2) == (size_t)call.Int(3);
    }
    return within;
}

// The caller deletes the object, except for the two that ReadProceduralCacheFile keeps for later
// runs.
template <class T>
T* Make(ClassID classID)
{
    T* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    return object;
}

const std::string& HarnessFolderPath()
{
    static HarnessFolder folder("substance");
    return folder.GetPath();
}

// Values a script or a file may hand an input: the stored one, one far out of any bounds,
// one below, and NaN.
void ApplyHostileValues(ProceduralMaterial& material)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), 3.0e38f, -3.0e38f, 0.5f};
    // The names are copied first, so the loop that changes the material does not walk its input
    // list at the same time. For each input 0.5 comes last, after the NaN and the two huge values.
    std::vector<std::string> names;
    for (const SubstanceInput& input : material.GetInputs())
        names.push_back(input.name);
    for (const std::string& name : names)
        for (float value : values)
        {
            SubstanceValue given;
            for (float& scalar : given.scalar)
                scalar = value;
            material.ApplyInputValue(name, given);
        }
}

// Writes the object and reads the bytes into a fresh one of the same class. The result says only
// whether that read stayed within the bytes; the two objects are not compared.
template <class T>
bool RewrittenReadsBack(T& object, ClassID classID)
{
    ByteBuffer rewritten = WriteStream(object);
    T* copy = Make<T>(classID);
    const bool outOfBounds = ReadStoredForm(*copy, rewritten.data(), rewritten.size());
    DeleteObject(copy);
    return !outOfBounds;
}
} // namespace

TextureKitPackageReport LinkAndComputePackage(const uint8_t* data, size_t size)
{
    TextureKitPackageReport report;
    std::vector<texkit::KitGraph> graphs;
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    substanceLinkerContextInit(&context, kSubstanceLinkerVersion, 19);
    substanceLinkerHandleInit(&linker, context);
    // The kit's linker and its package reader both have to take the bytes, and the reader runs
    // only if the linker did. The graphs it fills in supply the UIDs used below.
    report.accepted = substanceLinkerHandlePushAssemblyMemory(linker, data, size) == 0 &&
                      texkit::ReadPackage(data, size, graphs) == 0;
    if (report.accepted)
    {
        // A second instance has every UID renamed.
        substanceLinkerHandlePushAssemblyMemory(linker, data, size);
        for (const texkit::KitGraph& graph : graphs)
        {
            for (const texkit::KitNode& node : graph.nodes)
            {
                SubstanceChannelSources sources{};
                // The channels are taken in reverse, so output channel 0 reads source channel 3
                // and channel 3 reads 0.
                for (uint32_t c = 0; c < 4; ++c)
                    sources.channels[c] = {node.uid, 3 - c, 1.0f, 0.0f};
                sources.levelsUsed = 1;
                uint32_t uid = 0;
                substanceLinkerHandleCreateOutput(linker, &uid, kSubstanceFormatRGBA8, 1, 2, &sources);
                sources.levelsUsed = 0;
                substanceLinkerHandleCreateOutput(linker, &uid, kSubstanceFormatPVRTC4, 0, 2, &sources);
                substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, node.uid);
            }
            // Only the first two-integer input of a graph is made constant; the break leaves later
            // ones open.
            for (const texkit::KitInput& input : graph.inputs)
                if (input.type == kSubstanceInputInteger2)
                {
                    const int32_t values[4] = {2, 3, 0, 0};
                    substanceLinkerHandleSetConstantInput(linker, input.uid, values);
                    break;
                }
        }
        // The handle is built on memory the linker gives out, so the linker is released only after
        // the handle.
        const void* linked = nullptr;
        size_t linkedSize = 0;
        SubstanceHandle* handle = nullptr;
        if (substanceLinkerHandleLink(linker, &linked, &linkedSize) == 0 &&
            substanceHandleInit(&handle, HarnessContext(), linked, 0, nullptr) == 0)
        {
            // The image is pushed empty, and HarnessImageLock supplies its pixels, size and format
            // when the kit asks for them. It is declared out here so that it outlives the
            // computing below.
            SubstanceInputImage image{};
            SubstanceInputDesc input;
            for (uint32_t index = 0; substanceHandleGetInputDesc(handle, index, &input) == 0; ++index)
                if (input.type == kSubstanceInputImage)
                    substanceHandlePushInput(handle, 0, index, input.type, &image, nullptr);
            SubstanceOutputDesc desc;
            for (uint32_t index = 0; substanceHandleGetOutputDesc(handle, index, &desc) == 0; ++index)
            {
                // The limit is 4096 pixels in all: 64 x 64 and 128 x 32 are computed, 128 x 64 is
                // passed over.
                if (desc.width * desc.height > kLargestComputedPixels)
                    continue;
                substanceHandlePushOutputs(handle, kSubstanceOutputsByUID, &desc.uid, 1, nullptr);
                substanceHandleStart(handle, 0);
                SubstanceOutputTexture output;
                if (substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, desc.uid, 1, &output) != 0)
                    continue;
                ++report.outputsComputed;
                // The engine uploads and caches its own count of bytes from the kit's buffer.
                report.sizesMatch = report.sizesMatch && EngineChainBytes(output) == s_Requested[output.pixels];
                HarnessFree(output.pixels);
            }
            substanceHandleRelease(handle);
        }
    }
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(context);
    return report;
}

ProceduralCacheFileReport ReadProceduralCacheFile(const uint8_t* data, size_t size)
{
    ProceduralCacheFileReport report;
    if (size == 0)
        return report;
    RecordingGfxDevice& device = HarnessDevice();
    static ProceduralMaterial* material = Make<ProceduralMaterial>(kClassProceduralMaterial);
    static ProceduralTexture* texture = Make<ProceduralTexture>(kClassProceduralTexture);
    // Material and texture are kept between runs, so what the previous input left in the texture
    // is dropped before it is set up again.
    texture->Unload();
    texture->GetCurrentParameters().Reset();
    // The upper half of the UID is 7, and the file below is written as 7.cache. The two numbers
    // have to stay in step for ReadCacheFile to find it.
    texture->SetSubstanceTextureUID(uint64_t(7) << 32);
    // The class is set before SelectFormat. The remainder maps any byte to a class from 0 to 3, so
    // 6 gives 2.
    texture->SetFormatClass(data[0] % 4);
    texture->SelectFormat();

    const std::string& folder = HarnessFolderPath();
    if (folder.empty())
        return report;
    // The first byte was the format class and is not part of the file. An input of one byte writes
    // an empty file.
    WriteBytesToFile(data + 1, size - 1, JoinPath(folder, "7.cache"));
    SubstanceOutputs outputs;
    std::string path;
    report.accepted = material->ReadCacheFile(path, outputs, folder, texture);
    SubstanceOutputTexture& output = outputs[texture];
    if (report.accepted)
    {
        texture->UploadSubstanceOutput(output);
        // An accepted file must hold its 20-byte header and the uploaded pixels, no more and no
        // less. For one 4 x 4 RGBA level the file is 84 bytes and the upload 64.
        for (const GfxCall& call : device.GetCalls().Calls("UploadTexture2D"))
            report.uploadWithinData =
                report.uploadWithinData && uint64_t(call.Int(3)) == uint64_t(GetFileLength(path)) - 20;
        report.uploadWithinData = report.uploadWithinData && UploadsWithinData(device.GetCalls());
    }
    // The pixels are this function's to free, for a refused file as well as an accepted one, and
    // only once the upload and its checks are done.
    FreeWithLabel(output.pixels, kMemSubstance);
    return report;
}

SubstanceStoredFormReport ReadTaggedSubstanceStoredForm(const uint8_t* data, size_t size)
{
    SubstanceStoredFormReport report;
    if (size == 0)
        return report;
    RecordingGfxDevice& device = HarnessDevice();
    const uint8_t* form = data + 1;
    const size_t formSize = size - 1;
    // The remainder lets any tag pick a form, so a changed tag still leads to a read. A form added
    // to the count without its own case would be read as a texture.
    switch (SubstanceStoredForm(data[0] % kSubstanceStoredFormCount))
    {
    case kStoredSubstanceArchive:
    {
        SubstanceArchive* archive = Make<SubstanceArchive>(kClassSubstanceArchive);
        report.outOfBounds = ReadStoredForm(*archive, form, formSize);
        // The package an archive carries goes to the linker as it is.
        LinkAndComputePackage(archive->GetPackageData(), size_t(archive->GetPackageSize()));
        // The linker's report is not used, since a damaged package may rightly be refused. Both
        // steps need the archive alive, as the package bytes are read from it.
        report.rewrittenReadsBack = RewrittenReadsBack(*archive, kClassSubstanceArchive);
        DeleteObject(archive);
        break;
    }
    case kStoredProceduralMaterial:
    {
        ProceduralMaterial* material = Make<ProceduralMaterial>(kClassProceduralMaterial);
        report.outOfBounds = ReadStoredForm(*material, form, formSize);
        material->ResolveReferences(false);
        material->FixAlphaSourceUIDs();
        // The values go in after the references are resolved and before the rewrite, so the form
        // written again carries what they left in the inputs.
        ApplyHostileValues(*material);
        report.rewrittenReadsBack = RewrittenReadsBack(*material, kClassProceduralMaterial);
        DeleteObject(material);
        break;
    }
    default:
    {
        ProceduralTexture* texture = Make<ProceduralTexture>(kClassProceduralTexture);
        report.outOfBounds = ReadStoredForm(*texture, form, formSize);
        texture->AfterLoadThreaded();
        texture->AfterLoad(kAfterLoadFromDisk);
        // Dropping the texture from the device and loading it again repeats the upload from the
        // data the object still holds. The log then covers the first load and the reload, and the
        // check below looks at both.
        texture->UnloadFromDevice(false);
        texture->ReloadToDevice();
        report.uploadsWithinData = UploadsWithinData(device.GetCalls());
        report.rewrittenReadsBack = RewrittenReadsBack(*texture, kClassProceduralTexture);
        DeleteObject(texture);
        break;
    }
    }
    return report;
}
