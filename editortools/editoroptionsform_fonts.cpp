// The Fonts and Colors page: the editor font and colours of the copy, shown
// on a sample page whose error, warning and message lines take their line
// colours.
#include "editortools/editoroptionsform.h"

#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/tipform.h"
#include "foundation_qt/qtext.h"
#include "platform/editdoc/editdocument.h"
#include "platform/editdoc/editviewlook.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace {

constexpr char16_t SamplePage[] =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
    u"<!-- comment text\n"
    u" error line\n"
    u" warning line\n"
    u" message line\n"
    u"-->\n"
    u"<html>\n"
    u"<head>\n"
    u"\t<title>Zorp</title>\n"
    u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
    u"<style type=\"text/css\">\n"
    u"p.box { border: 5px solid; border-color: navy; padding: .5em }\n"
    u"</style>\n"
    u"</head>\n"
    u"<body>\n"
    u"<p class=\"box\">Welcome to Zorp!</p>\n"
    u"</body>\n"
    u"</html>";

// These two bits must equal those of the HighlightCurrentLineCheckBox and
// HighlightFocusLineCheckBox rows in the options table, because offerHighlighting sets the bit and
// ticks the box by name.
constexpr uint32_t HighlightCurrentLine = 0x100000;   // Flags4
constexpr uint32_t HighlightFocusLine = 0x400000;     // Flags4
constexpr uint32_t FontColourTip = 0x80000;           // TipFlags

// The lowest byte is red and the third is blue: 0xFF0000 gives QColor(0, 0, 255). Bits above the
// third byte are ignored.
QColor colourOf(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                  static_cast<int>((bgr >> 16) & 0xff));
}

// The inverse of colourOf; alpha is dropped. Red 255, green 128, blue 0 gives 0x0080FF.
uint32_t bgrOf(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8
           | static_cast<uint32_t>(colour.blue()) << 16;
}

// A label that opens the font dialog when clicked.
class ClickLabel : public QLabel {
public:
    // May be left empty; it is tested before the call because calling an empty std::function
    // throws.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (clicked) clicked();
    }
};

} // namespace

// Returns 1 for an error line, 2 for a warning, 3 for a message and 0 for other text. The line
// must contain " line" literally; then only its ASCII letters are compared, in lower case, so "
// Error - line" becomes "errorline" and gives 1. If several match, the first test wins.
int TEditorOptionsForm::previewLineKind(std::u16string_view line)
{
    if (line.find(u" line") == std::u16string_view::npos) return 0;
    std::u16string letters;
    for (char16_t c : line) {
        if (c >= u'A' && c <= u'Z') letters += static_cast<char16_t>(c + 32);
        else if (c >= u'a' && c <= u'z') letters += c;
    }
    if (letters.find(u"errorline") != std::u16string::npos) return 1;
    if (letters.find(u"warningline") != std::u16string::npos) return 2;
    if (letters.find(u"messageline") != std::u16string::npos) return 3;
    return 0;
}

// Creates the widgets without any settings; fillFontsPage and the two preview methods put the
// font, colours and sample text in.
void TEditorOptionsForm::buildFontsPage()
{
    QVBoxLayout* layout = pageLayout("Fonts and Colors");
    auto* label = new ClickLabel;
    label->clicked = [this] { ChangeFontBtnClick(); };
    FontLabel = label;
    FontLabel->setObjectName(QStringLiteral("FontLabel"));
    FontLabel->setCursor(Qt::PointingHandCursor);
    LMDEditView1 = new QsciScintilla;
    LMDEditView1->setObjectName(QStringLiteral("LMDEditView1"));
    auto* grid = new QGridLayout;
    // Creates one button, stores it in the member passed by reference and places it in a grid
    // three columns wide: index 4 goes to row 1, column 1.
    auto add = [this, grid](QPushButton*& field, const char* name, const QString& caption, int index,
                            void (TEditorOptionsForm::*handler)()) {
        field = new QPushButton(caption);
        field->setObjectName(QString::fromLatin1(name));
        grid->addWidget(field, index / 3, index % 3);
        connect(field, &QPushButton::clicked, this, handler);
    };
    add(ChangeFontBtn, "ChangeFontBtn", QStringLiteral("Choose &Font..."), 0, &TEditorOptionsForm::ChangeFontBtnClick);
    add(ChangeColorBtn, "ChangeColorBtn", QStringLiteral("Font &Color..."), 1, &TEditorOptionsForm::ChangeColorBtnClick);
    add(BackgroundColorBtn, "BackgroundColorBtn", QStringLiteral("&Background Color..."), 2,
        &TEditorOptionsForm::BackgroundColorBtnClick);
    add(LineNumberColorBtn, "LineNumberColorBtn", QStringLiteral("&Line Number Color..."), 3,
        &TEditorOptionsForm::LineNumberColorBtnClick);
    add(HighlightColorBtn, "HighlightColorBtn", QStringLiteral("C&urrent Line Color..."), 4,
        &TEditorOptionsForm::HighlightColorBtnClick);
    add(FocusColorBtn, "FocusColorBtn", QStringLiteral("F&ocus Line Color..."), 5,
        &TEditorOptionsForm::FocusColorBtnClick);
    layout->addWidget(FontLabel);
    layout->addLayout(grid);
    layout->addWidget(LMDEditView1, 1);
}

// The document is set up and given its text before the view is attached and the lines are marked,
// since the marks are found by walking that text.
void TEditorOptionsForm::fillFontsPage()
{
    ConfigureEditView(LMDEditView1, 0);
    ApplyGutterAndTabSettings(LMDEditView1, GutterAllParts);
    previewDocument = std::make_unique<EditDocument>();
    SetupEditDocument(previewDocument.get(), SetupDocumentHtmlScheme);
    previewDocument->setText(SamplePage);
    previewDocument->attachView(LMDEditView1);
    // The kind serves both as the mark's type and as the digit in its name, so the sample gets
    // "kind1", "kind2" and "kind3". A kind above 9 would no longer yield a digit.
    for (int line = 0; line < previewDocument->lineCount(); ++line)
        if (const int kind = previewLineKind(previewDocument->line(line)))
            previewDocument->bookmarks().add(u"kind" + std::u16string(1, static_cast<char16_t>(u'0' + kind)), line, kind);
    // Comes after the text and marks are in place; from here on the sample cannot be edited, so
    // the marked lines keep their numbers.
    previewDocument->setReadOnly(true);
    setPreviewLook();
    updateFontPreview();
}

// Applies the font and colours of the copy to the whole sample; does nothing until fillFontsPage
// has created the document.
void TEditorOptionsForm::setPreviewLook()
{
    if (!previewDocument) return;
    QsciScintilla* view = LMDEditView1;
    setViewPaper(*view, colourOf(editorOptions.backgroundColor));
    setViewFont(*view, editorOptions.editorFont, colourOf(editorOptions.fontColor));
    view->setCaretLineBackgroundColor(colourOf(editorOptions.selectedLineBgColor));
    // Shown whatever the current line option says, so that a newly chosen colour can be seen even
    // while highlighting is off.
    view->setCaretLineVisible(true);
    view->setMarginLineNumbers(0, true);
    // The string is a measure: the margin becomes as wide as four digits in the view's font.
    view->setMarginWidth(0, QStringLiteral("0000"));
    view->setMarginsForegroundColor(colourOf(editorOptions.lineNumberColor));
    previewDocument->applySchemeTo(view);
    // The line colours hold whatever the colour options are.
    EditBookmarks::defineMarkers(view, true);
}

void TEditorOptionsForm::updateFontPreview()
{
    // The lines below use previewDocument without a null test, so this flag must not be set before
    // the page has its document.
    if (!(pagesFilled & FontsFilled)) return;
    const QFont& font = editorOptions.editorFont;
    // pointSize is -1 for a font whose size was set in pixels, and the label would then show that
    // number.
    FontLabel->setText(QStringLiteral("Font: %1, %2pt").arg(font.family()).arg(font.pointSize()));
    setViewFont(*LMDEditView1, font, colourOf(editorOptions.fontColor));
    previewDocument->applySchemeTo(LMDEditView1);
    ApplySpecialCharGlyphs(LMDEditView1, StrStoreW(viewOf(font.family())));
}

// The dialog is created on first use, belongs to the form and is used again later. Cancelling
// leaves the font of the copy untouched.
void TEditorOptionsForm::ChangeFontBtnClick()
{
    if (!fontDialog) {
        fontDialog = new QFontDialog(this);
        fontDialog->setObjectName(QStringLiteral("EditorOptionsFontDialog"));
        fontDialog->setOption(QFontDialog::DontUseNativeDialog);
    }
    // Set on every opening, so a choice abandoned last time does not come back as the starting
    // font.
    fontDialog->setCurrentFont(editorOptions.editorFont);
    if (fontDialog->exec() != QDialog::Accepted) return;
    editorOptions.editorFont = fontDialog->currentFont();
    updateFontPreview();
}

// The colour is both the starting value and the result. On false it is unchanged; true means the
// dialog was accepted, even if the same colour was picked.
bool TEditorOptionsForm::chooseColour(uint32_t& colour)
{
    if (!colorDialog) {
        colorDialog = new QColorDialog(this);
        colorDialog->setObjectName(QStringLiteral("EditorOptionsColorDialog"));
        colorDialog->setOption(QColorDialog::DontUseNativeDialog);
    }
    colorDialog->setCurrentColor(colourOf(colour));
    if (colorDialog->exec() != QDialog::Accepted) return false;
    colour = bgrOf(colorDialog->currentColor());
    return true;
}

void TEditorOptionsForm::ChangeColorBtnClick()
{
    if (!chooseColour(editorOptions.fontColor)) return;
    if (pagesFilled & FontsFilled) setPreviewLook();
    if (!prg || !prg->interfaceSettings) return;
    // A reference, so that a change ShowTip makes to the program's own word is seen afterwards.
    // Then just the FontColourTip bit is carried into the copy: with tipFlags 0x80002 and that bit
    // clear in programTips, the copy becomes 0x2 and its other bits stay.
    uint32_t& programTips = prg->interfaceSettings->tipFlags;
    ShowTip(this,
            u"Please note that the font color setting has a different effect depending on whether or not syntax "
            u"highlighting is being used. If syntax highlighting is not being used, then the entire document text "
            u"will be the font color. If syntax highlighting is being used, then only certain portions of the "
            u"document text may be affected by the font color setting.",
            &programTips, TipFlags::Modal, FontColourTip);
    // The tip turned off stays off when OK writes the copy back.
    tipFlags = (tipFlags & ~FontColourTip) | (programTips & FontColourTip);
}

void TEditorOptionsForm::BackgroundColorBtnClick()
{
    // The dialog runs first and the colour is stored even if the Fonts page was not filled; the
    // flag decides only whether there is a sample to refresh.
    if (chooseColour(editorOptions.backgroundColor) && (pagesFilled & FontsFilled)) setPreviewLook();
}

void TEditorOptionsForm::LineNumberColorBtnClick()
{
    if (chooseColour(editorOptions.lineNumberColor) && (pagesFilled & FontsFilled))
        LMDEditView1->setMarginsForegroundColor(colourOf(editorOptions.lineNumberColor));
}

// On any answer but the accepting one, both the box and the option stay as they are.
void TEditorOptionsForm::offerHighlighting(const char* boxName, uint32_t bit, const char16_t* text,
                                           const char16_t* caption)
{
    const std::u16string question =
        std::u16string(text) + u" This option is currently disabled.\n\nDo you want to enable this option now?";
    if (TaskMessageBox(this, question.c_str(), caption, 0x44, u"") != 6) return;
    // The box and the word in the copy are changed together so that they agree. The name must be
    // one from the options table.
    checkBox(boxName)->setChecked(true);
    setFlag(EditorOptionWord::Flags4, bit, true);
}

void TEditorOptionsForm::HighlightColorBtnClick()
{
    if (!chooseColour(editorOptions.selectedLineBgColor)) return;
    if (pagesFilled & FontsFilled)
        LMDEditView1->setCaretLineBackgroundColor(colourOf(editorOptions.selectedLineBgColor));
    // The question depends on the option alone, so it returns with each accepted colour for as
    // long as highlighting stays off.
    if (!(interfaceFlags[EditorOptionWord::Flags4] & HighlightCurrentLine))
        offerHighlighting("HighlightCurrentLineCheckBox", HighlightCurrentLine,
                          u"For highlighting to work, the 'highlight current line' option must be enabled.",
                          u"Zorp: Enable Current Line Highlighting?");
}

// No refresh of the sample here: setPreviewLook does not use the focus line colour.
void TEditorOptionsForm::FocusColorBtnClick()
{
    if (!chooseColour(editorOptions.focusLineBgColor)) return;
    if (!(interfaceFlags[EditorOptionWord::Flags4] & HighlightFocusLine))
        offerHighlighting("HighlightFocusLineCheckBox", HighlightFocusLine,
                          u"For focus highlighting to work, the 'highlight focus line' option must be enabled.",
                          u"Zorp: Enable Focus Line Highlighting?");
}
