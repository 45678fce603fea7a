// The unit controller: the 40 units standing on screen in a battle or on the field, their motion
// files and sprite sheets, the per-frame action step (queued motions, walks, hits, missiles),
// the field's walking, following and hit tests, and the drawing of layered frames.
#pragma once

#include <cstdint>

#include "battle/CUnitCtrlData.h"
#include "battle/CUnitCtrlHooks.h"
#include "data/CUnitSlotStat.h"

// Sprite-slot groups: group n owns the 18 sheet slots 100 + 18 n .. 117 + 18 n (body, weapon,
// effect sheets), the awakened form the same numbers + 300.
inline constexpr int kImageGroupCount = 40;
inline constexpr int kImageGroupFirstSlot = 100;
inline constexpr int kImageGroupSlots = 18;
inline constexpr int kAwakenedSlotOffset = 300;
// Groups above these would run into the awakened slots of group 0 (400 and up), or in the
// arena into the opponents' single slots 300..319.
inline constexpr int kImageGroupLast = 15;
inline constexpr int kImageGroupLastArena = 9;
inline constexpr int kEffectSheetMax = 16;
// Arena opponents keep their own body and weapon in single slots.
inline constexpr int kArenaBodySlot = 310;
inline constexpr int kArenaWeaponSlot = 300;

inline constexpr int kTrailLength = 40;
inline constexpr int kFieldCell = 18;
inline constexpr int kHeroRows = 4;

// Field hooks: the path finder and the map's patrol routes live in the field, above this code.
struct UnitFieldLink {
  // A path of cells from one cell to another into the arrays (at most `capacity`); returns the
  // cell count written, 0 when there is none. The last cell is the goal unless it was cut.
  int (*FindPath)(int fromCol, int fromRow, int toCol, int toRow, int16_t* cols, int16_t* rows,
                  int capacity) = nullptr;
  // The patrol route of a row: its point count, and point `index` as a cell.
  int (*GetPatrolPoint)(int row, int index, int* col, int* rowOut) = nullptr;
  // The map view the leader's walk keeps centred; null pointers leave the view alone.
  int* scrollX = nullptr;
  int* scrollY = nullptr;
  int mapW = 800, mapH = 480;
  const int* cameraLock = nullptr;  // non-zero: the view stays where it is
};

class CUnitCtrl final : public IUnitStatSource {
 public:
  CUnitCtrl();
  ~CUnitCtrl();
  CUnitCtrl(const CUnitCtrl&) = delete;
  CUnitCtrl& operator=(const CUnitCtrl&) = delete;

  // --- Loading ---
  // Loads a unit into a row with its sheets; `awakenedForm` picks the "s" files over the "n".
  void LoadUnitData(int row, int unitId, bool awakenedForm);
  // A hero's awakened sheet set (slots + 300), when it has one, all at once.
  void LoadAwakenSheets(int row);
  // Asks for the set to load one sheet a frame through LoadNextAwakenSheet, so that a hero who
  // starts awakening costs no frame more than one sheet's decoding.
  void QueueAwakenSheets(int row);
  // Loads the next queued awakened sheet; true when it loaded one.
  bool LoadNextAwakenSheet();
  // Makes room on every sprite that gets parts attached in the unit's current motions (on the
  // normal or the awakened sheets), so that drawing a motion frame the first time allocates
  // nothing.
  void ReserveChildLists(int row, bool awakened);
  // Reads a motion file into a row or a record; returns the effect sheet count E.
  int Load(int row, const char* file);
  int Load(_UNITDATA* record, const char* file);
  // Replaces only the motions (awakening); the current motion restarts.
  void MotionChange(int row, const char* file);
  int GetNotOpenUnitEffectCnt(int unitId, bool awakened);
  int FindImageSlot(int unitId, bool isNew);
  static int GetEffectSlot(int unitId);
  const char* GetWeaponFolder(int row) const;
  int GetImageSlot(int) const { return -1; }
  void Free();
  void Free(int row);

  // --- Records and motions ---
  _UNITDATA* GetUnit(int row);
  const _UNITDATA* GetUnit(int row) const;
  const _UNITSTAT* GetUnitStat(int unit) const override;
  // The motion an action plays (0 and 1 by facing), its index in the row's motions and a frame.
  static int GetActionMotionId(int action, int facing);
  int GetMotionSlot(int row) const;
  int GetMotionSlot(int row, int action) const;
  const _MOTIONFRAME* GetMotionField(int row) const;
  const _MOTIONFRAME* GetMotionField(int row, int action, int frame) const;
  bool HasActionMotion(int row, int action) const;
  // Arena opponents stand on the left facing right: they are drawn and moved mirrored.
  bool IsMirrored(int row) const;
  bool IsArenaOpponent(int row) const;

  // --- Action queue, targets and walks ---
  void AddMotion(int row, int action);
  void ActionStart(int row);
  void ResetMotionBuffer(int row);
  void AddAttacker(int row, int attacker);
  void ResetAttacker(int row);
  // A battle walk from where the unit stands to (x, y) in about `points` points.
  void SetWalkPath(int row, int x, int y, int points);
  // Copies a walk into the row, at most kUnitPathMax points; a longer one is cut and, on the
  // field, its goal kept so that the walk goes on from where the cut path ends.
  void SetPath(int row, const int16_t* xs, const int16_t* ys, int count);
  // The passive of a unit that finished its finisher, through the battle's hook.
  void CheckPassive(int row);

  // --- Battle ---
  void Unit_BattleProc(int row);
  void Unit_BattleDraw(int row, int side);

  // --- Field ---
  void SetFieldLink(const UnitFieldLink& link) { m_FieldLink = link; }
  void Process();
  void Unit_Proc(int row);
  void GroupMoveCtrl();
  void InsertFollowInfo(int x, int y, int facing);
  int CheckNear(int x, int y) const;
  int CheckBattle() const;
  void Draw();
  void Unit_Draw(int row);

  // --- Drawing pieces shared with the missiles ---
  // Draws one frame of a row's motion at (x, y): visible layers with their attached children.
  void DrawMotionFrame(int row, int motionIndex, int frame, int x, int y, bool mirror, int alpha, int angle);

  _UNITDATA units[kUnitMax];
  int imageSlotOwner[kImageGroupCount];
  int unitCount = 0;
  int trailX[kTrailLength];
  int trailY[kTrailLength];
  int trailDir[kTrailLength];
  int oppWeaponItem = -1;
  int oppCostume = -1;
  uint8_t noFollow[kUnitMax] = {};

 private:
  bool ValidRow(int row) const { return row >= 0 && row < kUnitMax; }
  void ClearUnit(int row);
  void ResetAfterLoad(_UNITDATA& u);
  void LoadUnitSheets(int row, int group, int effects, bool awakenedForm);
  void LoadWeaponSheet(int row, int slot, int unitId, const char* form);
  // Sheet `step` of the row's awakened set (the body, the weapon, then the effects); false,
  // loading nothing, once the set is complete.
  bool LoadAwakenSheet(int row, int step);
  void FinishAwakenSheets(int row);
  int EquipDefaultWeapon(int hero, int item);
  // The action step.
  void SwitchAction(_UNITDATA& u, int action);
  void LaunchProjectiles(int row, const _MOTIONFRAME& frame);
  void FinishMotion(int row);
  void StartNextQueued(int row);
  void HealAfterSkill(int row);
  void WalkToCell(int row, int col, int cellRow);
  void StepFieldWalk(int row);
  void FollowCamera(int dx, int dy, int x, int y);
  void MoveCompanion(int row);
  void AdvanceFrame(_UNITDATA& u, bool walkEnded, int row);
  // Drawing.
  int GetLayerSheet(int row, int code) const;
  // The sheet of a layer's sprite code in the normal or the awakened form.
  int GetFormSheet(int row, int code, bool awakened) const;
  void DrawLayer(int sheet, int frame, const _MOTIONLAYER& layer, int x, int y, bool mirror, int alpha,
                 int angle);
  void AttachChildren(int row, const _MOTIONFRAME& frame, const _MOTIONLAYER& parent, bool mirror, int alpha,
                      int depth);
  void DrawStatus(int row, int x, int y);

  UnitFieldLink m_FieldLink;
  uint8_t m_CompanionPlaced[kUnitMax] = {};
  // Parents whose children must be detached after the layer was drawn.
  struct Attached {
    int sheet, frame;
  };
  static constexpr int kAttachedMax = 64;
  Attached m_Attached[kAttachedMax];
  int m_AttachedCount = 0;
  // Awakened sheet sets loading a sheet a frame: the next step per row, -1 for none.
  int8_t m_AwakenStep[kUnitMax];
  int8_t m_AwakenEffects[kUnitMax] = {};  // effect sheets of the row's set
};
