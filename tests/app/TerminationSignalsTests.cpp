/*
 * Raises real signals in the test process and counts the quit requests that come out of the Qt
 * event loop.
 */
#include <csignal>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/TerminationSignals.h"
#include "fakes/EventWaiting.h"

using namespace mirovan;

namespace {

int requestsAfter(int signalNumber) {
    int requests = 0;
    // Must exist before the raise: by default these signals would end the test process.
    TerminationSignals watcher([&requests] { ++requests; });
    ::raise(signalNumber);
    apptest::pumpEventsUntil([&] { return requests != 0; }, std::chrono::seconds(5));
    return requests;
}

}  // namespace

TEST(TerminationSignals, EachQuitSignalBecomesOneQuitRequestOnTheMainThread) {
    apptest::ensureApplication();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EQ(requestsAfter(signalNumber), 1) << "signal " << signalNumber;
}
