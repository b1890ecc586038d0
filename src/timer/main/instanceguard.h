#pragma once

#include "timer/main/localsocket.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

// Keeps one timer program per program folder. The first program started from a folder listens on a
// local server whose name comes from that folder; a later one finds it, hands over its argument
// text (a timer name, or the empty text for "bring the main window to the front") and exits.
//
// The server (mode 0600) and its start lock are files in a folder only its user can enter:
// $XDG_RUNTIME_DIR when that is a real folder of the user's with no rights for anybody else, or else
// "kestrix-timer-<uid>" in the temporary folder, made with mode 0700 and used only when it passes the
// same test; with neither, the program runs without a guard. A handed-over text makes the program
// start a timer (and with it, the timer's program), so both ends also ask the kernel who is at the
// other end of the connection and deal only with a program of the same user.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    // `programFolder` defaults to the running program's folder.
    explicit InstanceGuard(const QString &programFolder = QString(), QObject *parent = nullptr);
    ~InstanceGuard() override;

    // "kestrix-timer-" and 16 hex digits of a hash of the folder's canonical path and the user, so
    // a symbolic link to the folder finds the same program and other users never collide.
    static QString serverNameFor(const QString &programFolder);
    QString serverName() const { return m_name; }

    // True when this process is the one program of its folder (also when no server could be
    // created at all, so a broken or foreign folder never keeps the program from running); false
    // when a live program of the same user already answers there. A server file left by a killed
    // program is removed; one where another user's program answers is left alone, and this program
    // runs without a guard rather than handing its text to a stranger.
    bool becomePrimary();
    bool isListening() const;

    // For the second program: sends `argumentText` to the running one and waits at most
    // `timeoutMs` for its acknowledgement; sends nothing to a server of another user. Blocks the
    // calling thread, which has nothing else to do.
    bool sendToPrimary(const QString &argumentText, int timeoutMs);

    // Longest message accepted, in bytes of UTF-8; a client claiming more is dropped.
    static constexpr int MaxMessageBytes = 64 * 1024;
    // How long a client may take to send its message before the primary drops it.
    void setClientTimeoutMs(int ms) { m_clientTimeoutMs = ms; }

Q_SIGNALS:
    // One message from a second program of the same user (any other is dropped unread), delivered from the
    // event loop after it was acknowledged.
    void received(const QString &argumentText);

private:
    class Client;

    // The server file in the private folder, checked again on each call; empty when there is none.
    QString findSocketPath() const;
    bool listen(int *error);
    LocalSocket::Fd connectToServer(const QDeadlineTimer &deadline, uid_t *owner, int *error) const;
    int probePrimary(uid_t *owner) const;
    void closeServer();
    void acceptClients();
    void readClient(Client *client);
    void answerClient(Client *client);

    QString m_name;
    // Where this guard looked for the server last.
    QString m_socketPath;
    LocalSocket::Fd m_server;
    QSocketNotifier *m_serverNotifier = nullptr;
    // The socket file this guard made, so it never removes one that another program put there.
    quint64 m_socketDevice = 0;
    quint64 m_socketInode = 0;
    int m_clientTimeoutMs = 10000;
};
