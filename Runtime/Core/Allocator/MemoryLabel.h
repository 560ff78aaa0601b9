#pragma once
// What a block of memory is for. Every allocation and every free names one; the label
// picks the allocator that serves the block and names it in memory reports.

#include <cstdint>

typedef uint32_t MemoryLabel;

// The built-in labels, by number. The name is the text printed for the label.
#define ORMEL_MEMORY_LABELS(LABEL) \
    LABEL(Default) LABEL(Permanent) LABEL(NewDelete) LABEL(MallocFree) LABEL(Thread) LABEL(PVS) \
    LABEL(Manager) LABEL(DynamicGeometry) LABEL(VertexData) LABEL(ImmediateGeometry) LABEL(Geometry) \
    LABEL(BatchedGeometry) LABEL(Particles) LABEL(Texture) LABEL(Shader) LABEL(TextureCache) \
    LABEL(GfxDevice) LABEL(GfxThread) LABEL(Animation) LABEL(Audio) LABEL(AudioData) \
    LABEL(AudioProcessing) LABEL(FMOD) LABEL(FMODStream) LABEL(FMODSample) LABEL(FMODExtraDSP) \
    LABEL(Font) LABEL(Physics) LABEL(Serialization) LABEL(Input) LABEL(IO) LABEL(IO2) \
    LABEL(ThreadStack) LABEL(TextAsset) LABEL(GarbageCollector) LABEL(GLib) LABEL(GLibImage) \
    LABEL(Brevix) LABEL(BrevixCode) LABEL(BaseObject) LABEL(Resource) LABEL(Renderer) \
    LABEL(Transform) LABEL(File) LABEL(TempOverflow) LABEL(Network) LABEL(WebCam) LABEL(Profiler) \
    LABEL(MemoryProfiler) LABEL(MemoryProfilerString) LABEL(Culling) LABEL(Skinning) LABEL(Terrain) \
    LABEL(Shadow) LABEL(STL) LABEL(String) LABEL(StaticString) LABEL(DynamicArray) \
    LABEL(UTF16String) LABEL(Utility) LABEL(Curl) LABEL(PoolAlloc) LABEL(Navigation) \
    LABEL(AssetServerCache) LABEL(TypeTree) LABEL(ScriptManager) LABEL(Substance) LABEL(Sprites) \
    LABEL(ClusterRenderer) LABEL(EditorGui) LABEL(EditorUtility) LABEL(VersionControl) \
    LABEL(UndoBuffer) LABEL(Undo) LABEL(AssetDatabase) LABEL(PreviewImage) LABEL(AssetImporter) \
    LABEL(FBXImporter) LABEL(TempAlloc) LABEL(PS3VideoMemory) LABEL(PS3RingBuffers) \
    LABEL(PS3RSXBuffers) LABEL(PS3DelayedRelease) LABEL(PSP2GXMBuffers) LABEL(PSP2GXMVertexData) \
    LABEL(WinRTTLS)

enum : MemoryLabel
{
#define ORMEL_MEMORY_LABEL_CONSTANT(name) kMem##name,
    ORMEL_MEMORY_LABELS(ORMEL_MEMORY_LABEL_CONSTANT)
#undef ORMEL_MEMORY_LABEL_CONSTANT
    // The number of built-in labels; as a label it means "no label" and has no allocator.
    kMemLabelCount,
    kMemNoLabel = kMemLabelCount,
    // Labels above this one are custom labels.
    kMemFirstCustomLabel
};

static_assert(kMemLabelCount == 86, "the built-in labels are numbered 0 to 85");

// The label's printed name; "Custom" for every label above the built-in ones.
const char* GetMemoryLabelName(MemoryLabel label);
