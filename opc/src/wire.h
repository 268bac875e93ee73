#pragma once

// The line protocol between the stand-in OPC client library and the conveyor simulator:
// one request line "<id> <VERB> <fields...>" and one answer "<id> OK <fields...>" or
// "<id> ERR <text>". Text fields are percent-encoded so that a field never holds a blank,
// and "~" stands for the empty text.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wtwire {

using Clock = std::chrono::steady_clock;

std::string encode(const std::string& text);
// nullopt for a malformed field ("%" not followed by two hex digits).
std::optional<std::string> decode(const std::string& field);
std::vector<std::string> split(const std::string& line);
// A decimal 32-bit integer and nothing else.
std::optional<int32_t> toInt(const std::string& field);

// A connected stream socket read and written in whole lines, every wait bounded.
class LineSocket {
public:
    enum class Status { Ok, Timeout, Closed, TooLong };
    static constexpr std::size_t maxLine = 4096;

    explicit LineSocket(int fd = -1)
        : fd_(fd) {}
    ~LineSocket();
    LineSocket(const LineSocket&) = delete;
    LineSocket& operator=(const LineSocket&) = delete;

    int fd() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void close();
    // Takes over a connected socket (closing the one held).
    void adopt(int fd) {
        close();
        fd_ = fd;
    }

    Status sendLine(const std::string& line, Clock::time_point deadline);
    Status readLine(std::string& line, Clock::time_point deadline);

private:
    int fd_;
    std::string pending_;
};

// Connects to host:port (a numeric IPv4 address or "localhost"); -1 on failure or time-out.
int connectTcp(const std::string& host, uint16_t port, Clock::time_point deadline);

} // namespace wtwire
