/*
 * Paints six small icons with QPainter and hands them out by index. The shape helpers each start
 * from the transparent pixmap of blank and return it painted; resultImage builds all six at the
 * first valid request and keeps them in a static array for later calls. The array is filled
 * without a lock and pixmaps belong to the GUI thread, so calls belong there too.
 */
#include "documents/resultimages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {

constexpr int Size = 16;

QPixmap blank()
{
    QPixmap pixmap(Size, Size);
    // A new QPixmap has undefined contents, so the background must be cleared before anything is
    // painted.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap disc(QColor fill, QChar letter)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fill.darker(140));
    painter.setBrush(fill);
    // The circle spans 1.5 to 14.5, which leaves room for its outline inside the 16 pixels.
    painter.drawEllipse(QRectF(1.5, 1.5, Size - 3, Size - 3));
    QFont font = painter.font();
    // Set in pixels, not points, so that the letter fits the disc at any screen resolution.
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, QString(letter));
    return pixmap;
}

QPixmap triangle(QColor fill)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(Size / 2.0, 1.5);
    path.lineTo(Size - 1.5, Size - 2.0);
    path.lineTo(1.5, Size - 2.0);
    path.closeSubpath();
    painter.setPen(fill.darker(160));
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(Size / 2.0, 5.5), QPointF(Size / 2.0, 10.0));
    painter.drawPoint(QPointF(Size / 2.0, 12.0));
    return pixmap;
}

QPixmap square(QColor fill)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setPen(fill.darker(140));
    painter.setBrush(fill);
    // The outline of a 9 by 9 rectangle at 3 covers pixels 3 to 12, leaving three free on each
    // side.
    painter.drawRect(QRect(3, 3, Size - 7, Size - 7));
    return pixmap;
}

QPixmap pencil()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x40, 0x00), 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(5.0, 11.0));
    painter.setPen(QPen(Qt::black, 1.5));
    // The tip continues the shaft's diagonal: x + y is 16 at all four end points.
    painter.drawLine(QPointF(4.0, 12.0), QPointF(2.5, 13.5));
    return pixmap;
}

} // namespace

QIcon resultImage(int index)
{
    static std::array<QIcon, 6> images;
    if (index < 0 || index >= static_cast<int>(images.size())) return {};
    // The first icon stands for the whole set, since all six are made together.
    if (images[0].isNull()) {
        images[ResultImage::Error] = QIcon(disc(QColor(0xd0, 0x20, 0x20), QLatin1Char('x')));
        images[ResultImage::Warning] = QIcon(triangle(QColor(0xf0, 0xc0, 0x20)));
        images[ResultImage::Message] = QIcon(disc(QColor(0x30, 0x60, 0xd0), QLatin1Char('i')));
        images[ResultImage::Comment] = QIcon(disc(QColor(0x30, 0xa0, 0x40), QLatin1Char('c')));
        images[ResultImage::Nothing] = QIcon(square(QColor(0xc8, 0xc8, 0xc8)));
        images[ResultImage::Modified] = QIcon(pencil());
    }
    return images[index];
}
