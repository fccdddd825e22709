#pragma once
// The connection settings of an HTTP client, as the network settings record
// applies them before a request. The HTTP client implements it.

#include <string_view>

class HttpClientSettings {
public:
    virtual ~HttpClientSettings() = default;

    virtual void setAgent(std::u16string_view agent) = 0;
    virtual void setProxyHost(std::u16string_view host) = 0;
    virtual void setProxyPort(std::u16string_view port) = 0;
    virtual void setProxyUser(std::u16string_view user) = 0;
    virtual void setProxyPassword(std::u16string_view password) = 0;
};
