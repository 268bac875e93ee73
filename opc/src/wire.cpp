/*
 * Carries lines of text over TCP, each a row of fields parted by spaces. encode() gives a value a
 * form without spaces or line breaks, LineSocket moves the line, and split(), decode() and toInt()
 * take a received one apart. Sockets from connectTcp() are non-blocking, so the waiting is done in
 * waitFor(), against a fixed deadline that several steps can share.
 */
#include "wire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wtwire {

namespace {
int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A deadline already past gives 0, because poll() takes a negative time as a wait without end.
    return left <= 0 ? 0 : int(left);
}

// poll() also reports errors and hang-ups as ready; the send or receive that follows tells what
// happened. After a signal the time left is computed again, so interruptions do not stretch the
// wait.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, remainingMs(deadline));
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

std::string encode(const std::string& text) {
    // split() would lose a field without characters, so an empty text travels as "~", and a real
    // "~" is escaped below. "A B" becomes "A%20B".
    if (text.empty())
        return "~";
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || c == '%' || c == '~') {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

std::optional<std::string> decode(const std::string& field) {
    if (field == "~")
        return std::string();
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // Both digits must be present: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, the
        // letter A.
        if (i + 2 >= field.size())
            return std::nullopt;
        const int hi = hexValue(field[i + 1]);
        const int lo = hexValue(field[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ')
            ++j;
        if (j > i)
            fields.emplace_back(line, i, j - i);
        i = j;
    }
    return fields;
}

std::optional<int32_t> toInt(const std::string& field) {
    // Eleven characters are enough for "-2147483648", and the limit keeps the 64-bit sum below
    // from overflowing before the range check.
    if (field.empty() || field.size() > 11)
        return std::nullopt;
    std::size_t i = 0;
    const bool negative = field[0] == '-';
    if (negative)
        i = 1;
    if (i == field.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return std::nullopt;
        value = value * 10 + (field[i] - '0');
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}

LineSocket::~LineSocket() {
    close();
}

void LineSocket::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

// The line must not contain a line break of its own, since that would end it early for the reader.
// A Timeout can come after part of the line has gone out.
LineSocket::Status LineSocket::sendLine(const std::string& line, Clock::time_point deadline) {
    if (fd_ < 0)
        return Status::Closed;
    const std::string data = line + '\n';
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send() may accept only part of the data, hence the loop. MSG_NOSIGNAL turns writing to a
        // closed peer into an error instead of a signal that would end the process.
        const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd_, POLLOUT, deadline))
                return Status::Timeout;
            continue;
        }
        return Status::Closed;
    }
    return Status::Ok;
}

// Bytes after the line break stay in pending_ for the next call, and so does an incomplete line
// when the time runs out. A line already held is returned without looking at the deadline.
LineSocket::Status LineSocket::readLine(std::string& line, Clock::time_point deadline) {
    if (fd_ < 0)
        return Status::Closed;
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line.assign(pending_, 0, end);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            pending_.erase(0, end + 1);
            return Status::Ok;
        }
        // Checked before more is received, so pending_ can exceed maxLine by no more than one
        // buffer of 1024 bytes.
        if (pending_.size() > maxLine)
            return Status::TooLong;
        if (!waitFor(fd_, POLLIN, deadline))
            return Status::Timeout;
        char buffer[1024];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            pending_.append(buffer, std::size_t(n));
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        return Status::Closed;
    }
}

// Accepts a numeric IPv4 address or "localhost"; other names give -1 at once, without a lookup.
// The caller owns the returned descriptor.
int connectTcp(const std::string& host, uint16_t port, Clock::time_point deadline) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const std::string numeric = host == "localhost" ? std::string("127.0.0.1") : host;
    if (::inet_pton(AF_INET, numeric.c_str(), &address.sin_addr) != 1)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // A non-blocking connect goes on in the background. The socket also becomes writable when the
    // attempt fails, so SO_ERROR has to be read for the real outcome.
    if (r < 0 && errno == EINPROGRESS) {
        int error = 0;
        socklen_t length = sizeof error;
        if (waitFor(fd, POLLOUT, deadline) &&
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            r = 0;
    }
    if (r < 0) {
        ::close(fd);
        return -1;
    }
    // Without this the kernel could hold back a short line while it waits for the previous one to
    // be acknowledged.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace wtwire
