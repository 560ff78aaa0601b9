#pragma once
// What the device says about itself: the system's name and version, the processor
// architecture and count, the memory, the device's model and user-visible name, and an
// identifier of the installation. Answered from the running system (uname, sysconf,
// /proc/meminfo, the host name).

#include <string>
#include <string_view>

namespace apple
{
// "%s %s" of the system's name and version ("Linux 6.1.0-18-amd64").
std::string GetOperatingSystemText();
// The name of the local processor architecture, "UNKNOWN" when the system gives none.
std::string GetProcessorTypeText();
// ProcessorTypeName of the name the system gives; what GetProcessorTypeText answers.
std::string ProcessorTypeName(const char* machine);
// Processors online; at least 1.
int GetProcessorCount();
// The physical memory in megabytes: MemTotal of /proc/meminfo, else the system's page
// count times the page size; 0 when neither is known. Read once, then kept.
int GetPhysicalMemoryMB();
// What GetPhysicalMemoryMB answers from now on, as a device of that size would (tests);
// a negative amount goes back to the system's.
void SetPhysicalMemoryMB(int megabytes);
// MemTotal of a /proc/meminfo text ("MemTotal:  16303328 kB") in whole megabytes, at most
// INT32_MAX; -1 when the text holds no such line with a number and the unit "kB".
int ParseMemTotalMB(std::string_view meminfo);
// The hardware's machine text, as the device model, unless a model was set.
std::string GetDeviceModel();
// The device generation (OrmelEngine.iPhoneGeneration) of a model identifier ("iPhone7,2"):
// a family prefix and the number after the comma give the generation ("iPad2," 10 below 5,
// else 15), a model of a family with no such rule its family's unknown value (10001 iPhone,
// 10002 iPad, 10003 iPod touch), anything else 0.
int DeviceGenerationFromModel(std::string_view model);
// The generation of this device's model (a model set for a test counts).
int GetDeviceGeneration();
// The model identifier GetDeviceModel answers from now on ("iPad2,3"); empty goes back to
// the machine text.
void SetDeviceModel(const std::string& model);

// The platform's system version that the device's code paths test (banner types, the
// notification registration): 8.1 unless a test sets another. Not the desktop's kernel.
void SetSystemVersion(int major, int minor);
bool SystemVersionAtLeast(int major, int minor);
// The device's user-visible name: the host name; "" when it has none.
std::string GetDeviceName();
// An identifier of this installation, never of the hardware, in the form of a vendor
// identifier: a random UUID, upper-case hexadecimal in groups of 8-4-4-4-12
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), drawn on first use and kept in
// "DeviceIdentifier" beside the user defaults' file, so the next run answers the same. A
// kept file that does not hold such an identifier is replaced. Made once per process.
std::string GetDeviceUniqueIdentifier();
// The identifier kept in the file: read when the file holds one, otherwise drawn and
// written (a failed write is not reported: the identifier then lasts for this process).
std::string LoadOrCreateInstallationIdentifier(const std::string& path);
} // namespace apple
