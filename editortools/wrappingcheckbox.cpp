/*
 * Draws a check box's caption itself, wrapped, and leaves the indicator to the style. Measuring
 * and painting share captionLeft and CaptionFlags, so the height promised to the layout fits the
 * lines painted.
 */
#include "editortools/wrappingcheckbox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <limits>

namespace {

constexpr int CaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    // Narrower than one line when it must be: the caption then takes more lines.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::captionLeft() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

int WrappingCheckBox::captionHeight(int width) const
{
    // At least one pixel wide, however narrow the box. Half the largest int leaves room to add to
    // the height without overflow.
    const QRect room(0, 0, std::max(1, width - captionLeft()), std::numeric_limits<int>::max() / 2);
    return fontMetrics().boundingRect(room, CaptionFlags, text()).height();
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    int widest = 0;
    // Lines break between words, so the widest word sets the limit; the mnemonic's "&" takes no
    // room.
    for (const QString& word : text().split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, fontMetrics().horizontalAdvance(QString(word).remove(u'&')));
    return {captionLeft() + widest + 1, QCheckBox::sizeHint().height()};
}

int WrappingCheckBox::heightForWidth(int width) const
{
    // A one-line check box's height, and the lines the caption needs beyond its first.
    const int extra = captionHeight(width) - captionHeight(std::numeric_limits<int>::max() / 2);
    // If three lines measure 45 pixels and one measures 15, 30 are added to the usual height.
    return QCheckBox::sizeHint().height() + std::max(0, extra);
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Without this the style would draw the caption too, on one line under the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
    const QRect room(captionLeft(), 0, width() - captionLeft(), height());
    painter.drawItemText(room, CaptionFlags, palette(), isEnabled(), caption, QPalette::WindowText);
}

bool WrappingCheckBox::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}
