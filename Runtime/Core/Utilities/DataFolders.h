#pragma once
// The folders the application reads and writes: the data folder inside the application
// bundle, its streaming folder, the persistent documents folder and the temporary cache.

#include <string>

// Where the platform keeps the bundle and the user's folders. The defaults are the platform
// layer's answers (platform/apple/SharedApplication: the bundle the shell names, else the
// program's folder; the user's data and cache folders with an "Ormel" folder inside);
// tests install their own.
struct PlatformFolders
{
    std::string (*applicationBundlePath)();
    std::string (*userDocumentsFolder)();
    std::string (*userCachesFolder)();
};

// Members left null keep the defaults.
void SetPlatformFolders(const PlatformFolders& folders);

std::string GetDataPath();
std::string GetStreamingAssetsPath();
// Created with every missing level when absent; empty when the platform gives none or the
// folder cannot be created.
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();
