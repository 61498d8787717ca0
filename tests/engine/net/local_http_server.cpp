/*
 * A small HTTP server on the loopback address whose replies can be held back, delayed, streamed or
 * withheld. One thread accepts connections and starts another for each, which reads the request
 * head, records its first line, asks the handler for a reply and carries it out. The mutex guards
 * the handler, the request lines and the gate, and the condition variable wakes whoever waits for
 * a change in them. Blocking waits are short polls or also watch the stop flag, so that stop() can
 * join the acceptor first and then every connection.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace test {
namespace {

// The longest a polling loop sleeps before it looks at the stop flag again.
constexpr int POLL_MS = 20;
// A gate that nobody opens lets the reply go after this time, so a held connection does not wait
// forever.
constexpr auto GATE_LIMIT = std::chrono::seconds(5);

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// send() may accept only part of the data, so the loop goes on from the offset reached.
// MSG_NOSIGNAL turns writing to a closed connection into an error instead of a signal that would
// end the test process. After an error the rest is dropped.
void sendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += std::size_t(n);
    }
}

// Sends `bytes` zeros (or zeros until the client hangs up) without blocking a stop.
void sendZeros(int connection, std::uint64_t bytes, const std::atomic<bool>& stopping) {
    const std::string chunk(64 * 1024, '\0');
    std::uint64_t sent = 0;
    while (sent < bytes && !stopping) {
        pollfd writable{connection, POLLOUT, 0};
        if (::poll(&writable, 1, POLL_MS) <= 0) {
            continue;
        }
        // Trims the last piece: 100,000 bytes go out as 65,536 and then 34,464. The minimum is
        // taken in 64 bits, before narrowing.
        const std::size_t size = std::size_t(std::min<std::uint64_t>(chunk.size(), bytes - sent));
        ssize_t n = ::send(connection, chunk.data(), size, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += std::uint64_t(n);
    }
}

// Waits `delay` unless the client closes the connection first; false when it did.
bool clientStaysFor(int connection, std::chrono::milliseconds delay,
                    const std::atomic<bool>& stopping) {
    const auto end = std::chrono::steady_clock::now() + delay;
    while (!stopping && std::chrono::steady_clock::now() < end) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, POLL_MS) <= 0) {
            continue;
        }
        char byte;
        // Peeking leaves the data in place. Zero means the client closed the connection and a
        // negative result is an error; both count as gone.
        if (::recv(connection, &byte, 1, MSG_PEEK) <= 0) {
            return false;
        }
        // Bytes after the request head; a GET sends none, so this only spares a busy loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    }
    // Also reached when a stop cut the wait short, so the caller checks the stop flag itself
    // before it replies.
    return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() reads back below. Servers can
    // therefore run side by side.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("test server could not listen");
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the loop polls the listener straight away. After a failure above there
    // is no thread, which is why stop() tests joinable().
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop();
}

void LocalHttpServer::setHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::string LocalHttpServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LocalHttpServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

bool LocalHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Returns the condition's final value, so false means that the timeout passed with too few
    // requests. The count covers every request since the server was created.
    return changed_.wait_for(lock, timeout, [&] { return requestLines_.size() >= count; });
}

void LocalHttpServer::openGate() {
    {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
    }
    changed_.notify_all();
}

void LocalHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // A second call returns at once, which lets the destructor follow an explicit stop().
        if (stopping_) {
            return;
        }
        // Set under the mutex so that a thread that has just checked its condition but is not yet
        // asleep cannot miss the wake-up. The lock is released before the joins, because
        // connection threads need it to finish.
        stopping_ = true;
    }
    changed_.notify_all();
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    // The acceptor has ended, so the list of connections no longer grows.
    for (std::thread& connection : connections_) {
        connection.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

void LocalHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Polling with a limit, instead of blocking in accept(), lets the loop notice a stop when
        // no client connects.
        if (::poll(&waiting, 1, POLL_MS) <= 0) {
            continue;
        }
        int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, connection] { serve(connection); });
    }
}

void LocalHttpServer::serve(int connection) {
    std::string head;
    // The head may arrive in pieces. The collected text is searched each time, so a blank line
    // split over two reads is still found.
    while (!stopping_ && head.find("\r\n\r\n") == std::string::npos) {
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, POLL_MS) <= 0) {
            continue;
        }
        char buffer[1024];
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        head.append(buffer, std::size_t(n));
    }
    std::size_t lineEnd = head.find("\r\n");
    // A connection that ends before its first line is complete is closed without being recorded.
    if (stopping_ || lineEnd == std::string::npos) {
        ::close(connection);
        return;
    }
    std::string requestLine = head.substr(0, lineEnd);
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requestLines_.push_back(requestLine);
        // Copied so that the handler runs without the lock, and a slow one does not block other
        // connections or the test's queries.
        handler = handler_;
    }
    changed_.notify_all();
    Reply reply = handler ? handler(requestLine) : Reply::answer(200, "ok");
    {
        std::unique_lock lock(mutex_);
        if (reply.silent) {
            // A silent reply holds the connection open until the server stops.
            changed_.wait(lock, [this] { return bool(stopping_); });
        } else if (reply.waitForGate) {
            changed_.wait_for(lock, GATE_LIMIT, [this] { return gateOpen_ || stopping_; });
        }
    }
    if (reply.delay.count() > 0 && !clientStaysFor(connection, reply.delay, stopping_)) {
        // Counted apart from the replies, since nothing was sent to this client.
        ++hangUpsBeforeReply_;
        ::close(connection);
        return;
    }
    if (reply.streamedBytes > 0 && !stopping_) {
        std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        // Without a length, the client learns where the body ends only from the closing of the
        // connection.
        if (reply.announced) {
            head += "Content-Length: " + std::to_string(reply.streamedBytes) + "\r\n";
        }
        sendAll(connection, head + "\r\n");
        sendZeros(connection, reply.streamedBytes, stopping_);
        // Counted when sending ends, even if the client hung up partway through the stream.
        ++repliesSent_;
    } else if (!reply.silent && !stopping_) {
        std::string bytes =
            "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
        bytes += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        bytes += "Connection: close\r\n";
        for (const std::string& header : reply.headers) {
            bytes += header + "\r\n";
        }
        bytes += "\r\n" + reply.body;
        sendAll(connection, bytes);
        ++repliesSent_;
    }
    ::shutdown(connection, SHUT_RDWR);
    ::close(connection);
}

int closedPort() {
    LocalHttpServer server;
    // The port is read while the server still listens; the destructor then closes the listener,
    // leaving a valid port number with nobody behind it.
    return server.port();
}

}  // namespace test
