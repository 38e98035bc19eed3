#pragma once
// A player without hands: with ORVAX_GAME_SCRIPT naming a script file, the game's keys and pad come from
// that script instead of the devices (through the input's key and pad sources), so a whole game can be
// played headless. One command a line, '#' starts a comment:
//   wait-state NAME     until the flow runs that state (Title, Playing, Paused, Won)
//   wait-level NAME     until a level whose path holds NAME is being played
//   wait SECONDS        that many seconds of frames (60 a second)
//   tap KEY             down for a few frames, then up
//   hold KEY / release KEY
//   walk-to X           holds Right (or Left) until the pawn passes x = X
//   stick-to X          the same with the pad's left stick
//   pad-tap BUTTON      A, B, X, Y or Start
//   capture FILE        writes the frame as a PNG into ORVAX_GAME_CAPTURES (skipped when that is unset)
//   quit                closes the window
// ORVAX_GAME_MUSIC_VOLUME sets the music volume (the music and the campfire follow it) for such a run.
// KEY is a letter, a digit, or Return, Escape, Space, Left, Right, Up, Down, F1, F3.
namespace Game::ScriptedPlayer {

/// Reads the script once per process when the variable is set; a bad line is logged and skipped.
void InstallFromEnvironment();
/// Advances the script by one frame (from the level's director, so loading screens wait).
void Step(float dt);
/// After the frame's drawing: writes a capture the script asked for.
void AfterFrame();

}  // namespace Game::ScriptedPlayer
