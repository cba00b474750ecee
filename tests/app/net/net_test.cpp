/*
 * Checks the online code from text to wire: tagged replies and their digest code, the addresses
 * built for requests, the rule for which pages may be opened, the settings parser, and the real
 * client against a local HTTPS server. The reply tests share Settings() and Valid(), so the code
 * in a reply is computed from the same words the parser is given. In the client tests server and
 * client live on one thread, and Fetch() turns the event loop until the callback has come.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "app/net/net_client.h"
#include "app/net/online_settings.h"
#include "app/net/update_reply.h"
#include "app/net/url_policy.h"
#include "test_server.h"

namespace {

// The build must define TVX_TEST_CERTS as a string literal, since QStringLiteral takes nothing
// else.
const QString kCerts = QStringLiteral(TVX_TEST_CERTS);

// The words and the installation id enter the digests, so changing one of them changes the codes
// expected below.
COnlineSettings Settings() {
  COnlineSettings s;
  s.Parse("[BASE ADDRESS] https://updates.example.org/\n[REQUEST WORD] Quillax\n[REQUEST TAIL WORD] Zup\n"
          "[REPLY WORD] Corvanderbyx\n[REPLY TAIL WORD] Tessmoor\n[INSTALLATION ID] ab12\n");
  return s;
}

// Puts a head that will be accepted in front of `rest`. The line break ends the value of [CODE].
std::string Valid(const std::string& rest) { return "[OK][CODE]" + UpdateReplyCode(Settings()) + "\n" + rest; }

TEST(UpdateReply, TaggedValuesStopTrimAndMarkMissing) {
  // "<->" marks a missing value and is not the same as an empty one: "[UPDATE]\n" is present and
  // empty, "[UPDATE]" at the very end of the text is missing. Trimming takes control characters
  // such as \x01 along with the blanks.
  struct Case { const char* text; const char* tag; const char* value; } cases[] = {
      {"[OK][CODE]x", "[OK]", ""},                 // ended by the next tag: empty but present
      {"a [UPDATE]  v1.2 \t\r\nrest", "[UPDATE]", "v1.2"},
      {"[UPDATE]last", "[UPDATE]", "last"},         // last line without a break keeps its last character
      {"[UPDATE]", "[UPDATE]", "<->"},              // nothing after the tag at the end of the text
      {"[UPDATE]\n", "[UPDATE]", ""},
      {"[update]x", "[UPDATE]", "<->"},             // tags are case-sensitive
      {"[UPDATEPATH]p", "[UPDATE]", "<->"},
      {"[A]one[A]two", "[A]", "one"},               // the first occurrence counts
      {"[A] \x01 v \x02 ", "[A]", "v"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetTaggedValue(c.tag, c.text), c.value) << c.text;
}

// Pins the hash to known digests. The tests below build their expected codes with Md5Hex itself,
// so they would not notice a wrong but consistent result.
TEST(UpdateReply, Md5HexIsTheDigestInLowerCase) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(UpdateReply, RequestAddressCarriesVersionCodeIdAndLanguage) {
  const COnlineSettings s = Settings();
  // The code is the digest of program name, request word, version and request tail word, joined
  // without separators. A new version number changes both the ver field and the digest.
  EXPECT_EQ(UpdateRequestAddress(s, true),
            "https://updates.example.org/update/updatecenter.php?prog=tavrixphotoozm3&ver=3.16.207&code=" +
                Md5Hex("TavrixPhotoOzm3Quillax3.16.207Zup") + "&id=ab12&lang=ita");
  // The reply code starts with the same name, request word and version, but goes on with the two
  // reply words and the installation id. A reply made for another installation therefore has
  // another code.
  EXPECT_EQ(UpdateReplyCode(s), Md5Hex("TavrixPhotoOzm3Quillax3.16.207CorvanderbyxTessmoorab12"));
}

TEST(UpdateReply, OnlyRepliesWithOkAndTheirCodeAreAccepted) {
  const std::string code = UpdateReplyCode(Settings());
  // MD5 digits are written in lower case and compared as text, so the same number in capitals must
  // fail.
  std::string upper = code;
  for (char& c : upper) c = static_cast<char>(toupper(c));
  struct Case { std::string text; int accepted; } cases[] = {
      {"[OK][CODE]" + code, 1},
      {"[OK] yes\n[CODE]" + code + "trailing", 1},  // 32 digits then more: accepted
      {"[CODE]" + code, 0},                          // no [OK]
      {"[OK][CODE]" + code.substr(0, 31), 0},        // short
      {"[OK][CODE]" + upper, 0},                     // wrong case
      {"[OK][CODE]" + Md5Hex("other"), 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    s_UpdateReply r;
    EXPECT_EQ(ParseUpdateResponse(c.text, Settings(), r), c.accepted) << c.text;
  }
}

TEST(UpdateReply, FieldsFollowTheTags) {
  s_UpdateReply r;
  ASSERT_EQ(ParseUpdateResponse(Valid("[UPDATE] 3.16.208\n[UPDATEFULLPATH]https://updates.example.org/full\n"
                                      "[NEWVERSION]true\n[PROMO]TRUE\n[PROMOPATHDEMO]d\n[PROMONAMEDEMO]n\n"
                                      "[PROMOPATHPRO]0123456789\n[PROMONAMEPRO]Pro\n[BANNER]TRUE\n[BANNERPATH]b"),
                                Settings(), r),
            1);
  EXPECT_EQ(r.updateAvailable, 1);
  EXPECT_EQ(r.updateName, "3.16.208");
  EXPECT_EQ(r.fullPageFlag, 1);
  EXPECT_EQ(r.fullPage, "https://updates.example.org/full");
  EXPECT_EQ(r.newVersionAvailable, 0);  // "true" is not "TRUE"
  EXPECT_EQ(r.promoAvailable, 1);
  // promo[2] and promo[3] hold the path and the name of the PRO offer. The path is stored as it
  // came, though it is no address.
  EXPECT_EQ(r.promo[2], "0123456789");
  EXPECT_EQ(r.promo[3], "Pro");
  EXPECT_EQ(r.bannerAvailable, 1);
  EXPECT_EQ(r.bannerPage, "b");

  s_UpdateReply plain;
  ASSERT_EQ(ParseUpdateResponse(Valid("[UPDATEPATH]https://u/p"), Settings(), plain), 1);
  // Without [UPDATE] nothing is on offer, yet the page address is still stored. Callers have to
  // look at updateAvailable, not at the address.
  EXPECT_EQ(plain.updateAvailable, 0);
  EXPECT_EQ(plain.fullPageFlag, 0);
  EXPECT_EQ(plain.updatePage, "https://u/p");
}

// The address has to match in scheme, whole host and port. Capitals in the host and a written-out
// 443 are the same origin; a longer host that merely begins with the server's name is not. User
// names, control characters and the "<->" of a missing tag are refused as well.
TEST(UrlPolicy, OnlySecurePagesOfTheServerItself) {
  const CUrlPolicy policy("https://updates.example.org/");
  struct Case { std::string address; bool allowed; } cases[] = {
      {"https://updates.example.org/update/page.html?x=1", true},
      {"https://UPDATES.example.org/a", true},
      {"https://updates.example.org:443/a", true},
      {"http://updates.example.org/a", false},
      {"https://other.example.org/a", false},
      {"https://updates.example.org.evil.net/a", false},
      {"https://updates.example.org:8443/a", false},
      {"https://user:pw@updates.example.org/a", false},
      {"https://user@updates.example.org/a", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://updates.example.org/a\nb", false},
      {"https://updates.example.org/a\x7f", false},
      {"<->", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(policy.Allows(c.address), c.allowed) << c.address;
  // The base address must itself be https: a plain one does not even allow its own pages, and an
  // empty one allows nothing.
  EXPECT_FALSE(CUrlPolicy("http://updates.example.org/").Allows("http://updates.example.org/a"));
  EXPECT_FALSE(CUrlPolicy("").Allows("https://updates.example.org/a"));
}

TEST(OnlineSettings, OfflineByDefaultBoundedAndKeysRead) {
  COnlineSettings s;
  // A missing file counts as success and leaves the program offline.
  EXPECT_TRUE(s.Load("/nonexistent/online.cfg"));
  EXPECT_FALSE(s.IsOnline());
  ASSERT_TRUE(s.Parse("[BASE ADDRESS] https://h.example\n[TIMEOUT MS] 2500\n[INSTALLATION TYPE] 1\n"
                      "[HELP FORUM] https://h.example/forum\n"));
  // The closing slash is added by the parser.
  EXPECT_EQ(s.baseAddress, "https://h.example/");
  EXPECT_EQ(s.timeoutMs, 2500);
  EXPECT_EQ(s.installationType, 1);
  EXPECT_EQ(s.Page("HELP FORUM"), "https://h.example/forum");
  EXPECT_FALSE(s.Parse("[BASE ADDRESS] " + std::string(5000, 'a') + "\n"));
  EXPECT_EQ(s.baseAddress, "https://h.example/");  // a refused file changes nothing
  EXPECT_TRUE(s.Parse("[TIMEOUT MS] -5\n"));
  // A negative value does not keep the 2500 read earlier but gives 15000.
  EXPECT_EQ(s.timeoutMs, 15000);
}

TEST(Registration, NameAndMailArePercentEncoded) {
  EXPECT_EQ(RegistrationAddress(Settings(), "Mario Rossi", "mario@example.it"),
            "https://updates.example.org/news/internetreg.php?name=Mario%20Rossi&email=mario%40example.it"
            "&program=TavrixPhotoOzm3");
  // UTF-8 text is encoded byte by byte, so the two bytes C3 A8 become %C3%A8, while ~ stays as it
  // is. A space turns into %20, not into a plus sign.
  EXPECT_EQ(PercentEncode("a&b=c/\xC3\xA8~"), "a%26b%3Dc%2F%C3%A8~");
  EXPECT_EQ(NewsAddress(Settings(), false, 1),
            "https://updates.example.org/news/internetnews.php?len=eng&ver=tvx_photoozm3&news=2&first=1");
}

// Runs a GET to its end.
INetClient::Result Fetch(CQtNetClient& client, const QString& url, qint64 cap = 64 * 1024) {
  INetClient::Result result;
  bool done = false;
  client.Get(QUrl(url), cap, [&](const INetClient::Result& r) {
    result = r;
    done = true;
  });
  // The server runs on this same thread, so without processEvents() neither side would get any
  // further. The limit of 20 seconds ends the test if the callback does not come.
  QElapsedTimer t;
  t.start();
  while (!done && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(done) << url.toStdString();
  return result;
}

TEST(NetClientTest, ServesSecureRepliesAndRefusesEverythingElse) {
  TestHttpsServer server(kCerts, "server");
  server.handler = [&](const QByteArray&, const QByteArray& path) {
    TestResponse r;
    if (path == "/ok") r.body = "[OK] hello";
    if (path == "/big") r.body = QByteArray(70 * 1024, 'x');
    if (path == "/cap") r.body = QByteArray(64 * 1024, 'y');
    if (path == "/away") {
      r.status = 302;
      r.headers = "Location: https://localhost:" + QByteArray::number(server.Port()) + "/ok\r\n";
    }
    if (path == "/near") {
      r.status = 302;
      r.headers = "Location: /ok\r\n";
    }
    if (path == "/silent") r.silent = true;
    if (path == "/cut") {
      r.body = QByteArray(1000, 'z');
      r.cutShort = true;
    }
    return r;
  };
  CQtNetClient client(1500);
  client.AddCaCertificates(TestAuthority(kCerts));

  INetClient::Result ok = Fetch(client, server.Base() + "ok");
  EXPECT_TRUE(ok.ok) << ok.error.toStdString();
  EXPECT_EQ(ok.body, "[OK] hello");
  EXPECT_TRUE(Fetch(client, server.Base() + "near").ok);  // a redirect on the same origin is followed
  EXPECT_EQ(Fetch(client, server.Base() + "cap").body.size(), 64 * 1024);

  // /big has 71680 bytes against a cap of 65536, while /cap above meets the cap exactly and
  // passes. /cut announces 1000 bytes and sends 500. /silent ends only if the client gives up by
  // itself. In each case no partial body may be handed over.
  struct Refused { const char* path; } refused[] = {{"big"}, {"away"}, {"silent"}, {"cut"}};
  for (const auto& c : refused) {
    const INetClient::Result r = Fetch(client, server.Base() + c.path);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_TRUE(r.body.isEmpty()) << c.path;
  }

  const int before = server.connections;
  EXPECT_FALSE(Fetch(client, QStringLiteral("http://127.0.0.1:%1/ok").arg(server.Port())).ok);
  EXPECT_EQ(server.connections, before);  // plain http is never sent

  // Head() returns its answer directly, so it has to let the event loop run while it waits;
  // otherwise the server on this thread could not reply.
  EXPECT_TRUE(client.Head(QUrl(server.Base())));
  EXPECT_FALSE(client.Head(QUrl(server.Base() + "silent")));
}

TEST(NetClientTest, CertificatesAreChecked) {
  for (const char* name : {"expired", "stranger"}) {
    TestHttpsServer server(kCerts, name);
    server.handler = [](const QByteArray&, const QByteArray&) { return TestResponse{200, {}, "[OK]"}; };
    CQtNetClient client(3000);
    // With the authority added, a failure must come from the server's own certificate.
    client.AddCaCertificates(TestAuthority(kCerts));
    EXPECT_FALSE(Fetch(client, server.Base() + "ok").ok) << name;
    EXPECT_FALSE(client.Head(QUrl(server.Base()))) << name;
  }
  // Without the test authority the good certificate is not trusted either.
  TestHttpsServer server(kCerts, "server");
  // No handler is set, which gives an empty reply with status 200, so the certificate alone can
  // make this fetch fail.
  CQtNetClient client(3000);
  EXPECT_FALSE(Fetch(client, server.Base() + "ok").ok);
}

}  // namespace
