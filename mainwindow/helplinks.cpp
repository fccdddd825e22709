/*
 * Maps Help menu item names to help pages or web addresses through one table, from which the
 * listing, the look-up and the page list are all derived. The table is built on first use and
 * never changed, so the spans and pointers handed out stay valid while the program runs.
 */
#include "mainwindow/helplinks.h"

#include "foundation/char16.h"

#include <algorithm>
#include <vector>

#ifndef ZORP_MAKER_SITE
#error "ZORP_MAKER_SITE (the maker's web site) is a setting of the build"
#endif

namespace {

// The empty u"" joins with the macro's text and makes the whole literal UTF-16, so the build
// setting must be a quoted string literal.
constexpr char16_t MakerSite[] = u"" ZORP_MAKER_SITE;
constexpr char16_t W3cSite[] = u"https://www.w3.org";
constexpr char16_t Section508Site[] = u"https://www.section508.gov/";
// The product as the query key "source" names it, and the reference's "v":
// product prefix, edition in capitals, version number.
constexpr char16_t SourceQuery[] = u"?source=ZorpVantor";
// Starts with "&" and therefore has to follow SourceQuery, which supplies the "?".
constexpr char16_t ReferenceVersion[] = u"&v=ZorpVANTOR140500";

std::u16string maker(std::u16string_view path)
{
    return MakerSite + std::u16string(path);
}

// Paths start with "/" because the site constant has no slash at its end. Section508Site does end
// in one, so the query is appended to it directly.
std::u16string w3c(std::u16string_view path)
{
    return W3cSite + std::u16string(path);
}

const std::vector<HelpLink>& table()
{
    static const std::vector<HelpLink> links = {
        {"HelpContents", true, u"getting_started.htm"},
        {"HelpGettingStarted", true, u"getting_started.htm"},
        {"ToolsHelp", true, u"tools.htm"},
        {"HelpOnline", false, maker(u"/v140/docs/")},
        {"HelpTavriskItem", false, fromUtf8(ZORP_ONLINE_SERVICE_ADDRESS)},
        {"LinksZorpHome", false, maker(u"/zorp/")},
        {"LinksSupport", false, maker(u"/zorp/support.php")},
        {"LinksSupportForum", false, maker(u"/forum/")},
        {"LinksWhatsNew", false, maker(u"/zorp/history.php")},
        {"LinksWorldWideWebConsortium", false, w3c(u"/")},
        {"LinksRecommendedResources", false, maker(u"/zorp/resources.php")},
        {"LinksReference", false, maker(u"/htmlandcssreference/") + SourceQuery + ReferenceVersion},
        {"LinksSection508Accessibility", false, Section508Site + std::u16string(SourceQuery)},
        {"LinksWCAG10", false, w3c(u"/TR/WAI-WEBCONTENT/")},
        {"LinksWCAG20", false, w3c(u"/TR/WCAG20/")},
        {"LinksSpecsCSS3", false, w3c(u"/Style/CSS/")},
        {"LinksSpecsCSS1", false, w3c(u"/TR/REC-CSS1")},
        {"LinksSpecsCSS21", false, w3c(u"/TR/CSS21/")},
        {"LinksSpecsHTML401", false, w3c(u"/TR/html401/")},
        {"LinksSpecsHTML5", false, w3c(u"/TR/html5/")},
        {"LinksSpecsXHTML10", false, w3c(u"/TR/xhtml1/")},
        {"LinksSpecsXHTML11", false, w3c(u"/TR/xhtml11/")},
    };
    return links;
}

} // namespace

std::span<const HelpLink> helpLinks()
{
    return table();
}

const HelpLink* findHelpLink(std::string_view item)
{
    // Compares the characters, not the pointers, and case counts: "linksSupport" finds nothing.
    for (const HelpLink& link : table())
        if (item == link.item) return &link;
    return nullptr;
}

std::span<const std::u16string> helpPageNames()
{
    // Runs once and keeps table order. HelpContents and HelpGettingStarted share a page, so the
    // three topic rows give two names: getting_started.htm, then tools.htm.
    static const std::vector<std::u16string> pages = [] {
        std::vector<std::u16string> names;
        for (const HelpLink& link : table())
            if (link.topic && std::find(names.begin(), names.end(), link.target) == names.end())
                names.push_back(link.target);
        return names;
    }();
    return pages;
}
