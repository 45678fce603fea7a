// The arena ranking: the rank block replaces the controller's, the player's rank and rate follow
// from it, and a grade that changed with the rank goes back to the server.
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/SocialGlobals.h"
#include "proto/AccountMessages.h"
#include "proto/RankMessages.h"

namespace {

constexpr int kMessRanking = 31;

}  // namespace

void CNetWorkCtrl::RecvCheckRank(const proto::PacketView& packet) {
  EndWait();
  proto::ReadRankBlock(packet.Body(), &m_RankInfo);
  g_ArenaRank = m_RankInfo.rank > 0 ? m_RankInfo.rank : 0;
  g_ArenaRate = proto::RankRate(g_ArenaRank, m_RankInfo.ranked);
  const int grade = proto::GradeFromRank(g_ArenaRank, m_RankInfo.ranked);
  if (grade != g_UserGrade) {
    engine::Log("CheckRank: rank %d of %d, grade %d -> %d", g_ArenaRank, m_RankInfo.ranked, g_UserGrade,
                grade);
    g_UserGrade = grade;
    RegistPacket(proto::kCodeUpdateUserInfo, -1, -1, -1);
  }
  m_RankCnt = 0;
  for (const _RANKENTRY& e : m_RankInfo.entry)
    if (e.nick[0] != '\0') ++m_RankCnt;
  SendSceneMess(kMessRanking, m_RankCnt, 0, 0);
}
