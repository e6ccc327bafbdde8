// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frm_bytes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>
#include <limits>

#include "support/errors.h"
#include "support/numbers.h"
#include "ui/dialog_frame.h"
#include "ui/qt_interaction.h"
#include "ui/qt_text.h"

namespace kardomel {

int64_t UnitBytes(const std::string& count, const std::string& unit) {
  const int64_t value = StrToInt64(count);
  // The units count in 1024s, as their names say; "GB" as the size field
  // has long read it.
  const int64_t factor = unit == "GiB" || unit == "GB" ? int64_t{1} << 30 : int64_t{1} << 20;
  if (value > std::numeric_limits<int64_t>::max() / factor ||
      value < std::numeric_limits<int64_t>::min() / factor)
    throw EConvertError(count);
  return value * factor;
}

namespace {

// The width the title bar needs for the title the window system shows: the
// title in the bold face title bars use, and one title-bar height each for
// the window icon, the close button, the minimise and the (disabled)
// maximise button some window managers keep on every window, and the gaps
// around them, plus the frame.
// The title bar is as high as the main window's, once that one is framed.
int TitleWidth(const QWidget& form) {
  const QString shown =
      form.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : form.windowTitle();
  QFont bold = form.font();
  bold.setBold(true);
  const QStyle* style = form.style();
  const QMargins frame = EstimatedFrameMargins(form);
  const int titleBar = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight), frame.top());
  const int sides = std::max(2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth),
                             frame.left() + frame.right());
  return QFontMetrics(bold).horizontalAdvance(shown) + 5 * titleBar + sides;
}

}  // namespace

TFrmBytes::TFrmBytes(QWidget* parent)
    // A tool window's frame, with the close button only.
    : TqelBaseForm(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("FrmBytes");
  setWindowTitle(QString());

  EdtUnit = new QLineEdit(QStringLiteral("1"), this);
  EdtUnit->setObjectName("EdtUnit");
  EdtUnit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+")), EdtUnit));
  CbxUnit = new QComboBox(this);
  CbxUnit->setObjectName("CbxUnit");
  CbxUnit->addItems({QStringLiteral("MiB"), QStringLiteral("GiB")});
  BtnOk = new QPushButton(QStringLiteral("OK"), this);
  BtnOk->setObjectName("BtnOk");
  BtnOk->setDefault(true);
  connect(BtnOk, &QPushButton::clicked, this, &TFrmBytes::BtnOkClick);

  auto* row = new QHBoxLayout;
  row->addWidget(EdtUnit, 1);
  row->addWidget(CbxUnit);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(6, 6, 6, 6);
  main->addLayout(row);
  main->addWidget(BtnOk, 0, Qt::AlignRight);
  // Without a caption text of its own the window system shows the program's
  // name in the title bar; 115 pixels shrank that to "…".
  setFixedSize(std::max(115, TitleWidth(*this)), 66);
  EdtUnit->setFocus();
}

void TFrmBytes::PlaceBelow(const QWidget& anchor, int heights) {
  const QPoint topLeft = anchor.mapToGlobal(QPoint(0, 0));
  move(topLeft.x(), topLeft.y() + heights * anchor.height());
}

void TFrmBytes::SetErrorHandler(std::function<void(const std::string&)> handler) {
  onError_ = std::move(handler);
}

void TFrmBytes::BtnOkClick() {
  try {
    FBytes = UnitBytes(ToStdString(EdtUnit->text()), ToStdString(CbxUnit->currentText()));
  } catch (const EKardomel& error) {
    // The number stays in the field for the user to mend; an empty field
    // gets a word on what belongs there.
    std::string message = error.what();
    if (EdtUnit->text().trimmed().isEmpty())
      message +=
          "\rBitte geben Sie die Anzahl der " + ToStdString(CbxUnit->currentText()) + " ein.";
    if (onError_)
      onError_(message);
    else
      TQtInteraction(this).ShowMessageDialog("Fehlermeldung!", message, TMsgKind::Error, mbOK);
    return;
  }
  accept();
}

}  // namespace kardomel
