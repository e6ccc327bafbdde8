// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop notification after a long command, against a notification
// service of the test's own on a private session bus: sent when the window
// was not the active one and the command ran long enough, and with the
// texts the window shows; never in the way of the command when no service
// answers.
#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <chrono>
#include <ostream>
#include <vector>

#include "app/gui/command_runner.h"
#include "window_fixture.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace kardomel::testing {
namespace {

using namespace std::chrono_literals;

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kConnection = "recording-notifications";

// A notification service that records what it is asked and shows nothing.
// It reads markup in the body, as the desktops' own services do.
class TRecordingNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct TNote {
    QString AppName;
    QString Icon;
    QString Summary;
    QString Body;
    QVariantMap Hints;
  };

  QStringList Calls;
  std::vector<TNote> Notes;

 public slots:
  QStringList GetCapabilities() {
    Calls << QStringLiteral("GetCapabilities");
    return {QStringLiteral("body"), QStringLiteral("body-markup")};
  }
  QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    Calls << QStringLiteral("GetServerInformation");
    vendor = QStringLiteral("test");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("recorder");
  }
  uint Notify(const QString& appName, uint /*replacesId*/, const QString& icon,
              const QString& summary, const QString& body, const QStringList& /*actions*/,
              const QVariantMap& hints, int /*timeout*/) {
    Calls << QStringLiteral("Notify");
    Notes.push_back({appName, icon, summary, body, hints});
    return static_cast<uint>(Notes.size());
  }
};

class NotificationTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    if (EnvVariable("KARDOMEL_TEST_SESSION_BUS").empty())
      GTEST_SKIP() << "needs a private session bus: run under tests/with_session_bus.sh "
                      "(dbus-run-session missing?)";
    other_.resize(100, 100);
  }
  void TearDown() override {
    StopService();
    TWindowTest::TearDown();
  }

  void StartService() {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerObject(kPath, &service_, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(kService));
  }
  void StopService() {
    QDBusConnection bus(kConnection);
    if (!bus.isConnected()) return;
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(kConnection);
  }

  // Another window of the desktop takes the focus, or the main window does.
  void Activate(bool window) {
    QWidget* active = window ? static_cast<QWidget*>(window_.get()) : &other_;
    active->show();
    active->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(active));
  }

  // Splits Name (in the temp folder) in two, the notification after At.
  void Split(const char* name, std::chrono::milliseconds at) {
    Probe().Runner().SetNotifyAfter(at);
    Select({name});
    TypeSize("1000");
    Probe().ActSplit()->trigger();
    ASSERT_FALSE(window_->Busy());
  }

  // Every call the window's connection made to the service before now has
  // been recorded: calls from one connection arrive in order.
  void WaitForEarlierCalls() {
    const qsizetype before = service_.Calls.size();
    QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        kService, kPath, kService, QStringLiteral("GetServerInformation")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service_.Calls.size() > before; }, 5000));
  }

  // The window's message under Instruction as the notification's body
  // shows it: lines apart, markup escaped.
  QString ShownBody(const std::string& instruction) const {
    const TRecord* message = ui_.Find(instruction);
    if (message == nullptr) return QStringLiteral("(no message %1)").arg(instruction.c_str());
    return QString::fromStdString(message->Content).replace('\r', '\n').toHtmlEscaped();
  }

  TRecordingNotifications service_;
  QWidget other_;
};

TEST_F(NotificationTest, ALongSplitEndedWhileTheWindowWasBehindAnotherIsNotified) {
  struct TCase {
    const char* name;
    bool windowActive;
    std::chrono::milliseconds notifyAfter;
    bool notified;
  } cases[] = {
      {"away & long.bin", false, 0ms, true},
      {"at the window.bin", true, 0ms, false},
      {"away but quick.bin", false, 1h, false},
  };
  for (const TCase& c : cases) WriteFile(temp_ / c.name, PatternBytes(1500));
  StartService();
  Open();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    service_.Calls.clear();
    service_.Notes.clear();
    Activate(c.windowActive);
    Split(c.name, c.notifyAfter);
    ASSERT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
    if (!c.notified) {
      WaitForEarlierCalls();
      EXPECT_EQ(service_.Calls, QStringList{"GetServerInformation"});
      continue;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service_.Notes.empty(); }, 5000));
    WaitForEarlierCalls();
    ASSERT_EQ(service_.Notes.size(), 1u);
    const TRecordingNotifications::TNote& note = service_.Notes[0];
    EXPECT_EQ(note.AppName, "Kardomel");
    EXPECT_EQ(note.Icon, "kardomel");
    EXPECT_EQ(note.Hints.value("desktop-entry").toString(), "io.github.kardomel.Kardomel");
    EXPECT_EQ(note.Summary, "Datei wurde geteilt.");
    EXPECT_EQ(note.Body, ShownBody("Datei wurde geteilt."));
    EXPECT_TRUE(note.Body.contains("away &amp; long.bin wurde im Ordner\n"))
        << note.Body.toStdString();
  }
}

TEST_F(NotificationTest, AFailedSplitIsNotifiedWithItsErrorMessage) {
  WriteFile(temp_ / "a.bin", PatternBytes(1500));
  StartService();
  Open();
  Activate(false);
  env_.FailNthWrite(1);
  Split("a.bin", 0ms);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !service_.Notes.empty(); }, 5000));
  EXPECT_EQ(service_.Notes[0].Summary, "Fehlermeldung!");
  EXPECT_EQ(service_.Notes[0].Body, ShownBody("Fehlermeldung!"));
}

TEST_F(NotificationTest, WithoutAServiceTheCommandEndsAsAlways) {
  WriteFile(temp_ / "a.bin", PatternBytes(1500));
  Open();
  Activate(false);
  Split("a.bin", 0ms);
  // The service's absence is answered while the window goes on.
  QTest::qWait(200);
  EXPECT_NE(ui_.Find("Datei wurde geteilt."), nullptr);
  EXPECT_EQ(ui_.Find("Fehlermeldung!"), nullptr);
  EXPECT_TRUE(FileExists(temp_ / "a.002"));
  EXPECT_TRUE(Probe().ActSplit()->isEnabled());
}

}  // namespace
}  // namespace kardomel::testing

#include "notification_test.moc"
