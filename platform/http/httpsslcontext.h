#pragma once
// The TLS context that HTTP clients share: TLS sessions and name lookups are
// reused across requests, and the trusted certificates are the system's store
// unless a CA file is set (tests trust their own throw-away CA that way).
// Peer and host verification always stay on. A context must outlive every
// request of the clients that use it; the program's own one lives for the
// whole process.

#include <mutex>
#include <string>

typedef void CURLSH;

class HttpSslContext {
public:
    HttpSslContext();
    ~HttpSslContext();
    HttpSslContext(const HttpSslContext&) = delete;
    HttpSslContext& operator=(const HttpSslContext&) = delete;

    // PEM file of the certificates to trust in place of the system's store;
    // empty: the system's store.
    void setCaFile(std::string path);
    std::string caFile() const;

    // The libcurl share handle; used by the client's worker thread only.
    CURLSH* share() const { return share_; }

private:
    mutable std::mutex mutex_;
    std::string caFile_;
    CURLSH* share_;
};

// The program's shared context, made on first use.
HttpSslContext* GetSslContext();

// Whether HTTPS is available: libcurl was built with TLS. Asked once.
bool IsSslAvailable();
