// The draw orders of the loops' pass entries. Opaque halves group equal state (static batches,
// then materials, then passes) and draw near objects first within it; transparent halves draw
// far to near. Sorting layer and order come first everywhere, the object index last.

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
template <class T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareInstanceIDs(const Object* a, const Object* b)
{
    if (a == b)
        return 0;
    return Compare<int64_t>(a != nullptr ? (int64_t)a->GetInstanceID() : 0,
                            b != nullptr ? (int64_t)b->GetInstanceID() : 0);
}

struct EntryKeys
{
    const RenderObjectData& a;
    const RenderObjectData& b;
    const RenderPassEntry& ea;
    const RenderPassEntry& eb;
    uint32_t firstPassBit;

    int Layer() const { return Compare(SortingLayerOf(a.sortingWord), SortingLayerOf(b.sortingWord)); }
    int Order() const { return Compare(SortingOrderOf(a.sortingWord), SortingOrderOf(b.sortingWord)); }
    int Queue() const { return Compare(a.queue, b.queue); }
    // The first pass of an object draws before the later passes of others.
    int FirstPass() const { return Compare(eb.flags & firstPassBit, ea.flags & firstPassBit); }
    int Lightmap() const { return Compare(a.lightmapIndex, b.lightmapIndex); }
    int StaticBatchAscending() const { return Compare(a.staticBatchIndex, b.staticBatchIndex); }
    int StaticBatchDescending() const { return Compare(b.staticBatchIndex, a.staticBatchIndex); }
    // Only between objects outside static batches.
    int MaterialIndex() const
    {
        if (a.staticBatchIndex != 0 || b.staticBatchIndex != 0)
            return 0;
        return Compare(a.materialIndex, b.materialIndex);
    }
    int ShaderID() const { return CompareInstanceIDs(a.shader, b.shader); }
    int MaterialID() const { return CompareInstanceIDs(a.material, b.material); }
    int Pass() const { return Compare(ea.GetPassIndex(), eb.GetPassIndex()); }
    int FarFirst() const { return Compare(a.distance, b.distance); }
    int NearFirst() const { return Compare(b.distance, a.distance); }
    int DistanceSortOrderAscending() const { return Compare(a.distanceSortOrder, b.distanceSortOrder); }
    int DistanceSortOrderDescending() const { return Compare(b.distanceSortOrder, a.distanceSortOrder); }
    int Index() const { return Compare(ea.roIndex, eb.roIndex); }
};

} // namespace

bool RenderPassEntryLess(RenderPassSortOrder order, const RenderObjectData* objects, const RenderPassEntry& ea,
                         const RenderPassEntry& eb)
{
    const bool forward = order == kSortForwardOpaque || order == kSortForwardTransparent;
    const EntryKeys k{objects[ea.roIndex], objects[eb.roIndex], ea, eb,
                      forward ? (uint32_t)kForwardFirstPassBit : (uint32_t)kVertexFirstPassBit};
// The first key that differs decides; the later ones are not computed.
#define KEY(name)                  \
    if (int result = k.name())     \
        return result < 0
    KEY(Layer);
    KEY(Order);
    KEY(Queue);
    switch (order)
    {
    case kSortForwardOpaque:
        KEY(FirstPass);
        KEY(Lightmap);
        KEY(StaticBatchDescending);
        KEY(MaterialIndex);
        KEY(ShaderID);
        KEY(MaterialID);
        KEY(Pass);
        KEY(NearFirst);
        KEY(DistanceSortOrderDescending);
        KEY(Index);
        return false;
    case kSortForwardTransparent:
        KEY(FarFirst);
        KEY(DistanceSortOrderAscending);
        KEY(FirstPass);
        KEY(Lightmap);
        KEY(StaticBatchDescending);
        KEY(MaterialIndex);
        KEY(ShaderID);
        KEY(MaterialID);
        KEY(Pass);
        KEY(Index);
        return false;
    case kSortVertexLitOpaque:
        KEY(FirstPass);
        KEY(Lightmap);
        KEY(StaticBatchAscending);
        KEY(MaterialIndex);
        KEY(MaterialID);
        KEY(Pass);
        KEY(NearFirst);
        KEY(DistanceSortOrderDescending);
        KEY(Index);
        return false;
    case kSortVertexLitTransparent:
        KEY(FarFirst);
        KEY(DistanceSortOrderAscending);
        KEY(FirstPass);
        KEY(Lightmap);
        KEY(StaticBatchAscending);
        KEY(MaterialIndex);
        KEY(MaterialID);
        KEY(Pass);
        KEY(Index);
        return false;
    }
#undef KEY
    return false;
}
