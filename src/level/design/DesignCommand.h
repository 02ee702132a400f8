#pragma once

// The level designer's command, run as "inkfrog design ..." (argv holds what follows "design";
// the word itself may come first):
//
//   design GAME LEVEL        opens "Levels/GAME/level_LEVEL" in a window (a level that does not
//                            exist starts empty, with its Metadata): add, move, turn, scale,
//                            copy and delete items, edit their fields, draw the hints, undo and
//                            redo (see DesignView); S saves once the level is proved, P play-tests
//                            (or start playing with --play), close to quit. The window holds
//                            the data folder's lock as the game does: not while a game runs.
//   design --prove GAME LEVEL
//                            has the automatic player play the level with its hint and prints
//                            the outcome; 0 when it wins with three stars, 1 otherwise. Like
//                            --roundtrip it takes no lock (it plays on a scratch copy).
//   design --roundtrip FILE  reads a level file and writes it back to standard output, as the
//                            game writes levels; nothing is written when a record cannot be read.
//
// The content root is $INKFROG_ASSETS (or "assets" in the working folder) unless "--assets DIR"
// comes first. Returns the exit code: 0, 1 on a failure (reported on standard error), 2 for a
// command line that is not understood.
int RunDesignCommand(int argc, char** argv);
