/*
 * Computes the start values of the user-interface settings. Screen-dependent bounds, list limits
 * and folders come first; then the stored file filters are merged with the built-in ones, and the
 * dialog's filter text is built from the result, so that step must follow the merge. A failed
 * write of the merged list is shown to the user and marked in the shared state, while construction
 * still runs to its end.
 */
#include "app/interfaceclass.h"

#include "app/registrykeys.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "foundation_qt/qtext.h"
#include "foundation/jkregistryexw.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// In the order they are put to the front: "All Files (*.*)" ends up first.
constexpr const char16_t* BuiltInFileFilters[] = {
    u"XML Files (*.xml,*.xsd)",
    u"WML Files (*.wml)",
    u"Web Files (*.css;*.htm;*.html;*.php;*.php?;*.asp;*.xht;*.?html;*.shtm;*.asa;*.?spx;*.js;*.jsp;*.cfm;*.cfml;"
    u"*.dwt;*.smi;*.smil;*.tpl;*.wml;*.htaccess)",
    u"VBScript Files (*.vb;*.vbs;*.bas)",
    u"Text Files (*.txt)",
    u"SMIL Files (*.smi;*.smil)",
    u"RealText Files (*.rt)",
    u"PHP/ASP/JSP/CFM Files (*.php;*.php?;*.asa;*.asp;*.?spx;*.jsp;*.cfm;*.cfml)",
    u"Perl Files (*.perl;*.pl;*.pls,*.plx;*.pm;*.cgi)",
    u"Pascal/Delphi Files (*.pas)",
    u"JavaScript Files (*.js)",
    u"HTML Files (*.htm;*.html;*.xht;*.?html;*.shtm;*.tpl)",
    u"Graphic Files (*.bmp;*.gif;*.jpg;*.jpeg;*.png)",
    u"CSS Files (*.css)",
    u"C/C++ Files (*.c;*.cpp;*.h;*.hpp)",
    u"All Files (*.*)",
};

}  // namespace

interfaceclass::interfaceclass(JkRegistryExW* registry, volatileclass* state)
{
    setScreenDefaults();
    recentFiles.maxCount = 15;
    recentFolders.maxCount = 15;
    openInWebBrowser.maxCount = 20;
    openFromWebUrls.maxCount = 30;
    openFromWebAgents.maxCount = 30;
    openFromWebLanguages.maxCount = 30;
    openFromWebUserNames.maxCount = 20;
    openFromWebPasswords.maxCount = 20;
    batchWizardFormPosition.setString(DefaultBatchWizardFormPosition);
    const StrStoreW home(viewOf(QDir::homePath()));
    selectedFolder = home;
    selectedFolder2 = home;
    mergeFileFilters(registry, state);
    buildDialogFilter();
}

int32_t interfaceclass::defaultResultsHeight(int workAreaHeight, int lineSpacing)
{
    constexpr int Rows = 13;
    constexpr int RowPadding = 4;   // a list row is a line of text and a little
    // A line spacing of 16 asks for 13 rows of 20 pixels, 260 in all. A work area 1040 high allows
    // up to 346 and leaves that as it is; one 600 high cuts it to 200. The inner max keeps the
    // upper bound from falling below 150, since std::clamp needs its bounds in order.
    return std::clamp((lineSpacing + RowPadding) * Rows, 150, std::max(150, workAreaHeight / 3));
}

void interfaceclass::setScreenDefaults()
{
    // Screens and fonts need a QGuiApplication. With another kind of application, or none, the
    // cast gives null and the defaults of the class stand.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    horzSplit1Position = defaultResultsHeight(area.height(), QFontMetrics(QGuiApplication::font()).lineSpacing());
    // Width and height are decided separately. A work area 1024 wide gives left 20 and width 984;
    // a narrower one keeps 10 and 780.
    if (area.width() > 1023) {
        mainFormLeft = 20;
        mainFormWidth = area.width() - 2 * mainFormLeft;
    }
    if (area.height() > 767) {
        mainFormTop = 20;
        mainFormHeight = area.height() - 2 * mainFormTop;
    }
}

void interfaceclass::mergeFileFilters(JkRegistryExW* registry, volatileclass* state)
{
    // Every stored entry is read, whatever "NumberOfStrings" says or whether it is there.
    fileFilters.maxCount = -1;
    fileFilters.loadFromRegistry(registry, registry::Root::CurrentUser, FileFiltersRegistryKey,
                                 std::numeric_limits<int>::max(), 0);
    // The limit returns after the load and before the built-in filters are added, so it governs
    // the merged list and not the reading.
    fileFilters.maxCount = MaxFileFilters;
    // A stored "text files (*.log)" matches the built-in "Text Files (*.txt)" up to the
    // parenthesis; it moves to the front with its own text kept.
    for (const char16_t* filter : BuiltInFileFilters)
        fileFilters.addStringEx2(filter, StringArrayStoreW::WideText, nullptr,
                                 StringArrayStoreW::RemoveEqual | StringArrayStoreW::CompareToParen |
                                     StringArrayStoreW::TakeReplacedText);
    if (fileFilters.saveToRegistry(registry, registry::Root::CurrentUser, FileFiltersRegistryKey, -2, 0)) return;

    StrStoreW text(u"The list of file filters could not be written to the settings (key \"");
    text.append(FileFiltersRegistryKey);
    text.append(u"\"). The settings store may be read-only, full or damaged.\n\n"
                u"Make sure that the settings folder is writable, then start the program again.");
    TaskMessageBox(nullptr, text.getText(), u"Zorp: Cannot Write Settings", 0x10010,
                   u"Can't write settings. Can't continue.");
    // The constructor has no result to return, so the failure is passed on through the state; when
    // that is null, the message is the only sign.
    if (state) state->setDLLBad();
}

void interfaceclass::buildDialogFilter()
{
    dialogFilter.clear();
    // Stays 1 when no usable entry holds "Web Files".
    webFilesFilterNumber = 1;
    // Counts the entries that reach the dialog text. It can fall behind the loop index, because
    // entries without a pattern part are skipped.
    int kept = 0;
    for (unsigned i = 0; i < fileFilters.getCount(); ++i) {
        const StringArrayStoreObject* entry = fileFilters.getPointer(i);
        if (!entry) continue;
        StrStoreW text(*entry);
        text.trimWhitespace(0);
        // The view points into text, which must therefore stay unchanged until the last use of the
        // view below.
        const std::u16string_view view = text.view();
        const std::size_t open = view.find(u'(');
        // The size test guards the unsigned subtraction below. In "All (*.*)" the parenthesis is
        // at 4 and the size is 9, so the 3 characters from 5 on are taken; "All ()" passes with
        // empty patterns.
        if (open == std::u16string_view::npos || view.size() < open + 2 || view.back() != u')') continue;
        StrStoreW patterns(view.substr(open + 1, view.size() - open - 2));
        patterns.trimWhitespace(0);
        // The separator goes before each entry but the first, so two entries give "A (*.a)|*.a|B
        // (*.b)|*.b" with no bar at the end.
        if (kept++ > 0) dialogFilter.appendChar(u'|');
        dialogFilter.append(text);
        dialogFilter.appendChar(u'|');
        dialogFilter.append(patterns);
        // The count already includes this entry, which makes the number 1-based; a later match
        // replaces an earlier one.
        if (view.find(u"Web Files") != std::u16string_view::npos) webFilesFilterNumber = kept;
    }
}
