#pragma once
// "Copy Program Info to Clipboard": the lines that help with troubleshooting,
// each ended by a line feed.

#include <QNetworkInformation>

#include <optional>
#include <string>

struct ProgramInfo {
    std::u16string engineVersion;          // the engine's version text
    std::u16string configurationVersion;   // the engine configuration's version text
    std::u16string date, time;             // in the user's locale
    std::u16string taskDialogVersion;
    std::optional<std::u16string> spellCheckerVersion;   // none: no line
    std::u16string webConnectionType;
    std::u16string dataFolder, documentationFolder, programFolder, tempFolder;
    std::u16string messageWindowName;
    std::u16string browserSourceFileName;
};

std::u16string programInfoText(const ProgramInfo& info);

// "LAN" for Ethernet and Wi-Fi, "Modem" for a mobile connection, "None" when
// there is no connection or no way to ask (no backend), "Unknown" otherwise.
std::u16string webConnectionType(bool backendAvailable, QNetworkInformation::Reachability reachability,
                                 QNetworkInformation::TransportMedium medium);
// The system's answer now.
std::u16string currentWebConnectionType();
