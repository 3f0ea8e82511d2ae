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
