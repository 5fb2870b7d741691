#pragma once
// The JSON report of a run (wingline --report), all of its schema: the frames run, the
// level played and its label, the outcome of the current attempt, the plane's flight,
// the stored progress, the drawing pad's rectangle on screen and the journal's events.
// Before the game's objects exist the plane and the pad read as zeros.
#include "engine/core/journal.h"

class RunReport {
 public:
  // Gives every engine made from now on the record of what each scene starts with.
  static void Register();

  // The report of the current engine after frames frames.
  static engine::Json Build(long frames);
};
