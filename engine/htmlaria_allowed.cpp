#include "engine/htmlaria.h"

#include <algorithm>
#include <iterator>

namespace HtmlAria {

namespace {

struct Allowed {
    std::string_view element;
    std::string_view roles;   // " "-separated, the implicit role among them
};

// Elements that take only some roles. Others take any role, or none where
// the document cannot show them (head, script ...), which is left to the
// attribute tables.
constexpr Allowed allowedRoles[] = {
    {"h1", "heading tab none presentation doc-subtitle"},
    {"h2", "heading tab none presentation doc-subtitle"},
    {"h3", "heading tab none presentation doc-subtitle"},
    {"h4", "heading tab none presentation doc-subtitle"},
    {"h5", "heading tab none presentation doc-subtitle"},
    {"h6", "heading tab none presentation doc-subtitle"},
    {"ul", "list directory group listbox menu menubar none presentation radiogroup tablist toolbar tree"},
    {"ol", "list directory group listbox menu menubar none presentation radiogroup tablist toolbar tree"},
    {"menu", "list directory group listbox menu menubar none presentation radiogroup tablist toolbar tree"},
    {"nav", "navigation doc-index doc-pagelist doc-toc menu menubar none presentation tablist"},
    {"article", "article application document feed main none presentation region"},
    {"aside", "complementary doc-dedication doc-example doc-footnote doc-glossary doc-pullquote doc-tip feed none "
              "note presentation region search"},
    {"header", "banner group none presentation"},
    {"footer", "contentinfo group none presentation doc-footnote"},
    {"section", "region alert alertdialog application banner complementary contentinfo dialog document feed group "
                "log main marquee navigation none note presentation search status tabpanel doc-abstract "
                "doc-acknowledgments doc-afterword doc-appendix doc-bibliography doc-chapter doc-colophon "
                "doc-conclusion doc-credit doc-credits doc-dedication doc-endnotes doc-epigraph doc-epilogue "
                "doc-errata doc-example doc-foreword doc-glossary doc-index doc-introduction doc-notice "
                "doc-pagelist doc-part doc-preface doc-prologue doc-pullquote doc-qna doc-toc"},
    // An img with text in "alt"; without "alt" it may also be none or presentation.
    {"img", "img button checkbox link math menuitem menuitemcheckbox menuitemradio meter option progressbar radio "
            "scrollbar separator slider switch tab treeitem doc-cover"},
    {"main", "main"},
    {"button", "button checkbox combobox gridcell link menuitem menuitemcheckbox menuitemradio option radio "
               "separator slider switch tab treeitem"},
    {"form", "form search none presentation"},
    {"fieldset", "group none presentation radiogroup"},
    {"hr", "separator none presentation doc-pagebreak"},
    {"details", "group"},
    {"textarea", "textbox"},
    {"select", "combobox listbox menu"},
    {"option", "option"},
    {"dl", "group list none presentation"},
};

} // namespace

bool roleAllowed(std::string_view element, std::string_view role)
{
    auto it = std::find_if(std::begin(allowedRoles), std::end(allowedRoles),
                           [&](const Allowed& a) { return a.element == element; });
    if (it == std::end(allowedRoles)) return true;
    std::string_view roles = it->roles;
    for (std::size_t start = 0; start < roles.size();) {
        std::size_t end = std::min(roles.find(' ', start), roles.size());
        if (roles.substr(start, end - start) == role) return true;
        start = end + 1;
    }
    return false;
}

} // namespace HtmlAria
