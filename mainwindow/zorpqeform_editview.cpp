// Commands on the current edit view: folding, Go to Line/Char and the
// syntax-highlighting switch.
#include "mainwindow/zorpqeform.h"

#include "app/editviewcaret.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "editortools/gotolineform.h"
#include "foundation_qt/formplacement.h"
#include "mainwindow/editviewcommands.h"
#include "mainwindow/menutree.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <string>

namespace {

using Sci = QsciScintillaBase;

// Carries out the folding, Go To and highlighting commands, most of them on currentEditView. The
// fold commands choose a line range and leave the work to foldRange, or send a single Scintilla
// message. Lines are counted from 0 inside the view but from 1 in the Go To dialog, so
// EditGoToLineClick converts between them. The highlighting switch flips a program-wide option and
// then refreshes all open documents.
constexpr uint32_t SyntaxHighlightingOption = 0x200000;   // prgconfigclass::optionFlags

bool startupFinished()
{
    return prg && prg->runState && prg->runState->startupFinished;
}

long send(QsciScintilla* view, unsigned int message, unsigned long w = 0, long l = 0)
{
    return view->SendScintilla(message, w, l);
}

bool isHeader(QsciScintilla* view, long line)
{
    // Scintilla keeps the header mark as a flag bit within the fold level, so it is masked out.
    return send(view, Sci::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)) & Sci::SC_FOLDLEVELHEADERFLAG;
}

// Folds or unfolds the folds whose headers lie in the lines first to last;
// topOnly: only those whose parent lies before the range.
void foldRange(QsciScintilla* view, long first, long last, bool fold, bool topOnly)
{
    const long action = fold ? Sci::SC_FOLDACTION_CONTRACT : Sci::SC_FOLDACTION_EXPAND;
    // Both ends of the range are included.
    for (long line = first; line <= last; ++line) {
        if (!isHeader(view, line)) continue;
        // Scintilla gives -1 as the parent of an outermost fold, which is below any first line, so
        // such folds pass. In the range 10 to 40, a header at 10 with parent 3 is folded, while
        // one at 15 with parent 10 is skipped.
        if (topOnly && send(view, Sci::SCI_GETFOLDPARENT, static_cast<unsigned long>(line)) >= first) continue;
        send(view, Sci::SCI_FOLDLINE, static_cast<unsigned long>(line), action);
    }
}

long lastLine(QsciScintilla* view)
{
    return send(view, Sci::SCI_GETLINECOUNT) - 1;
}

long caretLine(QsciScintilla* view)
{
    return send(view, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(send(view, Sci::SCI_GETCURRENTPOS)));
}

// A whole number of digits, or -1.
long long numberIn(const QString& text)
{
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok);
    // Text that isn't a number gives -1, which both callers reject along with 0 and negative
    // entries.
    return ok ? value : -1;
}

} // namespace

void windowBeep()
{
    // A hook, when set, replaces the sound.
    if (beepHook) beepHook();
    else QApplication::beep();
}

void TZorpQEForm::EditFoldFoldAllTopFoldsClick()
{
    if (currentEditView) foldRange(currentEditView, 0, lastLine(currentEditView), true, true);
}

void TZorpQEForm::EditFoldUnfoldAllTopFoldsClick()
{
    if (currentEditView) foldRange(currentEditView, 0, lastLine(currentEditView), false, true);
}

void TZorpQEForm::EditFoldFoldAllClick()
{
    if (currentEditView) foldRange(currentEditView, 0, lastLine(currentEditView), true, false);
}

void TZorpQEForm::EditFoldUnfoldAllClick()
{
    // One message covers the whole document, so no walk over the headers is needed.
    if (currentEditView) send(currentEditView, Sci::SCI_FOLDALL, static_cast<unsigned long>(Sci::SC_FOLDACTION_EXPAND));
}

void TZorpQEForm::EditFoldFoldCurrentTopClick()
{
    if (!currentEditView) return;
    const auto line = static_cast<unsigned long>(caretLine(currentEditView));
    // On a header line this is the fold around it, not the one it opens. On a line outside any
    // fold there is no parent, and the command only beeps.
    const long parent = send(currentEditView, Sci::SCI_GETFOLDPARENT, line);
    if (parent < 0) {
        windowBeep();
        return;
    }
    send(currentEditView, Sci::SCI_FOLDLINE, static_cast<unsigned long>(parent),
         static_cast<long>(Sci::SC_FOLDACTION_CONTRACT));
}

void TZorpQEForm::EditFoldFoldTopsHereClick(QAction* item)
{
    QsciScintilla* view = currentEditView;
    if (!view || !item) return;
    // The fold around the caret's line, else the whole document.
    long first = 0;
    long last = lastLine(view);
    const long parent = send(view, Sci::SCI_GETFOLDPARENT, static_cast<unsigned long>(caretLine(view)));
    if (parent >= 0) {
        first = parent;
        // The level of -1 makes Scintilla use the parent line's own level, so the result is the
        // last line of that fold. As the range starts at the parent itself, a tops-only command
        // acts on that fold alone.
        last = send(view, Sci::SCI_GETLASTCHILD, static_cast<unsigned long>(parent), -1L);
    }
    const QString name = item->objectName();
    // The item's object name selects the action: these two names fold and any other unfolds.
    // Renaming a menu item therefore changes what it does.
    const bool fold = name == QLatin1String("EditFoldFoldAllHere") || name == QLatin1String("EditFoldFoldTopsHere");
    const bool topOnly = name.contains(QLatin1String("Tops"));
    foldRange(view, first, last, fold, topOnly);
}

void TZorpQEForm::EditGoToLineClick()
{
    QsciScintilla* view = currentEditView;
    EditDocument* document = EditDocument::ofView(view);
    if (!startupFinished() || !document) return;
    // 1.
    if (document->length() == 0) {
        ShowMessageDialog(u"This document is empty. Can't go to a line.", u"Zorp: Document Empty", MessageInformation,
                          u"This document is empty.", nullptr);
        return;
    }
    // 2.
    const int lines = document->lineCount();
    TGoToLineForm form(this);
    form.GoToLineLabel->setText(QStringLiteral("Go to &line (1-%1):").arg(lines));
    keepFormOnDesktop(&form);
    // The hook can answer in place of the user; it has to return a QDialog result and may fill in
    // the form's fields.
    const int result = goToLineAnswerHook ? goToLineAnswerHook(form) : form.exec();
    if (result != QDialog::Accepted) return;
    // 3.
    int target = -1;
    // Errors are only noted here and reported at the end, so a valid entry in one field still
    // takes effect when the other is wrong.
    bool lineInvalid = false;
    bool characterInvalid = false;
    int line = -1;
    if (!form.GoToLineEdit->text().isEmpty()) {
        const long long entered = numberIn(form.GoToLineEdit->text());
        if (entered < 1 || entered > lines) {
            lineInvalid = true;
        } else {
            line = static_cast<int>(entered) - 1;
            target = document->lineStartOffset(line);
        }
    }
    // 4.
    if (!form.GoToCharEdit->text().isEmpty()) {
        const long long entered = numberIn(form.GoToCharEdit->text());
        if (entered < 1) {
            characterInvalid = true;
        } else {
            // Without a usable line entry the character is counted on the caret's line.
            if (line < 0) line = GetCaretLineColumn(view).line;
            const int length = document->lineLength(line);
            // Position length + 1 is the end of the line. On a line of 10 characters an entry of
            // 50 becomes 11, which is offset 10 from the line's start. Taking the minimum in long
            // long comes before the cast, so a huge entry can't overflow int.
            const long long character = std::min<long long>(entered, length + 1);
            target = document->lineStartOffset(line) + static_cast<int>(character) - 1;
        }
    }
    // 5.
    if (target >= 0) {
        // The caret moves before any message appears, so the user already sees the new place
        // behind it.
        GotoOffset(view, target, GotoFlash);
        view->ensureCursorVisible();
        view->setFocus();
    }
    // 6.
    if (lineInvalid) {
        // When both entries are wrong, only the line error is shown.
        const std::u16string text = u"Valid line numbers are 1 to " + QString::number(lines).toStdU16String() + u".";
        ShowMessageDialog(text.c_str(), u"Zorp: Invalid Line Number", MessageError,
                          u"The line number entered is invalid.", nullptr);
    } else if (characterInvalid) {
        ShowMessageDialog(u"You've entered an invalid character position.", u"Zorp: Invalid Character Position",
                          MessageError, u"The character position is invalid.", nullptr);
    }
}

void TZorpQEForm::OptionsSyntaxHighlightingClick()
{
    if (!startupFinished()) return;
    prg->editorOptions->optionFlags ^= SyntaxHighlightingOption;
    // Read back after the toggle, so the menu's check mark shows the new state.
    const bool highlighting = prg->editorOptions->optionFlags & SyntaxHighlightingOption;
    menuTree->action("OptionsSyntaxHighlighting")->setChecked(highlighting);
    UpdateViewButtons();
    updateAllDocuments(prg->runState->documents, 0);
}
