// How the worker's events reach a client's thread: every event waiting when
// the thread looks runs in that turn, in order, also around a handler that
// runs the event loop again.
#include "clientfixture.h"

#include "platform/http/curltransfer.h"

#include <QCoreApplication>

#include <thread>

TEST(Mailbox, OneTurnOfTheEventLoopRunsEveryEventThatWaits)
{
    CurlHttpClient client;
    auto* box = new CurlMailbox;
    box->client = &client;
    std::vector<int> ran;
    // Posted from another thread, as the worker posts them.
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) box->post([&ran, i](CurlHttpClient&) { ran.push_back(i); });
    });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    delete box;
}

TEST(Mailbox, AHandlerThatRunsTheEventLoopGetsTheLaterEventsInOrder)
{
    CurlHttpClient client;
    auto* box = new CurlMailbox;
    box->client = &client;
    std::vector<std::string> ran;
    box->post([&ran](CurlHttpClient&) {
        ran.push_back("first begins");
        QCoreApplication::processEvents();
        ran.push_back("first ends");
    });
    box->post([&ran](CurlHttpClient&) { ran.push_back("second"); });
    box->post([&ran](CurlHttpClient&) { ran.push_back("third"); });
    QCoreApplication::processEvents();
    drainEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"first begins", "second", "third", "first ends"}));
    delete box;
}

TEST(Mailbox, EventsForAClientThatWentFindNobody)
{
    auto* box = new CurlMailbox;
    int ran = 0;
    box->post([&ran](CurlHttpClient&) { ++ran; });
    box->post([&ran](CurlHttpClient&) { ++ran; });
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
    delete box;
}
