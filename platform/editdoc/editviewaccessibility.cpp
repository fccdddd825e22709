/*
 * Answers accessibility questions about marked views with a plain widget interface while no
 * assistive tool is active. UseQuietAccessibility marks the view, quietFactory looks for that
 * mark, and AssistiveToolWatch deletes the plain interfaces when a tool starts.
 */
#include "platform/editdoc/editviewaccessibility.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>

#include <set>

namespace {

const char* const QuietProperty = "quietAccessibility";

class QuietViewAccessible : public QAccessibleWidget {
public:
    explicit QuietViewAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::EditableText)
    {
        made().insert(this);
    }
    ~QuietViewAccessible() override { made().erase(this); }
    // Holds the living plain interfaces, kept current by constructor and destructor.
    static std::set<QuietViewAccessible*>& made()
    {
        static std::set<QuietViewAccessible*> interfaces;
        return interfaces;
    }
};

QAccessibleInterface* quietFactory(const QString& className, QObject* object)
{
    // Null leaves the question to the other factories.
    if (QAccessible::isActive() || className != QLatin1String("QsciScintilla") || !object
        || !object->property(QuietProperty).toBool())
        return nullptr;
    return new QuietViewAccessible(static_cast<QWidget*>(object));
}

class AssistiveToolWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active) return;
        // A copy, because each deletion erases an entry from the original set during the loop.
        const std::set<QuietViewAccessible*> plain = QuietViewAccessible::made();
        for (QuietViewAccessible* iface : plain) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
};

void installOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(quietFactory);
        // Static because Qt keeps the pointer after this function returns.
        static AssistiveToolWatch watch;
        QAccessible::installActivationObserver(&watch);
        return true;
    }();
    (void)installed;
}

} // namespace

void UseQuietAccessibility(QsciScintilla& view)
{
    installOnce();
    // Set before the query below, since the factory reads it.
    view.setProperty(QuietProperty, true);
    if (QAccessible::isActive()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    // Dropping an interface made earlier lets the next question reach quietFactory.
    if (iface && !dynamic_cast<QuietViewAccessible*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}
