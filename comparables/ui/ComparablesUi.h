// What the comparables database hands the shell: its wait window and the store's place in
// start-up (the mode from the options) and shut-down (the store saved).
#pragma once

void RegisterComparablesWindows();
// After the options are read: the local-store mode from "DPN" "Deposit" (0 = local store).
void LoadComparablesOptions();
// At shut-down: the store saved and freed, then the data module.
void SaveComparables();
