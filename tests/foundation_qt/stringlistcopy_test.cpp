/*
 * Copies a string array into a QStringList in both modes: 0 keeps "old" and appends, 1 replaces
 * the contents, and the accented letter must arrive unchanged each time.
 */
#include "foundation_qt/stringlistcopy.h"

#include <gtest/gtest.h>

TEST(WindowHelpers, CopyToStringsAppendsOrReplaces)
{
    StringArrayStoreW list;
    list.addPointer(new StringArrayStoreObject(u"first"));
    list.addPointer(new StringArrayStoreObject(u"zweite \u00e9"));
    QStringList strings{QStringLiteral("old")};
    copyToStrings(list, strings, 0);
    EXPECT_EQ(strings, (QStringList{QStringLiteral("old"), QStringLiteral("first"), QString::fromUtf8("zweite \xc3\xa9")}));
    copyToStrings(list, strings, 1);
    EXPECT_EQ(strings, (QStringList{QStringLiteral("first"), QString::fromUtf8("zweite \xc3\xa9")}));
}
