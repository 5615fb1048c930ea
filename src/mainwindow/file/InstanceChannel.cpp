#include "mainwindow/file/InstanceChannel.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

const QByteArray kMagic = QByteArrayLiteral("VITM1");
const QByteArray kAnswer = QByteArrayLiteral("OK");
// A path longer than the system takes is no message of a second start.
constexpr qsizetype kMaxMessage = 8192;

} // namespace

InstanceChannel::InstanceChannel(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            Take(socket);
    });
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::SocketPath(const std::string &programFolder)
{
    // Qt makes the runtime folder with mode 0700 and refuses one another user owns.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QString canonical = QFileInfo(QString::fromStdString(programFolder)).canonicalFilePath();
    const QByteArray digest =
        QCryptographicHash::hash((canonical.isEmpty() ? QString::fromStdString(programFolder) : canonical).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return runtime + QStringLiteral("/vit-manager-") + QString::fromLatin1(digest);
}

bool InstanceChannel::Listen(const std::string &programFolder, std::string *error)
{
    const QString path = SocketPath(programFolder);
    if (path.isEmpty()) {
        if (error)
            *error = "no private runtime folder for the socket of a second start";
        return false;
    }
    QLocalServer::removeServer(path);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        if (error)
            *error = path.toStdString() + ": " + m_server->errorString().toStdString();
        return false;
    }
    return true;
}

void InstanceChannel::Take(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        if (buffer->size() > kMaxMessage) {
            socket->abort();
            return;
        }
        // Complete with its two zero bytes.
        const qsizetype first = buffer->indexOf('\0');
        const qsizetype second = first < 0 ? -1 : buffer->indexOf('\0', first + 1);
        if (second < 0)
            return;
        if (buffer->left(first) != kMagic) {
            socket->abort();
            return;
        }
        const QByteArray file = buffer->mid(first + 1, second - first - 1);
        buffer->clear();
        socket->write(kAnswer);
        socket->flush();
        socket->disconnectFromServer();
        emit FileHanded(platform::Path(file.toStdString()));
    });
}

bool InstanceChannel::HandOver(const std::string &programFolder, const platform::Path &file, int timeoutMs)
{
    const QString path = SocketPath(programFolder);
    if (path.isEmpty())
        return false;
    // The running program has another working folder: a relative name is made whole here.
    std::string whole = file.Native();
    if (!whole.empty()) {
        std::error_code failed;
        const auto absolute = std::filesystem::absolute(file.Fs(), failed);
        if (!failed)
            whole = absolute.native();
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message = kMagic;
    message.append('\0');
    message.append(whole.data(), static_cast<qsizetype>(whole.size()));
    message.append('\0');
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(timeoutMs))
        answer.append(socket.readAll());
    return answer.startsWith(kAnswer);
}
