/*
 * Turns a target into an index in a growing list of icons. lookUp sends files and folders to a
 * check on disk and web addresses to a lookup by extension alone; both end in entry, which gives
 * one index to targets with the same icon name. icon then returns the picture for an index.
 */
#include "batchwizard/targetimages.h"

#include "batchwizard/batchwiztargetclass.h"
#include "foundation_qt/qtext.h"

#include <QFileIconProvider>
#include <QFileInfo>

// Both are defined here because unique_ptr needs the complete QFileIconProvider, which the header
// only declares.
TargetImageList::TargetImageList() = default;
TargetImageList::~TargetImageList() = default;

int TargetImageList::lookUp(const BatchWizTargetClass& target)
{
    if (target.flags & (BatchWizTargetClass::KindFile | BatchWizTargetClass::KindFolder))
        return lookUpPath(toQString(target.text));
    if (target.flags & BatchWizTargetClass::KindUrl) return lookUpUrl(target);
    return -1;
}

QIcon TargetImageList::icon(int index) const
{
    return index >= 0 && index < count() ? icons[static_cast<std::size_t>(index)] : QIcon();
}

int TargetImageList::lookUpPath(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) return -1;
    if (!provider) provider = std::make_unique<QFileIconProvider>();
    const QIcon icon = provider->icon(file);
    if (icon.isNull()) return -1;
    return entry(types.mimeTypeForFile(file).iconName(), icon);
}

int TargetImageList::lookUpUrl(const BatchWizTargetClass& target)
{
    StrStoreW extension;
    StrStoreW::getFileExtension(extension, target.text.getText(), 6);
    const QString name = extension.isEmpty() ? QStringLiteral("x.html") : QStringLiteral("x.") + toQString(extension);
    // MatchExtension judges by the name only, so no file called "x.pdf" has to exist.
    const QMimeType type = types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return -1;
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) {
        // Without an icon theme: the file system's picture of a file.
        if (!provider) provider = std::make_unique<QFileIconProvider>();
        icon = provider->icon(QAbstractFileIconProvider::File);
    }
    return entry(type.iconName(), icon);
}

int TargetImageList::entry(const QString& name, const QIcon& icon)
{
    // The first icon stored under a name wins. Indexes stay valid because nothing is removed: with
    // three icons stored, a new name gets index 3.
    const auto found = byName.constFind(name);
    if (found != byName.constEnd()) return found.value();
    icons.push_back(icon);
    const int index = count() - 1;
    byName.insert(name, index);
    return index;
}
