#pragma once

#include <QDateTime>
#include <QString>

namespace devices {

// Turns the text frames of an industrial scale into a weight and a stable / not-stable
// verdict. Three frame layouts are understood:
//  - fixed positions (what the station uses): the weight and an optional stability
//    character at configured places;
//  - mode S (FormaEnvioPeso = 1): a weighing-sequence number in front of the weight; a new
//    number starts a new weighing;
//  - mode B (ProtocoloCapturaPeso = 2): the weight between brackets, "U" in front while
//    it is unstable; a weight counts only after three equal frames.
// Nothing here throws: a frame that cannot be read keeps the previous weight and verdict.
// The fixed-position and S modes read a frame in one pass without allocating; a frame
// cut from a stream reuses the caller's text.
class TBalanca final {
public:
    TBalanca() = default;

    // Appends received text to the receive buffer and cuts at most one frame out of it:
    // the TamanhoBuffer (25 when 0) characters after the first start character. `frame`
    // is left untouched when fewer characters than a frame have arrived.
    void geraStringLeitura(const QString& texto, QString& frame);
    void processarString(const QString& stringBalanca);

    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }
    bool StringProcessada() const { return FStringProcessada; }
    // Whether the last frame's weight was read from the frame itself; false when the frame
    // was refused or its weight field could not be read, and the previous weight stands
    // (what a replay of captured frames reports as a frame it could not parse).
    bool PesoLidoDoQuadro() const { return FPesoLidoDoQuadro; }
    double PesoAnterior() const { return FPesoAnterior; }
    const QString& StringSerial() const { return FStringSerial; }

    qint16 PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(qint16 v) { FPosicaoCaracterEstabilizacao = v; }
    const QString& CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString& v) { FCaracterPesoEstavel = v; }
    qint16 PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(qint16 v) { FPosicaoInicioPeso = v; }
    qint16 TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(qint16 v) { FTamanhoPeso = v; }
    qint16 CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(qint16 v);
    qint16 UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(qint16 v) { FUtilizaEstabilizacaoBalanca = v; }
    qint16 QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(qint16 v) { FQuantidadeVerificacoesPeso = v; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool v) { FUtilizaProtocoloPrt1 = v; }
    qint16 ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(qint16 v) { FProtocoloCapturaPeso = v; }
    qint32 CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(qint32 v) { FCaracterInicioString = v; }
    const QDateTime& UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(const QDateTime& v) { FUltimaLeituraBalanca = v; }
    qint16 TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(qint16 v) { FTamanhoBuffer = v; }
    qint16 FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(qint16 v) { FFormaEnvioPeso = v; }
    qint16 PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(qint16 v) { FPosicaoInicioIndicadorPesagem = v; }
    qint16 TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }

    // The receive buffer never stays longer than this after a cut.
    static constexpr int TamanhoMaximoBuffer = 200;

private:
    // Whether the stability character of the frame is the stable-weight one.
    bool CaracterEstabilizacaoConfere(QStringView frame) const;
    double FatorDecimais() const;
    double PesoPorPosicao(QStringView frame);
    double SequenciaPesagem(QStringView frame);
    double PesoProtocoloCaptura2(const QString& frame);

    void processar(const QString& frame);
    void restaurar();
    bool preVerificacaoModoB(const QString& frame) const;
    void contarLeituraIgual(double peso);

    qint16 FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    qint16 FPosicaoInicioPeso = 0;
    qint16 FTamanhoPeso = 0;
    qint16 FCasasDecimaisPeso = 0;
    double FFatorDecimais = 1; // 10 to the power of FCasasDecimaisPeso, kept with it
    qint16 FUtilizaEstabilizacaoBalanca = 0;
    qint16 FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0;
    bool FPesoLidoDoQuadro = false;
    double FPesoAnteriorChecagem = 0;
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;
    qint16 FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    qint32 FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;
    qint16 FTamanhoBuffer = 0;
    qint16 FFormaEnvioPeso = 0;
    qint16 FPosicaoInicioIndicadorPesagem = 0;
    qint16 FTamanhoIndicadorPesagem = 0;
    qint32 QuantidadeVezesPesoVerificado = 0;
    qint32 QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0;
};

} // namespace devices
