#pragma once

#include "devices/estado_dispositivo.h"
#include "station/acompanhamento/contagem_caixas.h"
#include "station/acompanhamento/evento_estacao.h"
#include "station/ciclo/resultado_caixa.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace station {

// One device of the line as the operator's panel shows it.
struct IndicadorDispositivo {
    enum class Estado { Desconhecido, Ativo, Falha };
    // "Banco de dados", "Impressora de etiquetas", "Leituras da linha", or the device's
    // name and address.
    QString nome;
    Estado estado = Estado::Desconhecido;
    // Why it is down; empty otherwise.
    QString motivo;
    // The last time it did its work or came up; invalid when never.
    QDateTime ultimoSinal;
};

// What the panel of a line shows at a glance, kept from the run's results and events as
// they come: the last box, the day's and shift's counts, one indicator per device and the
// reason of the last stop (until the next start). Main thread.
class SituacaoLinha {
public:
    explicit SituacaoLinha(std::vector<QTime> iniciosTurno = {});

    ContagemCaixas& contagem() { return contagem_; }
    const ContagemCaixas& contagem() const { return contagem_; }
    const std::optional<ResultadoCaixa>& ultimaCaixa() const { return ultimaCaixa_; }
    const std::vector<IndicadorDispositivo>& indicadores() const { return indicadores_; }
    // The last stop's reason and time; empty from a start on.
    const QString& motivoUltimaParada() const { return motivoParada_; }
    const QDateTime& horaUltimaParada() const { return horaParada_; }

    void registrarCaixa(const ResultadoCaixa& caixa);
    void registrarEvento(const EventoEstacao& evento);
    void registrarDispositivo(const devices::EstadoDispositivo& estado);
    // Another line or day: no last box, indicators and stop of a line not shown.
    void esquecer();

    static const QString kBancoDeDados;
    static const QString kImpressora;
    static const QString kLeituras;

private:
    IndicadorDispositivo& indicador(const QString& nome);
    void sinal(const QString& nome, IndicadorDispositivo::Estado estado, const QString& motivo,
               const QDateTime& quando);

    ContagemCaixas contagem_;
    std::optional<ResultadoCaixa> ultimaCaixa_;
    std::vector<IndicadorDispositivo> indicadores_;
    QString motivoParada_;
    QDateTime horaParada_;
};

} // namespace station
