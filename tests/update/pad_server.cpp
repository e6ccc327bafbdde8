// SPDX-License-Identifier: GPL-3.0-or-later
#include "pad_server.h"

#include <QTcpSocket>

// Listening on loopback without a port lets the system choose a free one, which Url reads back
// through serverPort.
TPadServer::TPadServer() {
  listen(QHostAddress::LocalHost);
  connect(this, &QTcpServer::newConnection, this, &TPadServer::Answer);
}

// The response is built once and sent to every connection. headerSize_ marks where the body
// starts, so StallAfter counts only body bytes.
void TPadServer::Serve(int status, const QByteArray& body) {
  response_ =
      "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + "Content-Type: application/xml\r\n" +
      "Content-Length: " + QByteArray::number(body.size()) + "\r\n" + "Connection: close\r\n\r\n";
  headerSize_ = response_.size();
  response_ += body;
}

QString TPadServer::Url() const {
  return QStringLiteral("http://127.0.0.1:%1/pad/kdm.xml").arg(serverPort());
}

// Handles every pending connection. Each socket gets its own request buffer, kept alive by the
// lambda's copy of the shared pointer, until a blank line ends the headers. Only then is the
// request counted. A silent server writes nothing, and a stalled one writes a prefix and keeps the
// socket open.
void TPadServer::Answer() {
  while (QTcpSocket* socket = nextPendingConnection()) {
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
      request->append(socket->readAll());
      if (!request->contains("\r\n\r\n")) return;
      ++requests_;
      if (silent_) return;
      if (stallAfter_ >= 0) {
        socket->write(response_.left(headerSize_ + stallAfter_));
        return;
      }
      socket->write(response_);
      socket->disconnectFromHost();
    });
    // The socket is deleted later once it closes, either after disconnectFromHost or when the
    // client hangs up.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}
