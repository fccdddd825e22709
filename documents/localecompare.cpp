/*
 * Orders result texts in two ways: by the user's locale through a Qt collator, or by a caseless
 * match in which empty texts are replaced first.
 */
#include "documents/localecompare.h"

#include "foundation/textmatch.h"
#include "foundation_qt/qtext.h"

#include <QCollator>

int compareLocale(const QString& a, const QString& b, Qt::CaseSensitivity caseSensitivity)
{
    // A collator is costly to make; the user-interface thread keeps one per kind.
    static QCollator sensitive = [] {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        return collator;
    }();
    static QCollator insensitive = [] {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    return (caseSensitivity == Qt::CaseSensitive ? sensitive : insensitive).compare(a, b);
}

int compareResultTexts(const QString& left, const QString& right, bool ascending)
{
    // Ascending, "" against "abc" compares as "zzzzzz" and sorts after it. Descending, the swapped
    // call compares "abc" with "000000", which again puts the empty text last. Two empty texts
    // compare equal.
    const QString missing = ascending ? QStringLiteral("zzzzzz") : QStringLiteral("000000");
    return TextMatch::compareNoCase(viewOf(left.isEmpty() ? missing : left), viewOf(right.isEmpty() ? missing : right));
}
