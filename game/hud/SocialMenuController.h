#pragma once
// The social pop-up of the second and third marts: a button per social page, and cash paid once per page
// (twice the amount for the Discord invite). The cash is paid, and saved, the moment the page is opened.

#include <string>
#include <vector>

#include "platform/core/Engine.h"

class Label;

class SocialMenuController : public Component {
    PLUMBURY_COMPONENT(SocialMenuController, Component)
public:
    // The services, in the order of the three lists below.
    enum Service { Discord = 0, Instagram = 1, TikTok = 2, ServiceCount = 3 };
    static constexpr const char* kPaidPrefs[ServiceCount] = {"DiscordCash", "InstagramCash", "TikTokCash"};

    // ---------------------------------------------------------------- Editor-set
    std::vector<Handle<Label>> cashTextList;
    std::vector<Handle<GameObject>> checkMarkList;
    std::vector<Handle<GameObject>> cashHolderList;
    std::string discordUrl, instagramUrl, tikTokUrl, pellamTwitterUrl, tovikTwitterUrl;

    // ---------------------------------------------------------------- State
    int cashAmount = 0;  // the cheapest open unlock mat's price when the pop-up started

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // The reward of a service: twice cashAmount for Discord, cashAmount for the others.
    int RewardFor(Service service) const;
    void UpdateButton();

    // Buttons
    void OnPressDiscordButton();
    void OnPressInstagramButton();
    void OnPressTikTokButton();
    void OnPressPellamTwitterButton();
    void OnPressTovikTwitterButton();
    void OnPressCloseButton();

protected:
    void Start() override;

private:
    void PressService(Service service, const char* name, const std::string& url);
    void OpenLink(const std::string& url) const;
};
