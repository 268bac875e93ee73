#pragma once

#include "devices/balanca.h"
#include "devices/captura_balanca.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace devices {

// What the parser made of each frame of a capture.
struct QuadroReproduzido {
    enum class Situacao {
        Estavel,
        Instavel,
        // Mode B reads a weight but takes it only on its third equal frame.
        AguardandoConfirmacao,
        // Refused, or its weight field did not read: the previous weight stands.
        NaoLido,
    };
    qint64 ms = 0;
    QString quadro;
    Situacao situacao = Situacao::NaoLido;
    double peso = 0;
};

struct ResultadoReproducao {
    std::vector<QuadroReproduzido> quadros;
    int estaveis = 0;
    int instaveis = 0;
    int aguardando = 0;
    int naoLidos = 0;
    // Stable weights and how many frames gave each.
    std::map<double, int> pesosEstaveis;
};

// Runs the captured bytes through the framing the station uses for the scale's kind
// ("I": the network scale's cut by start character and frame length; otherwise the serial
// packet splitter by start and stop characters, then the trim) and the parser.
ResultadoReproducao reproduzirCaptura(const CapturaBalanca& captura,
                                      const TParametrizacaoPeriferico& parametros);

// Applies "Key=Value" overrides; raises std::invalid_argument on a malformed one.
void aplicarAjustes(TParametrizacaoPeriferico& parametros, const QStringList& ajustes);

// The replay as text for a terminal: the settings, one line per frame, a summary, and
// which of the usual stability settings give stable weights on these frames.
QString relatorioReproducao(const CapturaBalanca& captura,
                            const TParametrizacaoPeriferico& parametros);

} // namespace devices
