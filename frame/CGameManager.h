// The game container (scene 3): it holds the field scene or the battle scene and switches
// between them without a loading screen, routing the messages of the game to the one in play.
#pragma once

#include "data/DataGlobals.h"
#include "data/IProcess.h"

// Play modes (g_PlayMode and the container's next mode).
// The play modes (PlayMode) are data's, beside g_PlayMode; this one means no switch pending.
inline constexpr int kNoNextMode = -1;
// "ui_controller": the field's touch controller.
inline constexpr int kControllerSheet = 815;

class CGameManager : public IProcess {
 public:
  ~CGameManager() override;

  void Draw() override;
  void Process() override;
  void Init() override;
  void Free() override;
  void TouchIn(int x, int y) override;
  void TouchOut(int x, int y) override;
  void TouchMove(int x, int y) override;
  int SendMess(int type, int a, int b, int c) override;

  IProcess* GetSubScene() const { return m_SubScene; }
  int GetNextMode() const { return m_NextMode; }

  // Tests: how the sub-scene of a play mode is made (null: the field or the battle scene).
  using SubSceneFactory = IProcess* (*)(int mode);
  static void SetSubSceneFactory(SubSceneFactory factory);

 private:
  void DropSubScene();
  void StartSubScene(int mode);
  void MarkFieldUnitDefeated();

  IProcess* m_SubScene = nullptr;
  int m_NextMode = kNoNextMode;
};
