/*
 * Implements the HTTPS server of the network tests. Each connection collects its request in a
 * buffer until the blank line after the headers, asks the handler for a response, writes it and
 * closes. Everything runs in signal handlers, so the thread that owns the server has to turn its
 * event loop.
 */
#include "test_server.h"

#include <QFile>
#include <QSslSocket>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

QList<QSslCertificate> TestAuthority(const QString& certDir) {
  return QSslCertificate::fromData(ReadAll(certDir + "/ca.pem"), QSsl::Pem);
}

TestHttpsServer::TestHttpsServer(const QString& certDir, const QString& name) {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(QSslCertificate(ReadAll(certDir + "/" + name + ".pem"), QSsl::Pem));
  config.setPrivateKey(QSslKey(ReadAll(certDir + "/" + name + ".key"), QSsl::Rsa, QSsl::Pem));
  config.setPeerVerifyMode(QSslSocket::VerifyNone);
  server_.setSslConfiguration(config);
  // Port 0 lets the system pick a free one; Port() tells which.
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
    // One signal may stand for several waiting connections.
    while (QTcpSocket* plain = server_.nextPendingConnection()) {
      auto* socket = static_cast<QSslSocket*>(plain);
      ++connections;
      auto* request = new QByteArray;
      QObject::connect(socket, &QObject::destroyed, [request] { delete request; });
      QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        const int end = request->indexOf("\r\n\r\n");
        // The headers can arrive in pieces; the buffer keeps them until the next readyRead.
        if (end < 0) return;
        const QList<QByteArray> first = request->left(request->indexOf("\r\n")).split(' ');
        const QByteArray method = first.value(0), path = first.value(1);
        request->remove(0, end + 4);
        paths << path;
        const TestResponse r = handler ? handler(method, path) : TestResponse{};
        if (r.silent) return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
        // The full size is announced even for a cut body; that mismatch is what the client has to
        // notice.
        out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n" + r.headers;
        out += "Connection: close\r\n\r\n";
        if (method != "HEAD") out += r.cutShort ? r.body.left(r.body.size() / 2) : r.body;
        socket->write(out);
        socket->flush();
        QObject::connect(socket, &QIODevice::bytesWritten, socket, [socket] {
          if (socket->bytesToWrite() == 0) socket->disconnectFromHost();
        });
      });
      // Deleting the socket also frees its request buffer, through the destroyed signal.
      QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}
