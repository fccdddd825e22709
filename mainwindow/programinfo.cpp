/*
 * Puts together the troubleshooting text from values the caller has gathered, and names the kind
 * of network connection. The naming is split in two: one function asks Qt, the other decides from
 * plain arguments and can be run without a network.
 */
#include "mainwindow/programinfo.h"

std::u16string programInfoText(const ProgramInfo& info)
{
    std::u16string text;
    // Adds no separator, so each key brings its own colon and space.
    auto line = [&text](std::u16string_view key, std::u16string_view value) {
        text += key;
        text += value;
        text += u'\n';
    };
    line(u"PROGRAM NAME: ", u"Zorp Vantor");
    line(u"VERSIONSTRING: ", u"14.05");
    line(u"VERSIONINTERNALSTRING: ", u"14.0500");
    line(u"DLLVERSIONSTRING: ", info.engineVersion);
    line(u"ZORPCFGVERSION: ", info.configurationVersion);
    line(u"DATE: ", info.date);
    line(u"TIME: ", info.time);
    line(u"EUREKALOG: ", u"NO");
    // The whole line is in the key; the value is empty.
    line(u"PORTABLE MODE: NOT AVAILABLE", u"");
    line(u"TAdvTaskDialog: v", info.taskDialogVersion);
    if (info.spellCheckerVersion) line(u"Addict: v", *info.spellCheckerVersion);
    line(u"WebConnectionType: ", info.webConnectionType);
    line(u"", u"");
    line(u"--- ADVANCED ---", u"");
    line(u"APP DATA FOLDER: ", info.dataFolder);
    line(u"DOC FOLDER: ", info.documentationFolder);
    line(u"INSTALL FOLDER: ", info.programFolder);
    line(u"WINDOWS TEMP FOLDER: ", info.tempFolder);
    line(u"MESSAGEWINDOWNAME: ", info.messageWindowName);
    line(u"WB SOURCE FILENAME: ", info.browserSourceFileName);
    return text;
}

// The order matters: a disconnected machine gives "None" even if its medium is Ethernet.
// Bluetooth, for one, ends as "Unknown".
std::u16string webConnectionType(bool backendAvailable, QNetworkInformation::Reachability reachability,
                                 QNetworkInformation::TransportMedium medium)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    if (!backendAvailable || reachability == R::Disconnected) return u"None";
    if (medium == M::Ethernet || medium == M::WiFi) return u"LAN";
    if (medium == M::Cellular) return u"Modem";
    return u"Unknown";
}

std::u16string currentWebConnectionType()
{
    QNetworkInformation* information = QNetworkInformation::instance();
    // Qt has no instance until a backend is loaded, so it is asked for again after loading.
    if (!information && QNetworkInformation::loadDefaultBackend()) information = QNetworkInformation::instance();
    // The two empty values are never looked at, as the missing backend decides first.
    if (!information) return webConnectionType(false, {}, {});
    return webConnectionType(true, information->reachability(), information->transportMedium());
}
