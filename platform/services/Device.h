#pragma once
// What the game asks of the device: the app's version text, the device model, URL form-encoding, opening
// links (recorded, never handed to a shell) and keeping the screen awake. Main thread only.

#include <string>
#include <string_view>
#include <vector>

class Device {
public:
    // The running app's version, shown in the settings and support mail and stored as the first version played.
    static constexpr std::string_view kAppVersion = "1.6.0";

    static Device& Instance();

    // Identity
    static std::string_view AppVersion() { return kAppVersion; }
    // The operating system and machine, e.g. "Linux x86_64"; no host or user name.
    static std::string Model();

    // Text
    // application/x-www-form-urlencoded: space becomes '+', A-Z a-z 0-9 - . _ ~ stay, every other byte
    // (UTF-8 bytes included) becomes %XX in upper-case hex.
    static std::string FormEncode(std::string_view text);

    // Links
    // Records the link the player asked to open (the window backend may show it); empty links are ignored.
    void OpenUrl(std::string_view url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    // Screen
    void SetKeepScreenAwake(bool awake) { keepScreenAwake_ = awake; }
    bool KeepScreenAwake() const { return keepScreenAwake_; }

    void Reset();

private:
    std::vector<std::string> openedUrls_;
    bool keepScreenAwake_ = false;
};
