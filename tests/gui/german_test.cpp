// SPDX-License-Identifier: GPL-3.0-or-later
// The window in German whatever the process locale: ctest runs these under
// LC_ALL=C, where Qt on its own writes English texts and "79,836,737,536".
#include <QComboBox>
#include <QDateTime>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <memory>

#include "app/gui/shell_view.h"
#include "ui/german_locale.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class GermanTest : public TWindowTest {};

TEST_F(GermanTest, NumbersSizesAndDatesAreGerman) {
  // The fake free space is 79836737536 bytes, which is about 74.35 GiB (divided by 2^30), so the
  // label rounds it to "74,4 GiB".
  env_.SetFreeSpace(temp_.Path(), 79836737536);
  WriteFile(temp_ / "film.avi", PatternBytes(5000000));
  Open();
  EXPECT_EQ(Probe().LblSrcDiskFree()->text(), "74,4 GiB frei");
  EXPECT_EQ(Probe().LblSrcDiskFree()->toolTip(), "79.836.737.536 Bytes frei");
  Select({"film.avi"});
  QAbstractItemModel* model = Probe().LstSrc()->model();
  const QModelIndex name = Probe().LstSrc()->currentIndex().siblingAtColumn(0);
  ASSERT_EQ(name.data().toString(), "film.avi");
  // 5000000 bytes are 5000000 / 1048576 ≈ 4.77 MiB, shown as "4,8 MiB" with a decimal comma.
  EXPECT_EQ(name.siblingAtColumn(1).data().toString(), "4,8 MiB");
  EXPECT_EQ(name.siblingAtColumn(1).data(Qt::ToolTipRole).toString(), "5.000.000 Bytes");
  EXPECT_EQ(Probe().LblSrcSize()->text(), "4,8 MiB");
  EXPECT_EQ(Probe().LblSrcSize()->toolTip(), "5.000.000 Bytes");
  const QDateTime modified = Probe().LstSrc()->Model()->lastModified(name);
  // The date text is built from the same locale and the file's own modification time, because that
  // time differs on each run.
  EXPECT_EQ(name.siblingAtColumn(3).data().toString(),
            GermanLocale().toString(modified, QLocale::ShortFormat));
  EXPECT_TRUE(name.siblingAtColumn(3).data().toString().contains('.'));  // 11.12.26 18:30
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Geändert am");
}

TEST_F(GermanTest, QtsOwnTextsAreGerman) {
  // The default locale must already be German before the window opens; otherwise Qt's own texts
  // below would be English under LC_ALL=C.
  ASSERT_TRUE(QLocale().language() == QLocale::German);
  Open();
  // createStandardContextMenu hands the menu to the caller, so unique_ptr deletes it at the end of
  // the test.
  std::unique_ptr<QMenu> menu(Probe().CbxDstSize()->lineEdit()->createStandardContextMenu());
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  // "Einf&ügen" is Qt's German Paste entry with its mnemonic; on failure the message shows the
  // entries found and the translations folder used.
  EXPECT_TRUE(texts.join('|').contains("Einf&ügen"))
      << texts.join(", ").toStdString() << " (translations in "
      << QtTranslationsFolder().toStdString() << ")";
  EXPECT_FALSE(texts.join('|').contains("&Paste"));
}

}  // namespace
}  // namespace kardomel::testing
