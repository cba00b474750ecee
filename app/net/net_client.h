// The program's only way onto the network: secure requests to the configured server, bodies capped,
// redirects kept on their origin, certificates checked.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

class INetClient {
 public:
  struct Result {
    bool ok = false;
    QByteArray body;
    QString error;  // for the log: never carries the request's address
  };
  virtual ~INetClient() = default;

  // Starts a GET of `url`; `done` is called once, later, on the calling thread. Anything but https is
  // refused unsent. A body longer than `maxBytes` is dropped whole (not ok).
  virtual void Get(const QUrl& url, qint64 maxBytes, std::function<void(const Result&)> done) = 0;
  // The connection test: a HEAD of `url` within the timeout, waited here in a loop that repaints but
  // holds user input. True when the server answered.
  virtual bool Head(const QUrl& url) = 0;
};

class CQtNetClient : public INetClient {
 public:
  explicit CQtNetClient(int timeoutMs);
  ~CQtNetClient() override;
  CQtNetClient(const CQtNetClient&) = delete;
  CQtNetClient& operator=(const CQtNetClient&) = delete;

  // Certificate authorities trusted besides the system's (the tests' own).
  void AddCaCertificates(const QList<QSslCertificate>& certificates) { extraCa_ += certificates; }

  void Get(const QUrl& url, qint64 maxBytes, std::function<void(const Result&)> done) override;
  bool Head(const QUrl& url) override;

 private:
  class QNetworkRequest MakeRequest(const QUrl& url) const;

  QNetworkAccessManager* manager_;
  int timeoutMs_;
  QList<QSslCertificate> extraCa_;
};
