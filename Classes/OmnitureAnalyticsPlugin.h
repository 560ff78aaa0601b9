#pragma once
// The application delegate in use: the controller's launching, then the two analytics clients
// configured. Their settings (report suite, tracking server, customer identifier, publisher
// secret, the product's short name) are the build's configuration, handed in through the
// environment ("ORMEL_ANALYTICS_REPORT_SUITE", "ORMEL_ANALYTICS_TRACKING_SERVER",
// "ORMEL_ANALYTICS_CUSTOMER_ID", "ORMEL_ANALYTICS_PUBLISHER_SECRET", "ORMEL_APP_SHORT_NAME");
// the source holds none of them and nothing logs the secret. The versions reported are the
// bundle's Info.plist's.

#include "Classes/OrmelAppController.h"

class OmnitureAnalyticsPlugin : public OrmelAppController
{
public:
    using OrmelAppController::OrmelAppController;
    bool DidFinishLaunchingWithOptions(apple::UIApplication& application, const apple::LaunchOptions& options) override;
};

// The shell's delegate classes and the load hooks of the subclasses the program links, as the
// platform runs them before main: "OrmelAppController", then "OmnitureAnalyticsPlugin" taking
// over. Repeated calls change nothing.
void RegisterShellDelegateClasses();
