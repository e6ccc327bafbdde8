// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's tab "Info": name, version, maker, the links to the
// maker and the update check.
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include "dialogs/frm_info.h"
#include "dialogs/frm_info_widgets.h"
#include "dialogs/update/update_dlg.h"
#include "engine/interaction.h"
#include "support/maker.h"
#include "ui/desktop_launcher.h"
#include "ui/url_label.h"

namespace kardomel {

using info_widgets::Named;

// The widgets are made tab by tab in the order the focus moves through them.
void TFrmInfo::CreateInfoTab() {
  // Img stays 32 by 32 and empty when the application has no window icon.
  Img = Named(new QLabel(TabInfo), "Img");
  Img->setFixedSize(32, 32);
  if (!qApp->windowIcon().isNull()) Img->setPixmap(qApp->windowIcon().pixmap(32, 32));
  LblProductName = Named(new QLabel(QStringLiteral("Kardomel"), TabInfo), "LblProductName");
  QFont large = LblProductName->font();
  // 1.8 times the label's own point size, e.g. a 9 pt font becomes 16.2 pt.
  large.setPointSizeF(large.pointSizeF() * 1.8);
  large.setBold(true);
  LblProductName->setFont(large);
  // Starts with versionFormat_ as it stands at this point; SetVersionText later replaces the text.
  LblVersion = Named(new QLabel(versionFormat_, TabInfo), "LblVersion");
  LblNotice1 =
      Named(new QLabel(QStringLiteral("Copyright © 2026 Kardomel"), TabInfo), "LblNotice1");
  LblNotice2 = Named(new QLabel(QStringLiteral("Alle Rechte vorbehalten."), TabInfo), "LblNotice2");
  LblMail = Named(new TUrlLbl(QString::fromUtf8(kMakerMailAddress), TabInfo), "LblMail");
  // Plain text, so the address is shown literally and never read as rich text.
  LblMail->setTextFormat(Qt::PlainText);
  LblInfo = Named(new QLabel(QStringLiteral("Aktuelle Versionen und weitere Infos bei"), TabInfo),
                  "LblInfo");
  EdtWWW = Named(new TUrlLbl(QString::fromUtf8(kMakerWebAddress), TabInfo), "EdtWWW");
  EdtWWW->setTextFormat(Qt::PlainText);
  ImgHome = Named(new QLabel(TabInfo), "ImgHome");
  // The theme's "go-home" icon when the desktop theme has one, otherwise the style's home-folder
  // icon.
  ImgHome->setPixmap(
      QIcon::fromTheme(QStringLiteral("go-home"), style()->standardIcon(QStyle::SP_DirHomeIcon))
          .pixmap(32, 32));
  ImgHome->setToolTip(QStringLiteral("Herstellerhomepage aufrufen"));
  ImgHome->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal of its own, so the dialog's eventFilter receives ImgHome's
  // events; the pointing cursor marks the picture as clickable.
  ImgHome->installEventFilter(this);
  BtnUpdate =
      Named(new QPushButton(QStringLiteral("Auf neue Version überprüfen"), TabInfo), "BtnUpdate");
  // Not auto-default, so the button does not become the default button when it takes the focus.
  BtnUpdate->setAutoDefault(false);
  // Parented to the dialog, so it is deleted with it.
  UpdateDlg = Named(new TUpdateDlg(this), "UpdateDlg");
  {
    auto* grid = new QGridLayout(TabInfo);
    // Img spans rows 0 and 1, beside name and version, aligned to the top of that span.
    grid->addWidget(Img, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(LblProductName, 0, 1);
    grid->addWidget(LblVersion, 1, 1);
    // Rows 2 and 6 stay empty and keep 8 pixels of space between the groups.
    grid->setRowMinimumHeight(2, 8);
    grid->addWidget(LblNotice1, 3, 1);
    grid->addWidget(LblNotice2, 4, 1);
    grid->addWidget(LblMail, 5, 1);
    grid->setRowMinimumHeight(6, 8);
    grid->addWidget(LblInfo, 7, 1);
    auto* web = new QHBoxLayout;
    web->addWidget(EdtWWW);
    web->addStretch();
    web->addWidget(ImgHome);
    grid->addLayout(web, 8, 1);
    grid->addWidget(BtnUpdate, 9, 1, Qt::AlignLeft);
    // Row 10 takes all extra height and column 1 all extra width, so the content stays at the top
    // left.
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);
  }
  connect(LblMail, &TUrlLbl::clicked, this, &TFrmInfo::EdtEmailClick);
  connect(EdtWWW, &TUrlLbl::clicked, this, &TFrmInfo::EdtWWWClick);
  connect(BtnUpdate, &QPushButton::clicked, this, &TFrmInfo::BtnUpdateClick);
}

void TFrmInfo::BtnUpdateClick() {
  // Passes the update dialog, this dialog, the launcher and a callback that raises the same
  // warning as the links for any address it is given.
  RunUpdateCheck(*UpdateDlg, this, Launcher(),
                 [this](const QUrl& address) { TellNotOpened(address); });
}

// The target is the label's own text, so the shown address and the opened one cannot differ.
void TFrmInfo::EdtWWWClick() { OpenLink(QUrl(EdtWWW->text())); }

void TFrmInfo::OpenLink(const QUrl& address) {
  // Only a failed open is reported; a success shows nothing.
  if (!OpenUrl(Launcher(), address)) TellNotOpened(address);
}

void TFrmInfo::TellNotOpened(const QUrl& address) {
  // Goes through Questions(), so a set TInteraction gets the warning instead of a Qt message box.
  Questions().ShowMessageDialog("Adresse nicht geöffnet.",
                                "Für " + address.toString().toStdString() +
                                    " ist kein Programm eingerichtet (Browser oder Mail-Programm).",
                                TMsgKind::Warning, mbOK);
}

void TFrmInfo::EdtEmailClick() {
  // The blanks of the subject go as typed; QUrl encodes them on its own
  // where the mail program needs it.
  const QString address = QStringLiteral("mailto:") + LblMail->text() +
                          QStringLiteral("?subject=") + LblProductName->text() + QLatin1Char(' ') +
                          LblVersion->text();
  // For a mail label text M and version text "Version 9.00", the opened address is
  // mailto:M?subject=Kardomel Version 9.00.
  OpenLink(QUrl(address));
}

}  // namespace kardomel
