#pragma once
// Test fixture part: acting in a modal dialog once it shows, from the event
// loop that the dialog's own exec runs.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs `act` on the modal dialog of that object name once it is the active
// one and visible; nothing once `context` is gone.
inline void whenModalNamed(QObject* context, const QString& name, const std::function<void(QDialog&)>& act)
{
    QTimer::singleShot(0, context, [context, name, act] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (shown && shown->isVisible() && shown->objectName() == name) act(*shown);
        else whenModalNamed(context, name, act);
    });
}
