// Building an inserter's menus: a dump of the menu tree a file gives.
#include "editortools/inserterclass.h"

#include "foundation/errorstorew.h"

#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Goes depth first: a submenu's entries follow the line of the action that opens it, two spaces
// deeper. The " *" shows that fromAction finds an item behind the action, so a menu title without
// an item of its own goes without it.
void dump(const QList<QAction*>& actions, const QString& indent, QString& out)
{
    for (const QAction* action : actions) {
        out += indent + (action->isSeparator() ? QStringLiteral("----") : action->text());
        if (!action->statusTip().isEmpty()) out += " [" + action->statusTip() + "]";
        if (!action->icon().isNull()) out += " (image)";
        if (ticlass::fromAction(action)) out += " *";
        out += '\n';
        if (action->menu()) dump(action->menu()->actions(), indent + "  ", out);
    }
}

TEST(InserterMenus, Dump)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cfg.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Names of menus and submenus match whatever their case, and the first spelling is the one
    // shown. The leading arrow of "->Rows" adds no level, so "tr" joins the existing Rows menu,
    // above the separator that came earlier in the file. The path "a->b-->>c" gives two levels,
    // "a->b" and "c". The item with a submenu but no caption or insert text adds no entry: its
    // hint and image go to the Rows title itself.
    file.write("<zorptaginserterconfiguration>\n"
               "<tag menu=\"Tables\" submenu=\"Rows-&gt;Cells\" inserttext=\"&lt;td&gt;|&lt;/td&gt;\"/>\n"
               "<tag menu=\"tables\" submenu=\"rows-&gt;cells\" caption=\"th\"/>\n"
               "<tag menu=\"Tables\" flags=\"4\"/>\n"
               "<tag menu=\"Tables\" submenu=\"-&gt;Rows\" caption=\"tr\" image=\"41\"/>\n"
               "<tag menu=\"Tables\" submenu=\"a-&gt;b--&gt;&gt;c\" caption=\"long\" flags=\"128\"/>\n"
               "<tag menu=\"Tables\" submenu=\"Rows\" hint=\"Row tags\" image=\"3\"/>\n"
               "<tag menu=\"Other\" caption=\"x\" shiftprependtext=\"s\"/>\n"
               "</zorptaginserterconfiguration>\n");
    file.close();
    std::unique_ptr<InserterItemList> items;
    ErrorStoreW error;
    ASSERT_EQ(inserterclass::loadConfiguration(items, path.toStdU16String().c_str(), error), 0);
    QMenuBar bar;
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    // Two numbers have a picture; for others the null icon leaves out the "(image)" mark.
    ticlass::ConstructMenu2(&bar, items.get(), [&](int32_t image) {
        return image == 41 || image == 3 ? QIcon(picture) : QIcon();
    });
    QString shown;
    dump(bar.actions(), QString(), shown);
    EXPECT_EQ(shown.toStdString(),
              "Tables\n"
              "  Rows [Row tags] (image) *\n"
              "    Cells\n"
              "      <td>|</td> [<td></td>] *\n"
              "      th [th] *\n"
              "    tr [tr] (image) *\n"
              "  ----\n"
              "  a->b\n"
              "    c\n"
              "      long [long] *\n"
              "Other\n"
              "  \u2022 x [x (SHIFT prepends \"s\")] *\n");
    // Either missing argument is refused with an exception, not passed over as an empty menu.
    EXPECT_THROW(ticlass::ConstructMenu2(&bar, nullptr, {}), std::exception);
    EXPECT_THROW(ticlass::ConstructMenu2(nullptr, items.get(), {}), std::exception);
}

} // namespace
