#pragma once
// A fresh installation for one test: an empty data directory with its preferences, and every device and SDK
// stand-in, the network clock and the A/B values as at first launch. Everything goes back to in-memory
// defaults when the test ends.

#include <filesystem>

#include "foundation/MyVantor.h"
#include "foundation/PlayerStats.h"
#include "foundation/TimeManager.h"
#include "platform/Analytics.h"
#include "platform/ContentDir.h"
#include "platform/DataDir.h"
#include "platform/Device.h"
#include "platform/Haptics.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/NetClock.h"
#include "platform/Notifications.h"
#include "platform/Prefs.h"
#include "platform/SaveStore.h"
#include "platform/PublisherSdk.h"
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
        Analytics::Instance().Reset();
        Haptics::Instance().Reset();
        Notifications::Instance().Reset();
        Device::Instance().Reset();
        Localization::Instance().Reset();
        NetClock::Instance().Configure({});
        TimeManager::Reset();
        TimeManager::SetDeviceClock({}, {});
        MyVantor::ResetABValues();
        PlayerStats::SetSource({});
        ContentDir::Reset();
        Log::ClearKept();
    }

    SaveTestDir dir_;
    std::filesystem::path data_ = dir_.Data();
};
