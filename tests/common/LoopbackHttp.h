#pragma once

// A small HTTP server on 127.0.0.1 for tests: each connection's request is
// kept, and the answer is chosen by a behaviour set before the request comes.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <utility>

class LoopbackHttp
{
public:
    enum class Behaviour {
        Answer,       // status, headers and body, then close
        Silent,       // accept the request and never answer
        Held,         // answer only when released
        Endless,      // a 200 with no length: the body, then bytes that never end
        Stalls,       // headers and the body, but a length one byte longer, and no close
        RedirectLoop, // 302 to its own path, again and again
        Redirects,    // 302 to /hopN-1 ... until /hop0, which answers
    };

    LoopbackHttp()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("loopback server: %s", qPrintable(m_server.errorString()));
    }

    QString url(const QString &path = QStringLiteral("/version.txt")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    quint16 port() const { return m_server.serverPort(); }

    // What the next requests get.
    void answer(const QByteArray &body, int status = 200, const QByteArray &extraHeaders = {})
    {
        m_behaviour = Behaviour::Answer;
        m_body = body;
        m_status = status;
        m_extraHeaders = extraHeaders;
    }
    void behave(Behaviour behaviour) { m_behaviour = behaviour; }
    // Answers the held requests as answer() last said.
    void release()
    {
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_held, {})) {
            if (socket)
                send(socket, m_status, m_body, m_extraHeaders);
        }
    }
    // Written in pieces of this size, each after the one before has gone out.
    void setPieceSize(int bytes) { m_pieceSize = bytes; }

    QList<QByteArray> requests; // each request's head, as received
    int connections = 0;

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++connections;
            auto *head = new QByteArray;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, head] {
                delete head;
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                if (head->endsWith("\r\n\r\n"))
                    return;
                *head += socket->readAll();
                if (head->startsWith('\x16')) {
                    // A TLS handshake: plain text back, which no TLS client accepts.
                    socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                    return;
                }
                if (head->contains("\r\n\r\n")) {
                    requests << *head;
                    respond(socket, *head);
                }
            });
        }
    }

    static QByteArray path(const QByteArray &head)
    {
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        return words.size() > 1 ? words[1] : QByteArray();
    }

    void respond(QTcpSocket *socket, const QByteArray &head)
    {
        switch (m_behaviour) {
        case Behaviour::Silent:
            return;
        case Behaviour::Held:
            m_held << socket;
            return;
        case Behaviour::Endless: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
            socket->write(m_body);
            const QByteArray chunk(16 * 1024, '\x01');
            socket->write(chunk);
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
                if (socket->bytesToWrite() < chunk.size())
                    socket->write(chunk);
            });
            return;
        }
        case Behaviour::Stalls:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_body.size() + 1)
                          + "\r\n\r\n" + m_body);
            return;
        case Behaviour::RedirectLoop:
            send(socket, 302, "moved", "Location: " + path(head) + "\r\n");
            return;
        case Behaviour::Redirects: {
            const QByteArray p = path(head);
            const int hop = p.startsWith("/hop") ? p.mid(4).toInt() : 0;
            if (hop > 0)
                send(socket, 302, "moved", "Location: /hop" + QByteArray::number(hop - 1) + "\r\n");
            else
                send(socket, m_status, m_body, m_extraHeaders);
            return;
        }
        case Behaviour::Answer:
            send(socket, m_status, m_body, m_extraHeaders);
            return;
        }
    }

    void send(QTcpSocket *socket, int status, const QByteArray &body, const QByteArray &extraHeaders)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n"
            + "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
        if (m_pieceSize <= 0) {
            socket->write(out + body);
            socket->disconnectFromHost();
            return;
        }
        // Piece by piece with a pause between, so the client reads the body in several parts.
        auto rest = std::make_shared<QByteArray>(out + body);
        auto *pacer = new QTimer(socket);
        pacer->setInterval(5);
        QObject::connect(pacer, &QTimer::timeout, socket, [socket, rest, pacer, piece = m_pieceSize] {
            if (rest->isEmpty()) {
                pacer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(rest->left(piece));
            rest->remove(0, piece);
        });
        pacer->start();
    }

    QTcpServer m_server;
    Behaviour m_behaviour = Behaviour::Answer;
    QByteArray m_body;
    QByteArray m_extraHeaders;
    int m_status = 200;
    int m_pieceSize = 0;
    QList<QPointer<QTcpSocket>> m_held;
};
