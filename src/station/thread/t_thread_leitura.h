#pragma once

#include "station/controle/corpo_leitura.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"

#include <memory>

namespace station {

class EntradaLinha;
class ProcessadorTurno;
class StationContext;
struct OrigemEquipamento;
struct ServicosLeitura;

// The station's reading thread body: made in the main thread for the window's current
// line (the thread's own queries, the line input of its equipment with its devices open,
// the turn's rules), then it runs the production cycle: one turn per box until it is told
// to stop or a failure ends it.
class TThreadLeitura final : public CorpoLeitura {
public:
    // Create: raises CriacaoCancelada when the operator was told why the run cannot be
    // made (no scale for the station), anything else when the set-up failed.
    TThreadLeitura(std::shared_ptr<StationContext> contexto, const ServicosLeitura& servicos);
    ~TThreadLeitura() override;

    void ZeraVariaveisThread() override;
    void setUtilizaRendimento(const db::Variant& valor) override;
    void setIdioma(double idioma) override;
    QString vEsteira() const override { return campos_.vEsteira; }
    void DesconectarThread() override;
    void EscreverItem(int numero, const QString& texto) override;
    void InterromperTurno() override;
    void Execute(std::stop_token parada) override;

    // Status calls queued to the main thread without waiting.
    void Aguardando();
    void Sincronizar();
    void ExecutaBotaoAtualizar();

private:
    // Where the line's controller is (the line's record; the plant's "Aplipack" line for
    // the pseudo-line of every line).
    void VerificarPerifericos(OrigemEquipamento& origem);
    // One box, or nothing when none came before a stop; true when a box was handled.
    bool turno(std::stop_token parada);
    void registrarFalha(const QString& motivo, std::stop_token parada);
    void falhaSemRegistro(const std::exception& e);
    void fecharDispositivos();
    // The line and time of a box's result where the processor left them out.
    ResultadoCaixa& completarResultado(ResultadoCaixa& resultado) const;
    void noThreadPrincipal(std::function<void(EntradaLinha&)> chamada);

    std::shared_ptr<StationContext> contexto_;
    ConsultasThread consultas_;
    CamposLeitura campos_;
    bool vHabilitado_UE = false;
    double idLinhaEstacao_ = 0;
    // Shared with the status calls queued to the main thread, which may run after the
    // body has returned.
    std::shared_ptr<EntradaLinha> entrada_;
    std::unique_ptr<ProcessadorTurno> processador_;
};

} // namespace station
