#pragma once
// What the kit received, for tests that check the host's side of the contract: SDK
// creations with their descriptors, parameter writes, scenes and actors created from their
// descriptors, materials, height fields made or loaded, and the stepping calls in order.
// Recording is off until a test turns it on, so a long-running host keeps nothing.
//
// The availability switch stands for a device without the kit: every SDK creation and
// cooking start is refused while it is off. Another switch makes scenes refuse actors.

#include <string>
#include <vector>

#include "platform/physics_kit/PhysicsKitTypes.h"

namespace physkit
{
class Scene;

struct KitRecord
{
    struct SdkCreation
    {
        uint32_t version = 0;
        SdkDesc desc;
        bool hadAllocator = false;
        bool hadStream = false;
        bool created = false;
    };
    struct ParameterWrite
    {
        int parameter = 0;
        float value = 0.0f;
    };
    struct ActorCreation
    {
        const Scene* scene = nullptr;
        ActorDesc desc;
        bool hasBody = false;
        BodyDesc body;
    };
    // One stepping call: "simulate", "flushStream", "fetch", "flushCaches" on a scene; the
    // value is the simulated time.
    struct StepCall
    {
        const Scene* scene = nullptr;
        std::string call;
        float value = 0.0f;
    };

    // A mesh cooked: its kind and what its descriptor held.
    struct MeshCooking
    {
        bool convex = false;
        uint32_t vertices = 0;
        uint32_t triangles = 0;
        uint32_t flags = 0;
    };

    std::vector<SdkCreation> sdkCreations;
    std::vector<ParameterWrite> parameterWrites;
    int cookingStarts = 0;
    std::vector<MeshCooking> meshesCooked;
    // Descriptors of the capsule controllers asked for, refused ones too.
    std::vector<CapsuleControllerDesc> controllersCreated;
    std::vector<SceneDesc> scenesCreated;
    std::vector<ActorCreation> actorsCreated;
    std::vector<MaterialDesc> materialsCreated;
    // A height field made or loaded again: its description (the sample pointer cleared) and a
    // copy of its samples as described.
    struct HeightFieldLoad
    {
        bool reload = false;
        HeightFieldDesc desc;
        std::vector<uint32_t> samples;
    };
    std::vector<HeightFieldLoad> heightFieldLoads;
    std::vector<StepCall> stepCalls;
};

void SetKitRecording(bool recording);
bool IsKitRecording();
KitRecord& GetKitRecord();
void ClearKitRecord();

void SetKitAvailable(bool available);
bool IsKitAvailable();

// Stands for scenes out of room for actors: while on, every actor creation is refused and
// reported as out of memory.
void SetKitRefusesActors(bool refuses);
} // namespace physkit
