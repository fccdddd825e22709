/*
 * Fills in the texts, icon and flags of a message's options; the setters only add flag bits, so a
 * bit set by an earlier call stays set.
 */
#include "app/jktdinfo.h"

JkTDInfo::JkTDInfo(QWidget* parentWindow) : parentWindow(parentWindow) {}

JkTDInfo::~JkTDInfo() = default;

void JkTDInfo::setInstruction(const char16_t* text)
{
    instruction.setString(text ? text : u"");
}

void JkTDInfo::setInstructionOnce(const char16_t* text)
{
    setInstruction(text);
    flags |= InstructionOnce;
}

void JkTDInfo::setFooter(const char16_t* text, int icon, int how)
{
    footerText.setString(text);
    footerIcon = icon;
    // The two bits of how are independent: 3 sets both FooterOnce and LinksActive.
    if (how & 1) flags |= FooterOnce;
    if (how & 2) flags |= LinksActive;
}

void JkTDInfo::setFooterInfo(const char16_t* text, int how)
{
    setFooter(text, FooterInformationIcon, how);
}

void JkTDInfo::setFooterWarning(const char16_t* text, int how)
{
    setFooter(text, FooterWarningIcon, how);
}

void JkTDInfo::setExpandedText(const char16_t* text, int how)
{
    expandedText.setString(text);
    if (how & 1) flags |= ExpandedTextOnce;
    if (how & 2) flags |= LinksActive;
}

void JkTDInfo::addButton(const char16_t* text)
{
    if (!text) return;
    // The list is made with the first button, so customButtons stays null when none was added.
    if (!customButtons) customButtons = std::make_unique<StringArrayStoreW>();
    customButtons->addPointer(new StringArrayStoreObject(text));
}
