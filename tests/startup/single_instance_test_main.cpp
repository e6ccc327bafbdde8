// SPDX-License-Identifier: GPL-3.0-or-later
// The guard's sockets need an event loop, so the tests run inside one
// application object.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
