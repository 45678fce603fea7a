// Framing, account binding and dispatch of one connection's requests.
#include "server/Connection.h"

#include <algorithm>
#include <cstring>

#include "proto/AccountMessages.h"
#include "proto/Messages.h"
#include "proto/Packet.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

// Cuts a byte stream into packets and serves them one after another. Receive gathers bytes in
// m_Pending until a packet is whole; Serve then finds its table entry, settles which account it
// acts for and runs the handler, which gets the caller's output buffer. m_Account stays 0 until a
// request names an existing account or a handler creates one, and later requests are checked
// against it. A refusal is final: Receive returns false from then on. There is no lock here, so
// the caller must not overlap calls.
unsigned long long Hex(uint64_t id) {
  return static_cast<unsigned long long>(id);
}

}  // namespace

Connection::Connection(IGameStore& store, const ServerConfig& config, std::string peer)
    : m_Store(store), m_Config(config), m_Peer(std::move(peer)) {}

// The peer is held weakly because the session behind it owns this Connection; a strong pointer
// would keep that session alive for ever.
void Connection::SetArena(ArenaHub* hub, std::weak_ptr<ArenaPeer> peer) {
  m_Arena = hub;
  m_ArenaPeer = std::move(peer);
}

// A connection that never bound an account has no seat to give up, so the arena is not told.
void Connection::Closed() {
  if (m_Arena != nullptr && m_Account != 0) m_Arena->Disconnected(ArenaSeat{m_Account, m_ArenaPeer});
}

bool Connection::Receive(const uint8_t* data, size_t n, std::vector<uint8_t>* out) {
  if (m_Closed) return false;
  size_t at = 0;
  while (at < n) {
    // Header first, then exactly its body: never more than one packet is held.
    size_t want = proto::kHeaderSize;
    // With the header held, the target grows by the body length. If 100 body bytes are announced
    // and 40 have arrived, `take` is at most 60, so bytes of the next packet stay in `data`.
    if (m_Pending.size() >= static_cast<size_t>(proto::kHeaderSize)) {
      const proto::Header h = proto::ReadHeader(m_Pending.data());
      want += static_cast<size_t>(h.length);
    }
    const size_t take = std::min(want - m_Pending.size(), n - at);
    m_Pending.insert(m_Pending.end(), data + at, data + at + take);
    at += take;
    // The first target is the header alone, so the size stops exactly here once per packet. The
    // length is therefore checked before it is used as a size or any body byte is stored.
    if (m_Pending.size() == static_cast<size_t>(proto::kHeaderSize)) {
      const proto::Header h = proto::ReadHeader(m_Pending.data());
      if (!proto::ValidBodyLength(h.length)) {
        Log("%s: bad header (code %d, length %d): closed", m_Peer.c_str(), h.code, h.length);
        m_Closed = true;
        return false;
      }
      // A packet without a body is already whole and goes on to be served in this same pass.
      if (h.length > 0) continue;
    }
    if (m_Pending.size() < static_cast<size_t>(proto::kHeaderSize)) continue;
    const proto::Header h = proto::ReadHeader(m_Pending.data());
    if (m_Pending.size() < static_cast<size_t>(proto::kHeaderSize) + static_cast<size_t>(h.length)) continue;
    const bool ok = Serve(m_Pending.data(), m_Pending.size(), out);
    // Cleared only after Serve, whose view reads straight from this buffer.
    m_Pending.clear();
    if (!ok) {
      m_Closed = true;
      return false;
    }
  }
  return true;
}

// Logs the reason and returns false so that callers can return it directly; no answer is written.
bool Connection::Refuse(int32_t code, const char* why, uint64_t named) {
  Log("%s: request %d refused: %s (names %016llx, connection bound to %016llx)", m_Peer.c_str(), code, why,
      Hex(named), Hex(m_Account));
  return false;
}

bool Connection::Serve(const uint8_t* packet, size_t size, std::vector<uint8_t>* out) {
  const proto::PacketView view(packet, size);
  const int32_t code = view.Code();
  const MessageEntry* entry = FindMessage(code);
  if (entry == nullptr) {
    // A request of the protocol that this server does not serve yet gets an empty result so the
    // game's queue moves on; anything else is not the protocol at all.
    const proto::RequestInfo* info = proto::FindRequestCode(code);
    if (info == nullptr) return Refuse(code, "unknown request", 0);
    Log("%s: request %d is not served here; answered with result 0", m_Peer.c_str(), code);
    if (info->answer != proto::kNoAnswer) {
      // Kept as an offset, since the resize may move the buffer. The added bytes are zero, so only
      // the header needs writing.
      const size_t at = out->size();
      out->resize(at + proto::kHeaderSize + proto::kResultSize, 0);
      proto::Header h;
      h.length = proto::kResultSize;
      h.code = info->answer;
      proto::WriteHeader(out->data() + at, h);
    }
    return true;
  }
  if (view.BodySize() < entry->minLength) return Refuse(code, "body too short", 0);

  uint64_t account = 0;
  switch (entry->rule) {
    case AccountRule::kNone:
      account = m_Account;
      break;
    case AccountRule::kCreate:
      if (m_Account != 0) return Refuse(code, "a second account on one connection", 0);
      break;
    case AccountRule::kDeviceOrBound:
    case AccountRule::kBody: {
      const uint64_t named = proto::BodyAccount(view);
      // Naming account 0 means the bound account under this rule; on an unbound connection it
      // falls through and is refused below.
      if (entry->rule == AccountRule::kDeviceOrBound && named == 0 && m_Account != 0) {
        account = m_Account;
        break;
      }
      // A connection bound to 5 that names 7 ends here, before the handler runs.
      if (m_Account != 0 && named != m_Account) return Refuse(code, "another account", named);
      if (m_Account == 0) {
        if (named == 0 || !m_Store.AccountExists(named)) return Refuse(code, "no such account", named);
        m_Account = named;
        Log("%s: bound to account %016llx", m_Peer.c_str(), Hex(named));
      }
      account = m_Account;
      break;
    }
  }
  Request r{m_Store, m_Config, view, account, out, 0, m_Arena, m_ArenaPeer};
  entry->handle(r);
  // Under kCreate the handler ran with account 0 and reports the new id here; binding it makes a
  // second create on this connection fail.
  if (r.created != 0) {
    m_Account = r.created;
    Log("%s: bound to account %016llx", m_Peer.c_str(), Hex(r.created));
  }
  ++m_Served;
  return true;
}

}  // namespace server
