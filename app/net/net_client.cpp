/*
 * Sends https GET and HEAD requests through one QNetworkAccessManager, with the same redirect,
 * timeout and certificate rules for both. Get returns at once and delivers its result from the
 * event loop, so the calling thread must keep one running; Head waits in a nested loop instead.
 */
#include "app/net/net_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <memory>

namespace {

bool Secure(const QUrl& url) { return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty(); }

}  // namespace

CQtNetClient::CQtNetClient(int timeoutMs) : manager_(new QNetworkAccessManager), timeoutMs_(timeoutMs) {}

CQtNetClient::~CQtNetClient() { delete manager_; }

QNetworkRequest CQtNetClient::MakeRequest(const QUrl& url) const {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setTransferTimeout(timeoutMs_);
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!extraCa_.isEmpty()) ssl.addCaCertificates(extraCa_);
  request.setSslConfiguration(ssl);
  return request;
}

void CQtNetClient::Get(const QUrl& url, qint64 maxBytes, std::function<void(const Result&)> done) {
  if (!Secure(url)) {
    Result refused;
    refused.error = QStringLiteral("refused: not a secure address");
    // Posted rather than called, so done does not run before Get returns; manager_ as context
    // drops the call if the client is destroyed first.
    QTimer::singleShot(0, manager_, [done, refused] { done(refused); });
    return;
  }
  QNetworkReply* reply = manager_->get(MakeRequest(url));
  auto overflow = std::make_shared<bool>(false);
  auto body = std::make_shared<QByteArray>();
  // The body is read as it comes, so an endless one is cut at the cap instead of filling memory.
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, overflow, maxBytes] {
    if (*overflow) return;
    body->append(reply->readAll());
    if (body->size() > maxBytes) {
      *overflow = true;
      body->clear();
      // abort() emits finished from inside this call, so the flag must already be set for the
      // error to read as too long, not cancelled.
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, overflow, maxBytes, done] {
    Result result;
    if (!*overflow && reply->isOpen()) body->append(reply->readAll());
    // The last bytes read above can pass the cap too; a body of exactly maxBytes is accepted.
    if (*overflow || body->size() > maxBytes) {
      result.error = QStringLiteral("reply too long");
    } else if (reply->error() != QNetworkReply::NoError) {
      result.error = reply->errorString();
    } else {
      result.ok = true;
      result.body = *body;
    }
    reply->deleteLater();
    done(result);
  });
}

bool CQtNetClient::Head(const QUrl& url) {
  if (!Secure(url)) return false;
  QNetworkReply* reply = manager_->head(MakeRequest(url));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
  // The transfer timeout restarts as bytes move, while this guard bounds the whole wait: 15000
  // gives 16000 ms.
  guard.start(timeoutMs_ + 1000);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // An HTTP error such as 404 still has a status code and counts as an answer; a failed connection
  // has none.
  const bool answered = reply->error() == QNetworkReply::NoError ||
                        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  reply->deleteLater();
  return answered;
}
