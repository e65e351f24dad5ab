#pragma once
// A fresh installation for one test: an empty data directory with its preferences, and every device and SDK
// stand-in, the network clock and the A/B values as at first launch. Everything goes back to in-memory
// defaults when the test ends.

#include <filesystem>

#include "game/mart/MyVantor.h"
#include "game/mart/TimeManager.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/Analytics.h"
#include "platform/scenes/ContentDir.h"
#include "platform/storage/DataDir.h"
#include "platform/services/Device.h"
#include "platform/services/Haptics.h"
#include "platform/services/Localization.h"
#include "platform/core/Log.h"
#include "platform/services/NetClock.h"
#include "platform/services/Notifications.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/services/PublisherSdk.h"
#include "tests/platform/SaveTestDir.h"

class AppTestEnv {
public:
    // Storage set up as the app does it: one data directory for data, preferences and saves.
    AppTestEnv() {
        ResetStandIns();
        DataDir::Set(dir_.Data());
        Prefs::Open(dir_.Data());
        SaveStore::Open(dir_.Data());
    }
    ~AppTestEnv() {
        ResetStandIns();
        DataDir::Set({});
        Prefs::Open({});
        SaveStore::Open({});
    }
    AppTestEnv(const AppTestEnv&) = delete;
    AppTestEnv& operator=(const AppTestEnv&) = delete;

    const std::filesystem::path& Data() const { return data_; }

    // The app quits and starts again on the same installation: preferences are read back from the file.
    void Relaunch() {
        PublisherSdk::Instance().Reset();
        Analytics::Instance().Reset();
        TimeManager::Reset();
        MyVantor::ResetABValues();
        Prefs::Open(dir_.Data());
        SaveStore::Open(dir_.Data());
    }

private:
    static void ResetStandIns() {
        PublisherSdk::Instance().Reset();
        AdsSdk::Instance().Reset();
        Analytics::Instance().Reset();
        Haptics::Instance().Reset();
        Notifications::Instance().Reset();
        Device::Instance().Reset();
        Localization::Instance().Reset();
        NetClock::Instance().Configure({});
        TimeManager::Reset();
        TimeManager::SetDeviceClock({}, {});
        MyVantor::ResetABValues();
        ContentDir::Reset();
        Log::ClearKept();
    }

    SaveTestDir dir_;
    std::filesystem::path data_ = dir_.Data();
};
