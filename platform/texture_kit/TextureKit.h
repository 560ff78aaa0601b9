#pragma once
// The procedural-texture kit: a linker that combines compiled graph packages into one linked
// binary, and a render back end that computes the linked outputs into images. A plain
// function interface: every call answers 0 on success and an error number otherwise.
//
// A package holds graphs. A graph has inputs (a UID, a type, a default value) and outputs
// made by simple generators driven by the inputs: a colour, a horizontal gradient between
// two colours, or an image input shown as it is. The host pushes packages into a linker
// handle, creates the outputs it wants from channels of the graphs' outputs, selects the
// graph outputs it needs, sets inputs it wants baked in as constants and links; UIDs that
// clash with ones already in the handle are renamed and the host is told through the
// linker callback. A render handle made from the linked binary takes pushed input values
// and output UIDs and computes on the calling thread, calling the host back for memory,
// image inputs, finished outputs and a memory budget that proves too small.
//
// Computed images come in the host's formats: code 0 is 8-bit RGBA in r, g, b, a byte order,
// code 7 is PVRTC at 4 bits per pixel (blocks in Morton order); each output is its whole mip
// chain, level 0 first.

#include <cstddef>
#include <cstdint>

// ---- Error numbers --------------------------------------------------------------------------
enum SubstanceError : int32_t
{
    kSubstanceOk = 0,
    // A null handle, context or pointer, or a mode the call does not take.
    kSubstanceErrorInvalidArgument = 1,
    // An interface version the kit does not speak.
    kSubstanceErrorVersion = 2,
    // A package that is truncated, oversized or inconsistent.
    kSubstanceErrorPackage = 3,
    // A UID the handle does not hold.
    kSubstanceErrorUnknownUID = 4,
    // An output format the kit cannot produce.
    kSubstanceErrorFormat = 5,
    // A value pushed with another type than the input's.
    kSubstanceErrorInputType = 6,
    // An input or output index past the last.
    kSubstanceErrorIndex = 7,
    // No computed output of that UID waits to be taken.
    kSubstanceErrorNoOutput = 8,
    // The host's allocator gave no memory.
    kSubstanceErrorOutOfMemory = 9,
    // A linked binary that does not read whole.
    kSubstanceErrorLinkedData = 10,
    // The handle computes already (a call from inside a callback).
    kSubstanceErrorBusy = 11
};

// ---- Interface versions ---------------------------------------------------------------------
const uint32_t kSubstanceContextVersion = 0x10003;
const uint32_t kSubstanceLinkerVersion = 0x10001;

// ---- Records ----------------------------------------------------------------------------------
// One computed output: the whole mip chain, allocated through the host's allocator callback.
// Ownership passes to the host when it takes the output.
struct SubstanceOutputTexture
{
    void* pixels;
    uint16_t width;
    uint16_t height;
    uint8_t format;
    uint8_t kitByte;
    // 0: the full chain down to 1x1.
    uint8_t mipCount;
    uint8_t unused;
};
static_assert(sizeof(SubstanceOutputTexture) == 16, "the output record is 16 bytes");

// An image input. The value pushed for an image input is the address of the host's own
// record; when the kit needs the image it calls the host with a request record whose
// requested fields are filled, and the host brings its record up to date (pixels, size,
// format and mip count of what it offers).
struct SubstanceInputImage
{
    const void* pixels;
    uint16_t width;
    uint16_t height;
    uint8_t format;
    uint8_t zero;
    uint8_t mipCount;
    uint8_t unused;
    int32_t requestedWidth;
    int32_t requestedHeight;
    uint8_t requestedFormat;
    uint8_t requestedMipCount;
    uint8_t reserved[6];
};
static_assert(sizeof(SubstanceInputImage) == 32, "the image input record is 32 bytes");

// The processors and the memory budget a render handle may use. A processor byte of 9 marks
// a processor the kit may keep busy, 1 one it leaves mostly alone. A budget of 0 sets no
// limit.
struct SubstanceHardwareResources
{
    uint32_t reserved0;
    uint8_t processors[32];
    uint8_t reserved1[36];
    uint64_t memoryBudget;
    uint8_t reserved2[32];
};
static_assert(sizeof(SubstanceHardwareResources) == 112, "the hardware record is 112 bytes");

// Where one channel of a created output comes from: a graph output's UID, its channel
// (0-3) and, when the record's levels are used, the value a source of 0 and of 1 maps to.
struct SubstanceChannelSource
{
    uint32_t outputUID;
    uint32_t channel;
    float levelAt0;
    float levelAt1;
};
struct SubstanceChannelSources
{
    // Red, green, blue, alpha.
    SubstanceChannelSource channels[4];
    uint32_t levelsUsed;
};
static_assert(sizeof(SubstanceChannelSources) == 68, "the channel sources record is 68 bytes");

// Input types: 0-3 one to four floats, 4 one integer, 5 image, 8-10 two to four integers.
enum SubstanceInputType : uint32_t
{
    kSubstanceInputFloat = 0,
    kSubstanceInputFloat2 = 1,
    kSubstanceInputFloat3 = 2,
    kSubstanceInputFloat4 = 3,
    kSubstanceInputInteger = 4,
    kSubstanceInputImage = 5,
    kSubstanceInputInteger2 = 8,
    kSubstanceInputInteger3 = 9,
    kSubstanceInputInteger4 = 10
};

// A value of four floats or four integers, as the input's type says.
union SubstanceValue4
{
    float floats[4];
    int32_t integers[4];
};

struct SubstanceInputDesc
{
    uint32_t uid;
    uint32_t type;
    SubstanceValue4 defaultValue;
};

struct SubstanceOutputDesc
{
    uint32_t uid;
    uint32_t format;
    uint32_t mipCount;
    // The size level 0 has with the values the handle holds now.
    int32_t width;
    int32_t height;
};

// Output format codes the kit produces.
enum SubstanceOutputFormat : uint32_t
{
    kSubstanceFormatRGBA8 = 0,
    kSubstanceFormatPVRTC4 = 7
};

// Image input format codes the kit may request: 8-bit RGBA, 8-bit RGB, 8-bit alpha, and
// RGBA and RGB with 16 bits a channel.
enum SubstanceImageFormat : uint8_t
{
    kSubstanceImageRGBA8 = 0,
    kSubstanceImageRGB8 = 8,
    kSubstanceImageAlpha8 = 12,
    kSubstanceImageRGBA16 = 16,
    kSubstanceImageRGB16 = 24
};

// Push flags.
const uint32_t kSubstancePushHint = 0x800;
const uint32_t kSubstanceOutputsByUID = 2;

// Selection modes.
enum SubstanceSelectMode : int32_t
{
    Substance_Linker_Select_Select = 1,
    Substance_Linker_Select_Clear = 2
};

// ---- Callbacks ----------------------------------------------------------------------------------
struct SubstanceContext;
struct SubstanceHandle;
struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;

enum SubstanceCallbackKind : int32_t
{
    kSubstanceCallbackOutputCompleted = 2,
    kSubstanceCallbackBudgetExceeded = 3,
    kSubstanceCallbackLinkerUIDChanged = 4,
    kSubstanceCallbackMalloc = 5,
    kSubstanceCallbackFree = 6,
    kSubstanceCallbackInputImageLock = 9,
    kSubstanceCallbackInputImageUnlock = 10
};

typedef void (*SubstanceOutputCompletedCallback)(SubstanceHandle* handle, uint32_t outputIndex);
typedef void (*SubstanceBudgetExceededCallback)(SubstanceHandle* handle);
typedef void* (*SubstanceMallocCallback)(size_t size, size_t alignment);
typedef void (*SubstanceFreeCallback)(void* memory);
typedef void (*SubstanceInputImageCallback)(SubstanceHandle* handle, void* userValue, uint32_t inputIndex,
                                            SubstanceInputImage* pushedValue, const SubstanceInputImage* request);
// kind 0: an output was renamed; kind 1: an input was renamed.
typedef void (*SubstanceLinkerUIDChangedCallback)(void* userData, int32_t kind, uint32_t oldUID, uint32_t newUID);

// ---- Render contexts and handles --------------------------------------------------------------
int32_t substanceContextInit(SubstanceContext** context, void* userData, uint32_t version, int32_t device);
// The function's type is the one of the kind; an unknown kind is refused.
int32_t substanceContextSetCallback(SubstanceContext* context, int32_t kind, void* function);
void* substanceContextGetUserData(const SubstanceContext* context);
int32_t substanceContextRelease(SubstanceContext* context);

// A handle over a linked binary; the kit keeps its own copy of the bytes. With size 0 the
// binary's own length is taken. Resources may be null.
int32_t substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, size_t size,
                            const SubstanceHardwareResources* resources);
// Outputs computed and not taken are freed through the host's callback.
int32_t substanceHandleRelease(SubstanceHandle* handle);
// Queues the record; the next start puts it into effect, and so does a callback that
// queues one while the handle computes.
int32_t substanceHandleSetHardwareResources(SubstanceHandle* handle, int32_t reserved,
                                            const SubstanceHardwareResources* resources, void* unused0,
                                            int32_t unused1);
// Applies the queued record and the pushed values, then computes the pushed outputs in
// order on the calling thread.
int32_t substanceHandleStart(SubstanceHandle* handle, int32_t flags);
// Drops pushed values and outputs that no start has taken.
int32_t substanceHandleFlush(SubstanceHandle* handle);
// flags 0 pushes the value (four floats, four integers, or for an image the address of
// the host's SubstanceInputImage); kSubstancePushHint announces the input without a value.
int32_t substanceHandlePushInput(SubstanceHandle* handle, uint32_t flags, uint32_t inputIndex, uint32_t type,
                                 const void* value, void* reserved);
// kSubstanceOutputsByUID asks for the outputs; with kSubstancePushHint they are announced only.
int32_t substanceHandlePushOutputs(SubstanceHandle* handle, uint32_t flags, const uint32_t* uids, uint32_t count,
                                   void* reserved);
int32_t substanceHandleGetInputDesc(const SubstanceHandle* handle, uint32_t index, SubstanceInputDesc* desc);
int32_t substanceHandleGetOutputDesc(const SubstanceHandle* handle, uint32_t index, SubstanceOutputDesc* desc);
// mode kSubstanceOutputsByUID, count 1: copies the computed output of the UID and hands the
// pixels over to the host.
int32_t substanceHandleGetOutputs(SubstanceHandle* handle, uint32_t mode, uint32_t uid, uint32_t count,
                                  SubstanceOutputTexture* outputs);

// ---- Linker ---------------------------------------------------------------------------------------
int32_t substanceLinkerContextInit(SubstanceLinkerContext** context, uint32_t version, int32_t options);
int32_t substanceLinkerContextSetCallback(SubstanceLinkerContext* context, int32_t kind, void* function);
int32_t substanceLinkerContextRelease(SubstanceLinkerContext* context);
int32_t substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
int32_t substanceLinkerHandleRelease(SubstanceLinkerHandle* handle);
// Reads and checks the package before anything of it is taken: a damaged package changes
// nothing in the handle.
int32_t substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size);
// Substance_Linker_Select_Clear with UID 0 empties the selection; Substance_Linker_Select_Select
// adds a graph output.
int32_t substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int32_t mode, uint32_t uid);
// A new output of the format and mip count (0: the full chain) whose channels come from the
// record's sources; the kit names it with a new UID.
int32_t substanceLinkerHandleCreateOutput(SubstanceLinkerHandle* handle, uint32_t* newUID, uint32_t format,
                                          uint32_t mipCount, int32_t reserved, const SubstanceChannelSources* sources);
// The input becomes a constant of the four integers (converted for float inputs) and leaves
// the linked inputs.
int32_t substanceLinkerHandleSetConstantInput(SubstanceLinkerHandle* handle, uint32_t uid, const int32_t values[4]);
// The linked binary, owned by the handle until its next link or its release. It holds every
// input that is not a constant, every graph output, and the created outputs whose red
// channel reads a selected graph output.
int32_t substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const void** data, size_t* size);

// ---- Testing ----------------------------------------------------------------------------------
// Calls whose counts tests read and whose results they can replace with an error.
enum SubstanceKitCall
{
    kSubstanceCallContextInit,
    kSubstanceCallHandleInit,
    kSubstanceCallSetHardwareResources,
    kSubstanceCallStart,
    kSubstanceCallFlush,
    kSubstanceCallPushInput,
    kSubstanceCallPushOutputs,
    kSubstanceCallGetInputDesc,
    kSubstanceCallGetOutputDesc,
    kSubstanceCallGetOutputs,
    kSubstanceCallLinkerContextInit,
    kSubstanceCallLinkerHandleInit,
    kSubstanceCallPushAssembly,
    kSubstanceCallSelectOutput,
    kSubstanceCallClearSelection,
    kSubstanceCallCreateOutput,
    kSubstanceCallSetConstantInput,
    kSubstanceCallLink,
    kSubstanceCallKinds
};
// After callsBefore further calls of the kind succeed, the next one fails with the error
// without doing anything. One error per kind is pending at a time.
void substanceKitInjectError(SubstanceKitCall call, uint32_t callsBefore, int32_t error);
// Forgets pending errors and sets every count to 0.
void substanceKitResetTesting();
uint32_t substanceKitCallCount(SubstanceKitCall call);
// The record the handle received last (queued or in effect); false when it has none.
bool substanceKitLastHardwareResources(const SubstanceHandle* handle, SubstanceHardwareResources* resources);
// The budget in effect for the handle.
uint64_t substanceKitMemoryBudget(const SubstanceHandle* handle);
