#pragma once
// The pictures of the target list view, one entry per icon name. Files and
// folders that exist show the file system's icon of their path; a web address
// shows the icon of the type its last segment's extension names ("x.html"
// when it has none), or the type's generic icon (without an icon theme, the
// picture of a file). The entry's name is the type's icon name, so targets of
// one type share one entry.

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

#include <memory>
#include <vector>

class BatchWizTargetClass;
class QFileIconProvider;

class TargetImageList {
public:
    TargetImageList();
    ~TargetImageList();
    TargetImageList(const TargetImageList&) = delete;
    TargetImageList& operator=(const TargetImageList&) = delete;

    // The index of the target's picture: -1 for a target without kind, a
    // missing file or folder, or a name whose type is unknown.
    int lookUp(const BatchWizTargetClass& target);
    // The picture of the index; a null icon outside the list.
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(icons.size()); }

private:
    int lookUpPath(const QString& path);
    int lookUpUrl(const BatchWizTargetClass& target);
    int entry(const QString& name, const QIcon& icon);

    std::unique_ptr<QFileIconProvider> provider;
    QMimeDatabase types;
    std::vector<QIcon> icons;
    QHash<QString, int> byName;
};
