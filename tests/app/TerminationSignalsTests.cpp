#include <csignal>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/TerminationSignals.h"
#include "fakes/EventWaiting.h"

using namespace mirovan;

namespace {

int requestsAfter(int signalNumber) {
    int requests = 0;
    TerminationSignals watcher([&requests] { ++requests; });
    ::raise(signalNumber);
    QElapsedTimer timer;
    timer.start();
    while (requests == 0 && timer.elapsed() < 5000)
        apptest::awaitEvents(std::chrono::milliseconds(50));
    return requests;
}

}  // namespace

TEST(TerminationSignals, EachQuitSignalBecomesOneQuitRequestOnTheMainThread) {
    apptest::ensureApplication();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EQ(requestsAfter(signalNumber), 1) << "signal " << signalNumber;
}
