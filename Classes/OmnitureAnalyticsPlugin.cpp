/*
 * Sets up analytics when the application launches and makes the delegate that does so the
 * application's own. RegisterShellDelegateClasses registers a factory for the plain controller and
 * one for the analytics subclass, then names the subclass as the override. At launch the subclass
 * runs the base controller's launch first, then configures measurement and audience tracking from
 * environment variables.
 */
#include "Classes/OmnitureAnalyticsPlugin.h"

#include <cstdlib>
#include <string>

#include "platform/apple/InfoPlist.h"
#include "platform/plugins/Analytics.h"

namespace
{
// An unset variable becomes an empty string, because a std::string must not be built from a null
// pointer; callers cannot tell unset from empty.
std::string AnalyticsSetting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The place of the analytics subclass's load hook among the image's loadable categories:
// after every kit's own subclass.
const int kOmnitureLoadOrder = 100;
} // namespace

bool OmnitureAnalyticsPlugin::DidFinishLaunchingWithOptions(apple::UIApplication& application,
                                                            const apple::LaunchOptions& options)
{
    OrmelAppController::DidFinishLaunchingWithOptions(application, options);
    // Read once, as both the measurement context data and the audience settings below carry the
    // same name.
    std::string appName = AnalyticsSetting("ORMEL_APP_SHORT_NAME");
    plugins::MeasurementConfigure(AnalyticsSetting("ORMEL_ANALYTICS_REPORT_SUITE"),
                                  AnalyticsSetting("ORMEL_ANALYTICS_TRACKING_SERVER"));
    plugins::MeasurementSetOfflineTracking(true);
    plugins::MeasurementSetLifecycleSessionTimeout(1800);
    // The client's version, then the bundle's two versions: "%@:%@:%@".
    std::string sdkVersion = plugins::MeasurementClientVersion() + ":" + apple::GetInfoPlistString("CFBundleVersion") +
                             ":" + apple::GetInfoPlistString("CFBundleShortVersionString");
    plugins::MeasurementSetPersistentContextData({{"appName", appName}, {"sdkVersion", sdkVersion}});
    plugins::MeasurementSetAutomaticTracking(1);
    plugins::AudienceSetApplicationContext();
    plugins::AudienceSetApplicationName(appName);
    plugins::AudienceSetCustomerIdentifier(AnalyticsSetting("ORMEL_ANALYTICS_CUSTOMER_ID"));
    plugins::AudienceSetPublisherSecret(AnalyticsSetting("ORMEL_ANALYTICS_PUBLISHER_SECRET"));
    return true;
}

void RegisterShellDelegateClasses()
{
    // Makes later calls do nothing, so the classes and the override are registered once per
    // process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    apple::RegisterDelegateClass("OrmelAppController", []() -> std::unique_ptr<apple::UIApplicationDelegate> {
        return std::make_unique<OrmelAppController>();
    });
    apple::RegisterDelegateClass("OmnitureAnalyticsPlugin", []() -> std::unique_ptr<apple::UIApplicationDelegate> {
        return std::make_unique<OmnitureAnalyticsPlugin>();
    });
    // The name has to match the string registered just above, since the delegate is chosen by name
    // and not by type.
    apple::OverrideAppDelegate("OmnitureAnalyticsPlugin", kOmnitureLoadOrder);
}
