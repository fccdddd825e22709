#pragma once
// Test fixture part: a cpp-httplib server (plain or TLS) on 127.0.0.1 and an
// ephemeral port, run on its own thread from start() until destruction. Add
// the routes before start(). Each connection serves one request (the server
// says "Connection: close"), so that stopping never waits for a client's idle
// connection; a caller may allow more before start().

#include <httplib.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>

class LocalHttpServer {
public:
    LocalHttpServer();
    // A TLS server with the PEM certificate and key files given.
    LocalHttpServer(const std::string& certFile, const std::string& keyFile);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return *server_; }
    void start();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (https for a TLS server) followed by path.
    std::string url(std::string_view path) const;

private:
    void configure();

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

// A throw-away CA and a certificate it signs for 127.0.0.1, as PEM files.
struct TestCertificates {
    std::string caFile, certFile, keyFile;

    // Writes the three files into `folder`; throws std::runtime_error on failure.
    static TestCertificates make(const std::string& folder);
};
