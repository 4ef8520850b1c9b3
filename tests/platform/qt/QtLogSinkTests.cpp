/*
 * Sends LogCategory messages through a QtLogSink into Qt's logging and catches them with a message
 * handler that appends to one global vector, where the tests compare category, level and text. The
 * vector and the handler are process-wide, so the fixture empties the one and swaps the other
 * around each test. The handler goes in before the sink and comes out after it, so a message sent
 * through the sink meets the recording handler.
 */
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/qt/QtLogSink.h"

namespace mirovan {
namespace {

struct Message {
    QtMsgType type;
    std::string category;
    std::string text;
};

std::mutex g_mutex;
std::vector<Message> g_messages;

// A plain function, because qInstallMessageHandler takes a function pointer that can capture
// nothing; hence the globals. A null category becomes an empty string, as std::string may not be
// built from null.
void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::lock_guard lock(g_mutex);
    g_messages.push_back({type, context.category ? context.category : "", text.toStdString()});
}

class QtLogSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_messages.clear();
        m_previousHandler = qInstallMessageHandler(record);
        setLogSink(&m_sink);
    }
    void TearDown() override {
        // The sink is a member of the fixture, so the log must let go of it before the fixture is
        // destroyed.
        setLogSink(nullptr);
        qInstallMessageHandler(m_previousHandler);
        QLoggingCategory::setFilterRules({});
    }

    QtLogSink m_sink;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(QtLogSinkTest, EachComponentLogsUnderItsOwnCategoryAndLevel) {
    const LogCategory session("ScrcpySession");
    const LogCategory agent("AgentServer");
    session.debug("frame {}", 1);
    session.info("connected to {}", "R58M");
    agent.warning("port {} busy", 7300);
    agent.error("gave up ünicode");

    ASSERT_EQ(g_messages.size(), 4u);
    EXPECT_EQ(g_messages[0].category, "mirovan.ScrcpySession");
    EXPECT_EQ(g_messages[0].type, QtDebugMsg);
    EXPECT_EQ(g_messages[0].text, "frame 1");
    EXPECT_EQ(g_messages[1].type, QtInfoMsg);
    EXPECT_EQ(g_messages[1].text, "connected to R58M");  // not quoted
    EXPECT_EQ(g_messages[2].category, "mirovan.AgentServer");
    EXPECT_EQ(g_messages[2].type, QtWarningMsg);
    EXPECT_EQ(g_messages[3].type, QtCriticalMsg);
    EXPECT_EQ(g_messages[3].text, "gave up ünicode");
}

TEST_F(QtLogSinkTest, LoggingRulesSwitchCategoriesByName) {
    // Warning is not named in the rules, so one of the three messages gets through.
    QLoggingCategory::setFilterRules("mirovan.Noisy.debug=false\nmirovan.Noisy.info=false");
    const LogCategory noisy("Noisy");
    noisy.debug("hidden");
    noisy.info("hidden");
    noisy.warning("shown");
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].text, "shown");
}

TEST_F(QtLogSinkTest, OneCategoryPerNameEvenAcrossThreads) {
    // Sized up front, so each thread writes its own element without a lock.
    std::vector<const QLoggingCategory*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < 100; ++n)
                LogCategory("Threaded").info("line {}", n);
            seen[i] = &m_sink.category("mirovan.Threaded");
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto* category : seen)
        EXPECT_EQ(category, seen[0]);
    EXPECT_STREQ(seen[0]->categoryName(), "mirovan.Threaded");
    // 8 threads with 100 lines each; the joins above make reading without the mutex sound.
    EXPECT_EQ(g_messages.size(), 800u);
}

}  // namespace
}  // namespace mirovan
