#pragma once
// The audio module's interface, published in the module registry when the audio module
// starts. The player reaches audio and video textures only through it; without a
// registered module nothing of audio runs.

class IAudio
{
public:
    virtual ~IAudio() = default;
    // true pauses all audio, false resumes it.
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    // Before a single level load unloads the scene.
    virtual void VideoTextureLevelUnload() = 0;
};
