// Plugs the options screen into the lobby's screen table (control 4) and the field's option
// button (1402), beside whatever screen the field already shows through the same hooks.
#pragma once

void InstallOptionScreens();
