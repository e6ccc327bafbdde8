// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the program's window look, usable by any top-level widget
// (TqelBaseForm uses them all; a QMainWindow can use them one by one).
#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <vector>

class QKeyEvent;
class QPainter;
class QWidget;

namespace kardomel {

// Top and bottom colour of the Office-2003 background gradient.
QColor Office2003GradientTop();
QColor Office2003GradientBottom();
// Fills Widget's whole rectangle with the vertical background gradient.
// Call from the widget's paint event.
// In a dark colour scheme, the palette's window colour instead.
void PaintOffice2003Background(QWidget& widget, QPainter& painter);
// The red of a warning label on a form's background (gradient or dark).
QColor WarningRedOnForm(const QWidget& widget);
// Shrinks Window to the primary screen's work area and moves it to the work
// area's left / top edge when it would reach past one of its edges.
void FitToPrimaryScreen(QWidget& window);
// Gives every edit field under Window whose disabled background is the plain
// button-face colour the lighter grey 0xF0F0F0, as the Office look has it.
void LightenDisabledEdits(QWidget& window);

// Lets a window see every key pressed in it before its controls do, without
// taking the key from them. Installed on the application; forwards key
// presses whose target lies inside Window (and not in another top-level
// window) to OnKeyDown.
class TKeyPreview : public QObject {
  Q_OBJECT
 public:
  TKeyPreview(QWidget& window, std::function<void(QKeyEvent&)> onKeyDown);
  ~TKeyPreview() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<void(QKeyEvent&)> onKeyDown_;
  // A press forwarded, to know it again on its way to the parents.
  struct TPress {
    const QEvent* Event;
    quint64 Time;
    int Key;
    bool operator==(const TPress&) const = default;
  };
  // The presses forwarded since the last release outside any command: the
  // last one, and those whose commands still run.
  std::vector<TPress> seen_;
  // How many commands of presses are running, nested in their dialogs.
  int running_ = 0;
};

}  // namespace kardomel
