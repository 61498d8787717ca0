// A small HTTP server on 127.0.0.1 for transport tests: it records each request line and
// answers as the test's handler says, after the test opens a gate, or never.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LocalHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        // Extra header lines without their line ends ("Location: /next").
        std::vector<std::string> headers;
        // Accept and read the request, then stay silent until the server stops.
        bool silent = false;
        // Hold the reply until openGate() (or five seconds, so a broken test still ends).
        bool waitForGate = false;
        // Hold the reply this long, watching whether the client hangs up meanwhile.
        std::chrono::milliseconds delay{0};
        // Instead of `body`, this many zero bytes (ENDLESS: until the client hangs up), with a
        // Content-Length when `announced`.
        std::uint64_t streamedBytes = 0;
        bool announced = false;

        static constexpr std::uint64_t ENDLESS = ~std::uint64_t{0};

        static Reply answer(int status, std::string body, std::vector<std::string> headers = {}) {
            Reply reply;
            reply.status = status;
            reply.body = std::move(body);
            reply.headers = std::move(headers);
            return reply;
        }
        static Reply afterGate(int status, std::string body) {
            Reply reply = answer(status, std::move(body));
            reply.waitForGate = true;
            return reply;
        }
        static Reply after(std::chrono::milliseconds delay, int status, std::string body) {
            Reply reply = answer(status, std::move(body));
            reply.delay = delay;
            return reply;
        }
        static Reply streamed(std::uint64_t bytes, bool announced) {
            Reply reply;
            reply.streamedBytes = bytes;
            reply.announced = announced;
            return reply;
        }
        static Reply never() {
            Reply reply;
            reply.silent = true;
            return reply;
        }
    };
    // Gets the request line ("GET /path?query HTTP/1.1"); runs on a connection thread.
    using Handler = std::function<Reply(const std::string& requestLine)>;

    // Listens on a free port at once; until a handler is set every request gets 200 "ok".
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void setHandler(Handler handler);
    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string base() const;

    std::vector<std::string> requestLines() const;
    int repliesSent() const { return repliesSent_; }
    // Clients that closed their connection while a delayed reply was held for them.
    int hangUpsBeforeReply() const { return hangUpsBeforeReply_; }
    // Waits until `count` requests have been read; false after `timeout`.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    void openGate();

    // Closes the listening socket and every connection; joins all threads.
    void stop();

  private:
    void acceptLoop();
    void serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Handler handler_;
    std::vector<std::string> requestLines_;
    std::vector<std::thread> connections_;
    bool gateOpen_ = false;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> repliesSent_ = 0;
    std::atomic<int> hangUpsBeforeReply_ = 0;
};

// A port on 127.0.0.1 where nothing listens: a server's, just closed.
int closedPort();

}  // namespace test
