// The remote dictionary service client: the HTTP client's transport (TLS,
// redirects, time-outs, errors), the request wrappers' bytes per endpoint,
// the encoding of queries and path segments and the identifier check.
#include <QFile>
#include <QTest>
#include <thread>

#include "dict_fixture.h"
#include "lz_ling_ids.h"
#include "unitdictfuncs.h"

namespace {

// Expected upper-case hex digests of SHA256Encrypt for the empty password and for "abc", as the
// first test checks. The fixture's account uses "abc", so every authorised request must carry
// "ann:" followed by KAbcHash.
const std::string KEmptyHash = "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
const std::string KAbcHash = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

}  // namespace

// Gives each test a fresh local DictTestServer with one account and one record, plus an
// HttpClient. The global configuration is loaded before each test and destroyed after it, so
// time-out, CA-file and size settings changed by one test do not reach the next.
class RemoteClient : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    LoadGlobalConf();
    // dialogs collects every message the client would show. Clearing it here means the exact-list
    // comparisons count only the messages the current test caused.
    dialogs.messages.clear();
    server.SetAccount("ann", "abc");
    server.AddRecord("lex", Entry("e1", "bona"));
  }
  void TearDown() override {
    DestroyGlobalConf();
    ProgramFolderTest::TearDown();
  }
  // Returns the newest request the server recorded, or a default RecordedRequest when none
  // arrived. An assertion on a request that was never sent then fails on empty fields instead of
  // reading past an empty vector.
  gs::test::RecordedRequest lastRequest() const {
    const auto requests = server.Requests();
    return requests.empty() ? gs::test::RecordedRequest{} : requests.back();
  }

  gs::test::DictTestServer server;
  gs::HttpClient http;
};

TEST(RemoteEncoding, PasswordHashIsUpperCaseSha256) {
  EXPECT_EQ(SHA256Encrypt(""), KEmptyHash);
  EXPECT_EQ(SHA256Encrypt("abc"), KAbcHash);
}

// A query value must be encoded so that no character in it can close the q parameter or begin a
// new one.
TEST(RemoteEncoding, QueryValuesCannotEndTheirParameter) {
  struct Case {
    std::string query, encoded;
  };
  // In the first case the expected value is OwnEncodeURL's own output, so the new encoder must
  // agree with the plain one wherever that one was already right. The later cases cover ampersand,
  // equals, hash, plus, percent and control characters, which pass through unencoded otherwise.
  const Case cases[] = {
      // What the plain encoding sent right stays as it was.
      {"//tei:entry[starts-with(tei:form/tei:orth, \"ka\")]", OwnEncodeURL("//tei:entry[starts-with(tei:form/tei:orth, \"ka\")]")},
      {"d'or gr\xC3\xBCn", "d%27or%20gr%C3%BCn"},
      // The characters that would end q or start another parameter.
      {"a&b=c#d+e%f", "a%26b%3Dc%23d%2Be%25f"},
      {"line\r\nbreak\t", "line%0D%0Abreak%09"},
  };
  for (const Case& c : cases) EXPECT_EQ(gs::dict::EncodeQueryValue(c.query), c.encoded) << c.query;
  // The dictionary name is encoded as a path segment ("my lex" becomes "my%20lex") and the query
  // as a value ("a&b" becomes "a%26b"). resSel is passed through as given, and langid=zu is
  // appended.
  EXPECT_EQ(gs::dict::QueryUrl("http://h", "my lex", "a&b", "/concat(x)"),
            "http://h/kvr/my%20lex?q=a%26b&resSel=/concat(x)&langid=zu");
}

TEST(RemoteEncoding, PathSegmentsKeepTheirPlace) {
  // The base's trailing slash is not trimmed before "/kvr" is joined on, which gives the double
  // slash here.
  EXPECT_EQ(gs::dict::RecordUrl("http://h/", "lex", "entry", "ba_001"), "http://h//kvr/lex/entry/ba_001");
  // Each segment is percent-encoded whole. A slash, ".." or "?" inside a dictionary name or ID
  // therefore stays inside its segment and cannot climb or end the path.
  EXPECT_EQ(gs::dict::RecordUrl("http://h", "a/b", "entry", "x/../y?z"), "http://h/kvr/a%2Fb/entry/x%2F..%2Fy%3Fz");
  // A non-ASCII ID is encoded byte by byte from its UTF-8 form.
  EXPECT_EQ(gs::dict::IdCheckUrl("http://h", "lex", "\xC3\xA4"), "http://h/kvr_idcheck/lex/%C3%A4");
}

TEST(RemoteEncoding, IdCheckAnswers) {
  using gs::dict::IdCheck;
  // A 1 means Taken, and so does 3 followed by 0. A lone 0 means Free. Empty, blank, non-numeric
  // or non-XML answers give CannotVerify rather than being read as Free.
  const std::pair<std::string, IdCheck> cases[] = {
      {"<results><result>1</result></results>", IdCheck::Taken},
      {"<results><result>3</result><result>0</result></results>", IdCheck::Taken},
      {"<results><result>0</result></results>", IdCheck::Free},
      {"", IdCheck::CannotVerify},
      {"<results><result></result></results>", IdCheck::CannotVerify},
      {"<results><result>many</result></results>", IdCheck::CannotVerify},
      {"not xml", IdCheck::CannotVerify},
  };
  for (const auto& [answer, expected] : cases) EXPECT_EQ(gs::dict::ReadIdCheckAnswer(answer), expected) << answer;
}

// Every endpoint as it goes over the wire: method, target, autho and body.
TEST_F(RemoteClient, RequestBytesPerEndpoint) {
  const std::string base = server.BaseUrl();
  struct Case {
    std::string name;
    std::function<gs::HttpResult()> send;
    std::string method, target, autho, body;
  };
  // Bodies for the create and update cases. The delete case later removes e2, the record the
  // create case posts.
  const std::string record = Entry("e2", "mala");
  const std::string changed = Entry("e1", "bonum");
  const std::vector<Case> cases = {
      {"query",
       [&] { return GetKVRRecord(http, gs::dict::QueryUrl(base, "lex", "bo", ""), " ann ", SHA256Encrypt("abc"), "application/xml", ""); },
       "GET", "/kvr/lex?q=bo&resSel=&langid=zu", "ann:" + KAbcHash, ""},
      {"record", [&] { return GetKVRRecord(http, gs::dict::RecordUrl(base, "lex", "entry", "e1"), "ann", SHA256Encrypt("abc"), "", ""); },
       "GET", "/kvr/lex/entry/e1", "ann:" + KAbcHash, ""},
      {"create", [&] { return CreateKVRRecord(http, base, "kvr", "lex", "entry", record, "ann", SHA256Encrypt("abc")); },
       "POST", "/kvr/lex/entry", "ann:" + KAbcHash, record},
      {"update", [&] { return UpdateKVRRecord(http, base, "kvr", "lex", "entry", "e1", changed, "ann", SHA256Encrypt("abc")); },
       "PUT", "/kvr/lex/entry/e1", "ann:" + KAbcHash, changed},
      {"delete", [&] { return DeleteKVRRecord(http, base, "kvr", "lex", "entry", "e2", "ann", SHA256Encrypt("abc")); },
       "DELETE", "/kvr/lex/entry/e2", "ann:" + KAbcHash, ""},
      {"header", [&] { return PutRemoteTEIHeader(http, base, "lex", "<teiHeader/>", "ann", SHA256Encrypt("abc")); },
       "PUT", "/kvr/lex/header/dictHeader", "ann:" + KAbcHash, "<teiHeader/>"},
      {"statistics", [&] { return GetKVRStatistics(http, base, "lex", "ann", SHA256Encrypt("abc")); },
       "GET", "/kvr_stats/lex", "ann:" + KAbcHash, ""},
  };
  // The cases run in list order against the same server.
  for (const Case& c : cases) {
    const gs::HttpResult result = c.send();
    EXPECT_TRUE(result.ok) << c.name << ": " << result.error;
    const gs::test::RecordedRequest sent = lastRequest();
    EXPECT_EQ(sent.method, c.method) << c.name;
    EXPECT_EQ(sent.target, c.target) << c.name;
    EXPECT_EQ(sent.header("autho"), c.autho) << c.name;
    EXPECT_EQ(sent.body, c.body) << c.name;
    // Every endpoint sends the same fixed Accept value.
    EXPECT_EQ(sent.header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8") << c.name;
  }
  // Of the seven cases, only the header upload leaves a dialog message.
  EXPECT_EQ(dialogs.messages, QStringList{"Header saved: header stored"});
  // The identifier check carries no header of its own.
  EXPECT_EQ(CheckKVRID(http, base, "e1", "lex"), gs::dict::IdCheck::Taken);
  EXPECT_FALSE(lastRequest().hasHeader("autho"));
  EXPECT_EQ(lastRequest().target, "/kvr_idcheck/lex/e1");
}

TEST_F(RemoteClient, AuthoIsTheTrimmedUserAndTheHash) {
  // The empty password and the account's password, each paired with its expected digest.
  for (const auto& [password, hash] : {std::pair{std::string(), KEmptyHash}, std::pair{std::string("abc"), KAbcHash}}) {
    GetKVRRecord(http, gs::dict::RecordUrl(server.BaseUrl(), "lex", "entry", "e1"), " ann ", SHA256Encrypt(password),
                 "", "");
    EXPECT_EQ(lastRequest().header("autho"), "ann:" + hash);
  }
  // The empty password is not the account's: the service refuses it.
  EXPECT_EQ(dialogs.messages, QStringList{"Error:getKVRRecord: HttpError: 401 Unauthorized"});
}

// Whitespace-only bodies, empty IDs and empty record types are rejected before any connection is
// made.
TEST_F(RemoteClient, RefusedRequestsSendNothing) {
  // The create wrapper reports its refusal only in the returned body. Update and delete also show
  // the two messages checked below.
  EXPECT_EQ(CreateKVRRecord(http, server.BaseUrl(), "kvr", "lex", "entry", "  ", "ann", "h").body, "Empty string");
  EXPECT_FALSE(UpdateKVRRecord(http, server.BaseUrl(), "kvr", "lex", "entry", "", "<x/>", "ann", "h").ok);
  EXPECT_FALSE(DeleteKVRRecord(http, server.BaseUrl(), "kvr", "lex", "", "e1", "ann", "h").ok);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(dialogs.messages, QStringList({"Error:updateKVRRecord: Refused: no record type or ID given",
                                           "Error:deleteKVRRecord: Refused: no record type or ID given"}));
  // The refused delete left e1 in place.
  EXPECT_TRUE(server.Record("lex", "e1").has_value());
}

TEST_F(RemoteClient, FailuresAreNeverSuccess) {
  const std::string url = gs::dict::RecordUrl(server.BaseUrl(), "lex", "entry", "e1");
  struct Case {
    gs::test::ScriptedAnswer answer;
    gs::HttpErrorKind kind;
    std::string message;
  };
  // The three answers are a 500 with an empty body, a 404 with no body at all (nullopt), and a 302
  // to the same server. Each must be HttpError, with status and reason in the message. The 302
  // message adds that redirects are not followed, which is the client's default.
  const Case cases[] = {
      {{500, "", 0, std::string("")}, gs::HttpErrorKind::HttpError, "Error:getKVRRecord: HttpError: 500 Internal Server Error"},
      {{404, "", 0, std::nullopt}, gs::HttpErrorKind::HttpError, "Error:getKVRRecord: HttpError: 404 Not Found"},
      {{302, server.BaseUrl() + "/elsewhere", 0, std::string("")}, gs::HttpErrorKind::HttpError,
       "Error:getKVRRecord: HttpError: 302 Found (redirects are not followed)"},
  };
  for (const Case& c : cases) {
    // Queues the answer the server gives to the next request.
    server.ScriptNext(c.answer);
    const gs::HttpResult result = GetKVRRecord(http, url, "ann", SHA256Encrypt("abc"), "", "");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(dialogs.lastMessage().toStdString(), c.message);
  }
  // The redirect was not followed.
  EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(RemoteClient, StalledAnswerEndsAtTheTimeOut) {
  // The time-out is one second, and the answer is scripted to stall 2500 in its delay field, well
  // past it. Get must give up with Timeout rather than wait.
  SetConfVal(gs::KHttpTimeoutKey, "1", false);
  server.ScriptNext({200, "", 2500, std::nullopt});
  const gs::HttpResult result = http.Get(gs::dict::RecordUrl(server.BaseUrl(), "lex", "entry", "e1"));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.kind, gs::HttpErrorKind::Timeout);
}

TEST_F(RemoteClient, RefusedConnectionIsANetworkError) {
  std::string url;
  {
    // This server is destroyed at the closing brace, so its port is closed by the time Get
    // connects. The refused connection must be a NetworkError with an empty body.
    gs::test::DictTestServer gone;
    url = gone.BaseUrl() + "/kvr/lex";
  }
  const gs::HttpResult result = http.Get(url);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.kind, gs::HttpErrorKind::NetworkError);
  EXPECT_TRUE(result.body.empty());
}

TEST_F(RemoteClient, OnlyWebAddressesAreFetched) {
  // The file sits in the program folder and has readable content. A file: URL must still fail and
  // return none of it.
  const QString local = writeProgramFile("secret.txt", "secret");
  const gs::HttpResult result = http.Get("file://" + local.toStdString());
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.body.empty());
}

TEST_F(RemoteClient, TlsIsVerifiedAgainstTheTrustedCertificates) {
  // The HTTPS server's certificate is self-signed.
  gs::test::DictTestServer secure(gs::test::DictTestServer::Transport::Https);
  secure.SetAccount("ann", "abc");
  secure.AddRecord("lex", Entry("e1", "bona"));
  const std::string url = gs::dict::RecordUrl(secure.BaseUrl(), "lex", "entry", "e1");
  // Get is called directly here rather than through a wrapper, so the autho header is added by
  // hand.
  http.AddCustomHeader("autho", "ann:" + KAbcHash);
  // A self-signed certificate is refused until the settings trust it.
  const gs::HttpResult refused = http.Get(url);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.kind, gs::HttpErrorKind::TlsError);
  // No request was recorded because the TLS handshake failed before any HTTP request was sent.
  EXPECT_TRUE(secure.Requests().empty());
  // Pointing the CA-file setting at the server's certificate lets the same client pass on the next
  // request.
  SetConfVal(gs::KHttpCAFileKey, secure.CertificateFile(), false);
  const gs::HttpResult trusted = http.Get(url);
  EXPECT_TRUE(trusted.ok) << trusted.error;
  EXPECT_EQ(trusted.body, Entry("e1", "bona"));
}

TEST_F(RemoteClient, AnOversizedAnswerIsCutWithAMessage) {
  // The answer cap is 1 MB.
  SetConfVal(gs::KHttpMaxAnswerKey, "1", false);
  const std::string url = gs::dict::RecordUrl(server.BaseUrl(), "lex", "entry", "e1");
  const std::string expected = "Error:getKVRRecord: TooLarge: the answer is larger than 1 MB (setting http.maxAnswerMB)";
  // One with its length declared, and one pushed without end (chunked):
  // the client stops receiving soon after the cap.
  gs::test::ScriptedAnswer declared{200, "", 0, std::string((1 << 20) + 1, 'x')};
  gs::test::ScriptedAnswer endless{200, "", 0, std::string(), 1LL << 34};
  for (const auto& answer : {declared, endless}) {
    server.ScriptNext(answer);
    const gs::HttpResult result = GetKVRRecord(http, url, "ann", KAbcHash, "", "");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.kind, gs::HttpErrorKind::TooLarge);
    // The body is empty, not the part received before the cap.
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(dialogs.lastMessage().toStdString(), expected);
  }
  // Fewer than 64 MiB streamed across both answers shows the client closed the endless transfer
  // soon after passing the cap.
  EXPECT_LT(server.StreamedBytes(), 64LL << 20) << "the endless answer was not read on";
  // An answer within the cap comes whole.
  server.ScriptNext({200, "", 0, std::string(1 << 20, 'y')});
  EXPECT_EQ(GetKVRRecord(http, url, "ann", KAbcHash, "", "").body.size(), 1u << 20);
}

TEST_F(RemoteClient, ACancelledRequestStopsReceiving) {
  server.ScriptNext({200, "", 0, std::string(), 1LL << 34});
  gs::HttpResult result;
  // Get blocks until the transfer ends, so it runs on another thread and Cancel is called from
  // this one.
  std::thread transfer([&] { result = http.Get(gs::dict::RecordUrl(server.BaseUrl(), "lex", "entry", "e1")); });
  // Waiting until bytes flow makes Cancel hit a transfer under way rather than one not yet
  // started.
  ASSERT_TRUE(gs::test::WaitUntil([&] { return server.StreamedBytes() > 0; }));
  http.Cancel();
  transfer.join();
  EXPECT_EQ(result.kind, gs::HttpErrorKind::Cancelled);
  const long long atCancel = server.StreamedBytes();
  // The server finds the answer no longer taken; it may have filled the
  // socket's buffers meanwhile, but not on and on.
  ASSERT_TRUE(gs::test::WaitUntil([&] { return server.StreamsUnderWay() == 0; }));
  // After the cancel, less than 16 MiB more may have gone out, which leaves room for socket
  // buffers.
  EXPECT_LT(server.StreamedBytes() - atCancel, 16LL << 20);
}

TEST_F(RemoteClient, CredentialsNeverFollowARedirectToAnotherHost) {
  gs::test::DictTestServer other;
  // Up to three redirects are followed.
  http.SetFollowRedirects(3);
  http.AddCustomHeader("autho", "ann:" + KAbcHash);
  // Same host: the header stays; another host name: it is dropped.
  server.ScriptNext({302, server.BaseUrl() + "/moved", 0, std::string("")});
  // The second redirect names the host as localhost with the other server's port. The client
  // treats that as another host, so the autho header must not go with it.
  server.ScriptNext({302, "http://localhost:" + std::to_string(other.Port()) + "/there", 0, std::string("")});
  other.ScriptNext({200, "", 0, std::string("<done/>")});
  const gs::HttpResult result = http.Get(server.BaseUrl() + "/first");
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.body, "<done/>");
  const auto here = server.Requests();
  // Two requests reached this server: /first and /moved.
  ASSERT_EQ(here.size(), 2u);
  EXPECT_EQ(here[1].target, "/moved");
  EXPECT_EQ(here[1].header("autho"), "ann:" + KAbcHash);
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_FALSE(other.Requests()[0].hasHeader("autho"));
}

TEST_F(RemoteClient, APasswordOverPlainHttpIsNamedOncePerProfile) {
  // A short connect time-out keeps the three failing requests to an unreachable address quick.
  SetConfVal(gs::KHttpConnectTimeoutKey, "0.3", false);
  // An address of no machine: the request fails after the warning.
  const std::string far = "http://192.0.2.1:9/kvr/lex/entry/e1";
  const std::string warning =
      "The password of this dictionary profile goes to 192.0.2.1 over plain http, where others on the way can "
      "read it. Use an https address for the service.";
  // Three requests with the same user and host, one of them through the statistics wrapper, must
  // warn only once.
  GetKVRRecord(http, far, "ann", KAbcHash, "", "");
  GetKVRRecord(http, far, "ann", KAbcHash, "", "");
  GetKVRStatistics(http, "http://192.0.2.1:9", "lex", "ann", KAbcHash);
  EXPECT_EQ(dialogs.messages.count(QString::fromStdString(warning)), 1) << dialogs.messages.join("|").toStdString();
  // The warning is shown before the failed request's error message.
  EXPECT_EQ(dialogs.messages.first().toStdString(), warning);
  // Another account of the service is another profile; no password, https
  // and this machine say nothing.
  dialogs.messages.clear();
  // Another user name counts as another profile and is warned about again.
  GetKVRRecord(http, far, "bob", KAbcHash, "", "");
  EXPECT_EQ(dialogs.messages.count(QString::fromStdString(warning)), 1);
  dialogs.messages.clear();
  // KEmptyHash stands for no password, so there is nothing to warn about.
  GetKVRRecord(http, "http://192.0.2.2:9/kvr", "ann", KEmptyHash, "", "");
  GetKVRRecord(http, "https://192.0.2.2:9/kvr", "ann", KAbcHash, "", "");
  GetKVRRecord(http, server.BaseUrl() + "/kvr/lex/entry/e1", "ann", KAbcHash, "", "");
  for (const QString& message : dialogs.messages) EXPECT_FALSE(message.contains("plain http")) << message.toStdString();

  // A name that only reads like this machine is warned about: where a
  // name leads decides, not how it reads.
  dialogs.messages.clear();
  // This name begins like a loopback address but does not resolve to one. The warning names the
  // host as it was given.
  GetKVRRecord(http, "http://127.attacker.test:9/kvr/lex/entry/e1", "ann", KAbcHash, "", "");
  EXPECT_EQ(dialogs.messages.value(0).toStdString(),
            "The password of this dictionary profile goes to 127.attacker.test over plain http, where others on the "
            "way can read it. Use an https address for the service.");
}

TEST(LoopbackHosts, AreToldByTheAddressesTheyResolveTo) {
  // Any 127.x address counts as loopback, as does ::1 with or without brackets and the IPv4-mapped
  // form. Names that merely start with 127 or 0x7f, a documentation-range address and the empty
  // string do not.
  const std::pair<const char*, bool> hosts[] = {
      {"localhost", true},     {"127.0.0.1", true},          {"127.8.9.10", true},       {"::1", true},
      {"[::1]", true},         {"::ffff:127.0.0.1", true},   {"127.attacker.test", false}, {"192.0.2.1", false},
      {"[2001:db8::1]", false}, {"0x7f.example.test", false}, {"", false},
  };
  for (const auto& [host, loopback] : hosts) EXPECT_EQ(gs::HostIsLoopback(host), loopback) << host;
}
