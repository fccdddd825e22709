#pragma once
// NetworkConfigClassW: the HTTP connection settings (proxy and user agent)
// that every web request of the program applies to its client before it
// starts. The proxy password is held in memory only.

#include "foundation/strstorew.h"

class HttpClientSettings;

class NetworkConfigClassW {
public:
    static constexpr unsigned UseProxy = 0x1;
    static constexpr unsigned DefaultFlags = 32766;   // bits 1 to 14 set, UseProxy clear

    NetworkConfigClassW();

    // Empties `agent`; flag 1 sets the default agent text, flags 1 and 2 its
    // long form. Returns `agent`.
    static StrStoreW& setDefaultAgent(StrStoreW& agent, unsigned flags);

    // Sets the client's agent, and its proxy host, port, user and password
    // from this record when UseProxy is set, else to empty texts.
    void applyToHttpClient(HttpClientSettings* client) const;

    unsigned flags = DefaultFlags;
    StrStoreW proxyHost;
    StrStoreW proxyPort;
    StrStoreW proxyUser;
    StrStoreW proxyPassword;
    StrStoreW agent;
};
