// The control table's records: creation by id, removal, the binding of slings to their records,
// and the setters and getters that scenes use to place and dress their controls.
#include "render/CUICtrl.h"

#include "engine/Log.h"

namespace {

constexpr int kSlingEdgeDefault = 12;
constexpr int kSlingAccelDefault = 20;
constexpr int kSlingReduceDefault = 2;
constexpr int kSlingMaxSpeedDefault = 50;
constexpr float kNoPos = -100.f;
constexpr float kNoSlingPos = -1000.f;

// Keeps the low 16 bits only, so a value outside -32768 to 32767 wraps: 40000 is stored as -25536.
// Create checks the id before it gets here; the other callers pass their values unchecked.
int16_t Narrow(int v) {
  return static_cast<int16_t>(v);
}

}  // namespace

// Only this list needs filling by hand, since it has no initialiser and -1 marks a free entry.
// Controls and slings start out free through their member defaults.
CUICtrl::CUICtrl() {
  for (int& id : m_RegistBtn) id = -1;
}

// A linear scan over the fixed array, so the pointer itself stays valid, but after Destroy the
// same record may be handed to another id.
CUICtrl::Control* CUICtrl::Find(int id) {
  if (id < 0) return nullptr;
  for (Control& c : m_Ctrl)
    if (c.type != kUITypeFree && c.id == id) return &c;
  return nullptr;
}

const CUICtrl::Control* CUICtrl::Find(int id) const {
  // The cast only shares the lookup, so the non-const Find must not write to the table.
  return const_cast<CUICtrl*>(this)->Find(id);
}

int CUICtrl::GetSlotIndex(int id) const {
  const Control* c = Find(id);
  return c != nullptr ? static_cast<int>(c - m_Ctrl) : -1;
}

// The axis stays -1 here, and ProcessSling skips such a sling until SetSlingDir gives it one.
void CUICtrl::ResetSling(Sling* s, int id) {
  *s = Sling();
  s->id = id;
  s->edge[0] = s->edge[1] = kSlingEdgeDefault;
  s->accel = kSlingAccelDefault;
  s->reduce = kSlingReduceDefault;
  s->maxSpeed = kSlingMaxSpeedDefault;
}

int CUICtrl::BindSling(int id) {
  // A sling id keeps its record for the life of the table, so a screen that comes back finds
  // its list where it left it.
  for (int i = 0; i < kUISlingMax; ++i)
    if (m_Sling[i].id == id) return i;
  // A free record is taken only after the whole table was searched for the id; otherwise a
  // returning sling could get a second record and lose its position.
  for (int i = 0; i < kUISlingMax; ++i) {
    if (m_Sling[i].id == -1) {
      ResetSling(&m_Sling[i], id);
      return i;
    }
  }
  return -1;
}

// Also null for buttons and boxes, whose slingIndex is -1, which makes the sling setters do
// nothing on them.
CUICtrl::Sling* CUICtrl::FindSling(int id) {
  Control* c = Find(id);
  if (c == nullptr || c->slingIndex < 0 || c->slingIndex >= kUISlingMax) return nullptr;
  return &m_Sling[c->slingIndex];
}

const CUICtrl::Sling* CUICtrl::FindSling(int id) const {
  return const_cast<CUICtrl*>(this)->FindSling(id);
}

void CUICtrl::Create(int type, int id, int x, int y, int w, int h) {
  if (id < 0 || id > INT16_MAX) {
    engine::Log("CUICtrl::Create: id %d out of range", id);
    return;
  }
  // An id in use keeps its record untouched, whatever type or place is asked for; Destroy it first
  // to build it anew.
  if (Find(id) != nullptr) return;
  Control* free = nullptr;
  for (Control& c : m_Ctrl) {
    if (c.type == kUITypeFree) {
      free = &c;
      break;
    }
  }
  if (free == nullptr) {
    engine::Log("CUICtrl::Create: table full, control %d not created", id);
    return;
  }
  int slingIndex = -1;
  // Bound only once a free control is certain, because the binding outlasts a failed creation and
  // would use up one of the sling records.
  if (type == kUITypeSling) {
    slingIndex = BindSling(id);
    if (slingIndex < 0) {
      engine::Log("CUICtrl::Create: all %d slings taken, control %d not created", kUISlingMax, id);
      return;
    }
  }
  Control& c = *free;
  c = Control();
  c.type = Narrow(type);
  c.id = Narrow(id);
  c.x = static_cast<float>(x);
  c.y = static_cast<float>(y);
  c.w = w;
  c.h = h;
  c.show = 1;
  c.enable = 1;
  c.scale = 1.f;
  // The value is 0, which for a message box means kBoxOpening, so a new box starts to grow on its
  // next Process.
  c.state = kButtonIdle;
  c.slingIndex = Narrow(slingIndex);
  if (type == kUITypeMessageBox) c.boxWidth = c.boxHeight = kUIBoxStartSize;
}

// The defaults include the free type, which releases the slot. The sling record is not touched, so
// its position and limits are there when the same id is created again.
void CUICtrl::Destroy(int id) {
  Control* c = Find(id);
  if (c != nullptr) *c = Control();
}

void CUICtrl::SetImage(int id, int sheet, int frame) {
  SetImage(id, sheet, &frame, 1);
}

void CUICtrl::SetImage(int id, int sheet, const int* frames, int n) {
  Control* c = Find(id);
  if (c == nullptr || frames == nullptr || n < 1) return;
  c->sheet = Narrow(sheet);
  c->frame = Narrow(frames[0]);
  // With a single frame the pressed look repeats the normal one: {5} gives 5 and 5, {5, 6} with n
  // = 2 gives 5 and 6.
  c->pressedFrame = Narrow(n >= 2 ? frames[1] : frames[0]);
}

void CUICtrl::SetSecondImage(int id, int sheet, int frame) {
  SetSecondImage(id, sheet, &frame, 1);
}

void CUICtrl::SetSecondImage(int id, int sheet, const int* frames, int n) {
  Control* c = Find(id);
  if (c == nullptr || frames == nullptr || n < 1) return;
  c->secondSheet = Narrow(sheet);
  c->secondFrame = Narrow(frames[0]);
  c->secondPressedFrame = Narrow(n >= 2 ? frames[1] : frames[0]);
}

void CUICtrl::SetThirdImage(int id, int sheet, int frame) {
  SetThirdImage(id, sheet, &frame, 1);
}

void CUICtrl::SetThirdImage(int id, int sheet, const int* frames, int n) {
  Control* c = Find(id);
  if (c == nullptr || frames == nullptr || n < 1) return;
  // The third part has one frame for every state.
  c->thirdSheet = Narrow(sheet);
  c->thirdFrame = frames[0];
  // The third picture and the number share thirdSheet and thirdFrame; this flag tells DrawButton
  // which of the two they hold.
  c->numberFlag = 0;
}

void CUICtrl::SetNumber(int id, int number, int value, int dx, int dy, int align) {
  Control* c = Find(id);
  if (c == nullptr) return;
  // Because the fields are shared, -1 also removes a third picture set by SetThirdImage.
  if (number == -1) {
    c->thirdSheet = -1;
    c->thirdFrame = 0;
    c->numberFlag = 0;
    return;
  }
  c->thirdSheet = Narrow(number);
  // The value goes into a 32-bit field and is not narrowed, so amounts above 32767 stay whole.
  c->thirdFrame = value;
  c->numberX = Narrow(dx);
  c->numberY = Narrow(dy);
  c->numberAlign = Narrow(align);
  c->numberFlag = 1;
}

void CUICtrl::GetImage(int id, int* sheet, int* secondFrame) const {
  const Control* c = Find(id);
  if (sheet != nullptr) *sheet = c != nullptr ? c->sheet : -1;
  if (secondFrame != nullptr) *secondFrame = c != nullptr ? c->secondFrame : -1;
}

void CUICtrl::SetPos(int id, int x, int y) {
  Control* c = Find(id);
  if (c == nullptr) return;
  c->x = static_cast<float>(x);
  c->y = static_cast<float>(y);
}

Point2D CUICtrl::GetPos(int id) const {
  const Control* c = Find(id);
  if (c == nullptr) return {kNoPos, kNoPos};
  return {c->x, c->y};
}

// Shifts the main picture alone; DrawButton leaves the second and third pictures at the control's
// own position.
void CUICtrl::SetMergy(int id, int dx, int dy) {
  Control* c = Find(id);
  if (c == nullptr) return;
  c->mergeX = Narrow(dx);
  c->mergeY = Narrow(dy);
}

void CUICtrl::SetClickArea(int id, int x, int y, int w, int h) {
  Control* c = Find(id);
  if (c == nullptr) return;
  c->clickX = Narrow(x);
  c->clickY = Narrow(y);
  c->clickW = Narrow(w);
  c->clickH = Narrow(h);
}

// Process and Draw test show and enable against exactly 1, so any other value, even 2, counts as
// off.
void CUICtrl::SetShow(int id, int v) {
  if (Control* c = Find(id)) c->show = Narrow(v);
}

void CUICtrl::SetEnable(int id, int v) {
  if (Control* c = Find(id)) c->enable = Narrow(v);
}

int CUICtrl::GetEnable(int id) const {
  const Control* c = Find(id);
  return c != nullptr ? c->enable : -1;
}

// Buttons and boxes read the same field differently: 2 is a release inside for a button, which
// ends in a click event, but starts the closing of a box.
void CUICtrl::SetState(int id, int v) {
  if (Control* c = Find(id)) c->state = Narrow(v);
}

int CUICtrl::GetState(int id) const {
  const Control* c = Find(id);
  return c != nullptr ? c->state : -1;
}

// Stored unchecked; with anything but 0 or 1 ProcessSling leaves the sling standing still.
void CUICtrl::SetSlingDir(int id, int axis) {
  if (Sling* s = FindSling(id)) s->axis = axis;
}

void CUICtrl::SetSlingMin(int id, int axis, int v) {
  Sling* s = FindSling(id);
  if (s != nullptr && IsAxis(axis)) s->min[axis] = v;
}

// Limits are distances scrolled, while positions run the other way, from -min down to -max: min 0
// and max 300 let the sling rest between 0 and -300. A list shorter than its window may give a
// negative max, which becomes 0.
void CUICtrl::SetSlingMax(int id, int axis, int v) {
  Sling* s = FindSling(id);
  if (s != nullptr && IsAxis(axis)) s->max[axis] = v < 0 ? 0 : v;
}

// Not clamped, and a running fling or bounce goes on from the new place. At rest, ProcessSling
// brings a position outside the range back by the edge size per frame.
void CUICtrl::SetSlingPos(int id, int axis, float p) {
  Sling* s = FindSling(id);
  if (s != nullptr && IsAxis(axis)) s->pos[axis] = p;
}

float CUICtrl::GetSlingPos(int id, int axis) const {
  const Sling* s = FindSling(id);
  if (s == nullptr || !IsAxis(axis)) return kNoSlingPos;
  return s->pos[axis];
}

// The edge is both how far a sling may go past its range and how many pixels it returns per frame.
void CUICtrl::SetSlingEdgeSet(int id, int axis, int v) {
  Sling* s = FindSling(id);
  if (s != nullptr && IsAxis(axis)) s->edge[axis] = v;
}

void CUICtrl::SetSlingAccelSpeed(int id, int v) {
  if (Sling* s = FindSling(id)) s->accel = v;
}

void CUICtrl::SetSlingReduceSpeed(int id, int v) {
  if (Sling* s = FindSling(id)) s->reduce = v;
}

void CUICtrl::SetSlingMaxSpeed(int id, int v) {
  if (Sling* s = FindSling(id)) s->maxSpeed = v;
}

void CUICtrl::RegistEnableBtn(int id, int on) {
  if (on == 0) {
    for (int& r : m_RegistBtn)
      if (r == id) r = -1;
    return;
  }
  // Registering twice takes one entry, so a single call with 0 is enough to remove the id.
  if (IsRegistered(id)) return;
  for (int& r : m_RegistBtn) {
    if (r == -1) {
      r = id;
      return;
    }
  }
  engine::Log("CUICtrl::RegistEnableBtn: list full, %d not registered", id);
}

void CUICtrl::Destroy_RegistBtn() {
  for (int& r : m_RegistBtn) r = -1;
}

bool CUICtrl::IsRegistered(int id) const {
  // Free entries hold -1, so without this test the id -1 would count as registered.
  if (id < 0) return false;
  for (int r : m_RegistBtn)
    if (r == id) return true;
  return false;
}
