#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// The names the simulated OPC server offers: the station-ready item (DSR), the data-ready
// item (DTR) and the base name of the 32 data items "<base>[0]" .. "<base>[31]".
struct OpcConveyorConfig {
    std::string serverName = "Demo.Esteira.Servidor";
    std::string tagWrite = "Esteira.Confirmacao";
    std::string tagIdent = "Esteira.Identificador";
    std::string tagRead = "Esteira.Leitura";
};

struct OpcValue {
    enum class Type { Empty, String, Int };
    Type type = Type::Empty;
    std::string text;

    static OpcValue empty() { return {}; }
    static OpcValue string(std::string s) { return {Type::String, std::move(s)}; }
    static OpcValue integer(int v) { return {Type::Int, std::to_string(v)}; }
    bool operator==(const OpcValue&) const = default;
};

enum class OpcFault {
    None,
    // Data items hold texts that are not character codes.
    Garbage,
    // Requests are read and never answered.
    Silence,
    // Every connection is closed when it sends its next request.
    Disconnect,
    // Every box is presented a second time after the station acknowledged it.
    Duplicate,
    // Every answer comes late (setSlowMs).
    Slow,
};

// An "Asuan" conveyor controller behind an OPC server, speaking the stand-in client
// library's line protocol on 127.0.0.1. It presents queued boxes (station readings) as
// character codes in the 32 data items and raises the data-ready item; the next box comes
// only after the station acknowledged the previous one (data-ready written to 0) and set
// the ready item to 1 again. Every write, addition and removal is recorded in a journal.
// One thread serves every client; all methods may be called from any thread.
class OpcConveyorSimulator {
public:
    static constexpr int dataItems = 32;

    explicit OpcConveyorSimulator(OpcConveyorConfig config = {});
    ~OpcConveyorSimulator();
    OpcConveyorSimulator(const OpcConveyorSimulator&) = delete;
    OpcConveyorSimulator& operator=(const OpcConveyorSimulator&) = delete;

    // Port 0 lets the system choose. False when the port cannot be bound.
    bool listen(uint16_t port = 0);
    uint16_t port() const { return port_; }
    // The server name that reaches this simulator without a look-up table:
    // "<serverName>@127.0.0.1:<port>".
    std::string addressedServerName() const;
    void stop();

    const OpcConveyorConfig& config() const { return config_; }
    std::string dataItemName(int index) const;

    void queueBox(const std::string& reading);
    // The boxes are presented again from the first once all have been (demo).
    void setRepeat(bool repeat);
    // The least time between an acknowledgement and the next presentation.
    void setIntervalMs(int ms);
    void setFault(OpcFault fault);
    void setSlowMs(int ms);
    static OpcFault faultFromName(const std::string& name);

    // Direct access to an item's value, for tests and faults of the operator's making.
    void setItem(const std::string& name, OpcValue value);
    OpcValue item(const std::string& name) const;
    // Closes every client connection now.
    void dropConnections();

    // "HELLO <server>", "ADD <item>", "WRITE <item> <value>", "REMOVE <item>", "UNGROUP",
    // "BYE", in the order the requests arrived.
    std::vector<std::string> journal() const;
    int boxesPresented() const;
    int connectionCount() const;
    // Waits until pred holds (checked on every change) or the time-out passes.
    bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) const;

private:
    struct Client {
        int fd = -1;
        std::string pending;
        std::map<int32_t, std::set<int32_t>> groups;
        int32_t nextGroup = 1;
    };

    void serve();
    void handleLine(Client& client, const std::string& line);
    std::string answer(Client& client, const std::vector<std::string>& fields);
    void presentIfDue();
    void present(const std::string& reading);
    int32_t itemHandle(const std::string& name) const;
    void changed();

    OpcConveyorConfig config_;
    std::vector<std::string> itemNames_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<OpcValue> values_;
    std::deque<std::string> queue_;
    std::vector<std::string> allBoxes_;
    std::vector<std::string> journal_;
    bool repeat_ = false;
    int intervalMs_ = 0;
    OpcFault fault_ = OpcFault::None;
    int slowMs_ = 200;
    int presented_ = 0;
    bool awaitingAck_ = false;
    std::string current_;
    bool duplicateDue_ = false;
    bool duplicateShown_ = false;
    bool duplicateRead_ = false;
    std::chrono::steady_clock::time_point lastAck_{};
    bool dropRequested_ = false;
    int clientCount_ = 0;

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace sim
