#pragma once
// What the Metal stand-in was asked: every call on a device object (devices, queues, command
// buffers, encoders, buffers, textures, states, libraries) with its arguments, in order, and
// the calls it refused as the platform's validation would (a region outside a texture, a
// sample count a texture kind cannot take, an encoder used after its end). A refused call
// does nothing else. Any thread may record; tests read between operations.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace mtl
{
class Object;

struct CallArg
{
    enum Kind
    {
        kInt,
        kFloat,
        kText,
        kObject
    };
    Kind kind = kInt;
    int64_t integer = 0;
    double real = 0.0;
    // The text, or for an object its type name ("MTLTexture").
    std::string text;
};

struct Call
{
    // The number of the object called.
    uint64_t object = 0;
    std::string type;
    std::string method;
    std::vector<CallArg> args;

    // Argument values; an object argument answers its number (0 for none).
    int64_t Int(size_t index) const;
    double Float(size_t index) const;
    const std::string& Text(size_t index) const;
    uint64_t ObjectId(size_t index) const { return (uint64_t)Int(index); }
    // "MTLTexture#12.replaceRegion(0, 0, 0, 4, 4, 1, 0, 0, 16, 64)".
    std::string ToString() const;
};

// Whether calls are recorded; read by every call, so kept where the check is inlined.
extern std::atomic<bool> gCallRecording;

// Collects a call's arguments and appends the call when it goes out of scope. With recording
// off it costs the check alone: long runs (benchmarks) measure the device, not the log.
class CallRecord
{
public:
    CallRecord(const Object* object, const char* method)
    {
        if (gCallRecording.load(std::memory_order_relaxed))
            Start(object, method);
    }
    ~CallRecord()
    {
        if (m_Call)
            Finish();
    }
    CallRecord(const CallRecord&) = delete;
    CallRecord& operator=(const CallRecord&) = delete;

    CallRecord& Int(int64_t value)
    {
        if (m_Call)
            AddInt(value);
        return *this;
    }
    CallRecord& Float(double value)
    {
        if (m_Call)
            AddFloat(value);
        return *this;
    }
    CallRecord& Text(const std::string& value)
    {
        if (m_Call)
            AddText(value);
        return *this;
    }
    CallRecord& Object(const mtl::Object* object)
    {
        if (m_Call)
            AddObject(object);
        return *this;
    }

private:
    void Start(const mtl::Object* object, const char* method);
    void Finish();
    void AddInt(int64_t value);
    void AddFloat(double value);
    void AddText(const std::string& value);
    void AddObject(const mtl::Object* object);

    std::optional<mtl::Call> m_Call;
};

// The log is process-wide, as the platform's objects are.
std::vector<Call> GetCalls();
// The calls of that method, in order.
std::vector<Call> GetCalls(const std::string& method);
// The calls made on one object.
std::vector<Call> GetCallsOn(const Object* object);
int CountCalls(const std::string& method);
void ClearCalls();
// Off: nothing is recorded (long runs).
void SetCallRecording(bool enabled);

// Refused calls, each with the method and why.
void ReportValidationError(const Object* object, const char* method, const std::string& reason);
std::vector<std::string> GetValidationErrors();
void ClearValidationErrors();
} // namespace mtl
