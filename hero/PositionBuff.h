// The position buffs of the party: raising one for its gold, shared by the lobby, the field and
// the hero screen's arrangement.
#pragma once

// Raises position buff `place` (0..3) by one level for GetPositionUpgradCost gold. Without the
// gold the "not enough gold" popup 10000 opens and nothing changes; at the top level nothing
// happens. True when the buff was raised.
bool RaisePositionBuff(int place);
