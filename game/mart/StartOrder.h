#pragma once
// The order in which a mart scene's managers are created and started, which every saving object relies on:
// GameManager is created first (save keys and file names), ProgressManager next (it fills the save cache
// from the mart's files), then everything else; at the start step the unlock chain is built first, then
// the progress record numbers it, then GameManager stores the last mart, then the stations re-apply what
// they loaded, and the HUD is set up last. Applied once per engine, at app start.

class Engine;

void ApplyStartOrder(Engine& engine);
