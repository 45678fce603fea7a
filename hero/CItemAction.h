// The item actions of the hero screen as rules without drawing: enforcement with materials and
// the grade upgrade at the top level, the option change, setting and destroying jewels, the
// material combination, selling and the inventory expansion. Each checks its price in gold or
// diamonds first, pays it, changes the inventory, saves it and registers the server requests.
#pragma once

inline constexpr int kMaterialPlaces = 5;
inline constexpr int kSellSwitches = 6;  // grades 0..4 and "all"
inline constexpr int kSellAllSwitch = 5;
inline constexpr int kOptionChangeEnd = 710;
inline constexpr int kOptionChangeStep = 5;
inline constexpr int kCombineCandidates = 4;

enum class ActionResult {
  kDone,     // paid and changed
  kNothing,  // nothing to do (no material, no free place, nothing open)
  kNoGold,   // the shortage popup 10000 is open; nothing changed
  kNoJewel,  // the shortage popup 10001 is open; nothing changed
  kRefused,  // the rules forbid it (top grade, a full inventory, a material without a table)
  kOffer,    // too few materials: completing with diamonds is offered
};

class CItemAction {
 public:
  CItemAction();

  // --- Enforcement ---
  // Opens the enforcement of equipment of kind 1 to 5; false for anything else.
  bool CreateEnforceItem(int slot);
  void CloseEnforceItem();
  // Puts the slot into the first free material place, or takes it out again; false when it
  // cannot be a material (not equipment of kind 1 to 5, the item itself, or worn by a hero).
  bool ToggleMaterial(int slot);
  bool IsMaterial(int slot) const;
  int GetMaterialCount() const;
  // True when the item is at its grade's top level: the button offers the grade upgrade.
  bool IsEnforceTop() const;
  // The price on the enforce button: gold below the top, the upgrade's diamonds at it.
  int GetEnforcePrice() const;
  static int EnforcePrice(int grade, int level);
  // The experience a set of materials gives, and the level reached with experience x.
  static int MaterialExp(int grade);
  static int LevelForExp(int grade, int exp);
  // Pays and starts the enforcement; FinishEnforce applies it once the animation is over.
  ActionResult PayEnforce();
  void FinishEnforce();

  // --- Grade upgrade (at the top level) ---
  ActionResult PayUpgrade();
  void FinishUpgrade();
  bool CanUpgrade() const;

  // --- Option change (equipment of grade 2 or more) ---
  bool CreateChangeOption(int slot);
  void CloseChangeOption();
  ActionResult PayOptionChange();
  // Raises the counter once per frame; true on the frame the new options are rolled.
  bool ProcessOptionChange();
  bool IsOptionChanging() const { return m_OptionCounter > 0; }

  // --- Jewels ---
  static bool HasJewelPlaces(int slot);
  static bool HasFreeJewelPlace(int slot);
  bool CreateEnchant(int slot);
  void CloseEnchant();
  // Picks a jewel for insertion; false when it is no jewel or the item has no free place.
  bool PickJewel(int jewelSlot);
  void CancelJewel() { m_JewelPick = -1; }
  ActionResult InsertJewel();
  ActionResult DestroyJewels();

  // --- Material combination ---
  bool CreateCombine(int slot);
  void CloseCombine();
  // Combines 10 or 20 of the material; kOffer when the player holds fewer.
  ActionResult Combine(int units);
  // Completes the offered combination with diamonds, using every unit held.
  ActionResult CompleteWithJewel();
  static const int* CombineCandidates(int material, int units);

  // --- Selling and the inventory size ---
  // Sells the slot for its grade's price (times the units of a stack).
  ActionResult Sell(int slot);
  // Sells every listed slot of category 1, 2 or 4 whose grade switch (or "all") is on; the gold
  // gained.
  int SellAll(const bool switches[kSellSwitches], const int* list, int count);
  static int SellPrice(int slot);
  static ActionResult ExpandInventory();

  // The state of the open views; -1 when closed.
  int m_EnforceSlot = -1;
  int m_Material[kMaterialPlaces] = {-1, -1, -1, -1, -1};
  bool m_Upgrading = false;  // paid, waiting for FinishUpgrade
  bool m_Enforcing = false;  // paid, waiting for FinishEnforce
  int m_OptionSlot = -1;
  int m_OptionCounter = 0;  // 0 idle, else running up to kOptionChangeEnd
  bool m_OptionDone = false;
  int m_EnchantSlot = -1;
  int m_JewelPick = -1;
  int m_CombineSlot = -1;
  int m_CombineCode = -1;
  int m_CombineUnits = 0;    // 10 or 20 while the diamond offer is open
  int m_CombineResult = -1;  // the item code made, -1 none
  int m_CombineShown[kCombineCandidates] = {};

 private:
  void FinishCombine(int code, int units, int take);
};

// Shared by the actions: the balances, paying and the shortage popups.
int HeroGold();
int HeroJewel();
bool PayGold(int price, const int texts[3]);
bool PayJewel(int price);
void ShowNoJewel();
// Packet 3021 for every hero of the roster.
void RegistAllUnits();
// The item category of the slot (1 equipment, 2 jewel, 3 material, 4 other), 0 for none.
int ItemCategory(int slot);
// The equipment kind of the slot (1 weapon .. 8), 0 for none.
int EquipKind(int slot);
