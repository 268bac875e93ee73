/*
 * Checks the port probe against a live listener, a reserved port, port 0 and a made-up host name.
 */
#include "station/port_is_open.h"
#include "support/porta_reservada.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

TEST(PortIsOpen, TrueForAListeningPortAndFalseOtherwise) {
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    const int aberta = servidor.serverPort();
    EXPECT_TRUE(station::PortIsOpen(aberta, QStringLiteral("127.0.0.1")));

    const int fechada = testing_support::portaReservada();
    EXPECT_FALSE(station::PortIsOpen(fechada, QStringLiteral("127.0.0.1")));

    EXPECT_FALSE(station::PortIsOpen(0, QStringLiteral("127.0.0.1")));
    // The port is the open one, so only the host name can make this false.
    EXPECT_FALSE(station::PortIsOpen(aberta, QStringLiteral("nome.invalido.")));
}

} // namespace
