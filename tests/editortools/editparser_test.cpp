// The edit-parser form: one file-type scheme record edited in place.
#include "editortools/editparserform.h"

#include "app/parserclass.h"
#include "foundation_qt/qtext.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Edits one scheme record through the form and checks which of its fields change on OK and on
// Cancel. Record supplies the same CSS scheme to the first two tests, which set the form's parser,
// load it, change the controls and look at the record itself. The last test needs no record and
// follows the width that one form leaves to the next.
struct Record {
    parserclass scheme;
    Record()
    {
        scheme.description.setString(u"CSS");
        scheme.extensions.setString(u"css");
        scheme.delimiters.setString(u" ;:");
        scheme.flags = 0x7fff0003;   // highlighting on, live spelling off
    }
};

} // namespace

TEST(EditParser, OkWritesTheTextsAndOnlyItsTwoBits)
{
    Record record;
    TEditParserForm form(nullptr);
    // The parser has to be set before the load, which fills the controls from it.
    form.parser = &record.scheme;
    form.loadFromParser();
    EXPECT_EQ(form.windowTitle(), "Edit Options for CSS Documents");
    EXPECT_EQ(form.FileExtEdit->text(), "css");
    EXPECT_EQ(form.DelimitersEdit->text(), " ;:");
    EXPECT_TRUE(form.EnableParserCheckBox->isChecked());
    EXPECT_FALSE(form.LiveSpellCheckBox->isChecked());
    // The box is hidden within the form, yet OK still writes its state.
    EXPECT_FALSE(form.LiveSpellCheckBox->isVisibleTo(&form));

    form.FileExtEdit->setText("css,scss");
    form.DelimitersEdit->setText(" ");
    form.EnableParserCheckBox->setChecked(false);
    form.LiveSpellCheckBox->setChecked(true);
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(record.scheme.extensions.view(), u"css,scss");
    EXPECT_EQ(record.scheme.delimiters.view(), u" ");
    // Low digit: 3 is binary 011; clearing 0x1 gives 010 and setting 0x4 gives 110, which is 6.
    EXPECT_EQ(record.scheme.flags, 0x7fff0006u) << "bit 0x2 and the high bits are kept";
}

TEST(EditParser, CancelLeavesTheRecord)
{
    Record record;
    TEditParserForm form(nullptr);
    form.parser = &record.scheme;
    form.loadFromParser();
    form.FileExtEdit->setText("x");
    form.EnableParserCheckBox->setChecked(false);
    // Queued before exec() blocks, so the click arrives inside the modal loop.
    QTimer::singleShot(0, &form, [&] { form.CancelBtn->click(); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(record.scheme.extensions.view(), u"css");
    EXPECT_EQ(record.scheme.flags, 0x7fff0003u);
}

TEST(EditParser, WidthSetWhileShownGoesToTheNextFormAndHeightIsFixed)
{
    {
        TEditParserForm form(nullptr);
        EXPECT_GE(form.minimumWidth(), 400);
        EXPECT_EQ(form.minimumHeight(), form.maximumHeight());
        form.resize(700, form.height());
        EXPECT_NE(TEditParserForm::rememberedWidth, 700) << "not while hidden";
        QTimer::singleShot(0, &form, [&] {
            form.resize(640, form.height());
            form.reject();
        });
        form.exec();
    }
    // The width is a static member, so it outlives the first form, and the next one takes it while
    // being built.
    EXPECT_EQ(TEditParserForm::rememberedWidth, 640);
    TEditParserForm next(nullptr);
    EXPECT_EQ(next.width(), 640);
}
