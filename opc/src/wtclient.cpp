// The stand-in OPC client: each connection is one TCP stream to the conveyor simulator
// (or any server speaking the line protocol of wire.h). Calls on one connection are
// serialised; every call waits at most the time-out for its answer, and an answer that
// arrives too late is recognised by its request number and dropped.
#include "wtclient.h"

#include "wire.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

using wtwire::Clock;

// The caller's name for the server travels along with the address, because ConnectOPC sends it in
// the HELLO request once the stream is up.
struct Address {
    std::string name;
    std::string host;
    uint16_t port = 0;
};

// Cuts at the last colon: "localhost:4001" gives host "localhost" and port 4001. An empty host, a
// port that is not a plain number, and a port outside 1 to 65535 are refused, so the cast to
// uint16_t loses nothing.
std::optional<Address> parseHostPort(const std::string& name, const std::string& hostPort) {
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    const auto port = wtwire::toInt(hostPort.substr(colon + 1));
    if (!port || *port <= 0 || *port > 65535)
        return std::nullopt;
    return Address{name, hostPort.substr(0, colon), uint16_t(*port)};
}

// "Name@host:port" names its address itself; any other name is looked up in
// WTCLIENT_SERVERS ("Name=host:port;Other=host:port").
std::optional<Address> resolve(const std::string& serverName) {
    // The last '@' divides name and address, so a name may hold one itself: "a@b@localhost:4001"
    // is server "a@b". Once there is an '@', a bad address fails at once and the table is not
    // consulted.
    const std::size_t at = serverName.rfind('@');
    if (at != std::string::npos)
        return parseHostPort(serverName.substr(0, at), serverName.substr(at + 1));
    const char* table = std::getenv("WTCLIENT_SERVERS");
    if (!table || serverName.empty())
        return std::nullopt;
    const std::string entries(table);
    std::size_t start = 0;
    // For "A=h:1" the end is 5 and start becomes 6, which stops the loop. An empty table or a
    // closing ';' costs one pass over an empty entry, which holds no '=' and is skipped.
    while (start <= entries.size()) {
        std::size_t end = entries.find(';', start);
        if (end == std::string::npos)
            end = entries.size();
        const std::string entry = entries.substr(start, end - start);
        const std::size_t equals = entry.find('=');
        // The first entry with exactly this name decides; if its address is malformed, the search
        // ends there and later entries are not tried.
        if (equals != std::string::npos && entry.substr(0, equals) == serverName)
            return parseHostPort(serverName, entry.substr(equals + 1));
        start = end + 1;
    }
    return std::nullopt;
}

// Read afresh for each new connection. Text that is no number, zero and negative values fall back
// to 500 ms, so the wait is never empty.
std::chrono::milliseconds callTimeout() {
    if (const char* text = std::getenv("WTCLIENT_TIMEOUT_MS")) {
        const auto ms = wtwire::toInt(text);
        if (ms && *ms > 0)
            return std::chrono::milliseconds(*ms);
    }
    return std::chrono::milliseconds(500);
}

// The mutex is held for a whole exchange, request and answer, so two threads cannot take each
// other's lines. The timeout is set before the connection is shared and not changed afterwards.
struct Connection {
    std::mutex mutex;
    wtwire::LineSocket socket;
    std::chrono::milliseconds timeout{500};
    uint64_t nextRequest = 1;

    // The answer's fields after "OK", or nullopt for a refusal, a time-out or a lost line.
    std::optional<std::vector<std::string>> call(const std::string& request) {
        std::lock_guard lock(mutex);
        if (!socket.open())
            return std::nullopt;
        const uint64_t id = nextRequest++;
        // Taken after the lock, so waiting for another thread's call does not eat into this one's
        // time. The one deadline covers the sending and all the reads, including lines that are
        // skipped.
        const auto deadline = Clock::now() + timeout;
        const std::string number = std::to_string(id);
        // A request may have gone out in part, and a following one would then be glued to it. The
        // stream is given up, even for a mere time-out.
        if (socket.sendLine(number + ' ' + request, deadline) != wtwire::LineSocket::Status::Ok) {
            socket.close();
            return std::nullopt;
        }
        for (;;) {
            std::string line;
            const auto status = socket.readLine(line, deadline);
            // The socket stays open here: the answer may still come, and the next call will skip
            // it by its number.
            if (status == wtwire::LineSocket::Status::Timeout)
                return std::nullopt;
            // After a closed stream or an overlong line, line boundaries can no longer be relied
            // on. With the socket closed, later calls fail at once at the open() check.
            if (status != wtwire::LineSocket::Status::Ok) {
                socket.close();
                return std::nullopt;
            }
            auto fields = wtwire::split(line);
            // If call 7 timed out, call 8 may first read "7 OK 3". That line is dropped, and "8 OK
            // 5" then matches. Lines with fewer than two fields are passed over the same way.
            if (fields.size() < 2 || fields[0] != number)
                continue;
            if (fields[1] != "OK")
                return std::nullopt;
            // Removes the number and "OK", so "8 OK 5" returns {"5"}. A bare "8 OK" returns an
            // empty list, which still counts as success; callForStatus relies on that difference
            // from nullopt.
            fields.erase(fields.begin(), fields.begin() + 2);
            return fields;
        }
    }
};

// Guards the map and nextHandle. It is held just for the table access and not during a network
// call, so a slow server on one connection does not block the others.
std::mutex tableMutex;
std::map<int32_t, std::shared_ptr<Connection>> connections;
int32_t nextHandle = 1;

// Returns a shared owner, so a connection stays alive for a running call even if DisconnectOPC
// removes it from the table meanwhile.
std::shared_ptr<Connection> find(int32_t handle) {
    std::lock_guard lock(tableMutex);
    const auto it = connections.find(handle);
    return it == connections.end() ? nullptr : it->second;
}

std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}

// Yields a type letter and one encoded field, so that the fields after it keep their positions.
// strnlen bounds the text by its array, which may be full and lack a terminator. Types other than
// string and integer go out as empty.
std::string encodeValue(const WTVariant& value) {
    switch (value.type) {
    case WT_VT_STRING:
        return "S " +
               wtwire::encode(std::string(value.text, strnlen(value.text, sizeof value.text)));
    case WT_VT_INT:
        return "I " + std::to_string(value.intValue);
    default:
        return "E ~";
    }
}

// Builds the result in a zeroed copy and assigns it at the end, so a failure leaves the caller's
// value untouched. Copying one byte less than the array keeps the last zero as terminator; longer
// text is cut. An integer also keeps its decimal text.
bool decodeValue(const std::string& type, const std::string& field, WTVariant& value) {
    const auto decoded = wtwire::decode(field);
    if (!decoded)
        return false;
    WTVariant out{};
    if (type == "E") {
        out.type = WT_VT_EMPTY;
    } else if (type == "S") {
        out.type = WT_VT_STRING;
        std::strncpy(out.text, decoded->c_str(), sizeof out.text - 1);
    } else if (type == "I") {
        const auto number = wtwire::toInt(*decoded);
        if (!number)
            return false;
        out.type = WT_VT_INT;
        out.intValue = *number;
        std::strncpy(out.text, decoded->c_str(), sizeof out.text - 1);
    } else {
        return false;
    }
    value = out;
    return true;
}

// An unknown handle, a failed call, an answer without fields and a first field that is no integer
// all come back as nullopt, which the exported functions turn into -1.
std::optional<int32_t> callForInt(int32_t connection, const std::string& request) {
    const auto c = find(connection);
    if (!c)
        return std::nullopt;
    const auto answer = c->call(request);
    if (!answer || answer->empty())
        return std::nullopt;
    return wtwire::toInt(answer->front());
}

int32_t callForStatus(int32_t connection, const std::string& request) {
    const auto c = find(connection);
    return c && c->call(request) ? 0 : -1;
}

} // namespace

extern "C" {

// The address is resolved, the stream connected and HELLO answered before a handle exists.
// Connecting and HELLO each get the full time-out, so with 500 ms the two can take about a second
// together.
int32_t ConnectOPC(const char* machineName, const char* serverName, int32_t enableBuffering) {
    (void)machineName;
    const auto address = resolve(text(serverName));
    if (!address)
        return -1;
    auto connection = std::make_shared<Connection>();
    connection->timeout = callTimeout();
    const int fd =
        wtwire::connectTcp(address->host, address->port, Clock::now() + connection->timeout);
    if (fd < 0)
        return -1;
    connection->socket.adopt(fd);
    if (!connection->call("HELLO " + wtwire::encode(address->name) + ' ' +
                          std::to_string(enableBuffering)))
        return -1;
    // The connection enters the table after HELLO has been accepted, so no other thread can reach
    // it half set up.
    std::lock_guard lock(tableMutex);
    const int32_t handle = nextHandle++;
    connections.emplace(handle, std::move(connection));
    return handle;
}

// updateRate is both input and output: with 100 requested and "3 250" answered, the function
// returns group 3 and sets the rate to 250. It is left as it was on failure. A null rate or dead
// band is sent as zero.
int32_t AddOPCGroup(int32_t connection, const char* groupName, int32_t* updateRate,
                    float* deadBand) {
    const int32_t rate = updateRate ? *updateRate : 0;
    const float band = deadBand ? *deadBand : 0.0f;
    const auto c = find(connection);
    if (!c)
        return -1;
    const auto answer = c->call("GROUP " + wtwire::encode(text(groupName)) + ' ' +
                                std::to_string(rate) + ' ' + std::to_string(band));
    if (!answer || answer->size() < 2)
        return -1;
    const auto group = wtwire::toInt((*answer)[0]);
    const auto granted = wtwire::toInt((*answer)[1]);
    if (!group || !granted)
        return -1;
    if (updateRate)
        *updateRate = *granted;
    return *group;
}

int32_t NumberOfOPCItems(int32_t connection) {
    return callForInt(connection, "COUNT").value_or(-1);
}

int32_t GetOPCItemName(int32_t connection, int32_t index, char* buffer, int32_t bufferSize) {
    if (!buffer || bufferSize <= 0)
        return -1;
    const auto c = find(connection);
    if (!c)
        return -1;
    const auto answer = c->call("NAME " + std::to_string(index));
    if (!answer || answer->empty())
        return -1;
    const auto name = wtwire::decode(answer->front());
    if (!name)
        return -1;
    // One byte is kept for the terminator: "Conveyor1" in a buffer of 8 becomes "Conveyo", and the
    // call still returns 0. The check for a positive size above keeps the subtraction from going
    // below zero.
    const std::size_t length = std::min(name->size(), std::size_t(bufferSize - 1));
    std::memcpy(buffer, name->data(), length);
    buffer[length] = '\0';
    return 0;
}

int32_t AddOPCItem(int32_t connection, int32_t group, const char* itemName) {
    return callForInt(connection,
                      "ADD " + std::to_string(group) + ' ' + wtwire::encode(text(itemName)))
        .value_or(-1);
}

// Expects type, value, time stamp and quality, in that order. Everything is parsed before the
// first output is written, so a failed read changes none of them. timeStamp and quality may be
// null, value may not.
int32_t ReadOPCItem(int32_t connection, int32_t group, int32_t item, WTVariant* value,
                    WTFileTime* timeStamp, int32_t* quality) {
    const auto c = find(connection);
    if (!c || !value)
        return -1;
    const auto answer = c->call("READ " + std::to_string(group) + ' ' + std::to_string(item));
    if (!answer || answer->size() < 4)
        return -1;
    WTVariant read{};
    if (!decodeValue((*answer)[0], (*answer)[1], read))
        return -1;
    const auto itemQuality = wtwire::toInt((*answer)[3]);
    char* end = nullptr;
    const unsigned long long stamp = std::strtoull((*answer)[2].c_str(), &end, 10);
    if (!itemQuality || !end || *end != '\0')
        return -1;
    *value = read;
    if (timeStamp) {
        // Splits the 64-bit stamp into halves: 4294967298 gives low 2 and high 1.
        // ConvertFileTimeToVBDate joins them again.
        timeStamp->dwLowDateTime = uint32_t(stamp & 0xFFFFFFFFu);
        timeStamp->dwHighDateTime = uint32_t(stamp >> 32);
    }
    if (quality)
        *quality = *itemQuality;
    return 0;
}

// Ticks are 100 ns long, 864000000000 to a day. A stamp of 109206.5 days thus gives 1.5, noon on
// 1899-12-31.
int32_t ConvertFileTimeToVBDate(const WTFileTime* fileTime, double* date) {
    if (!fileTime || !date)
        return -1;
    const uint64_t ticks = (uint64_t(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // 109205 days lie between 1601-01-01 and 1899-12-30.
    *date = double(ticks) / 864000000000.0 - 109205.0;
    return 0;
}

// Integer 40 for item 5 of group 2 with reserved 0 is sent as "WRITE 2 5 I 40 0".
int32_t WriteOPCItem(int32_t connection, int32_t group, int32_t item, const WTVariant* value,
                     int32_t reserved) {
    if (!value)
        return -1;
    return callForStatus(connection, "WRITE " + std::to_string(group) + ' ' + std::to_string(item) +
                                         ' ' + encodeValue(*value) + ' ' +
                                         std::to_string(reserved));
}

int32_t RemoveOPCItem(int32_t connection, int32_t group, int32_t item) {
    return callForStatus(connection,
                         "REMOVE " + std::to_string(group) + ' ' + std::to_string(item));
}

int32_t RemoveOPCGroup(int32_t connection, int32_t group) {
    return callForStatus(connection, "UNGROUP " + std::to_string(group));
}

// Taking the entry out first makes new calls and a second disconnect fail with -1. BYE then waits
// for a call in progress, and its outcome does not matter.
int32_t DisconnectOPC(int32_t connection) {
    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(tableMutex);
        const auto it = connections.find(connection);
        if (it == connections.end())
            return -1;
        c = std::move(it->second);
        connections.erase(it);
    }
    c->call("BYE");
    // Locked only now because call() takes the same non-recursive mutex itself. A thread that
    // fetched the connection earlier finds the socket closed on its next call.
    std::lock_guard lock(c->mutex);
    c->socket.close();
    return 0;
}

} // extern "C"
