/*
 * Parses the bytes as JSON, takes the result into script values and back, and judges the outcome
 * by a prediction made beforehand. If HoldsOther finds a value the conversion must refuse, only
 * the expected refusal passes; otherwise only an equal round trip does. Bytes that do not parse
 * end early and are no fault.
 */
#include "tests/fuzz/PropertyListConversionHarness.h"

#include <string>

#include "Runtime/ScriptBindings/PropertyListConversion.h"
#include "platform/apple/PropertyList.h"
#include "platform/script_runtime/Exception.h"
#include "support/ScriptProcessStart.h"
#include "tests/fuzz/FuzzerStart.h"

namespace propertylistfuzz
{
bool HoldsOther(const apple::PropertyListValue& value)
{
    if (value.kind == apple::PropertyListValue::Kind::Other)
        return true;
    for (const apple::PropertyListValue& element : value.elements)
        if (HoldsOther(element))
            return true;
    for (const auto& entry : value.entries)
        if (HoldsOther(entry.second))
            return true;
    return false;
}

void Start()
{
    // Started on first use because both the fuzz target and the tests come in through the run
    // function, with no start step of their own.
    static bool started = false;
    if (started)
        return;
    started = true;
    StartFuzzedProcess();
    StartEngineWithScriptImage("Assembly-CSharp.dll");
    SilenceEngineConsole();
}
} // namespace propertylistfuzz

PropertyListConversionFuzzReport RunPropertyListConversionInput(const uint8_t* data, size_t size)
{
    propertylistfuzz::Start();
    PropertyListConversionFuzzReport report;
    apple::PropertyListValue payload;
    std::string error;
    report.parsed = apple::ParsePropertyListJson(std::string(reinterpret_cast<const char*>(data), size),
                                                 "fuzzed payload", payload, error);
    if (!report.parsed)
        return report;
    const bool refusable = propertylistfuzz::HoldsOther(payload);
    try
    {
        brevix::Object* script = PlatformValueToScript(payload);
        std::optional<apple::PropertyListValue> back = ScriptValueToPlatform(script);
        report.converted = true;
        // A payload that should have been refused is a fault even when it comes back equal.
        report.fault = refusable || !back.has_value() || !(*back == payload);
    }
    catch (const brevix::ScriptException& e)
    {
        brevix::Exception* raised = e.object();
        report.fault = !refusable || brevix::ToUtf8(raised->_message) != "Invalid key/value type.";
    }
    return report;
}
