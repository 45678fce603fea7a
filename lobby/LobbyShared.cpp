// The lobby's shared calls: requests to the game server, saves and language texts.
#include "lobby/LobbyShared.h"

#include "net/CNetWorkCtrl.h"
#include "render/Font.h"
#include "save/CFileManager.h"

void Regist(int key, int p1, int p2, int p3) {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(key, p1, p2, p3);
}

void SaveFile(int file) {
  if (g_FileManager != nullptr) g_FileManager->Insert(kJobSave, file);
}

const char* LanguageText(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : "";
}
