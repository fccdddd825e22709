#include "editortools/livespelling.h"

#include "editortools/spellwords.h"
#include "platform/spell/spellchecker.h"

#include <Qsci/qsciscintilla.h>

#include <QTimer>

#include <algorithm>

LiveSpelling::LiveSpelling(QsciScintilla* view, SpellChecker& checker, std::function<bool()> documentAllows)
    : QObject(view), view_(view), checker_(checker), documentAllows_(std::move(documentAllows)), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &LiveSpelling::checkWhenColoured);
    view->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(Indicator),
                        static_cast<long>(QsciScintillaBase::INDIC_SQUIGGLE));
    view->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(Indicator), QColor(Qt::red));
    // Every insertion or deletion, seen by its notice before it: a view of an
    // edit document sends no notice after one (and no textChanged).
    connect(view, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int, int, int, int, int, int, int) {
                if (type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)) schedule();
            });
    connect(view, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & QsciScintillaBase::SC_UPDATE_V_SCROLL) schedule();
    });
}

bool LiveSpelling::applies() const
{
    return (checker_.options() & SpellChecker::LiveSpelling) && (!documentAllows_ || documentAllows_());
}

bool LiveSpelling::isPending() const
{
    return timer_->isActive();
}

void LiveSpelling::schedule()
{
    timer_->start(DelayMs);
}

std::pair<long, long> LiveSpelling::shownRange() const
{
    // The document lines of the first and last lines on screen (folded and
    // wrapped lines counted as Scintilla shows them).
    const long firstShown = view_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long shownCount = view_->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    const long firstLine =
        view_->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown));
    const long lastLine = view_->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                               static_cast<unsigned long>(firstShown + std::max(shownCount, 1L)));
    return {view_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine)),
            view_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastLine))};
}

void LiveSpelling::checkWhenColoured()
{
    // A page the HTML or XML lexer colours is read by its styles. Far ahead
    // of the colouring (Ctrl+End in a large page) the view is coloured up to
    // the screen a slice at a time, the program going on in between, and
    // the lines are checked once it is.
    const long lexer = view_->SendScintilla(QsciScintillaBase::SCI_GETLEXER);
    if (applies() && (lexer == QsciScintillaBase::SCLEX_HTML || lexer == QsciScintillaBase::SCLEX_XML)) {
        const long to = shownRange().second;
        const long styled = view_->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
        if (to - styled > ColourSliceBytes) {
            const long line = view_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
            const long from = view_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            view_->SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(from),
                                 std::min(to, from + ColourSliceBytes));
            timer_->start(0);
            return;
        }
    }
    checkNow();
}

void LiveSpelling::checkNow()
{
    timer_->stop();
    const long length = view_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    view_->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
    if (!applies()) {
        view_->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, length);
        return;
    }
    const auto [from, to] = shownRange();
    if (from < 0 || to < from) return;
    view_->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), to - from);
    for (const ViewWord& word : WordsOfViewRange(view_, from, to, checker_.options()))
        if (IsMisspelled(checker_, word.text))
            view_->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(word.start),
                                 word.end - word.start);
}
