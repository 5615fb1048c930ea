#pragma once

// closurecli ticks --from T --to T [--jump AT TO]... [--gol LOG]: the closure timetable and the
// closure queue on a clock of their own (see ClosureCli.cpp for the whole description).
int TicksCommand(int argc, char **argv);
