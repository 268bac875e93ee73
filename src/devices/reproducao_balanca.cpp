/*
 * Feeds a recorded capture of scale bytes back through the weight parser and reports what each
 * frame yields under a given set of parameters. The report runs one replay for its frame list,
 * then one more for each candidate group of "Chave=Valor" adjustments applied to a copy of the
 * record. A replay cuts the recorded chunks into frames by one of two routes, network or serial,
 * and both end in the same classification step. The replays share no state, so their results can
 * be compared.
 */
#include "devices/reproducao_balanca.h"

#include "devices/balanca_generica.h"
#include "devices/packet_splitter.h"
#include "platform/os/format_float.h"
#include "platform/os/trim.h"

#include <stdexcept>
#include <utility>

namespace devices {

namespace {
// Turns a configured character code into a delimiter: 13 gives a carriage return, while zero or a
// negative code gives an empty string.
QString caractere(qint32 codigo) {
    return codigo > 0 ? QString(QChar(codigo)) : QString();
}

// An unread frame is described without a weight, because the value stored with it was not read
// from that frame.
QString descreverSituacao(const QuadroReproduzido& q) {
    using S = QuadroReproduzido::Situacao;
    switch (q.situacao) {
    case S::Estavel:
        return QStringLiteral("peso %1 estável").arg(platform::formatFloatGrouped(q.peso, 3));
    case S::Instavel:
        return QStringLiteral("peso %1 instável").arg(platform::formatFloatGrouped(q.peso, 3));
    case S::AguardandoConfirmacao:
        return QStringLiteral("peso %1 aguardando confirmação")
            .arg(platform::formatFloatGrouped(q.peso, 3));
    case S::NaoLido:
        break;
    }
    return QStringLiteral("não lido");
}

QString pesosEstaveis(const ResultadoReproducao& r) {
    QStringList pesos;
    for (const auto& [peso, quantidade] : r.pesosEstaveis)
        pesos
            << QStringLiteral("%1 (%2)").arg(platform::formatFloatGrouped(peso, 3)).arg(quantidade);
    return pesos.isEmpty() ? QStringLiteral("nenhum") : pesos.join(QStringLiteral(", "));
}

// The stability settings worth trying on a capture: the scale's own mark, equal readings
// in a row, every reading stable, and the parser's two other weighing modes.
std::vector<std::pair<QString, QStringList>> alternativas(const TParametrizacaoPeriferico& p) {
    // Each entry is a label and its adjustments. An empty label makes the report print the
    // adjustments instead; the first entry changes nothing and so repeats the record as given.
    std::vector<std::pair<QString, QStringList>> lista;
    lista.push_back({QStringLiteral("como parametrizado"), {}});
    // The scale's own mark can only be tried when the record says which character it is and at
    // which position, counted from 1.
    if (!p.CaracterEstab.isEmpty() && p.PosicoesInicioEstab > 0)
        lista.push_back({{}, {QStringLiteral("UtilizaEstabilizacaoBalanca=1")}});
    for (int vezes : {2, 3, 5})
        lista.push_back({{},
                         {QStringLiteral("UtilizaEstabilizacaoBalanca=0"),
                          QStringLiteral("QuantidadeVerificacaoPeso=%1").arg(vezes)}});
    lista.push_back({{}, {QStringLiteral("protocoloBalancaPrix=1")}});
    lista.push_back({{}, {QStringLiteral("protocoloCapturaPeso=2")}});
    lista.push_back(
        {{},
         {QStringLiteral("FormaEnvioPeso=1"), QStringLiteral("PosicaoInicioIndicadorPesagem=1")}});
    return lista;
}

// The station's generic set-up; the weighing modes S and B, which the station leaves off,
// only when the record asks for them (a replay that tries them).
void configurarBalancaReproducao(TBalanca& balanca, const TParametrizacaoPeriferico& p) {
    // Must come first: the modes below are laid over the generic set-up, and any other value in
    // the record leaves what it chose.
    configurarBalancaGenerica(balanca, p);
    if (p.protocoloCapturaPeso == 2)
        balanca.setProtocoloCapturaPeso(2);
    if (p.FormaEnvioPeso == 1) {
        balanca.setFormaEnvioPeso(1);
        balanca.setPosicaoInicioIndicadorPesagem(qint16(p.PosicaoInicioIndicadorPesagem));
    }
}
} // namespace

ResultadoReproducao reproduzirCaptura(const CapturaBalanca& captura,
                                      const TParametrizacaoPeriferico& parametros) {
    // A new parser for each call, since stability can depend on earlier readings and must not
    // carry over from another replay.
    TBalanca balanca;
    configurarBalancaReproducao(balanca, parametros);
    ResultadoReproducao r;
    // Time of the chunk being fed, shared by reference with the lambda below. A frame begun in a
    // chunk at 100 ms and completed by one at 150 ms is stamped 150.
    qint64 agora = 0;
    const auto processar = [&](const QString& quadro) {
        QuadroReproduzido q;
        q.ms = agora;
        q.quadro = quadro;
        balanca.processarString(quadro);
        q.peso = balanca.Peso();
        using S = QuadroReproduzido::Situacao;
        // The order matters: a frame without a weight must not count as waiting, and stability is
        // only asked about once the reading has been processed.
        if (!balanca.PesoLidoDoQuadro())
            q.situacao = S::NaoLido;
        else if (!balanca.StringProcessada())
            q.situacao = S::AguardandoConfirmacao;
        else
            q.situacao = balanca.PesoEstavel() ? S::Estavel : S::Instavel;
        switch (q.situacao) {
        case S::Estavel:
            ++r.estaveis;
            // The first sighting of a weight creates its entry at zero, so stable readings of
            // 12.5, 12.5 and 12.6 end as counts of 2 and 1.
            ++r.pesosEstaveis[q.peso];
            break;
        case S::Instavel:
            ++r.instaveis;
            break;
        case S::AguardandoConfirmacao:
            ++r.aguardando;
            break;
        case S::NaoLido:
            ++r.naoLidos;
            break;
        }
        r.quadros.push_back(std::move(q));
    };

    if (parametros.balancaComunicacao == u"I") {
        for (const CapturaBalanca::Trecho& t : captura.trechos) {
            agora = t.ms;
            // Latin-1 maps each byte to one character, so character positions in a frame match
            // byte positions.
            QString recebido = QString::fromLatin1(t.bytes);
            // A network chunk may hold several frames: cut until none is left.
            for (;;) {
                QString quadro;
                // The chunk is handed over once; later rounds pass an empty string and only draw
                // on what the parser already holds. Without the clearing, the same bytes would be
                // fed again on each round.
                balanca.geraStringLeitura(recebido, quadro);
                recebido.clear();
                if (quadro.isEmpty())
                    break;
                processar(quadro);
            }
        }
        return r;
    }

    // As the station's scale port: packets keep their start and stop characters, which the
    // trim then drops when they are control characters.
    PacketSplitter divisor;
    divisor.setIncludeStrings(true);
    divisor.setStartString(caractere(parametros.CaracterInicio));
    divisor.setStopString(caractere(parametros.CaracterFim));
    // Sender and context are the same object on this thread, so the lambda runs directly at each
    // emission, while the locals it refers to are still alive.
    QObject::connect(&divisor, &PacketSplitter::packet, &divisor,
                     [&](const QString& pacote) { processar(platform::trim(pacote)); });
    for (const CapturaBalanca::Trecho& t : captura.trechos) {
        agora = t.ms;
        divisor.feed(t.bytes);
    }
    return r;
}

// Applies the adjustments in order and throws at the first malformed one; those before it stay
// applied to the record.
void aplicarAjustes(TParametrizacaoPeriferico& parametros, const QStringList& ajustes) {
    for (const QString& ajuste : ajustes) {
        const qsizetype igual = ajuste.indexOf(QLatin1Char('='));
        // Rejects a missing "=" (-1) and an empty key (0). Only the first "=" splits, so the value
        // may be empty or contain another one.
        if (igual <= 0)
            throw std::invalid_argument(QStringLiteral("Ajuste inválido: \"%1\" (use Chave=Valor).")
                                            .arg(ajuste)
                                            .toStdString());
        definirParametroBalanca(parametros, ajuste.left(igual), ajuste.mid(igual + 1));
    }
}

QString relatorioReproducao(const CapturaBalanca& captura,
                            const TParametrizacaoPeriferico& parametros) {
    QString texto;
    texto +=
        QStringLiteral("Captura da estação %1, iniciada em %2; %3 leituras da porta.\n")
            .arg(captura.estacao, captura.inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
            .arg(captura.trechos.size());
    QStringList ajustes;
    // Written in the same "Chave=Valor" form that aplicarAjustes reads.
    for (const QString& chave : chavesParametrosBalanca())
        ajustes << chave + u'=' + valorParametroBalanca(parametros, chave);
    texto += QStringLiteral("Parâmetros: ") + ajustes.join(u' ') + u'\n';

    const ResultadoReproducao r = reproduzirCaptura(captura, parametros);
    for (const QuadroReproduzido& q : r.quadros) {
        // The three texts go in through a single arg call, so a "%1" inside the frame's own text
        // is not taken for a placeholder. 1500 ms is shown as 1.5 s with three decimals.
        texto += QStringLiteral("%1 s  %2  %3\n")
                     .arg(platform::formatFloatGrouped(q.ms / 1000.0, 3), descreverSituacao(q),
                          QStringLiteral("\"") + textoLegivel(q.quadro.toLatin1()) + u'"');
    }
    // The four situation counts add up to the number of frames, as each frame falls into exactly
    // one.
    texto += QStringLiteral("Resumo: %1 quadros, %2 estáveis, %3 instáveis, %4 aguardando "
                            "confirmação, %5 não lidos; pesos estáveis: %6\n")
                 .arg(r.quadros.size())
                 .arg(r.estaveis)
                 .arg(r.instaveis)
                 .arg(r.aguardando)
                 .arg(r.naoLidos)
                 .arg(pesosEstaveis(r));

    texto += QStringLiteral("Ajustes que dão peso estável nestes quadros:\n");
    bool algum = false;
    for (const auto& [nome, mudancas] : alternativas(parametros)) {
        // A copy for each candidate, so that the adjustments of one do not leak into the next.
        TParametrizacaoPeriferico p = parametros;
        aplicarAjustes(p, mudancas);
        const ResultadoReproducao a = reproduzirCaptura(captura, p);
        // Candidates that give no stable frame are left out of the list; when that happens to all
        // of them, "nenhum" is printed below.
        if (a.estaveis == 0)
            continue;
        algum = true;
        texto += QStringLiteral("  %1: %2 de %3 quadros estáveis, %4 não lidos; pesos: %5\n")
                     .arg(nome.isEmpty() ? mudancas.join(u' ') : nome)
                     .arg(a.estaveis)
                     .arg(a.quadros.size())
                     .arg(a.naoLidos)
                     .arg(pesosEstaveis(a));
    }
    if (!algum)
        texto += QStringLiteral("  nenhum\n");
    return texto;
}

} // namespace devices
