#pragma once
// SpellCommands: the main window's spell-check commands and live spelling.
// It checks the current document, every document of the current pane one
// after the other, or the selected text, each in the spell checker's modal
// dialog; opens the spelling options; and turns live spelling on and off.
// Made by the window's constructor, which registers both editor panes for
// live spelling through it. Owned by the window.
//
// Live spelling has one setting, interface "Flags3" bit 0x80; the checker's
// live-spelling option and the Live Spelling check mark follow it
// (RebuildMenus Rebuild::LiveSpelling). The panes show marks only for
// documents whose file-type scheme has live spelling (bit 0x4).
//
// The dual-capitals option is off while a check command runs and is put
// back when it ends, however it ends. After a command that checked, the
// checker's configuration (with the options as the user set them) and the
// user's added words are saved.

#include "editortools/livespelling.h"

#include <QPointer>

#include <array>

class QsciScintilla;
class TZorpQEForm;

class SpellCommands {
public:
    // Mode bits of JkSpellCheckInForm.
    static constexpr int CheckView = 0x1;        // the view GetSpellCheckView chooses
    static constexpr int CheckAllInPane = 0x2;   // each document of the current pane in turn
    static constexpr int NoEndMessage = 0x4;
    static constexpr int SelectedOnly = 0x8;     // else the smart check
    // "Flags3" bit of live spelling.
    static constexpr unsigned LiveSpellingFlag = 0x80;

    explicit SpellCommands(TZorpQEForm& window);
    ~SpellCommands();
    SpellCommands(const SpellCommands&) = delete;
    SpellCommands& operator=(const SpellCommands&) = delete;

    // 0 done (also when a message told why nothing was checked), 2 not ready
    // (start-up not finished, or shutting down), -3 no current pane, -1 the
    // pane's row has no tab record (reported).
    int JkSpellCheckInForm(int mode);

    void ToolsSpellCheckClick();
    void ToolsSpellCheckAllClick();
    void EditorPopupSpellCheckClick();
    void OptionsSpellCheckerClick();
    void OptionsLiveSpellClick();

    // The checker's live-spelling option and the check mark take the
    // setting; the panes are marked again.
    void applyLiveSpelling();
    // The view shows another document: its marks are made again.
    void documentShown(QsciScintilla* view);
    // The pane's live spelling (0 or 1).
    LiveSpelling* liveSpelling(int pane) const { return panes[static_cast<std::size_t>(pane)]; }

    // The end message's text.
    static const char16_t* endMessageText(bool cancelled);

private:
    // Checks one view (null: the one GetSpellCheckView chooses); true when
    // the user cancelled.
    bool checkView(QsciScintilla* view, int mode);
    int checkAllInPane();
    // After the checks: the configuration and the added words are written.
    void completeCheck();
    bool documentAllowsLiveSpelling(QsciScintilla* view) const;

    TZorpQEForm& w;
    bool checked = false;   // the command checked a view
    std::array<QPointer<LiveSpelling>, 2> panes;   // children of the panes' views
};
