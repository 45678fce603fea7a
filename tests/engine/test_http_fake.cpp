// The stand-in clients: the process default that fails every request, and the scripted fake that
// tests of the HTTP service controller drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FakeHttpClient.h"
#include "engine/HttpClient.h"

namespace engine {
namespace {

// Checks that HTTP clients answer only through Poll: a posted request waits there until its
// callback runs with a response. The first test covers the process default and how another client
// takes its place; the rest drive the fake, fed from a queue or by a responder. Callbacks write
// into vectors local to the test, which must outlive the last Poll.
HttpRequest MakeRequest(const std::string& tag, std::vector<HttpResponse>* answers) {
  HttpRequest request;
  request.url = "http://127.0.0.1/main.aspx";
  request.body = "param=QUJD";
  request.tag = tag;
  request.done = [answers](const HttpResponse& response) { answers->push_back(response); };
  return request;
}

TEST(HttpClientTest, WithoutAClientEveryRequestFailsAtTheNextPoll) {
  std::vector<HttpResponse> answers;
  HttpClient& client = GetHttpClient();
  client.Post(MakeRequest("17ul", &answers));
  EXPECT_TRUE(answers.empty());  // never from inside Post
  EXPECT_EQ(client.Pending(), 1);
  client.Poll();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].succeeded);
  EXPECT_EQ(answers[0].tag, "17ul");
  EXPECT_EQ(answers[0].error, "no HTTP client");
  EXPECT_EQ(client.Pending(), 0);

  FakeHttpClient fake;
  SetHttpClient(&fake);
  EXPECT_EQ(&GetHttpClient(), &fake);
  // Takes the fake out while it still exists; GetHttpClient hands back the installed pointer
  // itself, so it would dangle after the test.
  SetHttpClient(nullptr);
  EXPECT_EQ(&GetHttpClient(), &client);
}

TEST(HttpClientTest, FakeAnswersFromItsQueueInOrderAtTheNextPoll) {
  FakeHttpClient fake;
  std::vector<HttpResponse> answers;
  // The explicit length keeps the three zero bytes; built from the bare literal, the string would
  // end after the 5.
  fake.QueueResponse(FakeHttpClient::Answer(std::string("\x05\x00\x00\x00", 4)));
  HttpResponse old = FakeHttpClient::Failure(500, "");
  old.tag = "older";
  fake.QueueResponse(old);

  fake.Post(MakeRequest("a", &answers));
  fake.Post(MakeRequest("b", &answers));
  fake.Post(MakeRequest("c", &answers));  // nothing scripted for it: it waits
  EXPECT_TRUE(answers.empty());
  fake.Poll();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].succeeded);
  EXPECT_EQ(answers[0].tag, "a");
  EXPECT_EQ(answers[0].body, (std::vector<uint8_t>{5, 0, 0, 0}));
  EXPECT_FALSE(answers[1].succeeded);
  EXPECT_EQ(answers[1].status, 500);
  EXPECT_EQ(answers[1].tag, "older");  // a scripted tag is kept
  EXPECT_EQ(fake.Pending(), 1);

  // Request c is still waiting and the queue is used up, so the responder has to serve a request
  // posted before it was set.
  fake.SetResponder(
      [](const HttpRequest& request) { return FakeHttpClient::Answer("echo " + request.body); });
  fake.Poll();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(std::string(answers[2].body.begin(), answers[2].body.end()), "echo param=QUJD");
  // Answered requests stay in this list: three here, though none is pending.
  ASSERT_EQ(fake.Requests().size(), 3u);
  EXPECT_EQ(fake.Requests()[1].tag, "b");
  EXPECT_EQ(fake.Pending(), 0);
}

TEST(HttpClientTest, FakeAnswersARequestPostedByACompletionOnlyAtTheFollowingPoll) {
  FakeHttpClient fake;
  fake.SetResponder([](const HttpRequest&) { return FakeHttpClient::Answer("ok"); });
  std::vector<std::string> order;
  HttpRequest first;
  first.tag = "first";
  first.done = [&](const HttpResponse&) {
    order.push_back("first");
    HttpRequest retry;
    retry.tag = "retry";
    retry.done = [&order](const HttpResponse&) { order.push_back("retry"); };
    // This Post happens inside Poll. A Poll that ran until nothing was left would answer it too,
    // and order would already hold two entries.
    fake.Post(std::move(retry));
  };
  fake.Post(std::move(first));
  fake.Poll();
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  EXPECT_EQ(fake.Pending(), 1);
  fake.Poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "retry"}));
}

}  // namespace
}  // namespace engine
