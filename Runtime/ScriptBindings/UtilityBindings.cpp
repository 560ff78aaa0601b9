/*
 * Gives scripts their time, random, log and saved-preference calls by forwarding them to the
 * engine's own services. Most functions are thin: they fetch a shared object or convert UTF-16
 * script strings to UTF-8, then pass the call on. The random functions draw from one generator, so
 * each draw moves the sequence on for the others. Text conversions reuse thread-local buffers,
 * which is why the references they yield are short-lived. A static object at the end hands the
 * function table to the runtime while the program loads and routes preference-store errors into
 * the log.
 */
#include "Runtime/ScriptBindings/UtilityBindings.h"

#include <cmath>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/ScriptBindings/Random.h"
#include "platform/apple/UserDefaults.h"

namespace
{
// ---- OrmelEngine.Time ------------------------------------------------------------------

float Time_get_time()
{
    // Scripts get single precision, whose steps widen as the clock runs: past 16384 seconds,
    // neighbouring values are about 2 milliseconds apart.
    return static_cast<float>(GetTimeManager().GetCurTime());
}

float Time_get_deltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float Time_get_unscaledTime()
{
    return static_cast<float>(GetTimeManager().GetUnscaledTime());
}

float Time_get_unscaledDeltaTime()
{
    return static_cast<float>(GetTimeManager().GetUnscaledDeltaTime());
}

float Time_get_fixedDeltaTime()
{
    return GetTimeManager().GetFixedDeltaTime();
}

void Time_set_fixedDeltaTime(float value)
{
    // Not a number is no step at all: the current step stays rather than becoming the
    // smallest one, which would run thousands of fixed steps a second.
    if (std::isnan(value))
        return;
    // Other values, negatives and infinities included, go on unchanged; any limit on the step is
    // the time manager's to apply.
    GetTimeManager().SetFixedDeltaTime(value);
}

float Time_get_timeScale()
{
    return GetTimeManager().GetTimeScale();
}

void Time_set_timeScale(float value)
{
    GetTimeManager().SetTimeScale(value);
}

int32_t Time_get_frameCount()
{
    return GetTimeManager().GetFrameCount();
}

float Time_get_realtimeSinceStartup()
{
    return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
}

// ---- OrmelEngine.Random ----------------------------------------------------------------

// The single-precision two pi.
const float kTwoPi = 6.2831855f;

float Random_get_value()
{
    return GetScriptingRand().GetFloat();
}

float Random_Range(float min, float max)
{
    return RandomRangeFloat(GetScriptingRand(), min, max);
}

int32_t Random_RandomRangeInt(int32_t min, int32_t max)
{
    return RandomRangeInt(GetScriptingRand(), min, max);
}

// Picks a point inside the unit circle, not just on its rim, and hands it back through the
// reference. The angle is drawn before the radius; swapping the two draws would change the points
// that a given generator state produces.
void Random_GetRandomUnitCircle(Vector2f& output)
{
    Rand& rand = GetScriptingRand();
    float angle = RandomRangeFloat(rand, 0.0f, kTwoPi);
    // The square root spreads points evenly over the area; a plain draw would crowd them at the
    // centre. A draw of 0.75 gives radius 0.5, and the quarter of draws from 0.75 up land within
    // that radius, which holds a quarter of the circle's area.
    float radius = std::sqrt(1.0f - rand.GetFloat());
    output = Vector2f(std::cos(angle) * radius, std::sin(angle) * radius);
}

Vector3f Random_get_onUnitSphere()
{
    Rand& rand = GetScriptingRand();
    // Equal bands of height on a sphere have equal surface, so an even z with an even angle covers
    // the sphere evenly. A draw of 0.25 gives z = 0.5 and a ring radius r of about 0.866. Draws
    // must stay within 0 to 1, or the root below would take a negative number.
    float z = 1.0f - 2.0f * rand.GetFloat();
    float angle = (1.0f - rand.GetFloat()) * kTwoPi;
    float r = std::sqrt(1.0f - z * z);
    return Vector3f(r * std::cos(angle), r * std::sin(angle), z);
}

Quaternionf Random_get_rotation()
{
    Rand& rand = GetScriptingRand();
    float x = 1.0f - 2.0f * rand.GetFloat();
    float y = 1.0f - 2.0f * rand.GetFloat();
    float z = 1.0f - 2.0f * rand.GetFloat();
    float w = 1.0f - 2.0f * rand.GetFloat();
    float length = std::sqrt(x * x + y * y + z * z + w * w);
    // Four draws all near 0.5 leave almost no length to divide by, so the identity rotation is
    // returned instead.
    if (length < 0.00001f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    // One of the two quaternions of each rotation: the one with w of 0 or more.
    float scale = (w < 0.0f ? -1.0f : 1.0f) / length;
    // For x, y and z of 0.5 and w of -0.5 the length is 1 and the scale -1, giving (-0.5, -0.5,
    // -0.5, 0.5): the same rotation with w positive.
    return Quaternionf(x * scale, y * scale, z * scale, w * scale);
}

// ---- OrmelEngine.Debug -----------------------------------------------------------------

void Debug_INTERNAL_CALL_DrawLine(Vector3f&, Vector3f&, ColorRGBAf&, float, bool)
{
    // Lines are an editor aid; the player draws none.
}

// The message's UTF-8 goes into memory the thread keeps, since scripts log as they play; a
// message logged while another is being reported (by a log handler the report calls) gets memory
// of its own, and memory kept past a long message is given back.
class LogTextBuffer
{
public:
    // The flag is read into m_Outer, and used to choose the buffer, before the body sets it.
    // Setting it earlier would make every message look nested and never use the kept memory.
    LogTextBuffer() : m_Text(t_InUse ? m_Own : t_Text), m_Outer(t_InUse) { t_InUse = true; }
    ~LogTextBuffer()
    {
        // Restores what the constructor found: a nested buffer leaves the flag set for the message
        // still being reported, and only the outermost clears it and may release memory.
        t_InUse = m_Outer;
        // Swapping with an empty string gives the memory back, where clear() would keep the
        // capacity. A capacity of exactly 4096 is kept.
        if (!m_Outer && t_Text.capacity() > kKeptBytes)
            std::string().swap(t_Text);
    }
    // A copy's m_Text would still refer to the source's buffer, and both destructors would write
    // the flag.
    LogTextBuffer(const LogTextBuffer&) = delete;
    LogTextBuffer& operator=(const LogTextBuffer&) = delete;
    std::string& Text() { return m_Text; }

private:
    static constexpr size_t kKeptBytes = 4096;
    static thread_local std::string t_Text;
    static thread_local bool t_InUse;
    // Stays empty unless this message is nested in another.
    std::string m_Own;
    std::string& m_Text;
    bool m_Outer;
};
thread_local std::string LogTextBuffer::t_Text;
thread_local bool LogTextBuffer::t_InUse = false;

void Debug_Internal_Log(int32_t level, ScriptingString* msg, ScriptingObject* obj)
{
    // Level 0 and level 1 have their own modes; any other level, negatives included, gets the last
    // one.
    uint32_t mode = level == 0 ? 0x4400 : (level == 1 ? 0x4200 : 0x4100);
    // Must outlive the report below, which is given a pointer into its text.
    LogTextBuffer buffer;
    std::string& text = buffer.Text();
    // A null message is converted as empty text. Nothing clears the kept buffer first, so the
    // conversion has to replace what the last message left there.
    brevix::ToUtf8(msg != nullptr ? msg->View() : std::u16string_view(), text);
    ReportLogMessage(text.c_str(), 0, kDebugLogFile, kDebugLogLine, mode, ScriptObjectInstanceId(obj), 0);
}

void Debug_Internal_LogException(ScriptingObject* exception, ScriptingObject* obj)
{
    LogScriptException(exception, ScriptObjectInstanceId(obj), "");
}

// ---- OrmelEngine.PlayerPrefs -----------------------------------------------------------

// The key's and the value's UTF-8 in buffers the calling thread keeps: the game reads and writes
// its saved values as it plays (the wallet at every pick-up), and a hashed key's 32 characters
// are past a string's inline room. Each starts with room for 64 bytes, past the hashed keys and
// the sealed numbers (24 or 44 characters), so that neither grows as they come.
const std::string& Utf8In(std::string& text, ScriptingString* value)
{
    // True at most on a buffer's first uses; after that the capacity is enough and no allocation
    // happens here.
    if (text.capacity() < 64)
        text.reserve(64);
    brevix::ToUtf8(value != nullptr ? value->View() : std::u16string_view(), text);
    return text;
}

// The reference is good only until the next KeyText call on the same thread, which overwrites the
// text. Copy it if it has to last longer. A null key reads as empty text.
const std::string& KeyText(ScriptingString* key)
{
    thread_local std::string text;
    return Utf8In(text, key);
}

// Has a buffer apart from KeyText's because calls that take a key and a value need both texts at
// once; with a shared one, the second conversion would overwrite the first.
const std::string& ValueText(ScriptingString* value)
{
    thread_local std::string text;
    return Utf8In(text, value);
}

bool PlayerPrefs_TrySetInt(ScriptingString* key, int32_t value)
{
    return PlayerPrefsSetInt(KeyText(key), value);
}

bool PlayerPrefs_TrySetFloat(ScriptingString* key, float value)
{
    return PlayerPrefsSetFloat(KeyText(key), value);
}

bool PlayerPrefs_TrySetSetString(ScriptingString* key, ScriptingString* value)
{
    // The two arguments may be evaluated in either order, which is harmless as each fills its own
    // buffer.
    return PlayerPrefsSetString(KeyText(key), ValueText(value));
}

int32_t PlayerPrefs_GetInt(ScriptingString* key, int32_t defaultValue)
{
    return PlayerPrefsGetInt(KeyText(key), defaultValue);
}

float PlayerPrefs_GetFloat(ScriptingString* key, float defaultValue)
{
    return PlayerPrefsGetFloat(KeyText(key), defaultValue);
}

ScriptingString* PlayerPrefs_GetString(ScriptingString* key, ScriptingString* defaultValue)
{
    // The default makes the trip through UTF-8 too, so a null default is passed to the store as
    // empty text.
    std::string text = PlayerPrefsGetString(KeyText(key), ValueText(defaultValue));
    return ScriptStringNewLen(text.data(), text.size());
}

bool PlayerPrefs_HasKey(ScriptingString* key)
{
    return PlayerPrefsHasKey(KeyText(key));
}

int64_t PlayerPrefs_GetRevision(ScriptingString* key)
{
    return static_cast<int64_t>(PlayerPrefsRevision(KeyText(key)));
}

void PlayerPrefs_ReserveEntry(ScriptingString* key)
{
    PlayerPrefsReserveEntry(KeyText(key));
}

void PlayerPrefs_DeleteKey(ScriptingString* key)
{
    PlayerPrefsDeleteKey(KeyText(key));
}

void PlayerPrefs_DeleteAll()
{
    PlayerPrefsDeleteAll();
}

// Gives the script no result; a failed write is reported through the log instead.
void PlayerPrefs_Save()
{
    PlayerPrefsSync();
}

// Pairs each script-side name with its native function. A function added above stays out of
// scripts' reach until it has a row here, and its signature must agree with the script
// declaration.
const InternalCallRegistration kUtilityInternalCalls[] = {
    {"OrmelEngine.Time::get_time", InternalCallAddress(&Time_get_time)},
    {"OrmelEngine.Time::get_deltaTime", InternalCallAddress(&Time_get_deltaTime)},
    {"OrmelEngine.Time::get_unscaledTime", InternalCallAddress(&Time_get_unscaledTime)},
    {"OrmelEngine.Time::get_unscaledDeltaTime", InternalCallAddress(&Time_get_unscaledDeltaTime)},
    {"OrmelEngine.Time::get_fixedDeltaTime", InternalCallAddress(&Time_get_fixedDeltaTime)},
    {"OrmelEngine.Time::set_fixedDeltaTime", InternalCallAddress(&Time_set_fixedDeltaTime)},
    {"OrmelEngine.Time::get_timeScale", InternalCallAddress(&Time_get_timeScale)},
    {"OrmelEngine.Time::set_timeScale", InternalCallAddress(&Time_set_timeScale)},
    {"OrmelEngine.Time::get_frameCount", InternalCallAddress(&Time_get_frameCount)},
    {"OrmelEngine.Time::get_realtimeSinceStartup", InternalCallAddress(&Time_get_realtimeSinceStartup)},
    {"OrmelEngine.Random::get_value", InternalCallAddress(&Random_get_value)},
    {"OrmelEngine.Random::Range", InternalCallAddress(&Random_Range)},
    {"OrmelEngine.Random::RandomRangeInt", InternalCallAddress(&Random_RandomRangeInt)},
    {"OrmelEngine.Random::GetRandomUnitCircle", InternalCallAddress(&Random_GetRandomUnitCircle)},
    {"OrmelEngine.Random::get_onUnitSphere", InternalCallAddress(&Random_get_onUnitSphere)},
    {"OrmelEngine.Random::get_rotation", InternalCallAddress(&Random_get_rotation)},
    {"OrmelEngine.Debug::INTERNAL_CALL_DrawLine", InternalCallAddress(&Debug_INTERNAL_CALL_DrawLine)},
    {"OrmelEngine.Debug::Internal_Log", InternalCallAddress(&Debug_Internal_Log)},
    {"OrmelEngine.Debug::Internal_LogException", InternalCallAddress(&Debug_Internal_LogException)},
    {"OrmelEngine.PlayerPrefs::TrySetInt", InternalCallAddress(&PlayerPrefs_TrySetInt)},
    {"OrmelEngine.PlayerPrefs::TrySetFloat", InternalCallAddress(&PlayerPrefs_TrySetFloat)},
    {"OrmelEngine.PlayerPrefs::TrySetSetString", InternalCallAddress(&PlayerPrefs_TrySetSetString)},
    {"OrmelEngine.PlayerPrefs::GetInt", InternalCallAddress(&PlayerPrefs_GetInt)},
    {"OrmelEngine.PlayerPrefs::GetFloat", InternalCallAddress(&PlayerPrefs_GetFloat)},
    {"OrmelEngine.PlayerPrefs::GetString", InternalCallAddress(&PlayerPrefs_GetString)},
    {"OrmelEngine.PlayerPrefs::HasKey", InternalCallAddress(&PlayerPrefs_HasKey)},
    {"OrmelEngine.PlayerPrefs::GetRevision", InternalCallAddress(&PlayerPrefs_GetRevision)},
    {"OrmelEngine.PlayerPrefs::ReserveEntry", InternalCallAddress(&PlayerPrefs_ReserveEntry)},
    {"OrmelEngine.PlayerPrefs::DeleteKey", InternalCallAddress(&PlayerPrefs_DeleteKey)},
    {"OrmelEngine.PlayerPrefs::DeleteAll", InternalCallAddress(&PlayerPrefs_DeleteAll)},
    {"OrmelEngine.PlayerPrefs::Save", InternalCallAddress(&PlayerPrefs_Save)},
};

// Adapts the store's one-argument error callback to the log's longer call, with no file name and
// no object attached.
void ReportPreferencesError(const char* message)
{
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, 0, 0);
}

// Its constructor runs during static initialization, so the calls in it can't count on other
// files' dynamically initialized globals being ready.
struct HandIn
{
    HandIn()
    {
        // The count comes from the array's size, so new rows are registered without a number to
        // update.
        AddInternalCallList(kUtilityInternalCalls, sizeof(kUtilityInternalCalls) / sizeof(kUtilityInternalCalls[0]));
        // The preference store reports a damaged file or a failed write through the log.
        apple::SetUserDefaultsErrorReporter(ReportPreferencesError);
    }
} s_HandIn;
}

