/*
 * Answers a line-based request protocol on a loopback TCP port and plays a conveyor that shows one
 * box at a time in a table of named items. One thread runs serve(), which cuts the input into
 * lines for handleLine(), and answer() reads or changes the table. Other threads may queue boxes
 * and change settings, so this state is guarded by mutex_. A box appears once the first item is 1,
 * and the next one normally waits until the station writes 0 to the second item.
 */
#include "opc_conveyor_simulator.h"

#include "wire.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {
constexpr int qualityGood = 192;

uint64_t fileTimeNow() {
    using namespace std::chrono;
    // Counts in steps of 100 ns; the offset added below moves the count to an earlier starting
    // point than 1970.
    const auto since1970 = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(
        system_clock::now().time_since_epoch());
    return uint64_t(since1970.count()) + 116444736000000000ull;
}

std::string typeLetter(OpcValue::Type type) {
    switch (type) {
    case OpcValue::Type::String:
        return "S";
    case OpcValue::Type::Int:
        return "I";
    default:
        return "E";
    }
}
} // namespace

OpcConveyorSimulator::OpcConveyorSimulator(OpcConveyorConfig config)
    : config_(std::move(config)) {
    // This order fixes the handles, which are the index plus one: tagWrite is 1, tagIdent is 2 and
    // data item i is 3 + i. present(), presentIfDue() and answer() rely on these positions.
    itemNames_.push_back(config_.tagWrite);
    itemNames_.push_back(config_.tagIdent);
    for (int i = 0; i < dataItems; ++i)
        itemNames_.push_back(dataItemName(i));
    values_.resize(itemNames_.size());
    values_[0] = OpcValue::integer(0);
    values_[1] = OpcValue::integer(0);
}

OpcConveyorSimulator::~OpcConveyorSimulator() {
    stop();
}

std::string OpcConveyorSimulator::dataItemName(int index) const {
    return config_.tagRead + '[' + std::to_string(index) + ']';
}

std::string OpcConveyorSimulator::addressedServerName() const {
    return config_.serverName + "@127.0.0.1:" + std::to_string(port_);
}

bool OpcConveyorSimulator::listen(uint16_t port) {
    // Non-blocking, so that accept4() in serve() cannot hang when a connection has gone away since
    // poll() reported it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname() writes the port really bound into `address`, which is how port 0 turns into a
    // usable number.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return false;
    }
    // Set before the thread starts, because serve() polls this socket from its first round.
    listenFd_ = fd;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
    return true;
}

void OpcConveyorSimulator::stop() {
    // serve() checks this flag once per round, and an idle round lasts about 20 ms. The listening
    // socket is closed only after the join, since the thread still polls it until then.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
}

void OpcConveyorSimulator::queueBox(const std::string& reading) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(reading);
        // Boxes are never taken out of allBoxes_, so repeat can refill an empty queue with the
        // whole series.
        allBoxes_.push_back(reading);
        presentIfDue();
    }
    changed();
}

void OpcConveyorSimulator::setRepeat(bool repeat) {
    std::lock_guard lock(mutex_);
    repeat_ = repeat;
}

void OpcConveyorSimulator::setIntervalMs(int ms) {
    std::lock_guard lock(mutex_);
    intervalMs_ = ms;
}

void OpcConveyorSimulator::setFault(OpcFault fault) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
}

void OpcConveyorSimulator::setSlowMs(int ms) {
    std::lock_guard lock(mutex_);
    slowMs_ = ms;
}

OpcFault OpcConveyorSimulator::faultFromName(const std::string& name) {
    if (name == "garbage")
        return OpcFault::Garbage;
    if (name == "silence")
        return OpcFault::Silence;
    if (name == "disconnect")
        return OpcFault::Disconnect;
    if (name == "duplicate")
        return OpcFault::Duplicate;
    if (name == "slow")
        return OpcFault::Slow;
    return OpcFault::None;
}

// An unknown name changes nothing, but waiting threads are woken all the same. Only the value is
// stored: a 0 set here in the second item does not acknowledge a box, as a WRITE request does.
void OpcConveyorSimulator::setItem(const std::string& name, OpcValue value) {
    {
        std::lock_guard lock(mutex_);
        const int32_t handle = itemHandle(name);
        if (handle > 0)
            values_[std::size_t(handle - 1)] = std::move(value);
    }
    changed();
}

OpcValue OpcConveyorSimulator::item(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const int32_t handle = itemHandle(name);
    return handle > 0 ? values_[std::size_t(handle - 1)] : OpcValue{};
}

void OpcConveyorSimulator::dropConnections() {
    std::lock_guard lock(mutex_);
    // Only leaves a request, because the client list is local to serve(), which closes the
    // connections at the start of a round.
    dropRequested_ = true;
}

std::vector<std::string> OpcConveyorSimulator::journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

int OpcConveyorSimulator::boxesPresented() const {
    std::lock_guard lock(mutex_);
    return presented_;
}

int OpcConveyorSimulator::connectionCount() const {
    std::lock_guard lock(mutex_);
    return clientCount_;
}

bool OpcConveyorSimulator::waitUntil(const std::function<bool()>& pred,
                                     std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The lock is released for pred() because it may call boxesPresented() or item(), which
        // lock mutex_ themselves and would deadlock.
        lock.unlock();
        const bool done = pred();
        lock.lock();
        if (done)
            return true;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            lock.unlock();
            // The condition gets one last chance after the deadline.
            return pred();
        }
    }
}

void OpcConveyorSimulator::changed() {
    changed_.notify_all();
}

int32_t OpcConveyorSimulator::itemHandle(const std::string& name) const {
    for (std::size_t i = 0; i < itemNames_.size(); ++i)
        if (itemNames_[i] == name)
            return int32_t(i + 1);
    return -1;
}

// Called with the lock held.
void OpcConveyorSimulator::presentIfDue() {
    // With repeat on, boxes A and B come out as A, B, A, B. False means there is nothing to show.
    auto takeNext = [this](std::string& next) {
        if (queue_.empty() && repeat_)
            queue_.assign(allBoxes_.begin(), allBoxes_.end());
        if (queue_.empty())
            return false;
        next = queue_.front();
        queue_.pop_front();
        return true;
    };
    std::string next;
    // While a repeated box is up, the next one needs neither an acknowledgement nor the interval,
    // only that the repeat was read. With no box to follow, the repeat stays until it is
    // acknowledged.
    if (duplicateShown_) {
        // The station has seen the repeated box; the next one replaces it.
        if (duplicateRead_ && takeNext(next)) {
            duplicateShown_ = false;
            present(next);
        }
        return;
    }
    if (awaitingAck_ || values_[0].text != "1")
        return;
    // The pause runs from the last acknowledgement, not from the last box. serve() tries again in
    // each round, so the box appears soon after the interval ends.
    if (std::chrono::steady_clock::now() - lastAck_ < std::chrono::milliseconds(intervalMs_))
        return;
    // The repeat goes before the queue; current_ still holds the box just acknowledged.
    if (duplicateDue_) {
        duplicateDue_ = false;
        duplicateShown_ = true;
        present(current_);
        return;
    }
    if (takeNext(next))
        present(next);
}

// Runs with the lock held, so no request is answered from a half-filled table. Each character goes
// into its own item as its code: "12" gives 49 and 50, and the remaining items are emptied. The
// cast to unsigned char keeps codes above 127 positive, and characters beyond the last item are
// left out.
void OpcConveyorSimulator::present(const std::string& reading) {
    for (int i = 0; i < dataItems; ++i) {
        OpcValue& value = values_[std::size_t(2 + i)];
        if (std::size_t(i) >= reading.size())
            value = OpcValue::empty();
        else if (fault_ == OpcFault::Garbage)
            value = OpcValue::string("#?");
        else
            value = OpcValue::integer(static_cast<unsigned char>(reading[std::size_t(i)]));
    }
    values_[1] = OpcValue::integer(1);
    current_ = reading;
    duplicateRead_ = false;
    awaitingAck_ = true;
    // Repeats under the duplicate fault are counted as well.
    ++presented_;
}

// Runs with the lock held by handleLine(). fields[0] is echoed there in front of the reply and
// fields[1] is the verb, so arguments start at fields[2]. Groups belong to one client, while the
// item values are shared by all of them.
std::string OpcConveyorSimulator::answer(Client& client, const std::vector<std::string>& fields) {
    const std::string& verb = fields[1];
    // A missing field becomes nullopt, so a verb can test its arguments without counting the
    // fields first.
    auto text = [&](std::size_t i) -> std::optional<std::string> {
        return i < fields.size() ? wtwire::decode(fields[i]) : std::nullopt;
    };
    auto number = [&](std::size_t i) -> std::optional<int32_t> {
        return i < fields.size() ? wtwire::toInt(fields[i]) : std::nullopt;
    };
    // READ, WRITE and REMOVE reach an item only through a group of the same client that contains
    // it.
    auto member = [&](std::optional<int32_t> group, std::optional<int32_t> item) {
        if (!group || !item)
            return false;
        const auto it = client.groups.find(*group);
        return it != client.groups.end() && it->second.count(*item) > 0;
    };

    if (verb == "HELLO") {
        const auto name = text(2);
        if (!name || *name != config_.serverName)
            return "ERR unknown server";
        journal_.push_back("HELLO " + *name);
        return "OK";
    }
    if (verb == "GROUP") {
        // The rate is only echoed, or 0 when it is missing; no timing depends on it.
        const auto rate = number(3);
        const int32_t group = client.nextGroup++;
        // Indexing the map creates the empty group, which ADD looks for later.
        client.groups[group];
        return "OK " + std::to_string(group) + ' ' + std::to_string(rate.value_or(0));
    }
    if (verb == "COUNT")
        return "OK " + std::to_string(itemNames_.size());
    if (verb == "NAME") {
        const auto index = number(2);
        if (!index || *index < 0 || std::size_t(*index) >= itemNames_.size())
            return "ERR no such index";
        return "OK " + wtwire::encode(itemNames_[std::size_t(*index)]);
    }
    if (verb == "ADD") {
        const auto group = number(2);
        const auto name = text(3);
        if (!group || !client.groups.count(*group) || !name)
            return "ERR no such group";
        // The handle is the item's place in the shared table, so a name has the same handle in
        // each group and for each client.
        const int32_t handle = itemHandle(*name);
        if (handle < 0)
            return "ERR unknown item";
        client.groups[*group].insert(handle);
        journal_.push_back("ADD " + *name);
        return "OK " + std::to_string(handle);
    }
    if (verb == "READ") {
        const auto group = number(2);
        const auto item = number(3);
        if (!member(group, item))
            return "ERR item not in group";
        const OpcValue& value = values_[std::size_t(*item - 1)];
        // The last data item stands for the whole repeat; with 32 data items its handle is 34. The
        // reply is built from the old value before presentIfDue() can put up the next box.
        if (duplicateShown_ && *item == 2 + dataItems)
            duplicateRead_ = true;
        return "OK " + typeLetter(value.type) + ' ' + wtwire::encode(value.text) + ' ' +
               std::to_string(fileTimeNow()) + ' ' + std::to_string(qualityGood);
    }
    if (verb == "WRITE") {
        const auto group = number(2);
        const auto item = number(3);
        // The value is field 5 because the type letter in field 4 comes before it.
        const auto value = text(5);
        if (!member(group, item) || fields.size() < 5 || !value)
            return "ERR item not in group";
        const std::string& type = fields[4];
        OpcValue written = type == "S"   ? OpcValue::string(*value)
                           : type == "I" ? OpcValue{OpcValue::Type::Int, *value}
                                         : OpcValue::empty();
        values_[std::size_t(*item - 1)] = written;
        journal_.push_back("WRITE " + itemNames_[std::size_t(*item - 1)] + ' ' + written.text);
        // A 0 in the second item acknowledges the box. Under the duplicate fault this makes a
        // repeat due, and acknowledging the repeat ends it without asking for another, so box A is
        // shown twice and then B follows.
        if (*item == 2 && written.text == "0" && awaitingAck_) {
            awaitingAck_ = false;
            lastAck_ = std::chrono::steady_clock::now();
            if (duplicateShown_)
                duplicateShown_ = false;
            else if (fault_ == OpcFault::Duplicate)
                duplicateDue_ = true;
        }
        return "OK";
    }
    if (verb == "REMOVE") {
        const auto group = number(2);
        const auto item = number(3);
        if (!member(group, item))
            return "ERR item not in group";
        client.groups[*group].erase(*item);
        journal_.push_back("REMOVE " + itemNames_[std::size_t(*item - 1)]);
        return "OK";
    }
    if (verb == "UNGROUP") {
        const auto group = number(2);
        if (!group || !client.groups.erase(*group))
            return "ERR no such group";
        journal_.push_back("UNGROUP");
        return "OK";
    }
    if (verb == "BYE") {
        // The socket stays open here; serve() closes it when the client hangs up.
        journal_.push_back("BYE");
        return "OK";
    }
    return "ERR unknown request";
}

void OpcConveyorSimulator::handleLine(Client& client, const std::string& line) {
    const auto fields = wtwire::split(line);
    if (fields.size() < 2)
        return;
    std::string reply;
    OpcFault fault;
    int slowMs;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock so that the delay and the sending below run without it and do not
        // hold up other threads.
        fault = fault_;
        slowMs = slowMs_;
        // Leaves before answer(), so a request that gets no reply has no effect on the items
        // either.
        if (fault == OpcFault::Silence)
            return;
        if (fault == OpcFault::Disconnect) {
            ::close(client.fd);
            // Only marks the client as gone; serve() still uses its place in the list and removes
            // it at the end of the round.
            client.fd = -1;
            return;
        }
        reply = fields[0] + ' ' + answer(client, fields);
        // The request may have been an acknowledgement or the ready signal, so the next box can be
        // up before the reply leaves.
        presentIfDue();
    }
    changed();
    // There is one serving thread, so the delay holds up the other clients too.
    if (fault == OpcFault::Slow)
        std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    reply += '\n';
    std::size_t sent = 0;
    while (client.fd >= 0 && sent < reply.size()) {
        // The socket may take only part of the reply, and `sent` tells where to go on.
        // MSG_NOSIGNAL makes a vanished client an error here instead of a SIGPIPE that would end
        // the process.
        const ssize_t n = ::send(client.fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{client.fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            ::close(client.fd);
            client.fd = -1;
        }
    }
}

void OpcConveyorSimulator::serve() {
    std::vector<Client> clients;
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            if (dropRequested_) {
                dropRequested_ = false;
                for (Client& c : clients)
                    ::close(c.fd);
                clients.clear();
            }
            clientCount_ = int(clients.size());
            // Catches boxes that become due through time alone, when no request comes in.
            presentIfDue();
        }
        // polls[0] is the listening socket, so polls[i] belongs to clients[i - 1]. No client may
        // be removed before the loop below has ended.
        std::vector<pollfd> polls{{listenFd_, POLLIN, 0}};
        for (const Client& c : clients)
            polls.push_back({c.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), 20) <= 0)
            continue;
        if (polls[0].revents & POLLIN) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                Client c;
                c.fd = fd;
                // Added at the end, which leaves the existing pairs intact; the new client is
                // first polled in the next round.
                clients.push_back(std::move(c));
            }
        }
        for (std::size_t i = 1; i < polls.size(); ++i) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Client& client = clients[i - 1];
            char buffer[4096];
            const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
            // Zero means that the client has closed the connection.
            if (n <= 0) {
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    continue;
                ::close(client.fd);
                client.fd = -1;
                continue;
            }
            client.pending.append(buffer, std::size_t(n));
            std::size_t end;
            // Input can arrive in any portions: from "1 BYE\n2 CO" the first line is answered and
            // "2 CO" waits for its rest. The descriptor is checked each time because handleLine()
            // may have closed it.
            while (client.fd >= 0 && (end = client.pending.find('\n')) != std::string::npos) {
                std::string line = client.pending.substr(0, end);
                client.pending.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                handleLine(client, line);
            }
            // What remains has no line end yet, so this limits how much a client can make the
            // simulator store.
            if (client.pending.size() > wtwire::LineSocket::maxLine) {
                ::close(client.fd);
                client.fd = -1;
            }
        }
        std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
        changed();
    }
    for (Client& c : clients)
        ::close(c.fd);
    // The connections are closed by now, so connectionCount() must not go on reporting the last
    // round's number.
    std::lock_guard lock(mutex_);
    clientCount_ = 0;
}

} // namespace sim
