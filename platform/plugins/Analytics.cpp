/*
 * Keeps an in-memory log of measurement and audience calls, plus one secret held apart from it.
 * Setters turn their arguments into a line of text and pass it to a shared helper that appends it
 * under a mutex, while readers return copies taken under the same mutex. A reset empties both the
 * log and the secret.
 */
#include "platform/plugins/Analytics.h"

#include <mutex>

namespace plugins
{
namespace
{
std::mutex s_AnalyticsMutex;
std::vector<std::string> s_AnalyticsCalls;
std::string s_PublisherSecret;

// Takes the mutex itself, so a caller must not already hold it: std::mutex is not recursive.
void RecordAnalyticsCall(std::string line)
{
    std::lock_guard<std::mutex> lock(s_AnalyticsMutex);
    s_AnalyticsCalls.push_back(std::move(line));
}
} // namespace

std::string MeasurementClientVersion()
{
    return "4.13.0";
}

void MeasurementConfigure(const std::string& reportSuite, const std::string& trackingServer)
{
    RecordAnalyticsCall("measurement Configure " + reportSuite + " " + trackingServer);
}

void MeasurementSetOfflineTracking(bool enabled)
{
    RecordAnalyticsCall(std::string("measurement SetOfflineTracking ") + (enabled ? "1" : "0"));
}

void MeasurementSetLifecycleSessionTimeout(int seconds)
{
    RecordAnalyticsCall("measurement SetLifecycleSessionTimeout " + std::to_string(seconds));
}

void MeasurementSetPersistentContextData(const std::vector<std::pair<std::string, std::string>>& data)
{
    // Pairs keep their order and duplicates: (a, 1) then (b, 2) adds " a=1 b=2", and an empty list
    // leaves the bare call name.
    std::string line = "measurement SetPersistentContextData";
    for (const auto& [key, value] : data)
        line += " " + key + "=" + value;
    RecordAnalyticsCall(line);
}

void MeasurementSetAutomaticTracking(int option)
{
    RecordAnalyticsCall("measurement SetAutomaticTracking " + std::to_string(option));
}

void AudienceSetApplicationContext()
{
    RecordAnalyticsCall("audience SetApplicationContext");
}

void AudienceSetApplicationName(const std::string& name)
{
    RecordAnalyticsCall("audience SetApplicationName " + name);
}

void AudienceSetCustomerIdentifier(const std::string& identifier)
{
    RecordAnalyticsCall("audience SetCustomerIdentifier " + identifier);
}

void AudienceSetPublisherSecret(const std::string& secret)
{
    {
        // This scope ends before the call is recorded, because the recording helper locks the same
        // mutex.
        std::lock_guard<std::mutex> lock(s_AnalyticsMutex);
        s_PublisherSecret = secret;
    }
    // The secret itself never goes into the record.
    RecordAnalyticsCall(std::string("audience SetPublisherSecret ") + (secret.empty() ? "(none)" : "(set)"));
}

std::string AudiencePublisherSecret()
{
    std::lock_guard<std::mutex> lock(s_AnalyticsMutex);
    return s_PublisherSecret;
}

std::vector<std::string> AnalyticsCalls()
{
    std::lock_guard<std::mutex> lock(s_AnalyticsMutex);
    return s_AnalyticsCalls;
}

void ResetAnalytics()
{
    std::lock_guard<std::mutex> lock(s_AnalyticsMutex);
    // Swapping with a temporary gives up the storage, which clear() may keep.
    std::vector<std::string>().swap(s_AnalyticsCalls);
    std::string().swap(s_PublisherSecret);
}
} // namespace plugins
