#include "station/acompanhamento/situacao_linha.h"

#include <algorithm>

namespace station {

// Shown in the session's language; the catalogs' context is "station".
const QString SituacaoLinha::kBancoDeDados =
    QStringLiteral(QT_TRANSLATE_NOOP("station", "Banco de dados"));
const QString SituacaoLinha::kImpressora =
    QStringLiteral(QT_TRANSLATE_NOOP("station", "Impressora de etiquetas"));
const QString SituacaoLinha::kLeituras =
    QStringLiteral(QT_TRANSLATE_NOOP("station", "Leituras da linha"));

SituacaoLinha::SituacaoLinha(std::vector<QTime> iniciosTurno)
    : contagem_(std::move(iniciosTurno)) {
    esquecer();
}

void SituacaoLinha::esquecer() {
    ultimaCaixa_.reset();
    motivoParada_.clear();
    horaParada_ = {};
    // The line's input and the database are there for every line; the label printer
    // shows once a label was asked for, the devices once the run took them.
    indicadores_.clear();
    indicador(kLeituras);
    indicador(kBancoDeDados);
}

IndicadorDispositivo& SituacaoLinha::indicador(const QString& nome) {
    const auto it = std::find_if(indicadores_.begin(), indicadores_.end(),
                                 [&nome](const IndicadorDispositivo& i) { return i.nome == nome; });
    if (it != indicadores_.end())
        return *it;
    IndicadorDispositivo novo;
    novo.nome = nome;
    indicadores_.push_back(novo);
    return indicadores_.back();
}

void SituacaoLinha::sinal(const QString& nome, IndicadorDispositivo::Estado estado,
                          const QString& motivo, const QDateTime& quando) {
    IndicadorDispositivo& i = indicador(nome);
    i.estado = estado;
    i.motivo = estado == IndicadorDispositivo::Estado::Falha ? motivo : QString();
    // A device that fails gives no sign of life; its last one stands.
    if (estado == IndicadorDispositivo::Estado::Ativo)
        i.ultimoSinal = quando;
}

void SituacaoLinha::registrarCaixa(const ResultadoCaixa& caixa) {
    const QDateTime quando = caixa.quando.isValid() ? caixa.quando : QDateTime::currentDateTime();
    contagem_.registrar(caixa);
    ultimaCaixa_ = caixa;
    // A box's row came from a reading and was written to the database; the devices that
    // are up delivered it.
    sinal(kLeituras, IndicadorDispositivo::Estado::Ativo, {}, quando);
    sinal(kBancoDeDados, IndicadorDispositivo::Estado::Ativo, {}, quando);
    for (IndicadorDispositivo& i : indicadores_)
        if (i.nome != kImpressora && i.estado == IndicadorDispositivo::Estado::Ativo)
            i.ultimoSinal = quando;
    switch (caixa.etiqueta) {
    case EtiquetaCaixa::Impressa:
    case EtiquetaCaixa::ErroImpressa:
        sinal(kImpressora, IndicadorDispositivo::Estado::Ativo, {}, quando);
        break;
    case EtiquetaCaixa::Falhou:
    case EtiquetaCaixa::ErroFalhou:
        sinal(kImpressora, IndicadorDispositivo::Estado::Falha, caixa.texto, quando);
        break;
    case EtiquetaCaixa::Nenhuma:
        break;
    }
}

void SituacaoLinha::registrarEvento(const EventoEstacao& evento) {
    switch (evento.tipo) {
    case EventoEstacao::Tipo::Inicio:
        motivoParada_.clear();
        horaParada_ = {};
        break;
    case EventoEstacao::Tipo::Parada:
    case EventoEstacao::Tipo::Reinicio:
        motivoParada_ = evento.texto;
        horaParada_ = evento.quando;
        // Only a lost database session ends a run by itself.
        if (evento.falha)
            sinal(kBancoDeDados, IndicadorDispositivo::Estado::Falha, evento.texto, evento.quando);
        break;
    case EventoEstacao::Tipo::DispositivoCaiu:
    case EventoEstacao::Tipo::DispositivoVoltou:
        // The device's own report carries the same change.
        break;
    }
}

void SituacaoLinha::registrarDispositivo(const devices::EstadoDispositivo& estado) {
    sinal(estado.descricao,
          estado.aberto ? IndicadorDispositivo::Estado::Ativo : IndicadorDispositivo::Estado::Falha,
          estado.motivo, estado.quando);
}

} // namespace station
