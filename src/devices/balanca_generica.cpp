/*
 * Copies the scale fields of a peripheral record into the parser's setters, keeping no state of
 * its own; the parser's current weight and verdict are not reset here.
 */
#include "devices/balanca_generica.h"

namespace devices {

void configurarBalancaGenerica(TBalanca& balanca, const TParametrizacaoPeriferico& p) {
    balanca.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    balanca.setCaracterPesoEstavel(p.CaracterEstab);
    balanca.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    balanca.setTamanhoPeso(qint16(p.TamanhoString));
    balanca.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    balanca.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    balanca.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
    // Only 1 turns the protocol on; 0, 2 or another number turns it off.
    balanca.setUtilizaProtocoloPrt1(p.protocoloBalancaPrix == 1);
    balanca.setTamanhoBuffer(qint16(p.TamanhoBuffer));
    balanca.setCaracterInicioString(p.CaracterInicio);
}

} // namespace devices
