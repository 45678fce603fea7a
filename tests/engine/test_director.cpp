// The director's fixed frame order and its touch queue, driven through the headless harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "support/HeadlessApp.h"

namespace {

// The listener turns touch callbacks into short strings in a vector owned by the test, and the
// host, HTTP and frame callbacks push into the same vector, so one comparison proves the order
// across all four. Input is queued on a HeadlessApp and nothing is expected to happen until Step
// runs a frame. The remaining tests count callbacks against frames and measure the fake clock over
// sixty steps.
class OrderListener : public engine::TouchListener {
 public:
  explicit OrderListener(std::vector<std::string>* events) : m_events(events) {}
  void TouchesBegan(const engine::Touch* t, int n) override { Add("began", t, n); }
  void TouchesMoved(const engine::Touch* t, int n) override { Add("moved", t, n); }
  void TouchesEnded(const engine::Touch* t, int n) override { Add("ended", t, n); }

 private:
  void Add(const char* what, const engine::Touch* t, int n) {
    std::string e = what;
    // The whole set becomes one string, so fingers 3 and 7 arriving together give "began 3@10,20
    // 7@30,40", while two separate calls would give two entries. Casting to int drops fractions
    // and keeps the text exact.
    for (int i = 0; i < n; ++i)
      e += " " + std::to_string(t[i].id) + "@" + std::to_string(static_cast<int>(t[i].x)) + "," +
           std::to_string(static_cast<int>(t[i].y));
    m_events->push_back(e);
  }
  std::vector<std::string>* m_events;
};

TEST(Director, OneFrameRunsTouchesThenHostCallsThenHttpThenTheCallback) {
  testsupport::HeadlessApp app;
  std::vector<std::string> events;
  OrderListener listener(&events);
  engine::Director::Get().SetTouchListener(&listener);
  app.Host().SetEntryPoint("ping", [&](engine::HostArgs) {
    events.push_back("host");
    return engine::HostValue{};
  });
  engine::HttpRequest request;
  request.url = "http://127.0.0.1/main.aspx";
  request.done = [&](const engine::HttpResponse&) { events.push_back("http"); };
  // The answer is queued before the Post that will consume it.
  app.Http().QueueResponse(engine::FakeHttpClient::Answer("ok"));
  app.Http().Post(request);
  app.SetFrameCallback([&] { events.push_back("frame"); });

  // Queued before the frame in the "wrong" order: the frame still runs them in its own.
  app.Host().Post("ping");
  app.TouchDown(0, 100, 380);
  app.Step();

  // Game (100, 380) is engine (100, 100).
  std::vector<std::string> expected = {"began 0@100,100", "host", "http", "frame"};
  EXPECT_EQ(events, expected);
}

TEST(Director, StoppedCallbacksSkipTheGameButFramesGoOn) {
  testsupport::HeadlessApp app;
  int calls = 0;
  app.SetFrameCallback([&] { ++calls; });
  app.Step(3);
  engine::Director::Get().StopFrameCallbacks();
  app.Step(5);
  engine::Director::Get().StartFrameCallbacks();
  app.Step(2);
  // Callbacks ran in 3 + 2 frames. The frame counter also includes the 5 stopped ones, giving 10.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(app.Frame(), 10u);
}

TEST(Director, TouchSetsKeepTheirFingersAndArriveInOrder) {
  testsupport::HeadlessApp app;
  std::vector<std::string> events;
  OrderListener listener(&events);
  engine::Director::Get().SetTouchListener(&listener);
  // TouchSet points reach the listener unchanged, unlike TouchDown above, whose y of 380 arrives
  // as 100.
  app.TouchSet(engine::Director::TouchPhase::Began, {{3, 10, 20}, {7, 30, 40}});
  app.TouchSet(engine::Director::TouchPhase::Moved, {{3, 11, 21}});
  app.TouchSet(engine::Director::TouchPhase::Ended, {{3, 11, 21}, {7, 30, 40}});
  app.Step();
  std::vector<std::string> expected = {"began 3@10,20 7@30,40", "moved 3@11,21", "ended 3@11,21 7@30,40"};
  EXPECT_EQ(events, expected);
  // A second frame with no new input must deliver nothing, which shows the queue was emptied by
  // the first.
  events.clear();
  app.Step();
  EXPECT_TRUE(events.empty());
}

TEST(HeadlessApp, SixtyFramesAreOneSecondOfTheFakeClock) {
  testsupport::HeadlessApp app;
  timeval before, after;
  app.Clock().GetTimeOfDay(&before);
  app.Step(60);
  app.Clock().GetTimeOfDay(&after);
  // Seconds and microseconds are subtracted apart, so a negative microsecond part is made good by
  // the seconds. The exact million matters: sixty steps of a truncated 16666 would give 999960.
  const long long micros =
      (after.tv_sec - before.tv_sec) * 1000000LL + static_cast<long long>(after.tv_usec - before.tv_usec);
  EXPECT_EQ(micros, 1000000);
}

}  // namespace
