#include "Runtime/Camera/PerObjectLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightingShaderParams.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Core/Sanitizers.h"

namespace
{
// 2√π: the ambient colour as the harmonics' constant coefficient.
const float kAmbientToSH = 3.5449078f;
// 16π/17: a light's colour as harmonics of the cosine lobe.
const float kLightToSH = 2.956793f;
// The render-mode bias: important lights come before every automatic one.
const float kImportantBias = 1000.0f;

int FixedFunctionLightLimit(int count)
{
    return std::max(0, std::min({kMaxVertexLitLights, gGraphicsCaps.maxLights, count}));
}

// Room for a record and its pointers at the end of the buffer, at a multiple of 8.
size_t AppendRecord(dynamic_array<uint8_t>& buffer, size_t headerSize, size_t pointerCount)
{
    const size_t offset = (buffer.size() + 7) & ~(size_t)7;
    buffer.resize_uninitialized(offset + headerSize + pointerCount * sizeof(const ActiveLight*));
    return offset;
}

void SetVector(BuiltinParamValues& values, int index, const Vector4f& value)
{
    if (index >= 0)
        values.SetVectorParam(index, value);
}

int VertexLightKeyword()
{
    static const int keyword = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    return keyword;
}
} // namespace

namespace
{
// Four values side by side. Every lane goes through the operations, in the order, the rules
// state for one value, so each comes out as it would alone.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));
const int kLanes = 4;

Lanes Broadcast(float value)
{
    return Lanes{value, value, value, value};
}

// Lanes of a and b picked by index, b's lanes numbered after a's.
template <int i0, int i1, int i2, int i3>
Lanes Shuffle(const Lanes& a, const Lanes& b)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, b, i0, i1, i2, i3);
#else
    return __builtin_shuffle(a, b, LaneMask{i0, i1, i2, i3});
#endif
}

template <int lane>
Lanes BroadcastLane(const Lanes& lanes)
{
    return Shuffle<lane, lane, lane, lane>(lanes, lanes);
}

template <class V, class T>
V LoadLanes(const T* from)
{
    V lanes;
    std::memcpy(&lanes, from, sizeof(lanes));
    return lanes;
}

template <class V, class T>
void StoreLanes(T* to, const V& lanes)
{
    std::memcpy(to, &lanes, sizeof(lanes));
}

Lanes SquareRoot(Lanes value)
{
#if defined(__SSE__)
    return (Lanes)_mm_sqrt_ps((__m128)value);
#else
    for (int k = 0; k < kLanes; ++k)
        value[k] = std::sqrt(value[k]);
    return value;
#endif
}

// Rows become columns.
void Transpose(Lanes& a, Lanes& b, Lanes& c, Lanes& d)
{
    const Lanes t0 = Shuffle<0, 4, 1, 5>(a, b);
    const Lanes t1 = Shuffle<2, 6, 3, 7>(a, b);
    const Lanes t2 = Shuffle<0, 4, 1, 5>(c, d);
    const Lanes t3 = Shuffle<2, 6, 3, 7>(c, d);
    a = Shuffle<0, 1, 4, 5>(t0, t2);
    b = Shuffle<2, 3, 6, 7>(t0, t2);
    c = Shuffle<0, 1, 4, 5>(t1, t3);
    d = Shuffle<2, 3, 6, 7>(t1, t3);
}

float Splat(float value, float)
{
    return value;
}
Lanes Splat(float value, const Lanes&)
{
    return Broadcast(value);
}

// The nine second-order harmonics of a unit direction (x, y, z): what a light's colour is
// multiplied by for each coefficient. For one light or for four side by side.
template <class T>
void SHBasis(const T& x, const T& y, const T& z, T basis[9])
{
    basis[0] = Splat(0.2820948f, x);
    basis[1] = -0.48860252f * y;
    basis[2] = 0.48860252f * z;
    basis[3] = -0.48860252f * x;
    basis[4] = 1.0925485f * x * y;
    basis[5] = -1.0925485f * y * z;
    basis[6] = 0.9461747f * (z * z - 0.33333334f);
    basis[7] = -1.0925485f * x * z;
    basis[8] = 0.5462742f * (x * x - y * y);
}

// A light's harmonics basis as three rows of four, the last holding the ninth and zeros.
const int kSHBasisStride = 12;

// Harmonics accumulated per colour channel, the nine coefficients of each in rows of four. The
// rows are written by the first light added: most objects send no light to the harmonics, and
// clearing them for each object took longer than the rest of an object's harmonics. Until then
// they count as zeros, and the sums below add those zeros as they would add the rows (the same
// bits, signed zeros included).
struct SHAccumulator
{
    Lanes k[3][3];
    bool any = false;

    // amount: the light's colour times its strength, red, green and blue in the first three
    // lanes (the fourth is ignored).
    void Add(const Lanes& amount, const float* basis)
    {
        const Lanes rows[3] = {LoadLanes<Lanes>(basis), LoadLanes<Lanes>(basis + 4), LoadLanes<Lanes>(basis + 8)};
        const Lanes channels[3] = {BroadcastLane<0>(amount), BroadcastLane<1>(amount), BroadcastLane<2>(amount)};
        if (!any)
        {
            const Lanes zero = Lanes{};
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r)
                    k[c][r] = zero + channels[c] * rows[r];
            any = true;
            return;
        }
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                k[c][r] += channels[c] * rows[r];
    }

    void AddTo(float sh[kSHCoefficientCount]) const
    {
        for (int i = 0; i < 9; ++i)
            for (int c = 0; c < 3; ++c)
                sh[i * 3 + c] += any ? k[c][i / 4][i % 4] : 0.0f;
    }
    // The same onto a constant term (per channel) and nothing else.
    void AddToConstant(const float constant[3], float sh[kSHCoefficientCount]) const
    {
        for (int i = 0; i < 9; ++i)
            for (int c = 0; c < 3; ++c)
                sh[i * 3 + c] = (i == 0 ? constant[c] : 0.0f) + (any ? k[c][i / 4][i % 4] : 0.0f);
    }
};

// The final colour is the colour (linear in the linear colour space) times the intensity.
Lanes FinalColorLanes(const Light& light)
{
    return LoadLanes<Lanes>(&light.GetFinalColor().r);
}

// What every light in an object's harmonics sees of it: its centre and its size (the squared
// length of its bounds' extent in world units).
struct SHReceiver
{
    Vector3f center;
    float size;

    explicit SHReceiver(const VisibleNode& node)
        : center(node.transformInfo.worldAABB.m_Center),
          size(SqrMagnitude(node.transformInfo.localAABB.m_Extent) /
               (node.transformInfo.invScale * node.transformInfo.invScale))
    {
    }
};

// What one light adds to the harmonics: its colour times its strength and its basis.
struct LightSH
{
    Lanes amount;
    float basis[kSHBasisStride];
};

// One light's share of the harmonics, with a weight: what the light table below computes for all
// of an object's lights at once, there with a weight of 1.
LightSH WeightedLightSH(const SHReceiver& receiver, const ActiveLight& active, float weight)
{
    const Light& light = *active.light;
    Vector3f direction;
    float attenuation = 1.0f;
    if (active.lightType == Light::kDirectional)
        direction = -light.GetListedForward();
    else
    {
        const Vector3f towards = light.GetWorldPosition() - receiver.center;
        const float squaredDistance = SqrMagnitude(towards);
        const float length = std::sqrt(squaredDistance);
        direction = length > 0.00001f ? towards * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
        // A light inside a large object lights it as a whole, from its size away.
        const float rangeSquared = light.GetRange() * light.GetRange();
        if (receiver.size > rangeSquared)
            attenuation *= rangeSquared / receiver.size;
        attenuation *= light.AttenuateSquaredDistance(std::max(receiver.size, squaredDistance));
    }
    LightSH share = {FinalColorLanes(light) * (2.0f * weight * attenuation * kLightToSH), {}};
    SHBasis(direction.x, direction.y, direction.z, share.basis);
    return share;
}

// What the forward path's walk over an object's lights asks of each.
enum LightFlags
{
    kLightIsDirectional = 1 << 0,
    kLightIsImportant = 1 << 1,
    kLightIsNotImportant = 1 << 2,
    // The scene's main light (element 0 of the active lights), unless lightmaps replace it.
    kLightSceneMainLight = 1 << 3,
    // May be an object's own main light: a directional light, not unimportant, without
    // cookie, and not a real-time light on a lightmapped object.
    kLightMainCandidate = 1 << 4,
};

// Four of an object's lights side by side: what each gives, where it stands from the object's
// centre and how it fades; from these its importance and, for the harmonics, its direction,
// strength and basis.
struct LightBlock
{
    // Towards the light from the object's centre (a directional light: its direction back
    // towards the light), then the unit direction the harmonics take.
    float x[kLanes], y[kLanes], z[kLanes];
    // The basis below is made when a light of the block first goes to the harmonics: most
    // objects' lights are all pixel or vertex lights.
    bool basisMade;
    // Intensity times luminance, 16 times for a shadowed directional light.
    float weight[kLanes];
    // The attenuation's factor of the squared distance and the squared range (0 for
    // directional lights).
    float quadratic[kLanes], rangeSquared[kLanes];
    // The render mode's bias, 0 for automatic lights.
    float bias[kLanes];
    float importance[kLanes];
    // Twice the attenuation the harmonics see, times the cosine lobe's factor.
    float shScale[kLanes];
    // All bits set for a point or spot light, 0 for a directional one.
    int32_t local[kLanes];
    // Each light's harmonics basis, a row of kSHBasisStride.
    float basis[kLanes][kSHBasisStride];
};

// An object's lights in the order of its indices, four to a block, and their order of
// importance.
class ObjectLightTable
{
public:
    // Up to this many lights the table stays on the stack.
    static constexpr int kInlineLights = 32;
    // Up to this many lights std::sort sorts by insertion, which keeps lights of equal
    // importance in their order: ranking by counting gives that order without branches.
    static constexpr int kRankedLights = 16;

    // centre and receiverSize: the object's (see SHReceiver). Lights from outside the view end
    // the list unless withOffscreen; lightmapped: the object's, for the flags.
    ObjectLightTable(const uint32_t* indices, int count, const ActiveLights& activeLights, const Vector3f& centre,
                     float receiverSize, bool withOffscreen, bool lightmapped)
        : m_Indices(indices), m_Count(count), m_Blocks(m_InlineBlocks), m_Order(m_InlineOrder),
          m_Flags(m_InlineFlags)
    {
        if (count > kInlineLights)
        {
            HeapRoom& room = m_Heap.emplace();
            room.blocks.resize_uninitialized((size_t)(count + kLanes - 1) / kLanes);
            room.ints.resize_uninitialized((size_t)count * 2);
            m_Blocks = room.blocks.data();
            m_Order = room.ints.data();
            m_Flags = m_Order + count;
        }
        Gather(activeLights, centre, withOffscreen, lightmapped);
        ComputeLanes(receiverSize);
        // A lone light is its own order (most objects have one).
        if (m_Count <= 1)
            m_Order[0] = 0;
        else if (m_Count <= kRankedLights)
            RankByCounting();
        else
            RankBySorting();
    }
    ObjectLightTable(const ObjectLightTable&) = delete;
    ObjectLightTable& operator=(const ObjectLightTable&) = delete;

    // The lights kept: all of them, or those before the first from outside the view.
    int Count() const { return m_Count; }
    // The place in the indices of the light at a rank (0 the most important).
    int PlaceAt(int rank) const { return m_Order[rank]; }
    uint32_t IndexAt(int rank) const { return m_Indices[PlaceAt(rank)]; }
    float ImportanceAt(int rank) const { return Importance(PlaceAt(rank)); }
    float Importance(int place) const { return Block(place).importance[Lane(place)]; }
    int Flags(int place) const { return m_Flags[place]; }
    // The light's colour times this is what it adds to the harmonics with its basis.
    float SHScale(int place) const { return Block(place).shScale[Lane(place)]; }
    const float* SHBasisOf(int place) const
    {
        LightBlock& block = Block(place);
        if (!block.basisMade)
            MakeBasis(block);
        return block.basis[Lane(place)];
    }

private:
    LightBlock& Block(int place) const { return m_Blocks[(unsigned)place / kLanes]; }
    static unsigned Lane(int place) { return (unsigned)place % kLanes; }

    void Gather(const ActiveLights& activeLights, const Vector3f& centre, bool withOffscreen, bool lightmapped)
    {
        // By render mode: automatic, important, not important (others count as automatic).
        static const float kBiasByMode[3] = {0.0f, kImportantBias, -kImportantBias};
        static const int kFlagsByMode[3] = {0, kLightIsImportant, kLightIsNotImportant};
        // The lanes past the last light compute on zeros and are never read: the block of the
        // last light is cleared whole first (a few stores of four lanes), and its lights'
        // lanes are written over below.
        const int listed = m_Count;
        if (listed % kLanes != 0)
            ClearLanes(m_Blocks[listed / kLanes]);
        for (int i = 0; i < m_Count; ++i)
        {
            const uint32_t index = m_Indices[i];
            const ActiveLight& active = activeLights.lights[index];
            if (!withOffscreen && active.isOffscreenVertexLight)
            {
                m_Count = i;
                break;
            }
            LightBlock& block = Block(i);
            const unsigned lane = Lane(i);
            const Light& light = *active.light;
            const int mode = (unsigned)active.lightRenderMode < 3u ? active.lightRenderMode : Light::kRenderAuto;
            const bool realtimeOnBaked = lightmapped && active.lightmappedMode == Light::kLightmappingRealtimeOnly;
            int flags = kFlagsByMode[mode] | (index == 0 && !realtimeOnBaked ? kLightSceneMainLight : 0);
            float weight = light.GetIntensity() * Luminance(light.GetColor());
            Vector3f towards;
            if (active.lightType == Light::kDirectional)
            {
                if (light.GetShadows().m_Type != 0)
                    weight *= 16.0f;
                towards = -light.GetListedForward();
                block.quadratic[lane] = 0.0f;
                block.rangeSquared[lane] = 0.0f;
                block.local[lane] = 0;
                flags |= kLightIsDirectional;
                if (mode != Light::kRenderNotImportant && !active.hasCookie && !realtimeOnBaked)
                    flags |= kLightMainCandidate;
            }
            else
            {
                towards = light.GetWorldPosition() - centre;
                block.quadratic[lane] = light.GetQuadraticAttenuation();
                block.rangeSquared[lane] = light.GetRange() * light.GetRange();
                block.local[lane] = -1;
            }
            block.x[lane] = towards.x;
            block.y[lane] = towards.y;
            block.z[lane] = towards.z;
            block.weight[lane] = weight;
            block.bias[lane] = kBiasByMode[mode];
            m_Flags[i] = flags;
        }
        // A light from outside the view ended the list early, in another block than the one
        // cleared: the lanes after it there were not written.
        if (m_Count != listed && m_Count % kLanes != 0)
        {
            LightBlock& last = m_Blocks[m_Count / kLanes];
            for (int lane = m_Count % kLanes; lane < kLanes; ++lane)
            {
                last.x[lane] = last.y[lane] = last.z[lane] = last.weight[lane] = 0.0f;
                last.quadratic[lane] = last.rangeSquared[lane] = last.bias[lane] = 0.0f;
                last.local[lane] = 0;
            }
        }
    }

    // Zeros in every lane of what Gather writes.
    static void ClearLanes(LightBlock& block)
    {
        const Lanes zero = Lanes{};
        StoreLanes(block.x, zero);
        StoreLanes(block.y, zero);
        StoreLanes(block.z, zero);
        StoreLanes(block.weight, zero);
        StoreLanes(block.quadratic, zero);
        StoreLanes(block.rangeSquared, zero);
        StoreLanes(block.bias, zero);
        StoreLanes(block.local, LaneMask{});
    }

    // Importance: the weight, a point or spot light's attenuated by its squared distance
    // 1 / (1 + d² q), the bias added; a light whose values are not numbers ranks last, as the
    // order needs. The harmonics: the unit direction (none from a light at the centre); a light
    // inside a large object lights it as a whole, from its size away.
    void ComputeLanes(float receiverSize)
    {
        const Lanes one = Broadcast(1.0f);
        const Lanes zero = Lanes{};
        const Lanes size = Broadcast(receiverSize);
        for (int b = 0; b < (m_Count + kLanes - 1) / kLanes; ++b)
        {
            LightBlock& block = m_Blocks[b];
            const LaneMask local = LoadLanes<LaneMask>(block.local);
            const Lanes x = LoadLanes<Lanes>(block.x);
            const Lanes y = LoadLanes<Lanes>(block.y);
            const Lanes z = LoadLanes<Lanes>(block.z);
            const Lanes quadratic = LoadLanes<Lanes>(block.quadratic);
            const Lanes squaredDistance = x * x + y * y + z * z;

            const Lanes weight = LoadLanes<Lanes>(block.weight);
            const Lanes bias = LoadLanes<Lanes>(block.bias);
            Lanes importance = local ? weight * (one / (one + squaredDistance * quadratic)) : weight;
            importance = bias != zero ? importance + bias : importance;
            importance = importance == importance ? importance : Broadcast(-std::numeric_limits<float>::infinity());
            StoreLanes(block.importance, importance);

            const Lanes length = SquareRoot(squaredDistance);
            const Lanes inverse = one / length;
            const LaneMask away = length > Broadcast(0.00001f);
            Lanes direction[3] = {x, y, z};
            for (Lanes& d : direction)
                d = local ? (away ? d * inverse : zero) : d;
            StoreLanes(block.x, direction[0]);
            StoreLanes(block.y, direction[1]);
            StoreLanes(block.z, direction[2]);
            block.basisMade = false;
            const Lanes rangeSquared = LoadLanes<Lanes>(block.rangeSquared);
            const Lanes seen = one / (one + (size < squaredDistance ? squaredDistance : size) * quadratic);
            const Lanes attenuation = local ? (size > rangeSquared ? rangeSquared / size * seen : seen) : one;
            StoreLanes(block.shScale, 2.0f * attenuation * kLightToSH);
        }
    }

    // The basis of the block's unit directions, turned from four lights per row to one light's
    // row per light.
    static void MakeBasis(LightBlock& block)
    {
        Lanes basis[12];
        SHBasis(LoadLanes<Lanes>(block.x), LoadLanes<Lanes>(block.y), LoadLanes<Lanes>(block.z), basis);
        basis[9] = basis[10] = basis[11] = Lanes{};
        for (int row = 0; row < 3; ++row)
            Transpose(basis[row * 4], basis[row * 4 + 1], basis[row * 4 + 2], basis[row * 4 + 3]);
        for (int lane = 0; lane < kLanes; ++lane)
            for (int row = 0; row < 3; ++row)
                StoreLanes(block.basis[lane] + row * 4, basis[row * 4 + lane]);
        block.basisMade = true;
    }

    // A light's rank is the number of lights more important than it; lights of equal
    // importance share it and take its places in their order. Lights past the count rank last.
    void RankByCounting()
    {
        // Only the blocks that hold lights, against only the lights: the keys past the count
        // (minus infinity) are above none.
        const int blocks = (m_Count + kLanes - 1) / kLanes;
        float keys[kRankedLights];
        for (int b = 0; b < blocks; ++b)
            StoreLanes(keys + b * kLanes, LoadLanes<Lanes>(m_Blocks[b].importance));
        std::fill(keys + m_Count, keys + blocks * kLanes, -std::numeric_limits<float>::infinity());
        int32_t ranks[kRankedLights];
        for (int b = 0; b < blocks; ++b)
        {
            const Lanes block = LoadLanes<Lanes>(keys + b * kLanes);
            LaneMask above = LaneMask{};
            for (int other = 0; other < m_Count; ++other)
                above -= Broadcast(keys[other]) > block;
            StoreLanes(ranks + b * kLanes, above);
        }
        int32_t taken[kRankedLights] = {};
        for (int i = 0; i < m_Count; ++i)
            m_Order[ranks[i] + taken[ranks[i]]++] = i;
    }

    // The order std::sort gives the lights, as it always has past insertion's reach (lights of
    // equal importance in no defined order).
    void RankBySorting()
    {
        LightImportance inlineSorted[kInlineLights];
        dynamic_array<LightImportance> heapSorted(kMemTempAlloc);
        LightImportance* sorted = inlineSorted;
        if (m_Count > kInlineLights)
        {
            heapSorted.resize_uninitialized((size_t)m_Count);
            sorted = heapSorted.data();
        }
        for (int i = 0; i < m_Count; ++i)
            sorted[i] = {(uint32_t)i, Importance(i)};
        std::sort(sorted, sorted + m_Count,
                  [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
        for (int i = 0; i < m_Count; ++i)
            m_Order[i] = (int32_t)sorted[i].index;
    }

    const uint32_t* m_Indices;
    int m_Count;
    LightBlock* m_Blocks;
    // The place in the indices of the light at each rank; each light's flags.
    int32_t* m_Order;
    int32_t* m_Flags;
    LightBlock m_InlineBlocks[kInlineLights / kLanes];
    int32_t m_InlineOrder[kInlineLights];
    int32_t m_InlineFlags[kInlineLights];
    // Only past kInlineLights: nearly every object has a few lights, and two empty arrays made
    // and destroyed for each cost more than the rest of a one-light table's set-up.
    struct HeapRoom
    {
        HeapRoom() : blocks(kMemTempAlloc), ints(kMemTempAlloc) {}
        dynamic_array<LightBlock> blocks;
        dynamic_array<int32_t> ints;
    };
    std::optional<HeapRoom> m_Heap;
};

// The fade between two neighbours in importance: how far the light at a rank stands from the
// next one down, as a share of the gap between its neighbours. No fade (1) at the ends or
// across the important lights' bias.
bool FadeBetweenNeighbours(const ObjectLightTable& table, int rank, float& fade)
{
    if (rank < 1 || rank >= table.Count() - 1)
        return false;
    const float above = table.ImportanceAt(rank - 1);
    const float below = table.ImportanceAt(rank + 1);
    if (!(above - below < kImportantBias))
        return false;
    fade = std::clamp((table.ImportanceAt(rank) - below) / (above - below + 0.001f), 0.0f, 1.0f);
    return true;
}
} // namespace

void SortLightsByImportance(LightImportance* sorted, const uint32_t* indices, int count,
                            const ActiveLights& activeLights, const Vector3f& position)
{
    const ObjectLightTable table(indices, std::max(count, 0), activeLights, position, 0.0f, true, false);
    for (int rank = 0; rank < table.Count(); ++rank)
        sorted[rank] = {table.IndexAt(rank), table.ImportanceAt(rank)};
}

void AddLightToSH(const VisibleNode& node, const ActiveLight& active, float sh[kSHCoefficientCount], float weight)
{
    SHAccumulator accumulator;
    const LightSH share = WeightedLightSH(SHReceiver(node), active, weight);
    accumulator.Add(share.amount, share.basis);
    accumulator.AddTo(sh);
}

// On processors with AVX2 a second copy, everything it calls compiled in, takes the
// three-operand instructions (no fused multiply-add: the results stay those of the one-light
// rules to the bit). Not under ThreadSanitizer: the copies' resolver runs while the program is
// loaded, before the sanitizer's runtime, and its instrumented code would crash there.
size_t ComputeObjectForwardLights(dynamic_array<uint8_t>& buffer, const uint32_t* indices, int count,
                                  const ActiveLights& activeLights, const VisibleNode& node, bool lightmapped,
                                  bool dualLightmaps, bool vertexLitPass, int pixelLightCount, bool noAdditivePass,
                                  const ColorRGBAf& ambient)
{
    return ComputeObjectForwardLights(buffer, indices, count, activeLights, node, lightmapped, dualLightmaps,
                                      vertexLitPass, pixelLightCount, noAdditivePass, ambient, GetUsableLightProbes());
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !ORMEL_THREAD_SANITIZER
__attribute__((target_clones("avx2", "default"), flatten))
#endif
size_t ComputeObjectForwardLights(dynamic_array<uint8_t>& buffer, const uint32_t* indices, int count,
                                  const ActiveLights& activeLights, const VisibleNode& node, bool lightmapped,
                                  bool dualLightmaps, bool vertexLitPass, int pixelLightCount, bool noAdditivePass,
                                  const ColorRGBAf& ambient, LightProbes* usableProbes)
{
    // Lights from outside the view reach only the vertex-lit passes.
    const SHReceiver receiver(node);
    const ObjectLightTable table(indices, std::max(count, 0), activeLights, receiver.center, receiver.size,
                                 vertexLitPass, lightmapped);
    const int lightCount = table.Count();

    // Room for every light, and one more: the last pixel light may also be a vertex light.
    const size_t offset = AppendRecord(buffer, sizeof(ObjectForwardLights), (size_t)lightCount + 1);
    ObjectForwardLights* record = reinterpret_cast<ObjectForwardLights*>(buffer.data() + offset);
    record->mainLight = nullptr;
    record->pixelLightCount = 0;
    record->vertexLightCount = 0;
    record->lastPixelLightFade = 1.0f;
    record->lastVertexLightFade = 1.0f;
    const ActiveLight** lights = reinterpret_cast<const ActiveLight**>(record + 1);

    if (vertexLitPass)
    {
        const int used = FixedFunctionLightLimit(lightCount);
        std::fill(record->sh, record->sh + kSHCoefficientCount, 0.0f);
        record->vertexLightCount = used;
        for (int i = 0; i < used; ++i)
            lights[i] = &activeLights.lights[table.IndexAt(i)];
        buffer.resize_uninitialized(offset + sizeof(ObjectForwardLights) + (size_t)used * sizeof(const ActiveLight*));
        return offset;
    }

    // Asked once: the main light's test and the harmonics both need it.
    LightProbes* const probes = GetLightProbesFor(node.renderer, usableProbes);
    if (activeLights.hasMainLight)
    {
        const ActiveLight& first = activeLights.lights[0];
        const uint32_t layerBit = node.renderer != nullptr ? 1u << ((uint32_t)node.renderer->GetLayer() & 31u) : 1u;
        const bool bakedForProbes =
            !dualLightmaps && first.lightmappedMode == Light::kLightmappingAuto && probes != nullptr;
        if ((first.cullingMask & layerBit) != 0 && !first.hasCookie && !bakedForProbes)
            record->mainLight = &first;
    }

    // The pixel lights go straight to the record; the vertex lights wait for the last pixel
    // light's place among them.
    SHAccumulator lightsSH;
    int pixelCount = 0;
    const ActiveLight* vertexLights[kMaxForwardVertexLights + 1];
    int vertexCount = 0;
    int lastAutoPixel = -1;
    for (int rank = 0; rank < lightCount; ++rank)
    {
        const int place = table.PlaceAt(rank);
        const int flags = table.Flags(place);
        const ActiveLight& active = activeLights.lights[indices[place]];
        if ((flags & kLightSceneMainLight) != 0 && record->mainLight != nullptr)
            continue;
        if (record->mainLight == nullptr && (flags & kLightMainCandidate) != 0)
        {
            record->mainLight = &active;
            continue;
        }
        const bool perPixel = (flags & kLightIsImportant) != 0 ||
                              ((flags & kLightIsNotImportant) == 0 && pixelCount < pixelLightCount);
        if (perPixel && !noAdditivePass)
        {
            lights[pixelCount++] = &active;
            if (pixelCount == pixelLightCount && (flags & kLightIsImportant) == 0)
                lastAutoPixel = rank;
        }
        else if (lightmapped)
            continue;
        else if ((flags & kLightIsDirectional) != 0 || vertexCount >= kMaxForwardVertexLights)
            lightsSH.Add(FinalColorLanes(*active.light) * Broadcast(table.SHScale(place)), table.SHBasisOf(place));
        else
            vertexLights[vertexCount++] = &active;
    }

    // The last automatic pixel light fades out as a pixel light and in as the first vertex light
    // (a directional one into the harmonics).
    const int vertexCountBeforeInsert = vertexCount;
    bool insertDropped = false;
    float fade = 1.0f;
    if (FadeBetweenNeighbours(table, lastAutoPixel, fade))
    {
        record->lastPixelLightFade = fade;
        if (!lightmapped)
        {
            const ActiveLight& last = activeLights.lights[table.IndexAt(lastAutoPixel)];
            if (last.lightType == Light::kDirectional)
            {
                const LightSH share = WeightedLightSH(receiver, last, 1.0f - fade);
                lightsSH.Add(share.amount, share.basis);
            }
            else
            {
                insertDropped = vertexCount == kMaxForwardVertexLights;
                const int moved = std::min(vertexCount, kMaxForwardVertexLights - 1);
                for (int j = moved; j > 0; --j)
                    vertexLights[j] = vertexLights[j - 1];
                vertexLights[0] = &last;
                vertexCount = moved + 1;
            }
        }
    }
    // The last vertex light fades into the harmonics the same way.
    if (vertexCount >= 1 && record->lastVertexLightFade == 1.0f)
    {
        const int lastVertex = pixelCount + vertexCountBeforeInsert - 1 - (insertDropped ? 1 : 0);
        float vertexFade = 1.0f;
        if (FadeBetweenNeighbours(table, lastVertex, vertexFade))
            record->lastVertexLightFade = vertexFade;
    }

    const float ambientSH[3] = {ambient.r * kAmbientToSH, ambient.g * kAmbientToSH, ambient.b * kAmbientToSH};
    lightsSH.AddToConstant(ambientSH, record->sh);
    if (probes != nullptr)
    {
        // The lookup starts from, and updates, the renderer's last cell.
        Renderer& renderer = *dynamic_cast<Renderer*>(node.renderer);
        float probeSH[LightProbeCoefficients::kCount];
        float weights[4];
        int cell = -1;
        probes->GetInterpolatedProbe(renderer.GetLightProbePosition(receiver.center), &renderer, probeSH, cell,
                                     weights);
        for (int i = 0; i < LightProbeCoefficients::kCount; ++i)
            record->sh[i] += probeSH[i];
    }
    record->pixelLightCount = pixelCount;
    record->vertexLightCount = vertexCount;
    for (int i = 0; i < vertexCount; ++i)
        lights[pixelCount + i] = vertexLights[i];
    buffer.resize_uninitialized(offset + sizeof(ObjectForwardLights) +
                                (size_t)(pixelCount + vertexCount) * sizeof(const ActiveLight*));
    return offset;
}

size_t ComputeObjectVertexLights(dynamic_array<uint8_t>& buffer, const uint32_t* indices, int count,
                                 const ActiveLights& activeLights, const VisibleNode& node)
{
    const ObjectLightTable table(indices, std::max(count, 0), activeLights, node.transformInfo.worldAABB.m_Center,
                                 0.0f, true, false);
    const int used = FixedFunctionLightLimit(table.Count());
    const size_t offset = AppendRecord(buffer, sizeof(ObjectVertexLights), (size_t)used);
    ObjectVertexLights* record = reinterpret_cast<ObjectVertexLights*>(buffer.data() + offset);
    record->lightCount = used;
    record->reserved = 0;
    const ActiveLight** lights = reinterpret_cast<const ActiveLight**>(record + 1);
    for (int i = 0; i < used; ++i)
        lights[i] = &activeLights.lights[table.IndexAt(i)];
    return offset;
}

void SetSHShaderConstants(const float sh[kSHCoefficientCount])
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    const float a = 1.7724539f;
    const float k1 = std::sqrt(3.0f) / (3.0f * a);
    const float k2 = std::sqrt(5.0f) / (16.0f * a);
    const float k3 = std::sqrt(15.0f) / (8.0f * a);
    const LightingShaderParams& params = GetLightingShaderParams();
    BuiltinParamValues& values = device->GetBuiltinParamValues();
    // The three channels side by side, each lane through the operations its channel's
    // values take alone: coefficient k's red, green and blue (the fourth lane, the next
    // coefficient's red, is computed and dropped). Turned to one channel per vector after.
    const auto at = [sh](int k) { return LoadLanes<Lanes>(sh + k * 3); };
    Lanes first[4] = {-k1 * at(3), -k1 * at(1), k1 * at(2), at(0) / (2.0f * a) - k2 * at(6)};
    const float k2Times3 = 3.0f * k2;
    Lanes second[4] = {k3 * at(4), -k3 * at(5), k2Times3 * at(6), -k3 * at(7)};
    Transpose(first[0], first[1], first[2], first[3]);
    Transpose(second[0], second[1], second[2], second[3]);
    for (int c = 0; c < 3; ++c)
    {
        SetVector(values, params.sh[c], LoadLanes<Vector4f>(&first[c]));
        SetVector(values, params.sh[3 + c], LoadLanes<Vector4f>(&second[c]));
    }
    const float half = k3 * 0.5f;
    SetVector(values, params.sh[6], Vector4f(half * sh[24], half * sh[25], half * sh[26], 1.0f));
}

void SetForwardBaseLightParams(const ObjectForwardLights& record)
{
    SetSHShaderConstants(record.sh);
    GfxDevice* device = PeekGfxDevice();
    const LightingShaderParams& params = GetLightingShaderParams();

    const int vertexCount = std::min((int)record.vertexLightCount, kMaxForwardVertexLights);
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    if (vertexCount > 0)
    {
        float x[4] = {}, y[4] = {}, z[4] = {}, attenuation[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        Vector4f colors[4] = {};
        const ActiveLight* const* lights = record.GetVertexLights();
        for (int j = 0; j < vertexCount; ++j)
        {
            const Light& light = *lights[j]->light;
            const Vector3f& position = light.GetWorldPosition();
            x[j] = position.x;
            y[j] = position.y;
            z[j] = position.z;
            attenuation[j] = light.GetQuadraticAttenuation();
            const ColorRGBAf& finalColor = light.GetFinalColor();
            float scale = 2.0f;
            if (j == 0 && record.lastPixelLightFade != 1.0f)
                scale *= 1.0f - record.lastPixelLightFade;
            else if (j == vertexCount - 1)
                scale *= record.lastVertexLightFade;
            colors[j] = Vector4f(finalColor.r * scale, finalColor.g * scale, finalColor.b * scale, finalColor.a * scale);
        }
        if (device != nullptr)
        {
            BuiltinParamValues& values = device->GetBuiltinParamValues();
            SetVector(values, params.fourLightPosX0, Vector4f(x[0], x[1], x[2], x[3]));
            SetVector(values, params.fourLightPosY0, Vector4f(y[0], y[1], y[2], y[3]));
            SetVector(values, params.fourLightPosZ0, Vector4f(z[0], z[1], z[2], z[3]));
            SetVector(values, params.fourLightAtten0,
                      Vector4f(attenuation[0], attenuation[1], attenuation[2], attenuation[3]));
            for (int j = 0; j < kMaxForwardVertexLights; ++j)
                SetVector(values, params.vertexLightColor[j], colors[j]);
        }
        keywords.Enable(VertexLightKeyword());
    }
    else
        keywords.Disable(VertexLightKeyword());

    if (record.mainLight != nullptr)
    {
        const Light& light = *record.mainLight->light;
        if (device != nullptr)
        {
            BuiltinParamValues& values = device->GetBuiltinParamValues();
            const Vector3f towards = -light.GetListedForward();
            SetVector(values, params.worldSpaceLightPos0, Vector4f(towards.x, towards.y, towards.z, 0.0f));
            if (params.lightMatrix0 >= 0)
                light.GetLightMatrix(light.GetWorldToLightMatrix(), values.GetWritableMatrixParam(params.lightMatrix0));
        }
        light.SetLightKeyword();
        light.SetLightColorAndTexture(1.0f);
    }
    else if (device != nullptr)
        SetVector(device->GetBuiltinParamValues(), params.lightColor0, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

void SetFixedFunctionLights(int count, const ActiveLight* const* lights)
{
    const int used = std::max(0, std::min(gGraphicsCaps.maxLights, count));
    for (int i = 0; i < used; ++i)
        lights[i]->light->SetVertexLight(i, lights[i]->visibilityFade);
    if (GfxDevice* device = PeekGfxDevice())
        device->DisableLights(used);
}

void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool relativeToTarget, GfxDevice& device)
{
    Rectf rect(lightRect.x * viewport.width, lightRect.y * viewport.height, lightRect.width * viewport.width,
               lightRect.height * viewport.height);
    if (!relativeToTarget)
    {
        rect.x += viewport.x;
        rect.y += viewport.y;
    }
    RectInt pixels = RoundRectToInt(rect);
    FlipRectForDevice(device, pixels);
    device.SetScissorRect(pixels.x, pixels.y, pixels.width, pixels.height);
}

void SetOrDisableScissor(bool enable, const RectInt& rect, GfxDevice& device)
{
    if (enable)
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    else
        device.DisableScissor();
}
