#pragma once
// Process-wide interface pointers through which modules that must not depend on one
// another meet. Each module stores its interface from its start-up callback and null from
// its shut-down callback; an empty slot means the module is absent.

class IAnimationStateNetworkProvider;
class IPhysics;
class IRaycast;
class ITerrainManager;
class IAudio;
class IPhysics2D;
class IAnimation;

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
IAnimationStateNetworkProvider* SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IPhysics* GetPhysicsModule();
IPhysics* SetPhysicsModule(IPhysics* module);
IRaycast* GetRaycastInterface();
IRaycast* SetRaycastInterface(IRaycast* raycast);
ITerrainManager* GetTerrainManager();
ITerrainManager* SetTerrainManager(ITerrainManager* manager);
IAudio* GetAudioModule();
IAudio* SetAudioModule(IAudio* module);
IPhysics2D* GetPhysics2DModule();
IPhysics2D* SetPhysics2DModule(IPhysics2D* manager);
IAnimation* GetCorvaneAnimation();
IAnimation* SetCorvaneAnimation(IAnimation* animation);
