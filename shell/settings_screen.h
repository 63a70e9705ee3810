// The settings screen behind the main menu's sixth entry.
#pragma once

void SettingsScreen();
