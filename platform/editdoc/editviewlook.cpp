/*
 * Stores a view's look in dynamic properties of the view itself, so it lasts as long as the view.
 * The setters write the properties and then call applyViewLook, which reads them back through
 * viewLook.
 */
#include "platform/editdoc/editviewlook.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QVariant>

namespace {

constexpr char FontProperty[] = "zorpViewFont";
constexpr char ColourProperty[] = "zorpViewColour";
constexpr char PaperProperty[] = "zorpViewPaper";

} // namespace

void setViewFont(QsciScintilla& view, const QFont& font, const QColor& colour)
{
    // Each style set anew has Scintilla lay the text out again.
    if (view.property(FontProperty) == QVariant(font) && view.property(ColourProperty) == QVariant(colour)) return;
    // Stored before applying, as applyViewLook takes its values from the properties.
    view.setProperty(FontProperty, font);
    view.setProperty(ColourProperty, colour);
    // The qualified call sets the plain widget font and bypasses QsciScintilla's own setFont.
    view.QWidget::setFont(font);
    applyViewLook(view, view.lexer());
}

void setViewPaper(QsciScintilla& view, const QColor& paper)
{
    if (view.property(PaperProperty) == QVariant(paper)) return;
    view.setProperty(PaperProperty, paper);
    applyViewLook(view, view.lexer());
}

EditViewLook viewLook(const QsciScintilla& view)
{
    // A property never set gives an invalid QVariant, so each part falls back separately.
    const QVariant font = view.property(FontProperty);
    const QVariant colour = view.property(ColourProperty);
    const QVariant paper = view.property(PaperProperty);
    return {font.isValid() ? font.value<QFont>() : view.font(),
            colour.isValid() ? colour.value<QColor>() : view.color(),
            paper.isValid() ? paper.value<QColor>() : view.paper()};
}

void applyViewLook(QsciScintilla& view, QsciLexer* lexer)
{
    const EditViewLook look = viewLook(view);
    if (lexer) {
        // Style -1 means all styles. The text colour is not passed on, so the lexer's own colours
        // stay.
        lexer->setFont(look.font, -1);
        lexer->setPaper(look.paper, -1);
        lexer->setDefaultPaper(look.paper);
        return;
    }
    view.setFont(look.font);
    view.setColor(look.colour);
    view.setPaper(look.paper);
}
