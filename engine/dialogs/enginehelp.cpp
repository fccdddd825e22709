/*
 * Opens help pages kept beside this library, and addresses, through openDocument(). A topic is
 * trimmed, must have the form of a plain page name and must exist as a file before it is opened;
 * an address is passed on without these checks. Both answer 1 or -1.
 */
#include "engine/dialogs/enginehelp.h"

#include "foundation_qt/qtext.h"
#include "foundation_qt/shellopen.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <dlfcn.h>

#include <string>

namespace {

// The folder of this library: the program folder, beside the engine.
QString libraryFolder()
{
    // The address of a function in this library leads to the library's own path, wherever the
    // program itself was started.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&showHelpTopic), &info) || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// A topic is a plain file name of the folder: no path, no parent.
bool isTopicName(const QString& page)
{
    // "intro.v2.html" matches; "../intro.htm" does not, since a slash is not allowed and a name
    // cannot begin with a dot.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*\\.html?$"));
    return name.match(page).hasMatch();
}

int32_t open(const QString& document, unsigned flags, QWidget* owner)
{
    return openDocument(owner, std::u16string(viewOf(document)).c_str(), flags) == 1 ? 1 : -1;
}

} // namespace

int32_t showHelpTopic(const QString& page, QWidget* owner)
{
    const QString topic = page.trimmed();
    if (!isTopicName(topic)) return -1;
    const QString path = QDir(libraryFolder()).filePath(QStringLiteral("Documentation/") + topic);
    if (!QFileInfo(path).isFile()) return -1;
    return open(path, 1, owner);
}

int32_t showAddress(const QString& address, int32_t flags, QWidget* owner)
{
    return open(address, (flags & QuietAddressFlag) ? OpenWithoutErrorBox : 0, owner);
}

// The flag number is not used: every flag leads to the same page.
int32_t showFlagHelp(int32_t, QWidget* owner)
{
    return showHelpTopic(QStringLiteral("configuration_flags.htm"), owner);
}
