#pragma once
// The capture device's authorisation for a kind of media (1 video, 2 audio), as the user
// answered the system's question; tests set the answers. Nothing was asked: not determined.

namespace apple
{
enum AVAuthorizationStatus
{
    kAVAuthorizationStatusNotDetermined = 0,
    kAVAuthorizationStatusRestricted = 1,
    kAVAuthorizationStatusDenied = 2,
    kAVAuthorizationStatusAuthorized = 3
};
// Systems before 7.0 have no question to answer.
bool CaptureDeviceAnswersAuthorization();
void SetCaptureDeviceAnswersAuthorization(bool answers);
int CaptureDeviceAuthorizationStatus(int kind);
void SetCaptureDeviceAuthorizationStatus(int kind, int status);
} // namespace apple
