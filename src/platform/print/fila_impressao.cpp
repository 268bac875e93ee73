#include "platform/print/fila_impressao.h"

#include <cups/cups.h>
#include <stdexcept>

namespace platform::print {

namespace {
QString ultimoErro() {
    return QString::fromUtf8(cupsLastErrorString());
}
} // namespace

QStringList FilaImpressao::impressoras() const {
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    QStringList nomes;
    for (int i = 0; i < n; ++i) {
        if (!destinos[i].instance)
            nomes << QString::fromUtf8(destinos[i].name);
    }
    cupsFreeDests(n, destinos);
    return nomes;
}

QString FilaImpressao::impressoraPadrao() const {
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    QString nome;
    if (cups_dest_t* padrao = cupsGetDest(nullptr, nullptr, n, destinos))
        nome = QString::fromUtf8(padrao->name);
    cupsFreeDests(n, destinos);
    return nome;
}

QString FilaImpressao::impressoraAtual() const {
    {
        std::lock_guard lock(mutex_);
        if (!atual_.isEmpty())
            return atual_;
    }
    return impressoraPadrao();
}

void FilaImpressao::setImpressoraAtual(const QString& nome) {
    std::lock_guard lock(mutex_);
    atual_ = nome;
}

void FilaImpressao::enviarBruto(const QString& impressora, const QByteArray& dados,
                                const QString& titulo) {
    const QByteArray nome = impressora.toUtf8();
    const int trabalho =
        cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), titulo.toUtf8().constData(), 0, nullptr);
    if (trabalho == 0)
        throw std::runtime_error(ultimoErro().toStdString());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), trabalho,
                          titulo.toUtf8().constData(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE) {
        const QString erro = ultimoErro();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), trabalho, 0);
        throw std::runtime_error(erro.toStdString());
    }
    const bool escrito = cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(),
                                              size_t(dados.size())) == HTTP_STATUS_CONTINUE;
    const bool terminado = cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) == IPP_STATUS_OK;
    if (!escrito || !terminado)
        throw std::runtime_error(ultimoErro().toStdString());
}

int FilaImpressao::enviarArquivo(const QString& impressora, const QString& arquivo,
                                 const QString& titulo, QString* mensagem) {
    cups_option_t* opcoes = nullptr;
    const int nOpcoes = cupsAddOption("raw", "true", 0, &opcoes);
    const int trabalho = cupsPrintFile2(CUPS_HTTP_DEFAULT, impressora.toUtf8().constData(),
                                        arquivo.toLocal8Bit().constData(),
                                        titulo.toUtf8().constData(), nOpcoes, opcoes);
    cupsFreeOptions(nOpcoes, opcoes);
    if (trabalho > 0)
        return 0;
    if (mensagem)
        *mensagem = ultimoErro();
    const int codigo = int(cupsLastError());
    return codigo != 0 ? codigo : -1;
}

} // namespace platform::print
