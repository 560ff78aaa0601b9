// The SDK, the kit's memory and messages, the descriptor checks and the record.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <BulletCollision/CollisionDispatch/btHashedSimplePairCache.h>

#include "platform/physics_kit/KitInternal.h"
#include "platform/physics_kit/KitRecord.h"

namespace physkit
{
namespace
{
bool s_Recording = false;
bool s_Available = true;
bool s_RefusesActors = false;

KitRecord& Record()
{
    static KitRecord record;
    return record;
}

// The dynamics library's small blocks, kept when it frees them for its next requests of the
// same size class: pairs of compound shapes that meet and part every few steps (karts bumping
// into one another and the track's pieces) make and drop the same pair caches and child
// algorithms over and over. A block carries its class in a 16-byte header (which keeps the
// host's 16-byte alignment); the cache holds at most kMostCachedBytes and is given back to the
// host when the SDK goes. Steps may run on other threads: a lock guards the lists.
constexpr size_t kBlockHeaderBytes = 16;
constexpr size_t kClassBytes = 64;
constexpr int kClassCount = 16;
constexpr size_t kMostCachedBytes = 512 * 1024;

struct DynamicsBlockCache
{
    std::mutex mutex;
    // Each free block's first word points to the next one of its class.
    void* freeBlocks[kClassCount] = {};
    size_t cachedBytes = 0;
    // Whether the blocks of the first meetings were put in (once an SDK).
    bool stocked = false;
};

DynamicsBlockCache& BlockCache()
{
    static DynamicsBlockCache cache;
    return cache;
}

// The class of a request of that many bytes; -1 past the largest.
constexpr int SizeClassOf(size_t size)
{
    return size <= kClassBytes * kClassCount ? (int)((size + kClassBytes - 1) / kClassBytes) - 1 : -1;
}

// Two actors that meet for the first time make the dynamics library ask for new blocks, even
// in a scene that has run a while: every actor is a compound of its shapes, and a pair of
// compounds makes a cache of its child pairs (the cache itself, its first array of two pairs
// and its two index tables of two entries) and an array of child algorithms, a pointer for each
// shape of an actor. Those blocks are kept once the pair parts, but a scene whose actors meet
// more pairs at once than ever before (karts bunched in a race) asks again. Listed in a race,
// a meeting of two karts (five shapes each) asked for requests of 127, 55, 31, 31 and 63 bytes:
// one block of the second class and four of the first. The library asks for each request its
// size plus a pointer and the padding to its 16-byte alignment.
constexpr size_t kAlignedRequestOverhead = sizeof(void*) + 15;
// The shapes of an actor whose child algorithms' array the stock covers.
constexpr size_t kStockedShapesAnActor = 5;
// Meetings at once the stock covers: the race's busiest stretch made some 90 requests of the
// first class from the level's load on (pairs of karts, of karts and the track's pieces).
constexpr int kStockedMeetings = 32;

// The requests of one first meeting, in bytes as the library asks for them.
constexpr size_t kMeetingRequests[] = {
    sizeof(btHashedSimplePairCache) + kAlignedRequestOverhead,
    2 * sizeof(btSimplePair) + kAlignedRequestOverhead,
    2 * sizeof(int) + kAlignedRequestOverhead,
    2 * sizeof(int) + kAlignedRequestOverhead,
    kStockedShapesAnActor * sizeof(void*) + kAlignedRequestOverhead,
};

void* AllocateForDynamics(size_t size)
{
    const int sizeClass = SizeClassOf(size);
    uint8_t* block = nullptr;
    if (sizeClass >= 0)
    {
        DynamicsBlockCache& cache = BlockCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (void* reused = cache.freeBlocks[sizeClass]; reused != nullptr)
        {
            std::memcpy(&cache.freeBlocks[sizeClass], reused, sizeof(void*));
            cache.cachedBytes -= (size_t)(sizeClass + 1) * kClassBytes;
            block = static_cast<uint8_t*>(reused);
        }
    }
    if (block == nullptr)
    {
        const size_t bytes = sizeClass >= 0 ? (size_t)(sizeClass + 1) * kClassBytes : size;
        block = static_cast<uint8_t*>(GetKitGlobals().allocator->Allocate(kBlockHeaderBytes + bytes));
        if (block == nullptr)
            return nullptr;
    }
    const int32_t header = sizeClass;
    std::memcpy(block, &header, sizeof(header));
    return block + kBlockHeaderBytes;
}

void FreeForDynamics(void* memory)
{
    if (memory == nullptr)
        return;
    uint8_t* block = static_cast<uint8_t*>(memory) - kBlockHeaderBytes;
    int32_t sizeClass = -1;
    std::memcpy(&sizeClass, block, sizeof(sizeClass));
    if (sizeClass >= 0 && sizeClass < kClassCount)
    {
        const size_t bytes = (size_t)(sizeClass + 1) * kClassBytes;
        DynamicsBlockCache& cache = BlockCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.cachedBytes + bytes <= kMostCachedBytes)
        {
            std::memcpy(block, &cache.freeBlocks[sizeClass], sizeof(void*));
            cache.freeBlocks[sizeClass] = block;
            cache.cachedBytes += bytes;
            return;
        }
    }
    GetKitGlobals().allocator->Free(block);
}

// Blocks for the first kStockedMeetings meetings of actors put in the cache, once an SDK, so
// that a first meeting in the middle of a scene takes no block from the host
// (with this library's sizes 464 bytes a meeting with the blocks' headers, about 15 KB in all,
// within the cache's own limit).
void StockBlocksForFirstMeetings()
{
    DynamicsBlockCache& cache = BlockCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.stocked)
        return;
    cache.stocked = true;
    for (int meeting = 0; meeting < kStockedMeetings; ++meeting)
        for (size_t request : kMeetingRequests)
        {
            const int sizeClass = SizeClassOf(request);
            const size_t bytes = (size_t)(sizeClass + 1) * kClassBytes;
            if (sizeClass < 0 || cache.cachedBytes + bytes > kMostCachedBytes)
                continue;
            void* block = GetKitGlobals().allocator->Allocate(kBlockHeaderBytes + bytes);
            if (block == nullptr)
                return;
            std::memcpy(block, &cache.freeBlocks[sizeClass], sizeof(void*));
            cache.freeBlocks[sizeClass] = block;
            cache.cachedBytes += bytes;
        }
}

// The kept blocks back to the host.
void ReleaseBlockCache()
{
    DynamicsBlockCache& cache = BlockCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (void*& head : cache.freeBlocks)
        while (head != nullptr)
        {
            void* next = nullptr;
            std::memcpy(&next, head, sizeof(void*));
            GetKitGlobals().allocator->Free(head);
            head = next;
        }
    cache.cachedBytes = 0;
    cache.stocked = false;
}

// The defaults of the numbered parameters; numbers not listed start at 0.
void SetDefaultParameters(float* parameters)
{
    for (int i = 0; i < kParamCount; ++i)
        parameters[i] = 0.0f;
    parameters[kParamSkinWidth] = 0.025f;
    parameters[kParamSleepLinearVelocitySquared] = 0.15f * 0.15f;
    parameters[kParamSleepAngularVelocitySquared] = 0.14f * 0.14f;
    parameters[kParamBounceThreshold] = -2.0f;
    parameters[kParamDynamicFrictionScaling] = 1.0f;
    parameters[kParamStaticFrictionScaling] = 1.0f;
    parameters[kParamMaxAngularVelocity] = 7.0f;
    parameters[kParamContinuousCollisionEpsilon] = 0.01f;
    parameters[kParamSplitImpulse] = 1.0f;
}

bool IsFiniteFloat(float value)
{
    return std::isfinite(value);
}
} // namespace

KitGlobals& GetKitGlobals()
{
    static KitGlobals globals;
    return globals;
}

void* KitObject::operator new(size_t size)
{
    return GetKitGlobals().allocator->AllocateDebug(size, __FILE__, __LINE__);
}

void KitObject::operator delete(void* memory)
{
    if (memory != nullptr)
        GetKitGlobals().allocator->Free(memory);
}

void ReportKitError(int code, const char* file, int line, const char* format, ...)
{
    OutputStream* stream = GetKitGlobals().stream;
    if (stream == nullptr)
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    stream->ReportError(code, text, file, line);
}

// ---- Record and availability ----------------------------------------------------------------
void SetKitRecording(bool recording)
{
    s_Recording = recording;
}
bool IsKitRecording()
{
    return s_Recording;
}
KitRecord& GetKitRecord()
{
    return Record();
}
void ClearKitRecord()
{
    Record() = KitRecord();
}
void SetKitAvailable(bool available)
{
    s_Available = available;
}
bool IsKitAvailable()
{
    return s_Available;
}
void SetKitRefusesActors(bool refuses)
{
    s_RefusesActors = refuses;
}
bool KitRefusesActors()
{
    return s_RefusesActors;
}

// ---- Descriptor checks ----------------------------------------------------------------------
bool IsFinite(const Vec3& v)
{
    return IsFiniteFloat(v.x) && IsFiniteFloat(v.y) && IsFiniteFloat(v.z);
}
bool IsFinite(const Quat& q)
{
    return IsFiniteFloat(q.x) && IsFiniteFloat(q.y) && IsFiniteFloat(q.z) && IsFiniteFloat(q.w);
}
bool IsFinite(const Pose& p)
{
    return IsFinite(p.rotation) && IsFinite(p.position);
}
bool IsComputableLength(float length)
{
    return std::isfinite(length * length);
}
bool IsComputable(const Vec3& v)
{
    return IsComputableLength(v.x) && IsComputableLength(v.y) && IsComputableLength(v.z);
}
bool IsUnit(const Quat& q)
{
    float length = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::fabs(length - 1.0f) < 1e-3f;
}

bool SdkDesc::IsValid() const
{
    // Page sizes are powers of two; the software-only bit is the only flag known.
    return pageSize != 0 && (pageSize & (pageSize - 1)) == 0 && pageCount != 0 && (flags & ~0x80000000u) == 0;
}

bool SceneDesc::IsValid() const
{
    return IsFinite(gravity) && IsFiniteFloat(maxTimestep) && maxTimestep > 0.0f && maxIterations > 0 &&
           (timestepMethod == kTimestepFixed || timestepMethod == kTimestepVariable);
}

bool BodyDesc::IsValid() const
{
    if (!IsFinite(massLocalPose) || !IsUnit(massLocalPose.rotation) || !IsFinite(massSpaceInertia) ||
        !IsFinite(linearVelocity) || !IsFinite(angularVelocity))
        return false;
    if (!(mass >= 0.0f) || !IsFiniteFloat(mass))
        return false;
    if (massSpaceInertia.x < 0.0f || massSpaceInertia.y < 0.0f || massSpaceInertia.z < 0.0f)
        return false;
    if (!(wakeUpCounter >= 0.0f) || !(linearDamping >= 0.0f) || !(angularDamping >= 0.0f))
        return false;
    if (!IsFiniteFloat(linearDamping) || !IsFiniteFloat(angularDamping) || !IsFiniteFloat(maxAngularVelocity))
        return false;
    if (!(continuousMotionThreshold >= 0.0f) || !(sleepDamping >= 0.0f && sleepDamping <= 1.0f))
        return false;
    return solverIterationCount >= 1 && solverIterationCount <= 255;
}

bool ActorDesc::IsValid() const
{
    if (!IsFinite(globalPose) || !IsUnit(globalPose.rotation) || !(density >= 0.0f) || !IsFiniteFloat(density))
        return false;
    if (group > 31)
        return false;
    for (const ShapeDesc* shape : shapes)
        if (shape == nullptr || !shape->IsValid())
            return false;
    if (body == nullptr)
        return true;
    if (!body->IsValid())
        return false;
    // A body needs a mass: its own, or from shapes at a density.
    if (body->mass > 0.0f)
        return true;
    return density > 0.0f && !shapes.empty();
}

// Lengths must also square to a finite float: the dynamics engine's bounds and contacts
// square them, and a value past that would bring infinities into the world.
bool ShapeDesc::IsValid() const
{
    return IsFinite(localPose) && IsUnit(localPose.rotation) && IsComputableLength(localPose.position.x) &&
           IsComputableLength(localPose.position.y) && IsComputableLength(localPose.position.z) && group <= 31 &&
           IsFiniteFloat(skinWidth);
}

bool BoxShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && dimensions.x >= 0.0f && dimensions.y >= 0.0f && dimensions.z >= 0.0f &&
           IsComputableLength(dimensions.x) && IsComputableLength(dimensions.y) && IsComputableLength(dimensions.z);
}

bool SphereShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && radius > 0.0f && IsComputableLength(radius);
}

bool CapsuleShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && radius > 0.0f && IsComputableLength(radius) && height >= 0.0f &&
           IsComputableLength(height) && (flags & ~(uint32_t)kCapsuleSweptShape) == 0;
}

bool SimpleTriangleMesh::IsValid() const
{
    if (numVertices == 0 || numTriangles == 0 || points == nullptr || triangles == nullptr)
        return false;
    if (pointStrideBytes < 3 * sizeof(float) || triangleStrideBytes < 3 * sizeof(uint32_t))
        return false;
    const auto* pointBytes = static_cast<const uint8_t*>(points);
    for (uint32_t i = 0; i < numVertices; ++i)
    {
        float xyz[3];
        std::memcpy(xyz, pointBytes + (size_t)i * pointStrideBytes, sizeof(xyz));
        if (!IsComputableLength(xyz[0]) || !IsComputableLength(xyz[1]) || !IsComputableLength(xyz[2]))
            return false;
    }
    const auto* triangleBytes = static_cast<const uint8_t*>(triangles);
    for (uint32_t i = 0; i < numTriangles; ++i)
    {
        uint32_t indices[3];
        std::memcpy(indices, triangleBytes + (size_t)i * triangleStrideBytes, sizeof(indices));
        if (indices[0] >= numVertices || indices[1] >= numVertices || indices[2] >= numVertices)
            return false;
    }
    return true;
}

bool MaterialDesc::IsValid() const
{
    if (!(dynamicFriction >= 0.0f) || !(staticFriction >= 0.0f) || !(restitution >= 0.0f && restitution <= 1.0f))
        return false;
    if (!IsFiniteFloat(dynamicFriction) || !IsFiniteFloat(staticFriction))
        return false;
    if (!(dynamicFrictionV >= 0.0f) || !(staticFrictionV >= 0.0f) || !IsFinite(anisotropyDirection))
        return false;
    if ((flags & kMaterialFlagAnisotropic) != 0)
    {
        const Vec3& d = anisotropyDirection;
        if (std::fabs(d.x * d.x + d.y * d.y + d.z * d.z - 1.0f) > 1e-3f)
            return false;
    }
    auto validCombine = [](CombineMode mode) { return mode >= kCombineAverage && mode <= kCombineMax; };
    return validCombine(frictionCombineMode) && validCombine(restitutionCombineMode);
}

// ---- The SDK --------------------------------------------------------------------------------
SdkImpl::SdkImpl()
{
    SetDefaultParameters(m_Parameters);
}

SdkImpl::~SdkImpl()
{
    while (!m_Scenes.empty())
        ReleaseScene(*m_Scenes.back());
    for (CCDSkeletonImpl* skeleton : m_Skeletons)
        delete skeleton;
    // The scenes' shapes are gone: no mesh is used any more.
    for (TriangleMeshImpl* mesh : m_TriangleMeshes)
        delete mesh;
    for (ConvexMeshImpl* mesh : m_ConvexMeshes)
        delete mesh;
    for (HeightFieldImpl* heightField : m_HeightFields)
        delete heightField;
    DeleteClothMeshes();
}

CCDSkeleton* SdkImpl::CreateCCDSkeleton(const SimpleTriangleMesh& mesh)
{
    if (!mesh.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateCCDSkeleton: invalid triangle mesh");
        return nullptr;
    }
    auto* skeleton = new CCDSkeletonImpl(mesh);
    m_Skeletons.push_back(skeleton);
    return skeleton;
}

void SdkImpl::ReleaseCCDSkeleton(CCDSkeleton& skeleton)
{
    auto it = std::find(m_Skeletons.begin(), m_Skeletons.end(), &skeleton);
    if (it == m_Skeletons.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "ReleaseCCDSkeleton: the skeleton is not this SDK's");
        return;
    }
    if (skeleton.GetReferenceCount() != 0)
    {
        KIT_ERROR(kErrorInvalidOperation, "ReleaseCCDSkeleton: %d shapes still use the skeleton",
                  skeleton.GetReferenceCount());
        return;
    }
    m_Skeletons.erase(it);
    delete static_cast<CCDSkeletonImpl*>(&skeleton);
}

bool SdkImpl::SetParameter(int parameter, float value)
{
    if (IsKitRecording())
        Record().parameterWrites.push_back(KitRecord::ParameterWrite{parameter, value});
    if (parameter <= 0 || parameter >= kParamCount)
    {
        KIT_ERROR(kErrorInvalidParameter, "SetParameter: unknown parameter %d", parameter);
        return false;
    }
    bool valid = IsFiniteFloat(value);
    switch (parameter)
    {
    case kParamSkinWidth:
    case kParamSleepLinearVelocitySquared:
    case kParamSleepAngularVelocitySquared:
    case kParamMaxAngularVelocity:
    case kParamContinuousCollisionEpsilon:
        valid = valid && value >= 0.0f;
        break;
    case kParamBounceThreshold:
        valid = valid && value <= 0.0f;
        break;
    default:
        break;
    }
    if (!valid)
    {
        KIT_ERROR(kErrorInvalidParameter, "SetParameter: value %g out of range for parameter %d", value, parameter);
        return false;
    }
    m_Parameters[parameter] = value;
    if (parameter == kParamSleepLinearVelocitySquared || parameter == kParamSleepAngularVelocitySquared)
        for (SceneImpl* scene : m_Scenes)
            for (int i = 0; i < scene->GetActorCount(); ++i)
                static_cast<ActorImpl*>(scene->GetActor(i))->ApplySdkSleepThresholds();
    if (parameter == kParamBounceThreshold)
        for (SceneImpl* scene : m_Scenes)
            scene->GetWorld().getSolverInfo().m_restitutionVelocityThreshold = -value;
    if (parameter == kParamSplitImpulse)
        for (SceneImpl* scene : m_Scenes)
            scene->GetWorld().getSolverInfo().m_splitImpulse = value != 0.0f;
    return true;
}

float SdkImpl::GetParameter(int parameter) const
{
    if (parameter <= 0 || parameter >= kParamCount)
        return 0.0f;
    return m_Parameters[parameter];
}

Scene* SdkImpl::CreateScene(const SceneDesc& desc)
{
    if (IsKitRecording())
        Record().scenesCreated.push_back(desc);
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateScene: invalid scene descriptor");
        return nullptr;
    }
    StockBlocksForFirstMeetings();
    SceneImpl* scene = new SceneImpl(desc);
    scene->GetWorld().getSolverInfo().m_splitImpulse = m_Parameters[kParamSplitImpulse] != 0.0f;
    scene->GetWorld().getSolverInfo().m_restitutionVelocityThreshold = -m_Parameters[kParamBounceThreshold];
    m_Scenes.push_back(scene);
    return scene;
}

void SdkImpl::ReleaseScene(Scene& scene)
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i] == &scene)
        {
            m_Scenes.erase(m_Scenes.begin() + (std::ptrdiff_t)i);
            delete static_cast<SceneImpl*>(&scene);
            return;
        }
    KIT_ERROR(kErrorInvalidOperation, "ReleaseScene: the scene is not this SDK's");
}

float GetSdkParameter(int parameter)
{
    SdkImpl* sdk = GetKitGlobals().sdk;
    if (sdk != nullptr)
        return sdk->GetParameter(parameter);
    float defaults[kParamCount];
    SetDefaultParameters(defaults);
    return parameter > 0 && parameter < kParamCount ? defaults[parameter] : 0.0f;
}

Sdk* CreateSdk(uint32_t version, Allocator* allocator, OutputStream* stream, const SdkDesc& desc)
{
    KitRecord::SdkCreation creation;
    creation.version = version;
    creation.desc = desc;
    creation.hadAllocator = allocator != nullptr;
    creation.hadStream = stream != nullptr;
    KitGlobals& globals = GetKitGlobals();
    bool refused = !s_Available || allocator == nullptr || globals.sdk != nullptr ||
                   (version & 0xFFFF0000u) != (kKitVersion & 0xFFFF0000u) || !desc.IsValid();
    if (refused)
    {
        if (stream != nullptr && s_Available)
            stream->ReportError(kErrorInvalidParameter, "CreateSdk: refused (version, descriptor or an SDK exists)",
                                __FILE__, __LINE__);
        if (IsKitRecording())
            Record().sdkCreations.push_back(creation);
        return nullptr;
    }
    globals.allocator = allocator;
    globals.stream = stream;
    // The dynamics engine's memory follows the host's allocator while the SDK lives.
    btAlignedAllocSetCustom(AllocateForDynamics, FreeForDynamics);
    // Bodies that stay slow this long may sleep; a wake-up counter c leaves c of it.
    gDeactivationTime = kSleepDelay;
    SdkImpl* sdk = new SdkImpl();
    globals.sdk = sdk;
    creation.created = true;
    if (IsKitRecording())
        Record().sdkCreations.push_back(creation);
    return sdk;
}

void ReleaseSdk(Sdk* sdk)
{
    KitGlobals& globals = GetKitGlobals();
    if (sdk == nullptr || sdk != globals.sdk)
        return;
    delete globals.sdk;
    globals.sdk = nullptr;
    ReleaseBlockCache();
    btAlignedAllocSetCustom(nullptr, nullptr);
    globals.allocator = nullptr;
    globals.stream = nullptr;
}

} // namespace physkit
