// The libcurl client against a loopback server: answers, refusals, error statuses, hangs cut by
// the time-out, addresses it must not follow, and shutting down with requests in flight.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "net/CurlWebClient.h"
#include "net/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using testnet::LoopbackServer;
using testnet::ServerMode;

// Polls like the game does, with a generous guard so a broken client fails instead of hanging.
bool WaitDone(const net::WebRequest& request) {
  // The guard is longer than the 10 s time-outs of the requests waited on here, so it trips only
  // when the client itself is stuck. The steady clock keeps changes of the wall clock from moving
  // it.
  const auto guard = std::chrono::steady_clock::now() + 20s;
  while (!request.IsDone()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The server sends status; the client must report error and answeredStatus. The last is 0 when no
// answer came, as in the refused and hanging cases.
struct ServerCase {
  const char* name;
  ServerMode mode;
  int status;
  net::WebError error;
  long answeredStatus;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class CurlWebClientServerTest : public ::testing::TestWithParam<ServerCase> {};

TEST_P(CurlWebClientServerTest, ReportsWhatTheServerDid) {
  const ServerCase& c = GetParam();
  LoopbackServer server(c.mode, c.status);
  net::CurlWebClient client;
  // The hanging case has to sit out this whole time-out, so it is kept short.
  auto request = client.Get(server.Url(), 400ms);
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(WaitDone(*request));
  const auto result = request->Result();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->error, c.error) << net::ToString(result->error) << ": " << result->message;
  EXPECT_EQ(result->IsSuccess(), c.error == net::WebError::None);
  EXPECT_EQ(result->status, c.answeredStatus);
  EXPECT_EQ(result->message.empty(), c.error == net::WebError::None);
  EXPECT_EQ(server.Accepted(), c.mode == ServerMode::Refuse ? 0 : 1);
}

// A 302 counts as success and is reported as it is. 404 and 503 are errors, yet they keep their
// status, which tells them from a refused connection or a time-out, where it is 0.
INSTANTIATE_TEST_SUITE_P(Modes, CurlWebClientServerTest,
                         ::testing::Values(ServerCase{"NoContent", ServerMode::Answer, 204, net::WebError::None, 204},
                                           ServerCase{"Ok", ServerMode::Answer, 200, net::WebError::None, 200},
                                           ServerCase{"Redirect", ServerMode::Answer, 302, net::WebError::None, 302},
                                           ServerCase{"NotFound", ServerMode::Answer, 404, net::WebError::Status, 404},
                                           ServerCase{"Unavailable", ServerMode::Answer, 503, net::WebError::Status,
                                                      503},
                                           ServerCase{"Refused", ServerMode::Refuse, 0, net::WebError::Connection, 0},
                                           ServerCase{"Hangs", ServerMode::Hang, 0, net::WebError::Timeout, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CurlWebClientTest, RefusesAddressesThatAreNotHttpWithoutSendingAnything) {
  LoopbackServer server;
  net::CurlWebClient client;
  // What remains after the prefix is the port and the path, so the ftp and gopher addresses below
  // point at the live server, and a client that let those schemes through would meet it there.
  const std::string port = server.Url().substr(std::string("http://127.0.0.1:").size());
  for (const std::string& url : {std::string(""), std::string("not an address"), std::string("file:///etc/passwd"),
                                 "ftp://127.0.0.1:" + port, "gopher://127.0.0.1:" + port}) {
    auto request = client.Get(url, 1s);
    ASSERT_TRUE(WaitDone(*request)) << url;
    EXPECT_EQ(request->Result()->error, net::WebError::Refused) << url << ": " << request->Result()->message;
  }
  EXPECT_EQ(server.Accepted(), 0);
}

TEST(CurlWebClientTest, OneClientServesOverlappingRequests) {
  LoopbackServer hanging(ServerMode::Hang);
  LoopbackServer answering(ServerMode::Answer, 204);
  net::CurlWebClient client;
  // The hanging request goes first. A client that handled one at a time would reach the second
  // only after the 10 s time-out, and then slow would be done and the last check would fail.
  auto slow = client.Get(hanging.Url(), 10s);
  auto fast = client.Get(answering.Url(), 10s);
  ASSERT_TRUE(WaitDone(*fast));
  EXPECT_TRUE(fast->Result()->IsSuccess());
  EXPECT_FALSE(slow->IsDone());  // a hung request does not hold the others back
}

TEST(CurlWebClientTest, ShuttingDownCancelsRequestsInFlight) {
  LoopbackServer server(ServerMode::Hang);
  // Both handles are declared outside the block so that they can outlive the client; a result must
  // stay readable after the client is gone.
  std::unique_ptr<net::WebRequest> outlives;
  std::unique_ptr<net::WebRequest> dropped;
  {
    net::CurlWebClient client;
    outlives = client.Get(server.Url(), 60s);
    dropped = client.Get(server.Url(), 60s);
    while (server.Accepted() < 2) std::this_thread::sleep_for(1ms);
    // By now the server has accepted both connections, so this drops a request that is truly in
    // flight, and the client must cope with that when it shuts down.
    dropped.reset();  // nobody waits for this one any more
    EXPECT_FALSE(outlives->IsDone());
  }  // the worker is joined here, long before the 60 s time-out
  ASSERT_TRUE(outlives->IsDone());
  EXPECT_EQ(outlives->Result()->error, net::WebError::Cancelled);
}

TEST(WebClientTest, NothingIsInstalledUntilTheProgramInstallsAClient) {
  EXPECT_EQ(net::WebClient::Current(), nullptr);
  net::CurlWebClient client;
  net::WebClient::Install(&client);
  EXPECT_EQ(net::WebClient::Current(), &client);
  // The client is a local and Install was given its address, so it is taken out again before the
  // pointer could dangle or reach another test.
  net::WebClient::Install(nullptr);
  EXPECT_EQ(net::WebClient::Current(), nullptr);
}

}  // namespace

namespace {

TEST(CurlWebClientBodyTest, KeepsTheBodyAndRetryAfterAndRefusesAnOversizedAnswer) {
  LoopbackServer server;
  net::CurlWebClient client;
  server.SetAnswer(200, "", R"({"parameters":{}})");
  auto ok = client.Get(server.UrlFor("/rc.json"), 2s);
  ASSERT_TRUE(WaitDone(*ok));
  EXPECT_EQ(ok->Result()->body, R"({"parameters":{}})");
  // -1 stands for an answer without a Retry-After header.
  EXPECT_EQ(ok->Result()->retryAfterSeconds, -1);

  server.SetAnswer(429, "Retry-After: 120\r\n", "slow down");
  auto throttled = client.Get(server.UrlFor("/rc.json"), 2s);
  ASSERT_TRUE(WaitDone(*throttled));
  EXPECT_EQ(throttled->Result()->error, net::WebError::Status);
  EXPECT_EQ(throttled->Result()->status, 429);
  EXPECT_EQ(throttled->Result()->retryAfterSeconds, 120);

  // One byte over the limit. The status is 200, yet the request fails and its body comes back
  // empty, not cut to the limit.
  server.SetAnswer(200, "", std::string(net::WebResult::kMaxBody + 1, 'x'));
  auto huge = client.Get(server.UrlFor("/rc.json"), 5s);
  ASSERT_TRUE(WaitDone(*huge));
  EXPECT_FALSE(huge->Result()->IsSuccess());
  EXPECT_TRUE(huge->Result()->body.empty());
  EXPECT_NE(huge->Result()->message.find("larger than"), std::string::npos) << huge->Result()->message;
}

}  // namespace
