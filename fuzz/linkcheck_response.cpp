// Harness: the link checker's reading of a server's answer (job kind 7). The
// input's bytes are what a server on 127.0.0.1 answers to every request of
// the check of one link, status line, headers and body as they come; the
// first byte's bits say whether the link has a fragment to look for in the
// page and whether it sends credentials. The run's proxy is that server, so
// that a redirect to any address comes back to it. Every answer ends the
// check with a result (good, bad or a warning), never a hang or a crash.

#include "engine/linkcheck/httpcheck.h"
#include "fuzz/fuzzinput.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

class Responder {
public:
    Responder()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port_ = ntohs(address.sin_port);
    }

    int port() const { return port_; }

    // Answers every connection with the bytes until `done`, then returns.
    void serve(std::string_view answer, const std::atomic<bool>& done) const
    {
        while (!done.load()) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 5) <= 0) continue;
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            readHead(connection);
            for (std::size_t sent = 0; sent < answer.size();) {
                const ssize_t n = send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            close(connection);
        }
    }

private:
    static void readHead(int connection)
    {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd readable{connection, POLLIN, 0};
            if (poll(&readable, 1, 1000) <= 0) return;
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int listener_ = -1;
    int port_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Responder responder;
    const FuzzInput input(data, size);

    LinkCheckRequest request;
    request.url = u"http://fuzz.invalid/page.html";
    if (input.choice & 1) request.url += u"#part";
    if (input.choice & 2) {
        request.userName = u"user";
        request.password = u"secret";
    }
    LinkCheckSettings settings;
    settings.timeoutMs = 2000;
    settings.maxRedirects = 3;
    settings.useProxy = true;
    settings.proxyHost = u"127.0.0.1";
    settings.proxyPort = fromUtf8(std::to_string(responder.port()));

    std::atomic<bool> done{false};
    std::thread server([&] { responder.serve(input.bytes, done); });
    PageFetch fetched;
    {
        HttpLinkCheck check([] { return false; });
        fetched = check.fetch(request, settings);
    }
    done = true;
    server.join();

    const LinkCheckOutcome answer = answerFragment(fetched, fragmentOf(request.url));
    if (answer.status != LinkStatus::Good && answer.status != LinkStatus::Bad && answer.status != LinkStatus::Warning)
        std::abort();
    if (answer.statusText.empty()) std::abort();
    return 0;
}
