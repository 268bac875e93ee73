#pragma once

#include <QMainWindow>

class HostSession;
class StationLibrary;

// The stand-in for the suite's main window: it shows the session the library shares and
// offers the station, modal or not.
class HostWindow final : public QMainWindow {
public:
    HostWindow(const HostSession& session, const StationLibrary& library,
               const QString& libraryPath);

private:
    void openStation(bool modal);

    const StationLibrary& library_;
};
