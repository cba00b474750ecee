// A network client and a browser opener that record what they are asked, for the window tests.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/net/net_client.h"
#include "app/outward/update_window.h"

// Answers only when the test says so; remembers every address asked for.
class FakeClient : public INetClient {
 public:
  void Get(const QUrl& url, qint64, std::function<void(const Result&)> done) override {
    gets.push_back(url.toString(QUrl::FullyEncoded).toStdString());
    pending.push_back(std::move(done));
  }
  bool Head(const QUrl&) override {
    ++heads;
    return online;
  }
  void Answer(const std::string& body, bool ok = true) {
    Result r;
    r.ok = ok;
    r.body = QByteArray::fromStdString(body);
    auto done = std::move(pending.front());
    pending.pop_front();
    done(r);
  }
  bool online = true;
  int heads = 0;
  std::vector<std::string> gets;
  std::deque<std::function<void(const Result&)>> pending;
};

// Opens nothing; remembers the addresses.
class SpyOpener : public IUrlOpener {
 public:
  bool Open(const QUrl& url) override {
    opened.push_back(url.toString().toStdString());
    return true;
  }
  std::vector<std::string> opened;
};

