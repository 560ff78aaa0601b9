/*
 * Keeps the media authorisation answers in process-wide variables that the setters write and the
 * getters read back.
 */
#include "platform/apple/MediaAuthorization.h"

namespace apple
{
namespace
{
bool s_AnswersAuthorization = true;
int s_VideoStatus = kAVAuthorizationStatusNotDetermined;
int s_AudioStatus = kAVAuthorizationStatusNotDetermined;
} // namespace

bool CaptureDeviceAnswersAuthorization()
{
    return s_AnswersAuthorization;
}

void SetCaptureDeviceAnswersAuthorization(bool answers)
{
    s_AnswersAuthorization = answers;
}

int CaptureDeviceAuthorizationStatus(int kind)
{
    // A kind other than 1 or 2 reads as not determined.
    return kind == 1 ? s_VideoStatus : kind == 2 ? s_AudioStatus : kAVAuthorizationStatusNotDetermined;
}

void SetCaptureDeviceAuthorizationStatus(int kind, int status)
{
    // A status for another kind, such as 3, is dropped.
    if (kind == 1)
        s_VideoStatus = status;
    else if (kind == 2)
        s_AudioStatus = status;
}
} // namespace apple
