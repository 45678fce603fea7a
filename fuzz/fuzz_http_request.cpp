// Fuzzes the HTTP service's reading of a posted body: the "param=" form, the Base64 text, the
// unscrambling and the JSON request, as the service answers it. Every body gets an answer: 200
// with a packed envelope the client can read back, or a refusal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "proto/HttpAnswer.h"
#include "server/http/HttpService.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  static HttpService* service = [] {
    auto* s = new HttpService();
    HttpServiceConfig config;
    config.key = "FuzzOnly-Key-Not-Used-Anywhere-Else-0123456789";
    config.storePath = ":memory:";
    std::string error;
    Check(s->Open(config, &error));
    return s;
  }();
  std::string answer;
  const int status = service->Answer(std::string(reinterpret_cast<const char*>(data), size), &answer);
  Check(status == 200 || status == 400 || status == 503);
  if (status == 200) {
    std::string text;
    Check(DecodeHttpAnswer(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), &text));
    int protocol = 0;
    std::string result;
    Check(ReadHttpEnvelope(text.c_str(), &protocol, &result) == 1);
  }
  return 0;
}
