// The dialog box's step and drawing; its contents and animation come with the field's boxes.
#include "render/CQuestBox.h"

CQuestBox* g_Box = nullptr;

void CQuestBox::Process() {}

void CQuestBox::Draw() {}
