// The HTTP service's pages over cpp-httplib, and the answers of "main.aspx".
#include "server/http/HttpService.h"

#include <httplib.h>
#include <json/json.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "proto/HttpAnswer.h"
#include "proto/HttpCodec.h"

namespace {

// Answers one POST whose body is decoded from Base64, descrambled with the configured key, parsed
// as JSON and dispatched on its protocol; a successful reply returns in an encoded envelope, a
// refusal as plain text. Two GET routes serve PNG files and a short page per game number. The
// configuration and account store must be open before a request is answered, so starting opens
// them, binds the port and only then runs the listening loop in its own thread.
constexpr size_t kMaxRequestBytes = 16 * 1024;
constexpr int kProtocolAccount = 1;
constexpr int kProtocolAppList = 3;

// The answer texts are read by name, not as JSON: a value must hold no quote or backslash.
std::string Plain(const std::string& text) {
  std::string out;
  // Unwanted characters are dropped, not escaped: a"b becomes ab. The unsigned cast keeps UTF-8
  // bytes, which a signed char would make negative and so lose.
  for (char c : text)
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= ' ') out += c;
  return out;
}

std::string Pair(const char* name, const std::string& value) {
  return std::string("\"") + name + "\": \"" + Plain(value) + "\"";
}

// At least one character must precede a lower-case ".png": "a.png" passes, ".png" and "a.PNG" do
// not.
bool IsPictureName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

}  // namespace

HttpService::HttpService() = default;

HttpService::~HttpService() {
  Stop();
}

// The result ends in "/", so callers append relative paths directly. After a start on port 0, the
// fallback shows the port the system picked.
std::string HttpService::Url() const {
  if (!m_config.publicUrl.empty()) {
    std::string url = m_config.publicUrl;
    if (url.back() != '/') url += '/';
    return url;
  }
  return "http://" + m_host + ":" + std::to_string(m_port) + "/";
}

// An empty return means the store gave a negative number; Answer turns that into a 503.
std::string HttpService::AccountResult(const std::string& account) {
  const int uid = m_store.AccountNumber(account);
  if (uid < 0) return std::string();
  return "{" + Pair("Result", "1") + ", " + Pair("UID", std::to_string(uid)) + ", " +
         Pair("Account", account) + ", " + Pair("nVer", std::to_string(m_config.newestBuild)) + "}";
}

std::string HttpService::AppListResult() const {
  std::string list = "[";
  for (const HttpServiceConfig::Game& game : m_config.games) {
    // Size 1 means only the opening bracket is there, so the first entry gets no comma and an
    // empty game list gives "[]".
    if (list.size() > 1) list += ", ";
    // A missing picture stays an empty value instead of becoming the bare "promo/" address.
    const std::string picture = game.picture.empty() ? "" : Url() + "promo/" + game.picture;
    const std::string page = game.page.empty() ? "" : Url() + game.page;
    list += "{" + Pair("GameID", std::to_string(game.id)) + ", " + Pair("FileName", picture) + ", " +
            Pair("Addr", page) + "}";
  }
  return list + "]";
}

int HttpService::Answer(const std::string& body, std::string* answer) {
  // The client posts "param=" and standard Base64, not URL-encoded: "+" is a Base64 digit here.
  static const std::string kField = "param=";
  std::string scrambled, text;
  if (body.compare(0, kField.size(), kField) != 0 || !DeCode64(body.substr(kField.size()), &scrambled) ||
      !DeCrypt(scrambled, m_config.key, &text)) {
    *answer = "bad request form";
    return 400;
  }
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value request;
  std::string errors;
  bool parsed = false;
  try {
    // The object test belongs here because looking up a member by name in an array or a number
    // would throw below, outside this try.
    parsed = reader->parse(text.data(), text.data() + text.size(), &request, &errors) && request.isObject();
  } catch (const std::exception&) {
    parsed = false;
  }
  // A missing member reads as null and fails isString, as does a protocol sent as the number 1
  // instead of "1".
  if (!parsed || !request["protocol"].isString() || !request["Account"].isString()) {
    *answer = "not a request of this service";
    return 400;
  }
  const std::string protocol = request["protocol"].asString();
  const std::string account = request["Account"].asString();
  std::string result;
  if (protocol == std::to_string(kProtocolAccount)) {
    if (account.empty()) {
      *answer = "no account";
      return 400;
    }
    result = AccountResult(account);
    if (result.empty()) {
      *answer = "the account store cannot answer";
      return 503;
    }
  } else if (protocol == std::to_string(kProtocolAppList)) {
    result = AppListResult();
  } else {
    *answer = "unknown protocol";
    return 400;
  }
  Json::Value envelope(Json::objectValue);
  envelope["protocol"] = protocol;
  // The result is stored as a string, not a nested object, so the writer escapes its quotes and
  // the receiver must unpack it separately.
  envelope["result"] = result;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["emitUTF8"] = true;
  *answer = EncodeHttpAnswer(Json::writeString(writer, envelope));
  return 200;
}

bool HttpService::Open(const HttpServiceConfig& config, std::string* error) {
  if (config.key.empty()) {
    *error = "the HTTP service has no scrambling key";
    return false;
  }
  // The configuration is replaced before the store opens, so it stays replaced even when that open
  // fails.
  m_config = config;
  return m_store.Open(config.storePath, error);
}

bool HttpService::Start(const HttpServiceConfig& config, const std::string& host, int port,
                        std::string* error) {
  // Handlers of a running server read the configuration and store that Open replaces, so the old
  // server must end first.
  Stop();
  if (!Open(config, error)) return false;
  m_server = std::make_unique<httplib::Server>();
  m_server->set_payload_max_length(kMaxRequestBytes);
  // One request per connection: a client keeps none open, and a stop never waits on one.
  m_server->set_keep_alive_max_count(1);
  m_server->Post("/main.aspx", [this](const httplib::Request& req, httplib::Response& res) {
    std::string answer;
    res.status = Answer(req.body, &answer);
    res.set_content(answer, res.status == 200 ? "application/octet-stream" : "text/plain");
  });
  m_server->Get(R"(/promo/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::ifstream in(std::filesystem::path(m_config.pictureDir) / name, std::ios::binary);
    if (!IsPictureName(name) || !in) {
      res.status = 404;
      res.set_content("no such picture", "text/plain");
      return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.set_content(bytes, "image/png");
  });
  // The pattern admits digits only, so the captured text needs no HTML escaping. Any number gets a
  // page, whether or not it is configured.
  m_server->Get(R"(/games/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("<!doctype html><title>Ember Veil</title><p>Game " + std::string(req.matches[1]) +
                        " of the Ember Veil family.</p>",
                    "text/html");
  });
  m_host = host;
  // Both outcomes meet in one value: the bound port, or -1 on failure, which the test below
  // catches.
  m_port = port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
  if (m_port <= 0) {
    *error = "the HTTP service cannot listen on " + host + ":" + std::to_string(port);
    m_server.reset();
    m_port = 0;
    return false;
  }
  // The thread holds a plain pointer, so the server object must outlive it; Stop joins before it
  // resets.
  m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
  // A stop before the loop runs would be lost and leave the loop running for ever.
  while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// Stopping makes the loop return, which lets the join finish. Both checks make a call harmless
// before any start or after an earlier stop.
void HttpService::Stop() {
  if (m_server) m_server->stop();
  if (m_thread.joinable()) m_thread.join();
  m_server.reset();
}
