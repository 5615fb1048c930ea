#pragma once

namespace widgets {

// Waits ms milliseconds while the program's windows go on working: timers fire, windows
// repaint and take input meanwhile (the caller must expect that). A wait of 0 or less only
// lets pending events run.
void ProgramWait(int ms);

} // namespace widgets
