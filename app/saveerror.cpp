/*
 * Builds the text for a failed save in the caller's string and, given a record, puts advice for
 * the user into its footer.
 */
#include "app/saveerror.h"

void buildSaveErrorMessage(StrStoreW& text, const char16_t* fileName, JkTDInfo* info, const Exception* exception)
{
    text.setString(u"Error saving ");
    if (fileName) text.append(fileName);
    text.append(u".");
    // An exception with an empty message adds no heading.
    if (exception && !exception->message().empty()) {
        text.append(u"\n\nMore info: ");
        text.append(exception->message().c_str(), static_cast<int>(exception->message().size()));
    }
    if (info)
        info->setFooterInfo(u"Check the path, filename, and disk access rights (is the file read-only?, is it in use "
                            u"by another process?).");
}
