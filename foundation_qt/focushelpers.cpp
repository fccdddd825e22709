/*
 * Puts checks around Qt's show and focus calls, so that null widgets and controls unable to take
 * the focus are passed over, and runs waiting events.
 */
#include "foundation_qt/focushelpers.h"

#include "foundation/exceptionchain.h"

#include <QApplication>
#include <QWidget>

void showNoActivate(QWidget* window)
{
    if (!window) return;
    // Must be set before show() to have an effect, and stays set for later shows.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
}

void safeSetFocus(QWidget* control)
{
    if (!control || QCoreApplication::closingDown()) return;
    if (!control->isVisible() || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus) return;
    try {
        control->setFocus();
    } catch (const Exception&) {
        // a control that cannot take the focus now keeps the focus where it is
    }
}

bool isFocusInside(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf stops at window borders, so focus in a dialog opened from the control does not
    // count.
    return control && focus && (focus == control || control->isAncestorOf(focus));
}

void pumpMessages()
{
    withPlace(u"2012113001", [] { QCoreApplication::processEvents(); });
}
