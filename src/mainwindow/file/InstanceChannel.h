#pragma once

#include "platform/Path.h"

#include <QObject>
#include <QString>

#include <string>

class QLocalServer;
class QLocalSocket;

// The door of the running program for a second start of the same user on the same program
// folder: a double-click on a data file while the program runs hands the file over, and the
// running program raises its window and opens it. The door is a local socket in the user's
// own runtime folder (mode 0700), named after a digest of the program folder, so only this
// user reaches it and nothing a file or a command line says steers where it is.
//
// The message is "VITM1", a zero byte, the file's path (empty: only raise the window) and a
// zero byte; the running program answers "OK" once it took the file.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit InstanceChannel(QObject *parent = nullptr);
    ~InstanceChannel() override;

    // The socket of the program running on programFolder; empty where the user has no
    // private runtime folder.
    static QString SocketPath(const std::string &programFolder);

    // Opens the door; the caller holds the folder's instance lock, so a socket left at the
    // place by a killed run is removed first. False with the cause in error.
    bool Listen(const std::string &programFolder, std::string *error);

    // The second start: hands file (empty: none) to the program running on programFolder.
    // True once that program took it; false when no program of this user answers in time.
    static bool HandOver(const std::string &programFolder, const platform::Path &file, int timeoutMs = 5000);

signals:
    // A second start asked for the window, with the data file to open (empty: none).
    void FileHanded(const platform::Path &file);

private:
    void Take(QLocalSocket *socket);

    QLocalServer *m_server;
};
