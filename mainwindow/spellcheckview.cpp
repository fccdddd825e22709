/*
 * Both tests judge a view by its EditDocument, so a view without one cannot be checked and gives
 * reason 0. CanSpellCheckView turns to GetSpellCheckView for the chosen-view test and keeps that
 * view's reason to itself.
 */
#include "mainwindow/spellcheckview.h"

#include "documents/documentlist.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

namespace {

bool isWritable(QsciScintilla* view)
{
    const EditDocument* document = EditDocument::ofView(view);
    return document && !document->isReadOnly() && !view->isReadOnly();
}

int reasonOf(QsciScintilla* view)
{
    const EditDocument* document = view ? EditDocument::ofView(view) : nullptr;
    if (!document) return 0;
    int reason = 0;
    if (document->isReadOnly()) reason |= SpellReasonReadOnly;
    if (isDocumentBlank(document)) reason |= SpellReasonBlank;
    return reason;
}

} // namespace

QsciScintilla* GetSpellCheckView(TZorpQEForm& window, int flags)
{
    if (!(flags & SpellTestView)) return nullptr;
    auto* focused = qobject_cast<QsciScintilla*>(window.focusWidget());
    if (focused && focused != window.currentEditView && isWritable(focused)) return focused;
    return window.currentEditView;
}

bool CanSpellCheckView(TZorpQEForm& window, QsciScintilla* view, int flags, int* reason)
{
    // Taken from the passed view before the flags are looked at: a null view with
    // SpellTestChosenView reports reason 0, even when the answer is false because the chosen view
    // is blank.
    const int own = reasonOf(view);
    if (reason) *reason = own;
    if (flags & SpellTestChosenView) {
        QsciScintilla* chosen = GetSpellCheckView(window, SpellTestView);
        return chosen && EditDocument::ofView(chosen) && reasonOf(chosen) == 0;
    }
    return (flags & SpellTestView) && view && EditDocument::ofView(view) && own == 0;
}
