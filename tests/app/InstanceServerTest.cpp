/*
 * Exercises the single-instance server on a local socket in a temporary folder: each request line
 * is carried out through the handler before done is written back; requests arriving during a
 * refresh or during a RunExclusive command; ActivateRunningInstance run from another thread; a
 * stale socket file; and restoring a minimised window. The server lives on the main thread, so the
 * tests spin its event loop with QTest::qWaitFor while they wait.
 */
#include "app/CInstanceServer.h"
#include "app/CMainFrame.h"
#include "cli/RunningInstance.h"
#include "support/ScopedTempDir.h"

#include <QApplication>
#include <QLocalSocket>
#include <QMainWindow>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class InstanceServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "instance_tests";
        static char* argv[] = {name, nullptr};
        // Creates the QApplication only if no other test already did; s_app owns it until the
        // suite ends.
        if (!QApplication::instance())
            s_app = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { s_app.reset(); }

    // A path inside the per-test temporary folder, so tests never meet each other's server.
    QString ServerName() const { return QString::fromStdString(m_dir.File("server")); }

    static inline std::unique_ptr<QApplication> s_app;
    ScopedTempDir m_dir;
};

TEST_F(InstanceServerTest, CarriesOutEachRequestBeforeAnswering) {
    struct Case {
        QByteArray request;
        std::vector<bool> handled;
    };
    // activate calls the handler with false, refresh with true, and an unknown line calls nothing,
    // yet every request is answered.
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
    // A refresh inside a refresh runs as an immediate activation and the refresh itself follows
    // once the first ends, answered only then; an activation is carried out and answered at once.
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
            // Waiting here, as a modal loop would, lets the server serve the second request
            // re-entrantly.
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
    // During a command an activation happens at once either way, but a refresh waits until the
    // command ends and is answered after it.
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
            // A short wait that only records whether the answer came during the command.
            if (QTest::qWaitFor([&other] { return other.canReadLine(); }, 500))
                order.push_back("answered");
            order.push_back("command ends");
        });
        EXPECT_TRUE(QTest::qWaitFor([&other] { return other.canReadLine(); }, 10000)) << where;
        EXPECT_EQ(order, c.order) << where;
    }
}

TEST_F(InstanceServerTest, PlainClientReturnsOnceTheRequestIsCarriedOut) {
    for (const bool refresh : {false, true}) {
        std::vector<bool> handled;
        CInstanceServer server([&handled](bool r) { handled.push_back(r); });
        QString why;
        ASSERT_TRUE(server.Listen(ServerName(), &why)) << why.toStdString();

        std::atomic<int> reached = -1;
        // ActivateRunningInstance blocks until answered, so it runs on its own thread while the
        // main loop serves it; -1 marks not yet returned.
        std::thread client(
            [&] { reached = ActivateRunningInstance(m_dir.File("server"), refresh); });
        EXPECT_TRUE(QTest::qWaitFor([&reached] { return reached != -1; }, 10000));
        client.join();
        EXPECT_EQ(reached, 1);
        EXPECT_EQ(handled, std::vector<bool>{refresh});
    }
}

TEST_F(InstanceServerTest, ListensOverAStaleSocketAndFindsNobodyWhenNoneListens) {
    const std::string path = m_dir.File("server");
    EXPECT_FALSE(ActivateRunningInstance(path, true));
    // What a crashed instance leaves: the socket's file, with nobody listening.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than sun_path holds, so the zeroed address keeps its
    // terminator.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Bound but never listened on, so the file stays while connects fail; nobody must be found,
    // and Listen must take over the path.
    close(stale);
    EXPECT_FALSE(ActivateRunningInstance(path, true));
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
