#pragma once
// The texts of a task dialog as label text. A box whose links are off shows its
// texts exactly as given. With links on, the texts are still plain text: only
// the anchor markup <a href="...">label</a> becomes a link, and only for http
// and https addresses; any other anchor shows just its label.

#include <QString>

#include <string_view>

// Rich text for a label: everything escaped, line breaks kept, the allowed
// anchors made links.
QString taskDialogRichText(std::u16string_view text);

// True for the addresses a link may open: http and https only.
bool isOpenableLink(const QString& address);
