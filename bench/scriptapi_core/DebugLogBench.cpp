// Debug.Log from a script against a bare ReportLogMessage of the same entry, and with a
// script log handler registered through Application.RegisterLogCallback: every entry then
// also calls Application.CallLogCallback, which calls the handler with the message, the stack
// trace and the log type. The console lines are swallowed in all three, so the ratios show
// what the script side and the handler add to the log's own work.
#include <cstdarg>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/ScriptBindings/UtilityBindings.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"

namespace
{
struct LogReceiver : brevix::Object
{
    static int32_t s_Calls;
    static void OnLog(brevix::String*, brevix::String*, OrmelEngine::LogType) { ++s_Calls; }
    BREVIX_CLASS(LogReceiver)
};
int32_t LogReceiver::s_Calls;

BREVIX_DEFINE_CLASS(LogReceiver, brevix::Object, "Bench.dll", "Bench", "LogReceiver", brevix::kTypePublic)
{
    d.AddMethod<&LogReceiver::OnLog>("OnLog", brevix::kMethodPublic, {"condition", "stackTrace", "type"});
}

int Swallow(int, const char*, va_list)
{
    return 0;
}

void BM_ReportLogMessage(benchmark::State& state)
{
    for (auto _ : state)
        ReportLogMessage("The kart crossed the line", 0, kDebugLogFile, kDebugLogLine, 0x4400, 0, 0);
}

void BM_DebugLog(benchmark::State& state)
{
    brevix::String* message = brevix::NewStringUtf8("The kart crossed the line");
    for (auto _ : state)
        OrmelEngine::Debug::Log(message);
}

void BM_DebugLogWithCallback(benchmark::State& state)
{
    brevix::String* message = brevix::NewStringUtf8("The kart crossed the line");
    using OrmelEngine::Application;
    const brevix::Method* onLog = brevix::ClassFindMethod(LogReceiver::StaticClass(), "OnLog", 3, 0);
    Application::RegisterLogCallback(brevix::NewDelegate<Application::LogCallback>(nullptr, onLog));
    for (auto _ : state)
        OrmelEngine::Debug::Log(message);
    Application::RegisterLogCallback(nullptr);
    benchmark::DoNotOptimize(LogReceiver::s_Calls);
}

BENCHMARK(BM_ReportLogMessage);
BENCHMARK(BM_DebugLog);
BENCHMARK(BM_DebugLogWithCallback);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts("Bench.dll");
    SetConsoleOutputHook(Swallow);
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"BM_DebugLog", "BM_ReportLogMessage", 5.0},
                                        {"BM_DebugLogWithCallback", "BM_ReportLogMessage", 6.0}});
}
