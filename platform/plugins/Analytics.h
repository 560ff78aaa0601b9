#pragma once
// In-process stand-ins for the two analytics clients the application delegate configures at
// launch: the analytics measurement client and the audience-measurement client. They keep
// what they are told and record each call as a line of text ("measurement <call> ...",
// "audience <call> ..."). The audience client's publisher secret is kept but never recorded
// or printed: a test reads it back through AudiencePublisherSecret. Main thread only.

#include <string>
#include <utility>
#include <vector>

namespace plugins
{
// The measurement client's own version text.
std::string MeasurementClientVersion();
void MeasurementConfigure(const std::string& reportSuite, const std::string& trackingServer);
void MeasurementSetOfflineTracking(bool enabled);
void MeasurementSetLifecycleSessionTimeout(int seconds);
void MeasurementSetPersistentContextData(const std::vector<std::pair<std::string, std::string>>& data);
void MeasurementSetAutomaticTracking(int option);

void AudienceSetApplicationContext();
void AudienceSetApplicationName(const std::string& name);
void AudienceSetCustomerIdentifier(const std::string& identifier);
void AudienceSetPublisherSecret(const std::string& secret);
std::string AudiencePublisherSecret();

std::vector<std::string> AnalyticsCalls();
void ResetAnalytics();
} // namespace plugins
