#include "Runtime/Misc/ModuleInterfaces.h"

namespace
{
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IPhysics* s_Physics = nullptr;
IRaycast* s_Raycast = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
IAudio* s_Audio = nullptr;
IPhysics2D* s_Physics2D = nullptr;
IAnimation* s_Animation = nullptr;
}

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
IAnimationStateNetworkProvider* SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { return s_AnimationStateNetworkProvider = provider; }
IPhysics* GetPhysicsModule() { return s_Physics; }
IPhysics* SetPhysicsModule(IPhysics* module) { return s_Physics = module; }
IRaycast* GetRaycastInterface() { return s_Raycast; }
IRaycast* SetRaycastInterface(IRaycast* raycast) { return s_Raycast = raycast; }
ITerrainManager* GetTerrainManager() { return s_TerrainManager; }
ITerrainManager* SetTerrainManager(ITerrainManager* manager) { return s_TerrainManager = manager; }
IAudio* GetAudioModule() { return s_Audio; }
IAudio* SetAudioModule(IAudio* module) { return s_Audio = module; }
IPhysics2D* GetPhysics2DModule() { return s_Physics2D; }
IPhysics2D* SetPhysics2DModule(IPhysics2D* manager) { return s_Physics2D = manager; }
IAnimation* GetCorvaneAnimation() { return s_Animation; }
IAnimation* SetCorvaneAnimation(IAnimation* animation) { return s_Animation = animation; }
