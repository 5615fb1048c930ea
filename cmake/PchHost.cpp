// Compiles the precompiled headers that the targets of one kind share (vitm_pch).
