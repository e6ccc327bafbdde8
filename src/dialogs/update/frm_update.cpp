// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/update/frm_update.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/update/pad_file.h"
#include "dialogs/update/standard_box.h"
#include "dialogs/update/version_number.h"
#include "ui/dialog_frame.h"
#include "ui/form_look.h"

namespace kardomel {
namespace {

// The texts for LblInfo and the error box; kNewVersion also sets LblInfo's minimum width below.
const char* const kNoNewVersion = "Es ist keine neue Version verfügbar!";
const char* const kNewVersion = "Es ist eine neue Programmversion verfügbar!";
const char* const kCheckFailed = "Die Prüfung konnte nicht durchgeführt werden!";
// A PAD file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxPadBytes = 1 << 20;

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // No button here becomes the default one when it takes the focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// Builds labels, busy bar and buttons, then FormCreate fills in the running version and creates
// the network manager, so both exist before the first check.
TFrmUpdate::TFrmUpdate(QWidget* parent) : QDialog(parent, ModalDialogFlags(TDialogFrame::Fixed)) {
  setObjectName("FrmUpdate");
  setWindowTitle(QStringLiteral("Auf neue Version überprüfen"));
  Label1 = NamedLabel("Label1", QStringLiteral("Diese Version:"), this);
  LblVer = NamedLabel("LblVer", QString(), this);
  Label4 = NamedLabel("Label4", QStringLiteral("Aktuelle Version:"), this);
  LblVerServer = NamedLabel("LblVerServer", QString(), this);
  LblInfo = NamedLabel("LblInfo", QString(), this);
  LblInfo->setAlignment(Qt::AlignCenter);
  QFont bold = LblInfo->font();
  bold.setBold(true);
  LblInfo->setFont(bold);
  // Room for eight zeros in the dialog's font; both version labels get this same width, so their
  // column lines up.
  const int versionWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
  LblVer->setFixedWidth(versionWidth);
  LblVerServer->setFixedWidth(versionWidth);
  // Stands in for the find-file animation: a busy bar, hidden while idle.
  Animate = new QProgressBar(this);
  Animate->setObjectName("Animate");
  // A 0 to 0 range makes QProgressBar show a moving busy bar with no percentage.
  Animate->setRange(0, 0);
  Animate->setTextVisible(false);
  Animate->setFixedSize(48, 16);
  Animate->hide();
  BtnCheck = NamedButton("BtnCheck", QStringLiteral("Version prüfen"), this);
  BtnUpdate = NamedButton("BtnUpdate", QStringLiteral("Updaten"), this);
  BtnCancel = NamedButton("BtnCancel", QStringLiteral("Abbrechen"), this);
  // Updaten stays disabled until a check finds a newer published version.
  BtnUpdate->setEnabled(false);

  auto* versions = new QGridLayout;
  versions->addWidget(Label1, 0, 0);
  versions->addWidget(LblVer, 0, 1);
  versions->addWidget(Label4, 1, 0);
  versions->addWidget(LblVerServer, 1, 1);
  versions->addWidget(Animate, 0, 2, 2, 1, Qt::AlignCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnCheck);
  buttons->addWidget(BtnUpdate);
  buttons->addWidget(BtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(versions);
  layout->addWidget(LblInfo);
  layout->addLayout(buttons);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // 5/4 of the new-version message's width, e.g. 400 px of text gives 500 px, so the centred
  // messages fit.
  LblInfo->setMinimumWidth(fontMetrics().horizontalAdvance(QString::fromUtf8(kNewVersion)) * 5 / 4);

  connect(BtnCheck, &QPushButton::clicked, this, &TFrmUpdate::BtnCheckClick);
  // Updaten closes with Accepted and Abbrechen with Rejected; both pass through done, which
  // cancels a running check first.
  connect(BtnUpdate, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

// A running request is aborted here, and the finished signal that the abort triggers finds FReply
// already cleared, so LoadFinished does nothing.
TFrmUpdate::~TFrmUpdate() { CancelCheck(); }

void TFrmUpdate::FormCreate() {
  // LblVer holds the string GetVersionString returns for "ProductVersion"; LoadFinished compares
  // the published version against this text.
  LblVer->setText(QString::fromStdString(GetVersionString("ProductVersion")));
  FNet = new QNetworkAccessManager(this);
}

void TFrmUpdate::SetInfo(const QString& text, bool red) {
  QPalette palette = LblInfo->palette();
  palette.setColor(
      QPalette::WindowText,
      red ? WarningRedOnForm(*this) : QApplication::palette(LblInfo).color(QPalette::WindowText));
  LblInfo->setPalette(palette);
  LblInfo->setText(text);
}

void TFrmUpdate::BtnCheckClick() {
  // FReply is set exactly while a request is outstanding, so a second click during a check is
  // ignored.
  if (FReply) return;
  SetInfo(QString(), false);
  LblVerServer->clear();
  for (QLabel* label : {LblVerServer, LblVer}) {
    QFont font = label->font();
    font.setBold(false);
    label->setFont(font);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // FBusyCursor records the override, so EndBusy restores it only once even when called twice.
  FBusyCursor = true;
  Animate->show();
  BtnCheck->setEnabled(false);

  QNetworkRequest request{QUrl(FPadFileURL)};
  // Redirects are followed only when they do not step down from HTTPS to HTTP.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  // With no data for FTransferTimeout milliseconds the request ends with an error, which
  // LoadFinished reports as a failed check.
  request.setTransferTimeout(FTransferTimeout);
  FReply = FNet->get(request);
  connect(FReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
    // More than 1,048,576 bytes received aborts the download; the reply then finishes with an
    // error and the check fails.
    if (received > kMaxPadBytes && FReply) FReply->abort();
  });
  connect(FReply, &QNetworkReply::finished, this, &TFrmUpdate::LoadFinished);
}

void TFrmUpdate::LoadFinished() {
  // FReply is cleared first, so a new check can start and a second finished signal returns at
  // once.
  QNetworkReply* reply = FReply;
  FReply = nullptr;
  if (!reply) return;
  reply->deleteLater();
  TPadVersion pad;
  // The body is read only when the request succeeded.
  if (reply->error() == QNetworkReply::NoError) pad = ReadPadVersion(reply->readAll());
  // A network error (an abort included) or a body that is not XML both end in the error box.
  if (reply->error() != QNetworkReply::NoError || pad.Status == TPadVersion::TStatus::NotXml) {
    ShowCheckFailed();
    return;
  }
  EndBusy();
  // kCheckFailed stays as LblInfo's text on every failing path below; only the two comparison
  // results replace it.
  SetInfo(QString::fromUtf8(kCheckFailed), false);
  if (pad.Status == TPadVersion::TStatus::NoNode) {
    ShowCheckFailed();
    return;
  }
  LblVerServer->setText(pad.Text);
  std::optional<double> published = ParseVersionNumber(pad.Text.toStdString());
  // The running version is parsed from the part of LblVer's text that VersionBeforeBlank returns.
  std::optional<double> running =
      ParseVersionNumber(VersionBeforeBlank(LblVer->text().toStdString()));
  if (!published || !running) {
    ShowCheckFailed();
    return;
  }
  // Equal counts as no new version: running 9.00 against published 9.00 gives kNoNewVersion, while
  // 9.00 against 9.10 makes the published version bold, the message red and Updaten enabled.
  if (*running >= *published) {
    SetInfo(QString::fromUtf8(kNoNewVersion), false);
  } else {
    QFont font = LblVerServer->font();
    font.setBold(true);
    LblVerServer->setFont(font);
    SetInfo(QString::fromUtf8(kNewVersion), true);
    BtnUpdate->setEnabled(true);
  }
  // Emitted after each finished check, here and in ShowCheckFailed; CancelCheck does not emit it.
  emit CheckFinished();
}

void TFrmUpdate::EndBusy() {
  // Restores only an override that this dialog set.
  if (FBusyCursor) QApplication::restoreOverrideCursor();
  FBusyCursor = false;
  Animate->hide();
  BtnCheck->setEnabled(true);
}

void TFrmUpdate::ShowCheckFailed() {
  EndBusy();
  // The busy state ends before the box, so the wait cursor is gone while it shows.
  ShowStandardErrorBox(this, QStringLiteral("Fehler"), QString::fromUtf8(kCheckFailed));
  emit CheckFinished();
}

void TFrmUpdate::CancelCheck() {
  if (!FReply) return;
  // Cleared first: the abort reports finished at once, and that must not count.
  QNetworkReply* reply = FReply;
  FReply = nullptr;
  // The abort comes before deleteLater; the reply is removed only once control returns to the
  // event loop.
  reply->abort();
  reply->deleteLater();
  EndBusy();
}

void TFrmUpdate::done(int result) {
  // Every close (Updaten, Abbrechen, Escape or the window's close button) cancels a running
  // request before the dialog closes.
  CancelCheck();
  QDialog::done(result);
}

}  // namespace kardomel
