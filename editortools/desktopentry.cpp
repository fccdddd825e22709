/*
 * Builds the desktop entry and shared-mime-info texts in memory and returns them; storing them is
 * left to the caller. The verb table feeds both the entry's own name and command and the action
 * groups below it, and the program path passes through one quoting routine on its way into an Exec
 * value. The MIME package is built apart from this, by an XML writer that does its own escaping.
 */
#include "editortools/desktopentry.h"

#include <QXmlStreamWriter>

namespace {

struct VerbTexts {
    const char* actionKey;
    const char* name;
    const char* argument;
};

// DesktopVerb values index this table, so its order must follow the enum.
constexpr VerbTexts Verbs[] = {
    {"validate", "Validate with Zorp Vantor", "-v"},
    {"edit", "Edit with Zorp Vantor", "-o"},
};

QString execValue(const VerbTexts& verb, const QString& program)
{
    // The field code stays outside the quoting, which would double its percent sign: /opt/zorp
    // with the first verb gives "/opt/zorp" -v %f.
    return desktopExecArgument(program) + QLatin1Char(' ') + QLatin1StringView(verb.argument) + QStringLiteral(" %f");
}

}  // namespace

// Works in two passes whose order matters: quoting first, then the string escapes over the quoted
// result. A dollar sign becomes \$ and then \\$, and one backslash ends up as four.
QString desktopExecArgument(const QString& argument)
{
    QString quoted(u'"');
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    QString escaped;
    for (const QChar c : quoted) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

QString desktopEntryText(DesktopVerb verb, const QString& program, const QStringList& mimeTypes)
{
    const VerbTexts& own = Verbs[static_cast<int>(verb)];
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\n");
    text += QStringLiteral("Name=%1\n").arg(QLatin1StringView(own.name));
    text += QStringLiteral("Exec=%1\n").arg(execValue(own, program));
    text += QStringLiteral("Terminal=false\nNoDisplay=true\n");
    text += QStringLiteral("MimeType=%1;\n").arg(mimeTypes.join(u';'));
    text += QStringLiteral("Actions=%1;%2;\n").arg(QLatin1StringView(Verbs[0].actionKey),
                                                   QLatin1StringView(Verbs[1].actionKey));
    for (const VerbTexts& action : Verbs) {
        text += QStringLiteral("\n[Desktop Action %1]\n").arg(QLatin1StringView(action.actionKey));
        text += QStringLiteral("Name=%1\n").arg(QLatin1StringView(action.name));
        text += QStringLiteral("Exec=%1\n").arg(execValue(action, program));
    }
    return text;
}

QString mimePackageText(const std::vector<MimePackageType>& types)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Declared while no element is open, so it lands on the mime-info element started next.
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    xml.writeStartElement(QStringLiteral("mime-info"));
    for (const MimePackageType& type : types) {
        xml.writeStartElement(QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), type.name);
        // The empty element takes attributes until something else is written, so its type must
        // follow at once.
        xml.writeEmptyElement(QStringLiteral("sub-class-of"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("text/plain"));
        xml.writeTextElement(QStringLiteral("comment"), type.description);
        for (const QString& glob : type.globs) {
            xml.writeEmptyElement(QStringLiteral("glob"));
            xml.writeAttribute(QStringLiteral("pattern"), glob);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}
