#include "app/CInstanceServer.h"
#include "app/CMainFrame.h"
#include "support/ScopedTempDir.h"

#include <QApplication>
#include <QLocalSocket>
#include <QMainWindow>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class InstanceServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "instance_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            s_app = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { s_app.reset(); }

    QString ServerName() const { return QString::fromStdString(m_dir.File("server")); }

    static inline std::unique_ptr<QApplication> s_app;
    ScopedTempDir m_dir;
};

TEST_F(InstanceServerTest, CarriesOutEachRequestBeforeAnswering) {
    struct Case {
        QByteArray request;
        std::vector<bool> handled;
    };
    const Case cases[] = {
        {"activate\n", {false}},
        {"refresh\n", {true}},
        {"bogus\n", {}},
    };
    for (const Case& c : cases) {
        std::vector<bool> handled;
        CInstanceServer server([&handled](bool refresh) { handled.push_back(refresh); });
        QString why;
        ASSERT_TRUE(server.Listen(ServerName(), &why)) << why.toStdString();

        QLocalSocket client;
        client.connectToServer(ServerName());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(c.request);
        ASSERT_TRUE(QTest::qWaitFor([&client] { return client.canReadLine(); }, 10000));
        EXPECT_EQ(client.readLine(), "done\n");
        EXPECT_EQ(handled, c.handled) << c.request.toStdString();
    }
}

TEST_F(InstanceServerTest, RequestDuringARefreshActivatesAtOnceAndNeverRefreshesInside) {
    struct Case {
        QByteArray request;
        std::vector<bool> handled;
        bool answeredDuringTheFirst;
    };
    const Case cases[] = {
        {"refresh\n", {true, false, true}, false},
        {"activate\n", {true, false}, true},
    };
    for (const Case& c : cases) {
        const std::string where = c.request.toStdString();
        std::vector<bool> handled;
        QLocalSocket second;
        CInstanceServer server([&](bool refresh) {
            handled.push_back(refresh);
            if (handled.size() != 1)
                return;
            // Another start arrives while this refresh waits for the user in a modal loop.
            second.connectToServer(ServerName());
            ASSERT_TRUE(second.waitForConnected(5000));
            second.write(c.request);
            EXPECT_TRUE(QTest::qWaitFor([&handled] { return handled.size() == 2; }, 10000))
                << where;
            if (c.answeredDuringTheFirst) {
                EXPECT_TRUE(QTest::qWaitFor([&second] { return second.canReadLine(); }, 10000))
                    << where;
            }
        });
        QString why;
        ASSERT_TRUE(server.Listen(ServerName(), &why)) << why.toStdString();

        QLocalSocket first;
        first.connectToServer(ServerName());
        ASSERT_TRUE(first.waitForConnected(5000));
        first.write("refresh\n");
        ASSERT_TRUE(QTest::qWaitFor(
            [&first, &second] { return first.canReadLine() && second.canReadLine(); }, 10000))
            << where;
        EXPECT_EQ(first.readLine(), "done\n");
        EXPECT_EQ(second.readLine(), "done\n");
        EXPECT_EQ(handled, c.handled) << where;
    }
}

TEST_F(InstanceServerTest, RequestDuringACommandOfTheProgramWaitsUntilItEnds) {
    struct Case {
        QByteArray request;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"refresh\n", {"command starts", "activate", "command ends", "refresh"}},
        {"activate\n", {"command starts", "activate", "answered", "command ends"}},
    };
    for (const Case& c : cases) {
        const std::string where = c.request.toStdString();
        std::vector<std::string> order;
        CInstanceServer server(
            [&order](bool refresh) { order.push_back(refresh ? "refresh" : "activate"); });
        QString why;
        ASSERT_TRUE(server.Listen(ServerName(), &why)) << why.toStdString();

        QLocalSocket other;
        server.RunExclusive([&] {
            order.push_back("command starts");
            // The command waits for the user in a modal loop while another start arrives.
            other.connectToServer(ServerName());
            ASSERT_TRUE(other.waitForConnected(5000));
            other.write(c.request);
            EXPECT_TRUE(QTest::qWaitFor([&order] { return order.size() == 2; }, 10000)) << where;
            if (QTest::qWaitFor([&other] { return other.canReadLine(); }, 500))
                order.push_back("answered");
            order.push_back("command ends");
        });
        EXPECT_TRUE(QTest::qWaitFor([&other] { return other.canReadLine(); }, 10000)) << where;
        EXPECT_EQ(order, c.order) << where;
    }
}

TEST_F(InstanceServerTest, ListensOverAStaleSocketAndFindsNobodyWhenNoneListens) {
    EXPECT_FALSE(CInstanceServer::ActivateRunningInstance(ServerName(), true));
    std::ofstream(m_dir.File("server")) << "left by a crashed instance";
    CInstanceServer server([](bool) {});
    QString why;
    EXPECT_TRUE(server.Listen(ServerName(), &why)) << why.toStdString();
}

TEST_F(InstanceServerTest, ActivationRestoresAMinimisedWindow) {
    QMainWindow window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    ActivateWindow(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

} // namespace
