#pragma once

#include "mainwindow/table/FileTreeBuilder.h"

// A user of the file tree who holds every right and may receive every file: the tree then
// shows what the set has, and a test of a window is not a test of the rights.
inline FileTreeUser AllRights()
{
    FileTreeUser user;
    user.HasRight = [](int) { return true; };
    user.CanReceiveFile = [](int, int) { return true; };
    return user;
}
