// The information page behind the main menu's eighth entry.
#pragma once

// Two catalogue messages on black, faded in, shown until a key; left faded out and clear.
void ShowInformation();
