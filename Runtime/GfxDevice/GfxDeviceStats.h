#pragma once
// What the graphics device did during a frame, and the estimate of the memory the screen
// buffers take. Every device keeps a live record, which the back ends and batching add to,
// and a saved copy, so that extra rendering can be kept out of the frame's numbers.

#include <cstdint>

// The counters and times that a frame reset zeroes and that saving and restoring copy,
// in their order.
struct GfxFrameCounters
{
    int32_t renderTargetChanges = 0;
    int32_t vertexBufferUploads = 0;
    int32_t vertexUploadBytes = 0;
    int32_t indexBufferUploads = 0;
    int32_t indexUploadBytes = 0;
    int32_t drawCalls = 0;
    int32_t triangles = 0;
    int32_t primitives = 0;
    int32_t vertices = 0;
    int32_t batches = 0;
    int32_t batchedDrawCalls = 0;
    int32_t batchedTriangles = 0;
    int32_t batchedVertices = 0;
    // System ticks.
    int64_t drawTime = 0;
    int64_t batchingTime = 0;
    // Added to by the render loops.
    int64_t frameCounters[3] = {};
    int64_t clearTime = 0;
    // Shadow caster passes drawn into shadow maps.
    int32_t shadowCasters = 0;
    // Meshes skinned on the device, and their vertices.
    int32_t skinnedMeshes = 0;
    int32_t skinnedVertices = 0;

    bool operator==(const GfxFrameCounters& other) const = default;
};

// The system ticks the frame's draw, batching and clear times count in (nanoseconds of a steady
// clock).
int64_t GetGfxStatsTicks();

// The number of primitives an indexed draw of that many indices makes.
int32_t GetPrimitiveCount(int32_t indexCount, int32_t topology);

class GfxDeviceStats
{
public:
    GfxDeviceStats() = default;
    virtual ~GfxDeviceStats() = default;

    // Width and height are stored as they come; each other value only when it is 0 or more.
    // Then screen bytes = width × height × (front + max(samples, 1) × (back + depth)).
    virtual void SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                 int depthBytesPerPixel, int samples);
    // Nothing calls it.
    virtual void Spare() {}

    // The accounting rules of draws, batches and uploads.
    void AddDraw(int32_t primitives, int32_t vertices, int64_t ticks);
    void AddBatch(int32_t meshes, int32_t primitives, int32_t vertices, int64_t ticks);
    void AddVertexUpload(int32_t bytes);
    void AddIndexUpload(int32_t bytes);
    void AddRenderTargetChange() { ++m_Counters.renderTargetChanges; }

    // Zeroes every counter and time.
    void ResetFrame() { m_Counters = GfxFrameCounters(); }
    // Timing runs from BeginFrame to EndFrame and adds to the frame's CPU time.
    void BeginFrame();
    void EndFrame();
    // EndFrame, less the seconds the frame spent waiting (a client device's waits for room
    // in its ring).
    void EndFrameExcluding(double waitedSeconds);
    // Every counter and time and both CPU times, from the other record.
    void CopyCountersFrom(const GfxDeviceStats& other);

    GfxFrameCounters& GetCounters() { return m_Counters; }
    const GfxFrameCounters& GetCounters() const { return m_Counters; }

    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }
    int GetScreenBytes() const { return m_ScreenBytes; }
    int GetAntiAliasingSamples() const { return m_Samples; }
    int64_t GetRenderTextureBytes() const { return m_RenderTextureBytes; }
    void AddRenderTextureBytes(int64_t bytes) { m_RenderTextureBytes += bytes; }
    double GetFrameStart() const { return m_FrameStart; }
    float GetFrameCPUTime() const { return m_FrameCPUTime; }
    void SetFrameCPUTime(float seconds) { m_FrameCPUTime = seconds; }
    float GetClientCPUTime() const { return m_ClientCPUTime; }
    void AddClientCPUTime(float seconds) { m_ClientCPUTime += seconds; }
    void SetClientCPUTime(float seconds) { m_ClientCPUTime = seconds; }
    // A device worker's frame: timing stops, and the time since the frame start less the
    // time the worker waited for commands goes to the client's CPU time.
    void EndWorkerFrame(double waitedSeconds);
    bool IsTiming() const { return m_Timing; }

private:
    GfxFrameCounters m_Counters;
    int m_ScreenWidth = 64;
    int m_ScreenHeight = 64;
    int m_FrontBytes = 4;
    int m_BackBytes = 4;
    int m_DepthBytes = 4;
    int m_Samples = 0;
    int m_ScreenBytes = 64 * 64 * (4 + 1 * (4 + 4));
    int64_t m_RenderTextureBytes = 0;
    double m_FrameStart = 0.0;
    float m_FrameCPUTime = 0.0f;
    float m_ClientCPUTime = 0.0f;
    bool m_Timing = false;
};
