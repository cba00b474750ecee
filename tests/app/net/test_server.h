// A small HTTPS server on 127.0.0.1 for the network tests: it answers each request from a handler
// and can stay silent or cut a body short.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <functional>

struct TestResponse {
  int status = 200;
  QByteArray headers;   // extra header lines, each ending in "\r\n"
  QByteArray body;
  bool silent = false;  // never answer
  bool cutShort = false;  // announce the whole body, send half, close
};

class TestHttpsServer : public QObject {
 public:
  // Serves with the certificate and key of `name` ("server", "expired", "stranger") in `certDir`.
  TestHttpsServer(const QString& certDir, const QString& name);
  quint16 Port() const { return server_.serverPort(); }
  QString Base() const { return QStringLiteral("https://127.0.0.1:%1/").arg(Port()); }

  std::function<TestResponse(const QByteArray& method, const QByteArray& path)> handler;
  int connections = 0;
  QList<QByteArray> paths;

 private:
  QSslServer server_;
};

QList<QSslCertificate> TestAuthority(const QString& certDir);
