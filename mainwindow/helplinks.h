#pragma once
// The Help menu's topics and web links: which item opens which help page (the
// engine's help display, 35002) or web address (its address display, 35001).
// The maker's addresses follow the build's maker-site setting.

#include <span>
#include <string>
#include <string_view>

struct HelpLink {
    const char* item;        // the menu item's name
    bool topic;              // a help page of the Documentation folder, else a web address
    std::u16string target;
};

// Every item of the Help menu, its Links submenu and the Tools menu's help.
std::span<const HelpLink> helpLinks();
// The link of the item, or null.
const HelpLink* findHelpLink(std::string_view item);
// The help pages these items open, each once.
std::span<const std::u16string> helpPageNames();

// The address of the maker's online checking service (the Help menu shows it
// as the caption of its item).
#define ZORP_ONLINE_SERVICE_ADDRESS ZORP_MAKER_SITE "/tavrisk/"
