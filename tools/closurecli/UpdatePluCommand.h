#pragma once

// closurecli update-plu --register N [--now T] [--gol LOG]: the PLU update after a completed
// closure of register entry N, over the entry's link. Returns the exit status.
int UpdatePluCommand(int argc, char **argv);
