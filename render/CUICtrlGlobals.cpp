// The control tables and the modal flags that every table reads before it lets a touch through.
#include "render/CUICtrl.h"

CUICtrl* g_UICtrl = nullptr;
CUICtrl* g_FriendCtrl = nullptr;

int g_PopupCtrl = 0;
int g_SPBuyPop = 0;
int g_RegistBtn = 0;
int g_MainScrollStop = 0;
