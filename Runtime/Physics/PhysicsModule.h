#pragma once
// The 3D physics module: its start-up and shut-down (the hooks of the physics manager's
// class), the kit objects it owns for the whole run, and the allocator and message stream
// it hands the kit.

#include <cstddef>
#include <utility>
#include <vector>

#include "Runtime/Core/Allocator/MemoryLabel.h"
#include "platform/physics_kit/PhysicsKit.h"

// The kit's memory: 16-byte aligned blocks on the physics label.
class NovodexAllocator : public physkit::Allocator
{
public:
    void* Allocate(size_t size) override;
    void* AllocateDebug(size_t size, const char* file, int line) override;
    void* AllocateTyped(size_t size, int type) override;
    void* AllocateTypedDebug(size_t size, int type, const char* file, int line) override;
    void* Reallocate(void* memory, size_t size) override;
    void Free(void* memory) override;
    void Check() override {}
};

// The kit's messages as engine log lines. Code 206 (notices the kit handles itself) is
// dropped; every other error is logged with the kit's file and line.
class ErrorStream : public physkit::OutputStream
{
public:
    void ReportError(int code, const char* message, const char* file, int line) override;
    int ReportAssertViolation(const char* message, const char* file, int line) override;
    void Print(const char* message) override;
};

// The memory label of all physics memory.
constexpr MemoryLabel kMemPhysicsLabel = kMemPhysics;

// The module's state. Null members: not created (no SDK, or physics not started).
physkit::Sdk* GetPhysicsSDK();
physkit::Scene* GetDynamicsScene();
physkit::Scene* GetInactiveScene();
// The cloth-scene slots (empty ones are null).
std::vector<physkit::Scene*>& GetClothSceneSlots();
// The descriptor every scene of the module starts from.
physkit::SceneDesc GetPhysicsSceneDesc();

// Start-up and shut-down of the module; the physics manager's class hooks.
void InitializePhysics();
void CleanupPhysics();
// The main scene (and the inactive scene the first time), the cloth slots, the actor group
// pair flags and the two built-in materials.
void CreatePhysicsScenes();
// Releases the main scene and every cloth scene; the inactive scene stays.
void ReleasePhysicsScenes();

// The number of cloth-scene slots for a processor count: 4 each, at most 32, 1 on one.
int ClothSceneSlotCount(int processorCount);

class PhysicMaterial;
typedef std::vector<std::pair<PhysicMaterial*, physkit::MaterialDesc>> CollectedMaterials;
// Every loaded physic material with a kit material: its settings saved, its kit material
// released from the main scene.
CollectedMaterials CollectMaterials();
