#pragma once

#include "platform/db/variant.h"
#include "rules/leitura_caixa.h"
#include "station/leitura/tipo_equipamento.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <optional>

namespace station {

// The fields of the reading thread that carry one box from the line equipment through the
// cycle. They belong to the reading thread; only `pesagemAtiva` is also written by the
// main thread (closing the devices ends a weighing).
struct CamposLeitura {
    // Supplier of the line's automation: "Asuan", "Aplipack", "Torfresma" or any other
    // value (serial reader and scale).
    QString vEsteira;
    // The kind of equipment vEsteira names.
    TipoEquipamento equipamento() const { return tipoEquipamento(vEsteira); }
    // The station reading of the current box, cut into its fields where it came in; empty
    // when none was taken.
    rules::LeituraCaixa FRetorno;
    // The last "Asuan" reading taken, so that a box still presented is not taken twice.
    QString FStringAnterior;
    // The current box's error text; empty while no check has failed.
    QString vERRO;
    // The pre-label as the line input found it when the box came in (serial reader and
    // Aplipack lines), its line's row left open on Q_LinhaProducao: the cycle takes it
    // rather than looking the pre-label and the line up a second time.
    struct PreEtiquetaEncontrada {
        double id_pre_etiqueta = 0;
        double codigo_empresa = 0;
        // Marked as a sample ("S") and not yet collected.
        bool amostraPendente = false;
    };
    std::optional<PreEtiquetaEncontrada> preEtiquetaEncontrada;
    // Production line of the last pre-label found; 0 until one is found.
    qint32 vLinhaProducao = 0;
    qint32 vImprimiEtiquetaErro = 0;
    // Weighing window in milliseconds (the line's timeout_pesagem).
    qint32 vLimite = 0;
    // The last weight parsed (kg) and, after the checks, the net weight recorded.
    double Peso_Gravar = 0;
    std::atomic<bool> pesagemAtiva{false};
    // Set (any thread) when the run must end now rather than after its turn: a weighing in
    // progress closes at once with the weight it has, so the box still gets its row.
    std::atomic<bool> interrompido{false};

    // Set by the checks; the failure handler and the rejection path record them.
    QString numero_op;
    double vIdLoteEntrada = 0;
    db::Variant data_producao;
};

} // namespace station
