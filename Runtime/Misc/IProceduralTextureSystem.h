#pragma once
// The procedural texture system's interface to the code below it, registered with
// SetProceduralTextureSystem while the system exists: the loading operation of a level
// opens a load batch before it reads and waits for it once the objects are read, the
// preload manager's integration step advances the system while a batch is open, the
// player loop runs its per-frame update, and the texture settings have procedural
// materials computed again after the master texture limit changed or every texture was
// reloaded. Callers must cope with no system (no procedural materials in the program).

struct LoadingProgress;

class IProceduralTextureSystem
{
public:
    virtual ~IProceduralTextureSystem() = default;
    // The per-frame step; cancelQueued drops the computations still queued (the loading
    // thread shutting down).
    virtual void Update(bool cancelQueued) = 0;
    // No material of the current load batch waits anywhere in the system.
    virtual bool IsBatchComplete() = 0;
    virtual void BeginLoadBatch() = 0;
    // Waits for the current batch, advancing the progress record (may be null).
    virtual void WaitForBatch(LoadingProgress* progress) = 0;
    virtual void ReloadAll(bool unload, bool reload) = 0;
};
