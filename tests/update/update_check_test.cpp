// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTimer>

#include "dialogs/update/frm_update.h"
#include "dialogs/update/standard_box.h"
#include "dialogs/update/update_dlg.h"
#include "fakes/url_catcher.h"
#include "pad_server.h"
#include "support/maker.h"
#include "ui/desktop_launcher.h"
#include "ui/form_look.h"

// Failures show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace kardomel {
namespace {

// These are the three texts LblInfo can show after a check.
const QString kNew = QString::fromUtf8("Es ist eine neue Programmversion verfügbar!");
const QString kNone = QString::fromUtf8("Es ist keine neue Version verfügbar!");
const QString kFailed = QString::fromUtf8("Die Prüfung konnte nicht durchgeführt werden!");

// Program_Version appears both in Company_Info, as 1.0, and in Program_Info. The cases expect the
// Program_Info value, so taking the first match in the document would fail.
QByteArray Pad(const QByteArray& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>"
         "<Company_Info><Program_Version>1.0</Program_Version></Company_Info>"
         "<Program_Info><Program_Name>Kardomel</Program_Name><Program_Version>" +
         version + "</Program_Version></Program_Info></XML_DIZ_INFO>";
}

// Counts the error boxes instead of showing them.
class UpdateCheck : public ::testing::Test {
 protected:
  // Every error box is counted instead of shown, and it must carry the fixed title and failure
  // text. TearDown passes an empty function to restore the normal box.
  void SetUp() override {
    SetStandardErrorBox([this](QWidget*, const QString& title, const QString& text) {
      ++boxes_;
      EXPECT_EQ(title, "Fehler");
      EXPECT_EQ(text, kFailed);
    });
  }
  void TearDown() override { SetStandardErrorBox({}); }

  // Finds a child by its object name. A missing control records a failure but still returns
  // nullptr to the caller.
  template <typename T>
  static T* Control(QWidget& form, const char* name) {
    T* control = form.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Runs one check and waits for its end.
  void Check(TFrmUpdate& form, const QString& url) {
    // The spy is set up before the click so CheckFinished cannot be missed. Checking() being true
    // right after the click shows the check runs on its own. At the end, the cursor, progress bar
    // and button must all be back.
    form.FPadFileURL = url;
    QSignalSpy finished(&form, &TFrmUpdate::CheckFinished);
    Control<QPushButton>(form, "BtnCheck")->click();
    EXPECT_TRUE(form.Checking());
    ASSERT_TRUE(finished.wait(10000)) << url.toStdString();
    EXPECT_FALSE(form.Checking());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Control<QProgressBar>(form, "Animate")->isHidden());
    EXPECT_TRUE(Control<QPushButton>(form, "BtnCheck")->isEnabled());
  }

  int boxes_ = 0;
};

// Takes a free loopback port and closes it again, so the URL points at a port where nothing
// listens at that moment.
QString RefusedUrl() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  quint16 port = probe.serverPort();
  probe.close();
  return QStringLiteral("http://127.0.0.1:%1/pad/kdm.xml").arg(port);
}

TEST_F(UpdateCheck, ComparesThePublishedVersion) {
  QTemporaryFile secret;
  ASSERT_TRUE(secret.open());
  secret.write("SECRET");
  secret.flush();
  // The DOCTYPE declares an entity pointing at the temporary file. mid(39) drops Pad's own
  // 39-character XML declaration and line break. The case expects the entity never to be read: no
  // version, and one error box.
  const QByteArray external =
      "<?xml version=\"1.0\"?><!DOCTYPE XML_DIZ_INFO [<!ENTITY s SYSTEM \"file://" +
      secret.fileName().toUtf8() + "\">]>" + Pad("&s;").mid(39);
  struct {
    const char* name;
    int status;  // 0: no server at all
    QByteArray body;
    const char* running;
    QString info;
    const char* server;  // what LblVerServer shows
    bool newer;          // bold, red, "Updaten" enabled
    bool box;
  } cases[] = {
      {"newer", 200, Pad("9.01"), "9.00", kNew, "9.01", true, false},
      {"equal", 200, Pad("9.00"), "9.00", kNone, "9.00", false, false},
      {"decimal not part by part", 200, Pad("9.10"), "9.9", kNone, "9.10", false, false},
      {"running with a suffix", 200, Pad("9.01"), "9.00 beta", kNew, "9.01", true, false},
      {"blanks around", 200, Pad(" 9.5"), "9.00", kNew, " 9.5", true, false},
      {"decimal comma", 200, Pad("9,01"), "9.00", kFailed, "9,01", false, true},
      {"running undefined", 200, Pad("9.01"), "Undefiniert", kFailed, "9.01", false, true},
      {"no such node", 200, "<XML_DIZ_INFO><Program_Info/></XML_DIZ_INFO>", "9.00", kFailed, "",
       false, true},
      {"version outside Program_Info", 200,
       "<XML_DIZ_INFO><Program_Version>9.5</Program_Version></XML_DIZ_INFO>", "9.00", kFailed, "",
       false, true},
      {"other root", 200,
       "<Other><Program_Info><Program_Version>9.5</Program_Version></Program_Info></Other>", "9.00",
       kFailed, "", false, true},
      {"not XML", 200, "<html><body>Not found", "9.00", "", "", false, true},
      {"external entity", 200, external, "9.00", "", "", false, true},
      {"HTTP 404", 404, Pad("9.01"), "9.00", "", "", false, true},
      {"no server", 0, "", "9.00", "", "", false, true},
  };
  // Versions are compared as decimal numbers, so 9.10 is older than 9.9. A suffix after the
  // running version and leading blanks are accepted, but a comma or "Undefiniert" fails. When the
  // XML cannot be read, LblInfo stays empty instead of showing kFailed.
  for (const auto& c : cases) {
    TPadServer server;
    server.Serve(c.status, c.body);
    TFrmUpdate form;
    Control<QLabel>(form, "LblVer")->setText(c.running);
    boxes_ = 0;
    Check(form, c.status == 0 ? RefusedUrl() : server.Url());
    QLabel* info = Control<QLabel>(form, "LblInfo");
    QLabel* published = Control<QLabel>(form, "LblVerServer");
    EXPECT_EQ(info->text(), c.info) << c.name;
    EXPECT_EQ(published->text(), c.server) << c.name;
    EXPECT_EQ(published->font().bold(), c.newer) << c.name;
    // The info text is red exactly when a newer version was found, measured against the form's
    // warning colour.
    EXPECT_EQ(info->palette().color(QPalette::WindowText) == WarningRedOnForm(form), c.newer)
        << c.name;
    EXPECT_EQ(Control<QPushButton>(form, "BtnUpdate")->isEnabled(), c.newer) << c.name;
    EXPECT_EQ(boxes_, c.box ? 1 : 0) << c.name;
  }
}

// After a check that found a newer version, a failed check leaves Updaten enabled but clears both
// labels and the bold font.
TEST_F(UpdateCheck, UpdatenStaysEnabledAndTheLabelsReset) {
  TPadServer server;
  server.Serve(200, Pad("9.50"));
  TFrmUpdate form;
  Check(form, server.Url());
  ASSERT_TRUE(Control<QPushButton>(form, "BtnUpdate")->isEnabled());
  Check(form, RefusedUrl());
  EXPECT_EQ(boxes_, 1);
  EXPECT_TRUE(Control<QPushButton>(form, "BtnUpdate")->isEnabled());
  EXPECT_EQ(Control<QLabel>(form, "LblVerServer")->text(), "");
  EXPECT_FALSE(Control<QLabel>(form, "LblVerServer")->font().bold());
  EXPECT_EQ(Control<QLabel>(form, "LblInfo")->text(), "");
}

// Runs Script once the modal dialog is up.
void WhenShown(std::function<void(TFrmUpdate&)> script) {
  // A zero-delay single shot runs once the modal dialog's event loop is turning, so the active
  // modal widget is then the update form.
  QTimer::singleShot(0, [script] {
    auto* form = qobject_cast<TFrmUpdate*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    script(*form);
  });
}

// Cancel returns false and opens nothing. Check, then Updaten, returns true, opens the maker's
// address rather than the PAD URL, and makes exactly one request. With Opens false the result is
// still true, and the address goes to the callback.
TEST_F(UpdateCheck, OnlyUpdatenOpensTheMakersSite) {
  testing::TUrlCatcher catcher;
  TPadServer server;
  server.Serve(200, Pad("10.00"));
  TUpdateDlg dlg;
  dlg.PadFileURL = server.Url();
  EXPECT_EQ(DefaultPadFileURL(), QString(kMakerWebAddress) + "/pad/kdm.xml");

  WhenShown([](TFrmUpdate& form) { form.findChild<QPushButton*>("BtnCancel")->click(); });
  EXPECT_FALSE(RunUpdateCheck(dlg, nullptr, catcher));
  EXPECT_TRUE(catcher.Opened.empty());

  WhenShown([url = server.Url()](TFrmUpdate& form) {
    EXPECT_EQ(form.FPadFileURL, url);
    QObject::connect(&form, &TFrmUpdate::CheckFinished, &form,
                     [&form] { form.findChild<QPushButton*>("BtnUpdate")->click(); });
    form.findChild<QPushButton*>("BtnCheck")->click();
  });
  EXPECT_TRUE(RunUpdateCheck(dlg, nullptr, catcher));
  ASSERT_EQ(catcher.Opened.size(), 1u);
  EXPECT_EQ(catcher.Opened[0], QUrl(kMakerWebAddress));
  EXPECT_EQ(server.Requests(), 1);

  // Without a browser the caller is told which address stayed unopened.
  catcher.Opens = false;
  std::vector<QUrl> unopened;
  WhenShown([](TFrmUpdate& form) {
    QObject::connect(&form, &TFrmUpdate::CheckFinished, &form,
                     [&form] { form.findChild<QPushButton*>("BtnUpdate")->click(); });
    form.findChild<QPushButton*>("BtnCheck")->click();
  });
  EXPECT_TRUE(RunUpdateCheck(dlg, nullptr, catcher,
                             [&](const QUrl& address) { unopened.push_back(address); }));
  EXPECT_EQ(unopened, std::vector<QUrl>{QUrl(kMakerWebAddress)});
}

// The 30-second default is lowered to 300 ms for speed. In each stall case the check ends with one
// error box, empty labels and Updaten disabled.
TEST_F(UpdateCheck, AStalledDownloadGivesUp) {
  EXPECT_EQ(TFrmUpdate().FTransferTimeout, 30000);
  const QByteArray body = Pad("9.01");
  const struct {
    const char* name;
    qsizetype stallAfter;  // bytes of the body sent; -1: not even the headers
  } cases[] = {
      {"no answer", -1},
      {"headers only", 0},
      {"half the file", body.size() / 2},
  };
  for (const auto& c : cases) {
    TPadServer server;
    server.Serve(200, body);
    if (c.stallAfter < 0)
      server.StaySilent();
    else
      server.StallAfter(c.stallAfter);
    TFrmUpdate form;
    form.FTransferTimeout = 300;
    boxes_ = 0;
    Check(form, server.Url());
    EXPECT_EQ(server.Requests(), 1) << c.name;
    EXPECT_EQ(boxes_, 1) << c.name;
    EXPECT_EQ(Control<QLabel>(form, "LblInfo")->text(), "") << c.name;
    EXPECT_EQ(Control<QLabel>(form, "LblVerServer")->text(), "") << c.name;
    EXPECT_FALSE(Control<QPushButton>(form, "BtnUpdate")->isEnabled()) << c.name;
  }
}

// The timer waits until the server has counted the request, then presses Cancel. The dialog must
// close as cancelled without an error box and with the cursor restored.
TEST_F(UpdateCheck, ClosingCancelsAWaitingCheck) {
  TPadServer server;
  server.StaySilent();
  TUpdateDlg dlg;
  dlg.PadFileURL = server.Url();
  WhenShown([&server](TFrmUpdate& form) {
    form.findChild<QPushButton*>("BtnCheck")->click();
    // The dialog still answers while the server keeps it waiting.
    QTimer* poll = new QTimer(&form);
    QObject::connect(poll, &QTimer::timeout, &form, [&form, &server] {
      if (server.Requests() == 0) return;
      EXPECT_TRUE(form.Checking());
      form.findChild<QPushButton*>("BtnCancel")->click();
    });
    poll->start(10);
  });
  EXPECT_FALSE(dlg.Execute(nullptr));
  EXPECT_EQ(boxes_, 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kardomel
