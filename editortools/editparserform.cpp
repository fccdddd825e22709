/*
 * Lets the user change one scheme record through a form: loadFromParser copies the record set in
 * parser into the controls, and OKBtnClick copies them back and closes. A caller sets parser and
 * calls loadFromParser before showing the form, because OK writes whatever the controls hold,
 * blanks included. Cancel goes straight to reject and leaves the record alone. The static
 * rememberedWidth carries a width from one form to the next.
 */
#include "editortools/editparserform.h"

#include "app/parserclass.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/uvistafuncs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

int TEditParserForm::rememberedWidth = 0;

TEditParserForm::TEditParserForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EditParserForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FileExtEdit = new QLineEdit;
    FileExtEdit->setObjectName(QStringLiteral("FileExtEdit"));
    DelimitersEdit = new QLineEdit;
    DelimitersEdit->setObjectName(QStringLiteral("DelimitersEdit"));
    EnableParserCheckBox = new QCheckBox(QStringLiteral("&Enable syntax highlighting"));
    EnableParserCheckBox->setObjectName(QStringLiteral("EnableParserCheckBox"));
    LiveSpellCheckBox = new QCheckBox(QStringLiteral("&Live-spelling"));
    LiveSpellCheckBox->setObjectName(QStringLiteral("LiveSpellCheckBox"));
    // Hidden, yet still loaded and written back, so OK keeps the live-spelling bit as
    // loadFromParser found it.
    LiveSpellCheckBox->setVisible(false);
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&File extensions:"), FileExtEdit);
    fields->addRow(QStringLiteral("&Delimiters:"), DelimitersEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(EnableParserCheckBox);
    layout->addWidget(LiveSpellCheckBox);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TEditParserForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    SetVistaFonts(this);
    setMinimumWidth(400);
    // Measured once the layout is filled and SetVistaFonts has run, so the fixed height takes both
    // into account.
    const int height = sizeHint().height();
    setMinimumHeight(height);
    setMaximumHeight(height);
    // With nothing remembered, a size hint of 350 gives a width of 480 and one of 520 gives 520; a
    // remembered 620 is used as it is.
    resize(rememberedWidth > 0 ? rememberedWidth : std::max(sizeHint().width(), 480), height);
}

void TEditParserForm::loadFromParser()
{
    if (!parser) return;
    setWindowTitle(QStringLiteral("Edit Options for ") + toQString(parser->description) + QStringLiteral(" Documents"));
    FileExtEdit->setText(toQString(parser->extensions));
    DelimitersEdit->setText(toQString(parser->delimiters));
    EnableParserCheckBox->setChecked(parser->flags & HighlightingBit);
    LiveSpellCheckBox->setChecked(parser->flags & LiveSpellingBit);
}

void TEditParserForm::OKBtnClick()
{
    if (parser) {
        parser->extensions = StrStoreW(viewOf(FileExtEdit->text()));
        parser->delimiters = StrStoreW(viewOf(DelimitersEdit->text()));
        // Changes one bit and keeps the rest: flags 0x7 with highlighting off become 0x6, and
        // setting 0x4 again leaves 0x6.
        auto set = [this](unsigned bit, bool on) { parser->flags = on ? parser->flags | bit : parser->flags & ~bit; };
        set(HighlightingBit, EnableParserCheckBox->isChecked());
        set(LiveSpellingBit, LiveSpellCheckBox->isChecked());
    }
    done(QDialog::Accepted);
}

void TEditParserForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A resize event that arrives while the form is hidden leaves the remembered width alone.
    if (isVisible()) rememberedWidth = event->size().width();
}
