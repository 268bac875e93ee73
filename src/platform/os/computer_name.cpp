/*
 * Gives the host name without its domain part, cut to 15 characters.
 */
#include "platform/os/computer_name.h"

#include <QSysInfo>

namespace platform {

QString computerName() {
    QString name = QSysInfo::machineHostName();
    const qsizetype dot = name.indexOf(u'.');
    // A dot in first place is left, since cutting there would empty the name.
    if (dot > 0)
        name.truncate(dot);
    return name.left(15);
}

} // namespace platform
