/*
 * Two scale tools: one records what a workstation's scale sends into a file, the other replays
 * such a file and reports on it. The recording opens the port, collects while a local event loop
 * runs, closes the port and only then writes the file. The replay works from the file alone and
 * needs no services. Both turn failures into a written message and an exit status.
 */
#include "headless/ferramentas_balanca.h"

#include "devices/captura_balanca.h"
#include "devices/reproducao_balanca.h"
#include "headless/saida_console.h"
#include "headless/sinal_parada.h"
#include "library/servicos.h"
#include "station/balanca/captura_porta_balanca.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <exception>
#include <stdexcept>

namespace headless {

int capturarBalanca(library::Servicos& servicos, const QString& estacao, int segundos,
                    const QString& arquivo, SaidaConsole& saida) {
    station::CapturaPortaBalanca captura(servicos);
    switch (captura.abrir(estacao)) {
    case station::CapturaPortaBalanca::Abertura::SemBalanca:
        // The name is taken from the capture, because the argument may be empty to mean this
        // workstation.
        saida.linha(QStringLiteral("A estação %1 não tem balança parametrizada.")
                        .arg(captura.captura().estacao));
        return 2;
    case station::CapturaPortaBalanca::Abertura::Falhou:
        saida.linha(QStringLiteral("Não foi possível abrir a balança da estação %1 (%2).")
                        .arg(captura.captura().estacao, captura.descricaoPorta()));
        return 1;
    case station::CapturaPortaBalanca::Abertura::Aberta:
        break;
    }
    saida.linha(QStringLiteral("Capturando a balança da estação %1 (%2) por %3 s em %4.")
                    .arg(captura.captura().estacao, captura.descricaoPorta())
                    .arg(segundos)
                    .arg(arquivo));

    QEventLoop laco;
    SinalParada parada;
    // Whichever comes first, the stop signal or the timer, ends the loop, and what was captured
    // until then is still written. With segundos at 0 the timer fires as soon as the loop runs.
    QObject::connect(&parada, &SinalParada::recebido, &laco, &QEventLoop::quit);
    QTimer::singleShot(std::chrono::seconds(segundos), &laco, &QEventLoop::quit);
    laco.exec();
    captura.fechar();

    try {
        captura.gravar(arquivo);
    } catch (const std::exception& e) {
        saida.linha(QString::fromUtf8(e.what()));
        return 1;
    }
    saida.linha(QStringLiteral("%1 leituras, %2 bytes gravados em %3.")
                    .arg(captura.captura().trechos.size())
                    .arg(captura.bytesGravados())
                    .arg(arquivo));
    return 0;
}

int reproduzirBalanca(const QString& arquivo, const QStringList& ajustes, std::FILE* saida,
                      std::FILE* erros) {
    try {
        QFile entrada(arquivo);
        if (!entrada.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Não foi possível ler %1: %2")
                                         .arg(arquivo, entrada.errorString())
                                         .toStdString());
        const devices::CapturaBalanca captura = devices::lerCaptura(entrada);
        // The settings change a copy, so the report receives the capture with its recorded
        // parameters next to the adjusted ones.
        devices::TParametrizacaoPeriferico parametros = captura.parametros;
        devices::aplicarAjustes(parametros, ajustes);
        // The whole report is built before anything is written, so an unreadable file or a
        // malformed setting leaves saida untouched and only erros gets text.
        const QByteArray texto = devices::relatorioReproducao(captura, parametros).toUtf8();
        std::fwrite(texto.constData(), 1, std::size_t(texto.size()), saida);
        std::fflush(saida);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(erros, "%s\n", e.what());
        std::fflush(erros);
        return 2;
    }
}

} // namespace headless
