/*
 * Turns an image index into an icon for the window. One table pairs the indexes with an icon theme
 * name and a Qt standard pixmap. The lookup searches it, fetches the pixmap from the current style
 * and lets the desktop theme's icon win over it when the theme has one. No icon is kept here
 * between calls, so icons asked for after a change of style or theme follow the new one.
 */
#include "mainwindow/editoricons.h"

#include <QApplication>
#include <QStyle>

namespace {

// The index is stored in the row and not taken from the row's place, because the numbers have
// gaps: after DateTime (58) come Wizard (67), LinkCheckOnly (69) and Help (73).
struct EditorImageSource {
    int index;
    // A name for QIcon::fromTheme, converted from Latin-1 at the lookup, so it has to stay within
    // those characters.
    const char* themeName;
    // Only the enum value is held here. The icon itself needs the running application's style,
    // which does not exist yet when a constant table is built.
    QStyle::StandardPixmap fallback;
};

// The order of the rows has no effect on the result, but the search stops at the first match, so a
// second row for an index would not be reached. An index added to EditorImage needs a row here, or
// it gets a null icon. Fallbacks may repeat: Save and SaveAll share SP_DialogSaveButton and look
// alike where the theme has neither.
constexpr EditorImageSource sources[] = {
    {EditorImage::New, "document-new", QStyle::SP_FileIcon},
    {EditorImage::Open, "document-open", QStyle::SP_DialogOpenButton},
    {EditorImage::Save, "document-save", QStyle::SP_DialogSaveButton},
    {EditorImage::SaveAll, "document-save-all", QStyle::SP_DialogSaveButton},
    {EditorImage::Refresh, "view-refresh", QStyle::SP_BrowserReload},
    {EditorImage::Close, "document-close", QStyle::SP_DialogCloseButton},
    {EditorImage::Print, "document-print", QStyle::SP_FileDialogContentsView},
    {EditorImage::PrintPreview, "document-print-preview", QStyle::SP_FileDialogContentsView},
    {EditorImage::Undo, "edit-undo", QStyle::SP_ArrowBack},
    {EditorImage::Redo, "edit-redo", QStyle::SP_ArrowForward},
    {EditorImage::Cut, "edit-cut", QStyle::SP_DialogDiscardButton},
    {EditorImage::Copy, "edit-copy", QStyle::SP_FileLinkIcon},
    {EditorImage::Paste, "edit-paste", QStyle::SP_DialogApplyButton},
    {EditorImage::Find, "edit-find", QStyle::SP_FileDialogContentsView},
    {EditorImage::Replace, "edit-find-replace", QStyle::SP_FileDialogDetailedView},
    {EditorImage::Validate, "dialog-ok-apply", QStyle::SP_DialogApplyButton},
    {EditorImage::SpellCheck, "tools-check-spelling", QStyle::SP_DialogYesButton},
    {EditorImage::Exit, "application-exit", QStyle::SP_DialogCloseButton},
    {EditorImage::FullScreen, "view-fullscreen", QStyle::SP_TitleBarMaxButton},
    {EditorImage::WebBrowser, "internet-web-browser", QStyle::SP_DriveNetIcon},
    {EditorImage::OpenFromWeb, "document-open-remote", QStyle::SP_DriveNetIcon},
    {EditorImage::Indent, "format-indent-more", QStyle::SP_ArrowRight},
    {EditorImage::Unindent, "format-indent-less", QStyle::SP_ArrowLeft},
    {EditorImage::NextMessage, "go-down", QStyle::SP_ArrowDown},
    {EditorImage::PreviousMessage, "go-up", QStyle::SP_ArrowUp},
    {EditorImage::NextPage, "go-next", QStyle::SP_ArrowRight},
    {EditorImage::PreviousPage, "go-previous", QStyle::SP_ArrowLeft},
    {EditorImage::FirstDocument, "go-first", QStyle::SP_MediaSkipBackward},
    {EditorImage::LastDocument, "go-last", QStyle::SP_MediaSkipForward},
    {EditorImage::Options, "preferences-system", QStyle::SP_FileDialogDetailedView},
    {EditorImage::About, "help-about", QStyle::SP_MessageBoxInformation},
    {EditorImage::LineNumbers, "format-list-ordered", QStyle::SP_FileDialogListView},
    {EditorImage::WordWrap, "format-justify-fill", QStyle::SP_ToolBarVerticalExtensionButton},
    {EditorImage::SpecialSymbols, "format-text-symbol", QStyle::SP_FileDialogInfoView},
    {EditorImage::SplitView, "view-split-left-right", QStyle::SP_TitleBarNormalButton},
    {EditorImage::HorizontalSplit, "view-split-top-bottom", QStyle::SP_TitleBarShadeButton},
    {EditorImage::LineHighlight, "format-text-bold", QStyle::SP_DialogApplyButton},
    {EditorImage::ExternalViewer, "document-preview", QStyle::SP_ComputerIcon},
    {EditorImage::Shell, "folder", QStyle::SP_DirIcon},
    {EditorImage::Tidy, "format-justify-left", QStyle::SP_FileDialogListView},
    {EditorImage::Stop, "process-stop", QStyle::SP_BrowserStop},
    {EditorImage::CheckLinks, "media-playback-start", QStyle::SP_MediaPlay},
    {EditorImage::TopStyle, "text-css", QStyle::SP_FileIcon},
    {EditorImage::NetworkOptions, "preferences-system-network", QStyle::SP_DriveNetIcon},
    {EditorImage::Clear, "edit-clear", QStyle::SP_DialogResetButton},
    {EditorImage::SelectAll, "edit-select-all", QStyle::SP_DialogApplyButton},
    {EditorImage::GoToLine, "go-jump", QStyle::SP_ArrowRight},
    {EditorImage::Bookmark, "bookmark-new", QStyle::SP_DialogYesButton},
    {EditorImage::Update, "system-software-update", QStyle::SP_BrowserReload},
    {EditorImage::Export, "document-export", QStyle::SP_DialogSaveButton},
    {EditorImage::ResultsWindow, "view-list-details", QStyle::SP_FileDialogDetailedView},
    {EditorImage::Error, "dialog-error", QStyle::SP_MessageBoxCritical},
    {EditorImage::Warning, "dialog-warning", QStyle::SP_MessageBoxWarning},
    {EditorImage::Message, "dialog-information", QStyle::SP_MessageBoxInformation},
    {EditorImage::Comment, "dialog-question", QStyle::SP_MessageBoxQuestion},
    {EditorImage::Folder, "folder-open", QStyle::SP_DirOpenIcon},
    {EditorImage::Tag, "text-html", QStyle::SP_FileIcon},
    {EditorImage::Color, "color-picker", QStyle::SP_DesktopIcon},
    {EditorImage::DateTime, "x-office-calendar", QStyle::SP_FileDialogInfoView},
    {EditorImage::Wizard, "system-run", QStyle::SP_CommandLink},
    {EditorImage::LinkCheckOnly, "insert-link", QStyle::SP_FileLinkIcon},
    {EditorImage::Help, "help-contents", QStyle::SP_DialogHelpButton},
};

} // namespace

// Searches row by row. For 67 it passes the rows up to DateTime, stops at Wizard and gives the
// theme's "system-run", or SP_CommandLink without one. It needs an existing QApplication, as the
// fallback comes from its style.
QIcon editorIcon(int index)
{
    for (const EditorImageSource& source : sources) {
        if (source.index != index) continue;
        const QIcon fallback = QApplication::style()->standardIcon(source.fallback);
        return QIcon::fromTheme(QString::fromLatin1(source.themeName), fallback);
    }
    // None (-1) and the unused numbers, such as 59, end here with an icon that draws nothing.
    return {};
}
