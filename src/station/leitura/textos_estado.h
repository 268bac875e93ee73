#pragma once

#include <QString>

// The progress texts the line inputs show while they wait for a box and while they read
// one; the "Asuan" conveyor has its own.
namespace station::textos_estado {

inline const QString AguardandoAplipack =
    QStringLiteral("ERP Disponível - Aguardando Retorno Server Aplipack...");
inline const QString SincronizarAplipack = QStringLiteral("Executando Processo...");
inline const QString Aguardando = QStringLiteral("ERP Disponível - Aguardando...");
inline const QString Sincronizar = QStringLiteral("Lendo Peso...");

} // namespace station::textos_estado
