// The settings screen is not part of this build: the menu entry returns at once.
#include "shell/settings_screen.h"

void SettingsScreen() {}
