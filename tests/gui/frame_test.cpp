// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's help: the HTML manual installed with the program opens
// at the topic's section through the window's opener, so that nothing
// starts during a test; a missing manual or browser is said.
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <string>
#include <vector>

#include "app/gui/help_manual.h"
#include "fakes/url_catcher.h"
#include "support/paths.h"
#include "ui/desktop_launcher.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class FrameTest : public TWindowTest {};

// A desktop without a browser: nothing takes an address.
class TNoBrowser : public TUrlCatcher {
 public:
  bool OpenUrl(const std::string& url) override {
    TUrlCatcher::OpenUrl(url);
    return false;
  }
};

TEST_F(FrameTest, HelpTopicsAndManualOpenTheInstalledManual) {
  TUrlCatcher catcher;
  window_->SetLauncher(&catcher);
  ASSERT_FALSE(FindManual(ProgramFolder()).empty())
      << "the build puts the manual beside the program";
  static const struct {
    int tag;
    const char* fragment;
  } kTopics[] = {{0, "fenster"}, {1, "neu"}, {2, "lizenz"}};
  for (const auto& topic : kTopics) {
    catcher.Opened.clear();
    window_->BtnHelpClick(topic.tag);
    ASSERT_EQ(catcher.Opened.size(), 1u) << topic.tag;
    EXPECT_TRUE(catcher.Opened[0].isLocalFile()) << topic.tag;
    EXPECT_EQ(QFileInfo(catcher.Opened[0].toLocalFile()).fileName(), kManualName) << topic.tag;
    EXPECT_EQ(catcher.Opened[0].fragment(), topic.fragment) << topic.tag;
  }
  catcher.Opened.clear();
  window_->BtnPDFClick();
  ASSERT_EQ(catcher.Opened.size(), 1u);
  EXPECT_EQ(QFileInfo(catcher.Opened[0].toLocalFile()).fileName(), kManualName);
  EXPECT_TRUE(ui_.Records().empty());

  TNoBrowser none;
  window_->SetLauncher(&none);
  window_->BtnHelpClick(0);
  const TRecord* said = ui_.Find("Kein Browser gefunden.");
  ASSERT_NE(said, nullptr);
  EXPECT_NE(said->Content.find(kManualName), std::string::npos) << said->Content;
}

TEST_F(FrameTest, TheManualIsLookedForBesideTheProgram) {
  TTempFolder program;
  EXPECT_EQ(FindManual(program.Path()), "");
  WriteFile(program / kManualName, "<html></html>");
  EXPECT_EQ(FindManual(program.Path()), program / kManualName);
  EXPECT_EQ(std::string(ManualSection(7)), "fenster");
}

}  // namespace
}  // namespace kardomel::testing
