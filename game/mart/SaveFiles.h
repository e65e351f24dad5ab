#pragma once
// The save files every mart shares. Each mart's own files are named by its row in the mart table
// (MartTable.h). The names are how existing saves are found again: they never change.

struct SaveFiles {
    static constexpr const char* kPlayer = "Player.es3";    // the player's record and the goods sold
    static constexpr const char* kLegacy = "SaveFile.es3";  // the single file of older versions; read only
};
