// SPDX-License-Identifier: GPL-3.0-or-later
// The small builders the options dialog's tabs share: a named widget, a
// "..." browse button with its hint, an exclusive pair of radio buttons.
// Only the dialog's own files include this.
#pragma once

#include <QButtonGroup>
#include <QRadioButton>
#include <QString>
#include <QTabWidget>
#include <QToolButton>

namespace kardomel::info_widgets {

inline QWidget* AddTab(QTabWidget& tabs, const QString& caption, const char* name) {
  auto* tab = new QWidget(&tabs);
  tab->setObjectName(name);
  tabs.addTab(tab, caption);
  return tab;
}

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

inline QToolButton* BrowseButton(QWidget* parent, const char* name, const QString& hint) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(QStringLiteral("..."));
  button->setToolTip(hint);
  return button;
}

// The two radio buttons of one choice; each pair is exclusive on its own
// although they share a tab sheet.
inline void Pair(QObject* owner, QRadioButton* first, QRadioButton* second) {
  auto* group = new QButtonGroup(owner);
  group->addButton(first);
  group->addButton(second);
  first->setChecked(true);
}

}  // namespace kardomel::info_widgets
