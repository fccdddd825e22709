/*
 * Runs the one tip window in two modes, told apart by whether tipList is set: browsing the tip
 * table, or showing a single note tied to a bit in a caller's flag word. The two free functions
 * decide whether to show anything, delete an earlier window they do not reuse, fill in the public
 * fields and then call updateControls, which depends on those fields. However the window goes
 * away, storeState takes effect once and writes the tick box, placement and current tip back. The
 * destructor clears tipForm, the global that both functions share.
 */
#include "app/tipform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "foundation_qt/focushelpers.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/uvistafuncs.h"
#include "mainwindow/mainwindowservices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

// The empty text at the end is the stop mark for the count in updateControls, so new tips go
// before it. Neighbouring literals without a comma form one tip; a lost comma would merge two
// tips. The settings remember a position in this table, so reordering changes which tip comes
// next.
const char16_t* const TJkTipForm::tipTable[] = {
    u"Document tabs can be re-ordered. Drag a tab along the tab row to move it.",
    u"You can add file associations to open and validate files more easily from applications like the desktop's "
    u"file manager.",
    u"The Message Window (View->Windows->Message) contains the full text of the currently selected validator "
    u"message.",
    u"In the editor, press Ctrl+M to jump to the matching tag.",
    u"In the editor, press Shift+Ctrl+# (# is a number 0-9) to set a bookmark and Ctrl+# to go to a bookmark.",
    u"Save time with keyboard shortcuts. Most commands show their shortcut next to their menu item.",
    u"The 'Quick Lowercase Tags' tool in the Tools menu can quickly convert all tags and attributes to lowercase.",
    u"Zorp is highly configurable. See 'Options->Editor Options' and the Validator Engine Options.",
    u"Validator messages that you don't want to see can be disabled in the Validator Engine Options.",
    u"Press Ctrl+G to quickly go to a specific line and character location.",
    u"You can copy the validator messages to the clipboard and then paste them into another program. Use the "
    u"popup menu of the Results Window.",
    u"Automatically pretty print and fix HTML with the Pretty Print/Fix HTML Tool.",
    u"The 'Line' tab in the Results Window shows you all the validator messages for the line that the cursor is "
    u"on.",
    u"Use the integrated web browser to browse a website while checking the source HTML.",
    u"The editor supports block mode text selection. Hold down Alt while selecting with the mouse.",
    u"Need more screen real estate? Try full screen mode (F11) or hide the toolbars and panels you don't use.",
    u"Use the HTML Inserter to quickly insert tags or the CSS Inserter to quickly insert CSS properties.",
    u"Want to ignore a section of HTML? Enclose it in \"zorpignore\" comments and the validator skips it.",
    u"Don't forget to occasionally check for updates to Zorp. See the Help menu.",
    u"A list of links (or email addresses) can be checked by creating a text file with one link or email address "
    u"per line.",
    u"You can use the link checking filters in the 'Link Filters' page of the Validator Engine Options to exclude "
    u"certain links from being checked.",
    u"PHP documents can be checked for syntax problems when you enable this feature and download and install PHP.",
    u"You can check your HTML and XHTML documents with a DTD based validator as well as with the built-in "
    u"checks.",
    u"Files and documents can be opened by dragging them onto the editor from the desktop's file manager.",
    u"You can use the 'Import/Export' functions in the Validator Engine Options to easily import and export the "
    u"validator engine options.",
    u"Additional dictionaries can be downloaded, as well as a dictionary editing utility from our website.",
    u"You can use Ctrl+Tab to go to the next document or Shift+Ctrl+Tab to go to the previous document.",
    u"You can middle-click on a document tab to close it.",
    u"You can now use the mouse buttons that are typically used to go backwards and forwards in a web browser. "
    u"In the editor and the Results Window they go to the next and previous message.",
    u"The validator messages can be navigated with keyboard shortcuts. See the View menu.",
    u"Press F4 to repeat the last text insertion or text selection/sort command.",
    u"Try the free online edition at Tavrisk, our online checking service, to check pages from any computer.",
    u"",
};

namespace {

// The vertical "TIPS" label.
class VerticalLabel : public QWidget {
public:
    explicit VerticalLabel(QWidget* parent) : QWidget(parent)
    {
        QFont font(QStringLiteral("Verdana"), 24);
        setFont(font);
        // The turned text needs one font height across; the 8 extra pixels leave about 4 on each
        // side.
        setFixedWidth(QFontMetrics(font).height() + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // After the quarter turn, text runs downwards and its height lies across the widget. With
        // a font height of 38 the width is 46, so the origin moves to 23 - 19 = 4. The baseline is
        // then shifted by the descent so that the descenders stay inside the column.
        painter.translate(width() / 2 - fontMetrics().height() / 2, 0);
        painter.rotate(90);
        painter.drawText(0, -fontMetrics().descent(), QStringLiteral("TIPS"));
    }
};

} // namespace

TJkTipForm::TJkTipForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("JkTipForm"));
    // Closing destroys the window, so the destructor can reset tipForm and no hidden window is
    // kept for later.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tip"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(500, 200);
    resize(500, 300);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("TipImage"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* tips = new VerticalLabel(this);
    TipTextBox = new QPlainTextEdit(this);
    TipTextBox->setObjectName(QStringLiteral("TipTextBox"));
    TipTextBox->setReadOnly(true);
    TipTextBox->setFont(QFont(QStringLiteral("Verdana")));
    TipTextBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NotAgainCheckBox = new QCheckBox(QStringLiteral("&Do not show this again"), this);
    NotAgainCheckBox->setObjectName(QStringLiteral("NotAgainCheckBox"));
    PreviousTipButton = new QPushButton(QStringLiteral("&Previous Tip"), this);
    PreviousTipButton->setObjectName(QStringLiteral("PreviousTipButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would then take the Enter key from OK.
    PreviousTipButton->setAutoDefault(false);
    NextTipButton = new QPushButton(QStringLiteral("&Next Tip"), this);
    NextTipButton->setObjectName(QStringLiteral("NextTipButton"));
    NextTipButton->setAutoDefault(false);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);

    auto* side = new QVBoxLayout;
    side->addWidget(image);
    side->addWidget(tips, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(side);
    top->addWidget(TipTextBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NotAgainCheckBox);
    buttons->addStretch(1);
    buttons->addWidget(PreviousTipButton);
    buttons->addWidget(NextTipButton);
    buttons->addWidget(OKBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(NextTipButton, &QPushButton::clicked, this, &TJkTipForm::nextTip);
    connect(PreviousTipButton, &QPushButton::clicked, this, &TJkTipForm::previousTip);

    SetVistaFonts(this);
    // Comes after the resize above so that a stored placement can replace the starting size. A
    // window with an ownerForm is moved again by updateControls.
    if (prg && prg->interfaceSettings) setFormPlacementFromString(prg->interfaceSettings->tipFormPosition.getText(), this);
}

TJkTipForm::~TJkTipForm()
{
    // Covers windows that are deleted without being closed, as ShowTip and ShowStartupTips do. The
    // child widgets still exist at this point, so the tick box can be read.
    storeState();
    // The comparison keeps the end of one window from dropping a pointer that already refers to
    // another.
    if (tipForm == this) tipForm = nullptr;
}

void TJkTipForm::updateControls()
{
    if (tipList) {
        tipCount = 0;
        while (tipList[tipCount][0]) ++tipCount;
        // A stored index can lie beyond a table that has become shorter. Moved to the last tip, it
        // makes the nextTip call below wrap round to the first.
        if (currentTip >= tipCount) currentTip = tipCount - 1;
        // Steps on before showing, because currentTip holds the tip seen last: a stored 4 opens at
        // index 5, titled "Tip #6".
        nextTip();
        PreviousTipButton->setVisible(true);
        NextTipButton->setVisible(true);
        // The same tick box has opposite meanings in the two modes: ticked means "keep showing"
        // here and "stop showing" for a note. storeState has to follow the same split.
        NotAgainCheckBox->setText(QStringLiteral("&Show tips at startup"));
        NotAgainCheckBox->setChecked(showAtStartup);
    } else {
        PreviousTipButton->setVisible(false);
        NextTipButton->setVisible(false);
        NotAgainCheckBox->setText(QStringLiteral("&Do not show this again"));
        NotAgainCheckBox->setChecked(false);
    }
    if (ownerForm) {
        // Half the difference in size centres the window: an owner at x 100 and 1000 wide, with a
        // tip window 500 wide, gives x = 100 + 250 = 350.
        move(ownerForm->x() + (ownerForm->width() - width()) / 2, ownerForm->y() + (ownerForm->height() - height()) / 2);
    }
}

void TJkTipForm::setTipText(const char16_t* text)
{
    std::u16string shown;
    // A null text also takes this branch and leaves a single empty line in the box.
    if (!text || text[0] != u'\n') shown = u"\n";
    if (text) shown += text;
    TipTextBox->setPlainText(toQString(shown));
    // Brings the view back to the top, so that a long text is read from its beginning.
    TipTextBox->moveCursor(QTextCursor::Start);
    TipTextBox->ensureCursorVisible();
}

void TJkTipForm::nextTip()
{
    if (!tipList || tipCount <= 0) return;
    // Wraps at the end: with three tips the index goes 0, 1, 2 and back to 0.
    currentTip = currentTip + 1 >= tipCount ? 0 : currentTip + 1;
    showTipNumber();
}

void TJkTipForm::previousTip()
{
    if (!tipList || tipCount <= 0) return;
    // Wraps the other way: with three tips, going back from 0 gives 2.
    currentTip = currentTip - 1 < 0 ? tipCount - 1 : currentTip - 1;
    showTipNumber();
}

void TJkTipForm::showTipNumber()
{
    if (!tipList || currentTip < 0 || currentTip >= tipCount) return;
    setTipText(tipList[currentTip]);
    // The index counts from 0, the title from 1.
    setWindowTitle(QStringLiteral("Tip #%1 of %2").arg(currentTip + 1).arg(tipCount));
}

void TJkTipForm::storeState()
{
    // Closing can reach this method several times, through closeEvent, done and the destructor.
    // Only the first call stores; later ones must not overwrite what it saved.
    if (stateStored) return;
    stateStored = true;
    const bool checked = NotAgainCheckBox->isChecked();
    if (flagWord) {
        // A ticked box clears the note's bit and an unticked one sets it, even if it was clear
        // before. With a word of 0x5 and a bit of 0x4, ticking leaves 0x1. This comes before the
        // settings check, so the bit is kept even when there are no settings.
        if (checked)
            *flagWord &= ~flagBit;
        else
            *flagWord |= flagBit;
    }
    if (!prg || !prg->interfaceSettings) return;
    interfaceclass& settings = *prg->interfaceSettings;
    getFormPlacementString(settings.tipFormPosition, this, ownerForm ? 1 : 0);
    if (tipList) {
        showAtStartup = checked;
        settings.tipCurrentIndex = currentTip;
        // Here a ticked box sets the bit, the reverse of the note's case, since the label now
        // reads "Show tips at startup".
        if (checked)
            settings.tipFlags |= 0x2;
        else
            settings.tipFlags &= ~0x2u;
    }
}

void TJkTipForm::closeEvent(QCloseEvent* event)
{
    // QDialog's own handler goes on to reject the dialog, which leads to done; storing first means
    // the state is taken while the window is still open.
    storeState();
    QDialog::closeEvent(event);
}

void TJkTipForm::done(int result)
{
    // OK and the Escape key arrive here without a close event of their own, so the state has to be
    // stored here too, before the dialog is hidden.
    storeState();
    QDialog::done(result);
}

void ShowStartupTips(int flags)
{
    if (!prg || !prg->interfaceSettings || !prg->runState) return;
    auto show = [flags](TJkTipForm* form) {
        if (flags & TipFlags::Modal)
            form->show();
        else
            showNoActivate(form);
    };
    // An open tip list comes back whatever the settings say. A single note has no tipList and does
    // not count as one.
    if (tipForm && tipForm->tipList) {
        show(tipForm);
        return;
    }
    interfaceclass& settings = *prg->interfaceSettings;
    const bool wanted = (settings.tipFlags & 0x2) && !(prg->runState->stateFlags & volatileclass::QuietStart);
    // Leaves before the delete below, so a note that is open stays when tips are not wanted.
    if (!wanted && !(flags & TipFlags::Force)) return;
    delete tipForm;
    tipForm = new TJkTipForm(mainWindowServices ? mainWindowServices->widget() : nullptr);
    // The list, the index and the start-up choice must be in place before updateControls, which
    // counts the list, steps the index and sets the tick box from them. ownerForm stays null, so
    // the stored placement is not replaced by centring.
    tipForm->tipList = TJkTipForm::tipTable;
    tipForm->currentTip = settings.tipCurrentIndex;
    tipForm->showAtStartup = (settings.tipFlags & 0x2) != 0;
    tipForm->updateControls();
    show(tipForm);
}

void ShowTip(QWidget* ownerForm, const char16_t* text, uint32_t* flagWord, int flags, uint32_t bit)
{
    if (!flagWord) return;
    const bool started = prg && prg->runState && prg->runState->startupFinished;
    // Without Force, both the bit and a finished start-up are required. A clear bit with flags 0
    // shows nothing; the same bit with Force shows the note.
    if (!((*flagWord & bit) && started) && !(flags & TipFlags::Force)) return;
    delete tipForm;
    tipForm = new TJkTipForm(ownerForm);
    // The window writes through this pointer when it closes, so the word must live at least as
    // long as the window.
    tipForm->flagWord = flagWord;
    tipForm->flagBit = bit;
    tipForm->setTipText(text);
    tipForm->ownerForm = ownerForm;
    tipForm->updateControls();
    if (ownerForm) {
        // Returns only after the note is closed. By then the flag word is updated and the dialog,
        // being delete-on-close, is destroyed, so tipForm must not be used afterwards on this
        // path.
        tipForm->exec();
    } else {
        // Returns at once; the flag word changes later, when the user closes the note.
        tipForm->show();
    }
}
